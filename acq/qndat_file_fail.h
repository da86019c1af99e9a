// Failure reporting shared by the .DAT header and record functions.
#pragma once

#include "acq/qnkvrxtn_log.h"

constexpr const char* kQnDatNullFileText = "QNDAT can not use a null file";

// Logs text to the data-file log and gives the failure result.
inline int QnDatFail(const char* text) {
    QnDatLogError(text);
    return 0;
}
