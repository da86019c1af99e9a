// Unslicing of a sample's 24 sliced bytes into eight channel values (library-internal):
// a portable form and, on x86 processors with AVX2, a vector form, which
// QnDatUsbAnalogUnslice picks at run time. Both give the same values.
#pragma once

#include <cstdint>

void QnDatUnslicePortable(const uint8_t* sliced, int32_t* channels);
// 1 when the processor runs QnDatUnsliceAvx2.
bool QnDatUnsliceAvx2Available();
void QnDatUnsliceAvx2(const uint8_t* sliced, int32_t* channels);
