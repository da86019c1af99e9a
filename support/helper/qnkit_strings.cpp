// Bounded string copy and compare, and the console line reader.
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>

#include "support/helper/qnkit.h"

namespace {

char FoldUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int QN_CALL QnStringCopy(char* destination, const char* source, int size) {
    if (size < 1) return 1;
    int written = 0;
    while (written < size - 1) {
        destination[written] = source[written];
        ++written;
        if (source[written - 1] == '\0') return written;
    }
    destination[written] = '\0';
    return written + 1;
}

int QN_CALL QnStringCmp(const char* a, const char* b, int count) {
    if (count <= 0) return 0;
    const size_t limit = std::min({static_cast<size_t>(count), std::strlen(a) + 1, std::strlen(b) + 1});
    for (size_t i = 0; i < limit; ++i) {
        const auto ca = static_cast<signed char>(FoldUpper(a[i]));
        const auto cb = static_cast<signed char>(FoldUpper(b[i]));
        if (ca != cb) return ca > cb ? 1 : -1;
    }
    return 0;
}

int QN_CALL QnGetLine(char* buffer, int size) {
    if (buffer == nullptr) return 0;
    int stored = 0;
    for (;;) {
        const int c = std::getchar();
        if (c == EOF) {
            // An end-of-file key at a terminal can be followed by more input; a
            // redirected file or a closed pipe cannot: end the line there.
            if (isatty(fileno(stdin)) && !std::ferror(stdin)) {
                std::clearerr(stdin);
                continue;
            }
            break;
        }
        if (c == '\n') break;
        if (stored < size - 1) buffer[stored++] = static_cast<char>(c);
    }
    if (size > 0) buffer[stored] = '\0';
    return stored + 1;
}
