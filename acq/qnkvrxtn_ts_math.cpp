// Pure arithmetic of the time stamping: PPS count order and the linear and kind helpers
// (sample times are inline in the header).
#include <cstdlib>

#include "acq/qnkvrxtn_ts.h"

namespace {

// Counts further apart than this (both ways round the 16-count circle) are far apart.
constexpr int kNearCounts = 4;

int ShiftHalfCircle(int count) { return count + 8 >= 16 ? count + 8 - 16 : count + 8; }

}  // namespace

int TsPpsCompare(int a, int b) {
    if (a == b) return 0;
    if (a == -1) return 3;
    if (b == -1) return -3;
    int as = ShiftHalfCircle(a);
    int bs = ShiftHalfCircle(b);
    int d = std::abs(a - b);
    int ds = std::abs(as - bs);
    if (d > kNearCounts && ds > kNearCounts) return a < b ? 2 : -2;
    if (ds < d) return as < bs ? 1 : -1;
    return a < b ? 1 : -1;
}

int TsLinear(double a, double b, double c, double d, double* out) {
    if (out == nullptr) return 0;
    *out = (d - b) * a + c;
    return 1;
}

int TsKindCode(int kind, int switchValue, int* code) {
    if (code == nullptr) return 0;
    static const int withSwitch[4] = {1, 4, 5, 4};
    static const int without[4] = {0, 2, 3, 2};
    int k = kind >= 0 && kind <= 2 ? kind : 3;
    *code = switchValue == 1 ? withSwitch[k] : without[k];
    return 1;
}
