// Console keys, sleeping and the console stubs.
//
// Keys are read from standard input without echo. Terminal escape sequences of
// function and cursor keys are turned into the second code of a two-code key
// (72 up, 80 down, 75 left, 77 right, 71 Home, 79 End, 73 Page Up, 81 Page
// Down, 82 Insert, 83 Delete, 59..68 F1..F10), as callers of these helpers expect.
// The Windows build of the DLL reads the console's own two-code keys instead.
#if defined(_WIN32)
#include <conio.h>
#else
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>

#include "platform/clock.h"
#include "support/helper/qnkit.h"

namespace {

constexpr int kEnter = 13;

#if defined(_WIN32)

// The console gives a two-code key as 0 or 0xE0 and then its second code.
int QnGetKey(int wait) {
    if (!wait && !_kbhit()) return -1;
    const int c = _getch();
    if (c == 0 || c == 0xE0) return _getch();
    if (c == '\r') {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return kEnter;
    }
    return c;
}

#else

constexpr int kEscape = 27;
constexpr int kSequenceWaitMs = 30;  // bytes of one escape sequence arrive together

// Raw, no-echo mode on a terminal for the life of the object.
class RawInput {
public:
    RawInput() {
        if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_) == 0) {
            termios raw = saved_;
            raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
            raw.c_cc[VMIN] = 1;
            raw.c_cc[VTIME] = 0;
            active_ = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
        }
    }
    ~RawInput() {
        if (active_) tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
    }
    RawInput(const RawInput&) = delete;
    RawInput& operator=(const RawInput&) = delete;

private:
    termios saved_{};
    bool active_ = false;
};

bool InputWaiting(int timeoutMs) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    return poll(&input, 1, timeoutMs) > 0 && (input.revents & POLLIN) != 0;
}

// One byte of input, or -1 at end of input.
int ReadByte() {
    unsigned char c = 0;
    return read(STDIN_FILENO, &c, 1) == 1 ? c : -1;
}

// Second code of the key whose escape sequence follows ESC, or ESC itself.
int DecodeEscape() {
    struct Sequence {
        const char* text;
        int code;
    };
    static const Sequence kSequences[] = {
        {"[A", 72},   {"[B", 80},   {"[D", 75},   {"[C", 77},   {"[H", 71},   {"[F", 79},
        {"OH", 71},   {"OF", 79},   {"[1~", 71},  {"[4~", 79},  {"[5~", 73},  {"[6~", 81},
        {"[2~", 82},  {"[3~", 83},  {"OP", 59},   {"OQ", 60},   {"OR", 61},   {"OS", 62},
        {"[15~", 63}, {"[17~", 64}, {"[18~", 65}, {"[19~", 66}, {"[20~", 67}, {"[21~", 68},
    };
    char text[8] = {};
    size_t length = 0;
    while (length + 1 < sizeof text && InputWaiting(kSequenceWaitMs)) {
        const int c = ReadByte();
        if (c < 0) break;
        text[length++] = static_cast<char>(c);
        text[length] = '\0';
        for (const Sequence& s : kSequences)
            if (std::strcmp(text, s.text) == 0) return s.code;
        // A sequence ends with a letter or '~' after its first byte.
        if (length > 1 && (c == '~' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) break;
    }
    return kEscape;  // a lone Escape, or a sequence of no key we know
}

int QnGetKey(int wait) {
    RawInput raw;
    if (!wait && !InputWaiting(0)) return -1;
    const int c = ReadByte();
    if (c < 0) return -1;
    if (c == '\r' || c == '\n') {
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return kEnter;
    }
    if (c == kEscape) return DecodeEscape();
    return c;
}

#endif

void QnSleepMs(int milliseconds) { PlatformSleepMs(milliseconds); }

}  // namespace

int QN_CALL QnKeyboardMode(int mode) { return mode == 1 ? 1 : 0; }

int QN_CALL QnGetKeyCheck() { return QnGetKey(0); }

int QN_CALL QnGetKeyWait() { return QnGetKey(1); }

void QN_CALL QnFlushPrint() {}

int QN_CALL QnSleep(int milliseconds) {
    QnSleepMs(milliseconds);
    return 0;
}

int QN_CALL QnWait(int milliseconds) { return QnSleep(milliseconds); }
