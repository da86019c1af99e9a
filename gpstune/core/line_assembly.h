// Cutting the received byte stream into lines. A line holds at most 198
// received bytes plus its line feed and NUL; carriage returns stay in it.
// A line feed with nothing held is ignored, so "\r\n" alone is a line of two
// characters and a lone "\n" is none. Before a further byte is stored into
// 198 held bytes the held bytes are discarded: an over-long line loses its
// start and the rest arrives as a line of its own. Each finished line is
// copied into the next slot of a ring of 64 and handed on; a slot is
// rewritten after 63 further lines.
#pragma once

#include <cstdint>

constexpr int LINE_SLOT_SIZE = 200;
constexpr int LINE_MAX_BYTES = LINE_SLOT_SIZE - 2;  // received bytes before the line feed
constexpr int LINE_RING_SLOTS = 64;

struct LineAssembly {
    char LineBuffer[LINE_SLOT_SIZE];
    int32_t LineLength;  // bytes held in LineBuffer
    char LineRing[LINE_RING_SLOTS][LINE_SLOT_SIZE];
    uint32_t RingIndex;  // next slot to fill, 0..63
};

// Called for every finished line: the slot, holding the received bytes, the
// line feed and a NUL, and that length (a NUL byte received inside the line
// is kept, so the text read as a C string may end early).
using LineFinished = void (*)(void* context, const char* slot, int length);

// Empty buffer, slot 0 next.
void ResetLineAssembly(LineAssembly& assembly);
// Appends count bytes, finishing a line at every line feed.
void AssembleLines(LineAssembly& assembly, const char* bytes, int count, LineFinished finished, void* context);
