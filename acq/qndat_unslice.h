// Unslicing of a sample's 24 sliced bytes into eight channel values (library-internal):
// a portable form and, on x86 processors with AVX2, a vector form, which
// QnDatUsbAnalogUnslice picks at run time. Both give the same values.
#pragma once

#include <cstdint>

void QnDatUnslicePortable(const uint8_t* sliced, int32_t* channels);
// 1 when the processor runs QnDatUnsliceAvx2.
bool QnDatUnsliceAvx2Available();
void QnDatUnsliceAvx2(const uint8_t* sliced, int32_t* channels);
// Channels 0-3 only (room for all eight, whose others it may or may not write).
void QnDatUnsliceFourAvx2(const uint8_t* sliced, int32_t* channels);

// The form this process uses, chosen once at start (the portable one until then).
extern const bool QnDatUnsliceUsesAvx2;

// QnDatUsbAnalogUnslice for callers that hold valid pointers.
inline void QnDatUnslice(const uint8_t* sliced, int32_t* channels) {
    if (QnDatUnsliceUsesAvx2)
        QnDatUnsliceAvx2(sliced, channels);
    else
        QnDatUnslicePortable(sliced, channels);
}

// Channels 0-3 at least (the columns' channels); channels holds room for all eight.
inline void QnDatUnsliceFour(const uint8_t* sliced, int32_t* channels) {
    if (QnDatUnsliceUsesAvx2)
        QnDatUnsliceFourAvx2(sliced, channels);
    else
        QnDatUnslicePortable(sliced, channels);
}
