/*
 * Builds command blocks for the board and decodes its raw reply bytes, with no input or output and
 * no state kept between calls. Builders write to the caller's buffer, and those with a variable
 * length return the size to send. They do not check their arguments, so register ranges have to
 * pass QnKvrXtnAtodRegsValid before a register command is built. The flag, word and temperature
 * decoders skip null outputs.
 */
#include "acq/qnkvrxtn_cmd_bytes.h"

#include <cstring>

#include "acq/qnkvrxtn_commands.h"
#include "acq/qndat_nmea.h"

int QnKvrXtnAtodRegsValid(int first, int count) {
    // The end may touch the limit: first 12 with count 4 gives 16 and passes, count 5 gives 17 and
    // fails.
    return first >= 0 && count >= 1 && count <= QN_ATOD_MAX_REGS && first + count <= QN_ATOD_REG_SPACE;
}

int QnKvrXtnAtodWriteBytes(int first, int count, const uint8_t* values, uint8_t* out) {
    out[0] = QN_CMD_ATOD_PASS;
    // Counts what follows for the chips: two header bytes and the values. Five registers give 7
    // here and a block of 9 bytes.
    out[1] = static_cast<uint8_t>(count + 2);
    out[2] = static_cast<uint8_t>(QN_ATOD_WRITE_REG | first);
    out[3] = static_cast<uint8_t>(count - 1);
    memcpy(out + 4, values, static_cast<size_t>(count));
    return 4 + count;
}

void QnKvrXtnAtodReadRequestBytes(int first, int count, uint8_t out[4]) {
    out[0] = QN_CMD_ATOD_PASS;
    out[1] = 0x02;
    out[2] = static_cast<uint8_t>(QN_ATOD_READ_REG | first);
    out[3] = static_cast<uint8_t>(count - 1);
}

void QnKvrXtnAtodReadBackBytes(int count, uint8_t out[3]) {
    out[0] = QN_CMD_ATOD_READBACK;
    out[1] = static_cast<uint8_t>(count);
    out[2] = static_cast<uint8_t>(QN_SLICED_REG_BYTES * count);
}

void QnKvrXtnRegUnslice(const uint8_t sliced[QN_SLICED_REG_BYTES], uint8_t values[QN_ATOD_CHIPS]) {
    for (int chip = 0; chip < QN_ATOD_CHIPS; ++chip) {
        int value = 0;
        // The first byte supplies the top bit: if only bytes 0 and 7 have bit 2 set, chip 2's
        // value is 0x81.
        for (int j = 0; j < QN_SLICED_REG_BYTES; ++j) value = value << 1 | ((sliced[j] >> chip) & 1);
        values[chip] = static_cast<uint8_t>(value);
    }
}

void QnKvrXtnGpsConfigBytes(int userConfig, int gpsModel, uint8_t out[QN_GPS_CONFIG_BYTES]) {
    const bool noReceiver = gpsModel == QN_GPS_PCTIME || gpsModel == QN_GPS_TCXO;
    const char* letters = noReceiver ? "ZDA" : gpsModel == QN_GPS_VELDOR ? "RMC" : "GGA";
    out[0] = QN_CMD_GPS_CONFIG;
    // Bit 3 of userConfig is overridden either way: 0x80 becomes 0x88 without a receiver, and 0x88
    // becomes 0x80 with one.
    out[1] = static_cast<uint8_t>(noReceiver ? (userConfig | 0x08) : (userConfig & ~0x08));
    out[2] = noReceiver ? 0 : 1;
    memcpy(out + 3, letters, 3);
}

long long QnKvrXtnChunkedSize(int length, int maxChunk) {
    // The division rounds up: 100 bytes in chunks of 62 make 2 chunks and 104 bytes, and length 0
    // gives 0. The long long arithmetic keeps lengths near the int limit from overflowing.
    return length + 2LL * ((length + maxChunk - 1LL) / maxChunk);
}

// The buffer needs QnKvrXtnChunkedSize bytes, and maxChunk must lie in 1 to 255 to fit the length
// byte.
int QnKvrXtnChunkBytes(uint8_t command, int maxChunk, const uint8_t* data, int length, uint8_t* out) {
    int written = 0;
    for (int done = 0; done < length;) {
        const int chunk = length - done < maxChunk ? length - done : maxChunk;
        out[written++] = command;
        out[written++] = static_cast<uint8_t>(chunk);
        memcpy(out + written, data + done, static_cast<size_t>(chunk));
        written += chunk;
        done += chunk;
    }
    return written;
}

int QnKvrXtnDramRequestBytes(int missing, uint8_t out[3]) {
    int packets = missing / 64;
    int extra = missing % 64;
    // One request is capped at 255 * 64 + 64 = 16384 bytes, so the result may be less than
    // missing. Below the cap it is exact: 200 gives 3 packets and 8 extra.
    if (packets > QN_DRAM_MAX_PACKETS) {
        packets = QN_DRAM_MAX_PACKETS;
        extra = 64;
    }
    out[0] = QN_CMD_DRAM_READ;
    out[1] = static_cast<uint8_t>(packets);
    out[2] = static_cast<uint8_t>(extra);
    return packets * 64 + extra;
}

void QnKvrXtnFlagsSplit(int value, int* bit2, int* bit4, int* bit3) {
    // Needs its own test, because -1 has every bit set and would otherwise read as three flags
    // that are on.
    const bool unknown = value == -1;
    if (bit2 != nullptr) *bit2 = unknown ? -1 : QnKvrXtnStatusBit(value, 2);
    if (bit4 != nullptr) *bit4 = unknown ? -1 : QnKvrXtnStatusBit(value, 4);
    if (bit3 != nullptr) *bit3 = unknown ? -1 : QnKvrXtnStatusBit(value, 3);
}

int QnKvrXtnStatusBit(int value, int bit) {
    if (bit < 0 || bit > 31) return 0;
    return (static_cast<unsigned>(value) >> bit) & 1u ? 1 : 0;
}

void QnKvrXtnMakeWord(int high, int low, int* word) {
    if (word != nullptr) *word = (high & 0xFF) << 8 | (low & 0xFF);
}

void QnKvrXtnTempConvert(int word, double* celsius, double* fahrenheit) {
    const unsigned value = static_cast<unsigned>(word) & 0xFFFFu;
    double c = QN_TEMP_UNKNOWN_DEGREES;
    double f = QN_TEMP_UNKNOWN_DEGREES;
    if (value != QN_TEMP_UNKNOWN) {
        c = value / 256.0;
        // Adding 0.5 before the cast rounds to a whole degree: word 0x1980 is 25.5 C, and 45.9 +
        // 0.5 is cut to 46, giving 78 F.
        f = static_cast<int>(c * 1.8 + 0.5) + 32;
    }
    if (celsius != nullptr) *celsius = c;
    if (fahrenheit != nullptr) *fahrenheit = f;
}

int QnKvrXtnUserConfigMake(int flag1, int flag2, int flag3, int flag4, int flag5, int /*flag6*/, int flag7,
                           uint8_t* byte) {
    // Only a flag equal to 1 counts. Bit 3 stays clear here, as QnKvrXtnGpsConfigBytes decides it
    // from the model; flags 1, 3 and 7 give 0xA1.
    int value = 0;
    if (flag1 == 1) value |= 0x80;
    if (flag2 == 1) value |= 0x40;
    if (flag3 == 1) value |= 0x20;
    if (flag4 == 1) value |= 0x10;
    if (flag5 == 1) value |= 0x04;
    if (flag7 == 1) value |= 0x01;
    if (byte != nullptr) *byte = static_cast<uint8_t>(value);
    return 1;
}

int QnKvrXtnReportOne(int /*ignored*/, int* one) {
    if (one != nullptr) *one = 1;
    return 1;
}
