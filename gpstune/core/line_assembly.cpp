/*
 * Cuts a byte stream into lines, keeping the partial line in the LineAssembly, so a line may be
 * split over several calls. ResetLineAssembly gives the starting state.
 */
#include "gpstune/core/line_assembly.h"

#include <cstring>

void ResetLineAssembly(LineAssembly& assembly) {
    assembly.LineLength = 0;
    assembly.RingIndex = 0;
}

void AssembleLines(LineAssembly& assembly, const char* bytes, int count, LineFinished finished, void* context) {
    for (int i = 0; i < count; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            if (assembly.LineLength == 0) continue;
            assembly.LineBuffer[assembly.LineLength++] = '\n';
            assembly.LineBuffer[assembly.LineLength++] = '\0';
            char* slot = assembly.LineRing[assembly.RingIndex % LINE_RING_SLOTS];
            // The count includes the NUL, so "\r\n" is copied and reported as 3 bytes.
            memcpy(slot, assembly.LineBuffer, static_cast<size_t>(assembly.LineLength));
            assembly.RingIndex = (assembly.RingIndex + 1) % LINE_RING_SLOTS;
            const int length = assembly.LineLength;
            assembly.LineLength = 0;
            finished(context, slot, length);
            continue;
        }
        // With 198 bytes held, a line feed and NUL still fit at indexes 198 and 199; one more
        // would push the NUL past the end.
        if (assembly.LineLength >= LINE_MAX_BYTES || assembly.LineLength < 0) assembly.LineLength = 0;
        assembly.LineBuffer[assembly.LineLength++] = c;
    }
}
