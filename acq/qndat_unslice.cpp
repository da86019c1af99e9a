// Unslicing: byte j of the 24 sliced bytes holds bit (23 - j) of the 24-bit value
// of every chip, chip k in bit k; the values are sign-extended to 32 bits.
#include "acq/qndat_unslice.h"

#include "acq/qndat_packet.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QN_UNSLICE_AVX2 1
#endif

namespace {

// Eight sliced bytes as an 8 by 8 bit matrix: byte j is row 7 - j, so bit k of byte j sits
// at bit 8 * (7 - j) + k.
uint64_t SlicedRows(const uint8_t* b) {
    return uint64_t{b[0]} << 56 | uint64_t{b[1]} << 48 | uint64_t{b[2]} << 40 | uint64_t{b[3]} << 32 |
           uint64_t{b[4]} << 24 | uint64_t{b[5]} << 16 | uint64_t{b[6]} << 8 | uint64_t{b[7]};
}

// Transposes an 8 by 8 bit matrix (bit 8 * r + c moves to bit 8 * c + r) by swapping
// 1 by 1, then 2 by 2, then 4 by 4 blocks across the diagonal. Applied to SlicedRows,
// byte k of the result is chip k's value byte, sliced byte j giving its bit 7 - j.
uint64_t TransposeBits(uint64_t x) {
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

}  // namespace

void QnDatUnslicePortable(const uint8_t* sliced, int32_t* channels) {
    uint64_t high = TransposeBits(SlicedRows(sliced));  // value bits 23-16 of chip k in byte k
    uint64_t middle = TransposeBits(SlicedRows(sliced + 8));
    uint64_t low = TransposeBits(SlicedRows(sliced + 16));
    for (int k = 0; k < QN_CHANNELS; ++k) {
        int s = 8 * k;
        uint32_t top = static_cast<uint32_t>((high >> s) & 0xFF) << 24 |
                       static_cast<uint32_t>((middle >> s) & 0xFF) << 16 |
                       static_cast<uint32_t>((low >> s) & 0xFF) << 8;
        channels[k] = static_cast<int32_t>(top) >> 8;  // the 24-bit value, sign-extended by the arithmetic shift
    }
}

#ifdef QN_UNSLICE_AVX2

bool QnDatUnsliceAvx2Available() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// The bytes are arranged so that byte i holds value bit i of every chip: sliced bytes
// 23 down to 0, then byte 0 (the sign) eight times more. The top bit of every byte is
// then chip 7's bit, and movemask gathers those 32 bits into chip 7's sign-extended value;
// adding the bytes to themselves shifts the next chip's bits to the top.
__attribute__((target("avx2"))) static __m256i ValueBitBytes(const uint8_t* sliced) {
    __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sliced));      // bytes 0-15
    __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sliced + 16));  // bytes 16-23
    __m128i tail = _mm_unpacklo_epi64(_mm_srli_si128(first, 8), last);              // bytes 8-23
    __m128i low = _mm_shuffle_epi8(tail, _mm_setr_epi8(15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0));
    __m128i high = _mm_shuffle_epi8(first, _mm_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

__attribute__((target("avx2"))) void QnDatUnsliceAvx2(const uint8_t* sliced, int32_t* channels) {
    __m256i bits = ValueBitBytes(sliced);
    int mask[QN_CHANNELS];
    for (int k = QN_CHANNELS - 1; k >= 0; --k) {
        mask[k] = _mm256_movemask_epi8(bits);
        bits = _mm256_add_epi8(bits, bits);
    }
    // One store of all eight, so that a caller's wider reads of them are forwarded from it.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(channels), _mm256_setr_epi32(mask[0], mask[1], mask[2], mask[3],
                                                                                mask[4], mask[5], mask[6], mask[7]));
}

__attribute__((target("avx2"))) void QnDatUnsliceFourAvx2(const uint8_t* sliced, int32_t* channels) {
    // Shifting each 16-bit lane left by 4 puts every byte's bit 3 (chip 3's) on top; the
    // bits that cross into the upper byte land below it and never reach the top.
    __m256i bits = _mm256_slli_epi16(ValueBitBytes(sliced), 4);
    int mask[4];
    for (int k = 3; k >= 0; --k) {
        mask[k] = _mm256_movemask_epi8(bits);
        bits = _mm256_add_epi8(bits, bits);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(channels), _mm_setr_epi32(mask[0], mask[1], mask[2], mask[3]));
}

#else

bool QnDatUnsliceAvx2Available() { return false; }
void QnDatUnsliceAvx2(const uint8_t* sliced, int32_t* channels) { QnDatUnslicePortable(sliced, channels); }
void QnDatUnsliceFourAvx2(const uint8_t* sliced, int32_t* channels) { QnDatUnslicePortable(sliced, channels); }

#endif

extern const bool QnDatUnsliceUsesAvx2 = QnDatUnsliceAvx2Available();

int QnDatUsbAnalogUnslice(const uint8_t* sliced, int32_t* channels) {
    if (sliced == nullptr || channels == nullptr) return 0;
    QnDatUnslice(sliced, channels);
    return 1;
}
