// 64-bit counter arithmetic, plain and on {microseconds, seconds} pairs.
//
// A pair keeps the microseconds in the low 32 bits and whole seconds in the
// high 32 bits, both signed.
#include "support/helper/qnkit.h"

namespace {

constexpr int64_t kMicrosPerSecond = 1000000;

// Both halves are sign-extended before they are joined, so a negative microsecond half subtracts:
// seconds 2 with microseconds -1 gives 1999999.
int64_t PairToMicros(int64_t pair) {
    const auto micros = static_cast<int32_t>(static_cast<uint64_t>(pair) & 0xFFFFFFFFu);
    const auto seconds = static_cast<int32_t>(static_cast<uint64_t>(pair) >> 32);
    return static_cast<int64_t>(seconds) * kMicrosPerSecond + micros;
}

int64_t MicrosToPair(int64_t totalMicros) {
    int64_t seconds = totalMicros / kMicrosPerSecond;
    int64_t micros = totalMicros % kMicrosPerSecond;
    // Division truncates toward zero, so a negative remainder borrows one second and the stored
    // microseconds stay in 0..999999: a total of -1 becomes second -1 with 999999 microseconds.
    if (micros < 0) {
        micros += kMicrosPerSecond;
        --seconds;
    }
    const uint64_t high = static_cast<uint64_t>(static_cast<uint32_t>(static_cast<int32_t>(seconds))) << 32;
    return static_cast<int64_t>(high | static_cast<uint32_t>(micros));
}

void StoreDifference(int64_t difference, int64_t* out, double* outDouble) {
    if (out != nullptr) *out = difference;
    if (outDouble != nullptr) *outDouble = static_cast<double>(difference);
}

}  // namespace

int QN_CALL QnLargeIntDiff(int64_t a, int64_t b, int64_t* difference, double* differenceDouble) {
    StoreDifference(a - b, difference, differenceDouble);
    return 1;
}

int64_t QN_CALL QnLargeIntAdd(int64_t a, int b) { return a + b; }

int QN_CALL QnLargeIntDiffType(int64_t a, int64_t b, int type, int64_t* difference, double* differenceDouble) {
    // Type 1 reads both values as pairs, yet the result is a plain microsecond count: {0, 1} minus
    // {999999, 0} gives 1.
    StoreDifference(type == 1 ? PairToMicros(a) - PairToMicros(b) : a - b, difference, differenceDouble);
    return 1;
}

int64_t QN_CALL QnLargeIntAddType(int64_t a, int add, int type) {
    if (type == 0) return QnLargeIntAdd(a, add);
    // Working on the total carries between the halves: {999999, 1} plus 2 gives {1, 2}.
    return MicrosToPair(PairToMicros(a) + add);
}
