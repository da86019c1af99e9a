// Pure arithmetic of the time stamping: PPS count order and sample times.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "acq/qnkvrxtn_error.h"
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

int ComputeTime(const QnKvrXtnTs* left, const QnKvrXtnTs* right, int64_t sample, double* time) {
    if (left == nullptr || right == nullptr || time == nullptr) {
        std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "ComputeTime had invalid inputs\n");
        return 0;
    }
    if (left->TotalTime == QN_TIME_UNSET || right->TotalTime == QN_TIME_UNSET) return 0;
    return TsInterpolate(static_cast<double>(left->Sample), left->TotalTime, static_cast<double>(right->Sample),
                         right->TotalTime, static_cast<double>(sample), time);
}

int TsInterpolate(double x0, double y0, double x1, double y1, double x, double* y) {
    if (y == nullptr || std::fabs(x1 - x0) < 0.00001) return 0;
    *y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
    return 1;
}

int TsFromStart(double start, double period, int64_t n, double* time) {
    if (time != nullptr) *time = start + static_cast<double>(n) * period;
    return 1;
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
