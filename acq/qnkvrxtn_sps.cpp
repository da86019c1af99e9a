// The sixteen sample rates of the A/D chips and the nearest-rate rule.
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_error.h"

namespace {

constexpr double kRateClock = 10000000.0;

void Give(int row, double* rate, int* index, int* code) {
    if (rate != nullptr) *rate = QnKvrXtnSpsTable[row].Rate;
    if (index != nullptr) *index = row;
    if (code != nullptr) *code = QnKvrXtnSpsTable[row].Code;
}

}  // namespace

// Rates must rise from row to row, because QnKvrXtnSpsLookup stops at the first one that is high
// enough.
const QnKvrXtnSpsRow QnKvrXtnSpsTable[QN_SPS_ROWS] = {
    {0x03, 0, kRateClock / 3072000}, {0x13, 0, kRateClock / 1536000}, {0x23, 0, kRateClock / 768000},
    {0x33, 0, kRateClock / 512000},  {0x43, 0, kRateClock / 307200},  {0x53, 0, kRateClock / 256000},
    {0x63, 0, kRateClock / 153600},  {0x72, 0, kRateClock / 128000},  {0x82, 0, kRateClock / 76800},
    {0x92, 0, kRateClock / 15360},   {0xA1, 0, kRateClock / 7680},    {0xB0, 0, kRateClock / 3840},
    {0xC0, 0, kRateClock / 2048},    {0xD0, 0, kRateClock / 1024},    {0xE0, 0, kRateClock / 512},
    {0xF0, 0, kRateClock / 256},
};

// Finds the first row at or above the request, then steps back if the row below is closer. A
// request above the top rate returns 0 yet still delivers the top row; zero or a negative one
// succeeds with row 0.
int QnKvrXtnSpsLookup(double requested, double* actual, int* index, int* code, int* error) {
    const int top = QN_SPS_ROWS - 1;
    if (requested > QnKvrXtnSpsTable[top].Rate) {
        Give(top, actual, index, code);
        QnSetError(error, QNERR_SPS_OUT_OF_RANGE);
        return 0;
    }
    int row = 0;
    while (row <= top && !(QnKvrXtnSpsTable[row].Rate >= requested)) ++row;
    // NaN passes the range test and never stops the loop, which leaves row one past the table.
    if (row > top) row = 0;  // not comparable (NaN)
    // For 25000 the search stops at row 15 (39062.5), 14062.5 away; row 14 (19531.25) is 5468.75
    // away and wins. A tie stays with the higher rate.
    if (row > 0 && requested - QnKvrXtnSpsTable[row - 1].Rate < QnKvrXtnSpsTable[row].Rate - requested) --row;
    Give(row, actual, index, code);
    QnSetError(error, QNERR_NONE);
    return 1;
}

// A bad index returns 0 but still yields the rate and code of row 0.
int QnKvrXtnSpsIndexLookup(int index, double* rate, int* code, int* error) {
    const bool inside = index >= 0 && index < QN_SPS_ROWS;
    Give(inside ? index : 0, rate, nullptr, code);
    QnSetError(error, inside ? QNERR_NONE : QNERR_SPS_OUT_OF_RANGE);
    return inside ? 1 : 0;
}

int QnKvrXtnSpsNearestRate(double requested, double* actual, int* error) {
    return QnKvrXtnSpsLookup(requested, actual, nullptr, nullptr, error);
}

int QnKvrXtnSpsIndexToRate(int index, double* rate, int* error) {
    return QnKvrXtnSpsIndexLookup(index, rate, nullptr, error);
}
