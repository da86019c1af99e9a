// Line assembly over arbitrary byte streams cut into arbitrary reads. Input:
// byte 0 gives the read size (1..256), the rest is the stream. Every line
// handed on fits its slot, ends in its only line feed, and its length counts
// the bytes received (NUL bytes included), the line feed and the final NUL.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gpstune/core/line_assembly.h"

namespace {

void Check(void* context, const char* slot, int length) {
    auto* lines = static_cast<int*>(context);
    ++*lines;
    if (length > LINE_SLOT_SIZE || length < 3) abort();
    if (slot[length - 1] != '\0' || slot[length - 2] != '\n' || memchr(slot, '\n', length - 2) != nullptr) abort();
}

LineAssembly assembly;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t chunk = data[0] + 1u;
    ResetLineAssembly(assembly);
    int lines = 0;
    for (size_t at = 1; at < size; at += chunk) {
        const size_t count = size - at < chunk ? size - at : chunk;
        AssembleLines(assembly, reinterpret_cast<const char*>(data + at), static_cast<int>(count), Check, &lines);
    }
    if (assembly.LineLength < 0 || assembly.LineLength > LINE_MAX_BYTES || assembly.RingIndex >= LINE_RING_SLOTS) {
        abort();
    }
    if (static_cast<int>((assembly.RingIndex - static_cast<uint32_t>(lines) % LINE_RING_SLOTS) % LINE_RING_SLOTS) != 0) {
        abort();
    }
    return 0;
}
