// The board's command bytes and their encodings: pure functions over bytes.
//
//   0x02                    read status (8 result bytes)
//   0x04                    board reset
//   0x06 cfg flag L L L     GPS model set-up
//   0x08 out                LEDs and user outputs
//   0x0E                    reset the A/D chips
//   0x10 n bytes[n]         pass n bytes to every A/D chip
//   0x12 k 8k               read back k registers, bit-sliced (8k result bytes)
//   0x14 / 0x16             start / stop acquisition
//   0x18                    A/D busy byte (1 result byte)
//   0x1A                    sanity reset
//   0x1C n data[n]          write to the GPS port, chunks of at most 62 bytes
//   0x1E p x                read board memory (p * 64 + x result bytes)
//   0x22 n data[n]          user write, chunks of at most 83 bytes
//   0x24 n                  read EEPROM (n result bytes, n <= 64)
//   0x2A n text[n]          PC-time "$GPZDA" sentence
//   0x2C                    16-bit word read (2 result bytes)
// Bytes for the A/D chips: 0x50 | first register, count - 1, values (register
// write); 0x10 | first register, count - 1 (read request); 0xF0..0xF4 (calibration).
#pragma once

#include <cstdint>

constexpr uint8_t QN_CMD_STATUS = 0x02;
constexpr uint8_t QN_CMD_BOARD_RESET = 0x04;
constexpr uint8_t QN_CMD_GPS_CONFIG = 0x06;
constexpr uint8_t QN_CMD_OUTPUTS = 0x08;
constexpr uint8_t QN_CMD_ATOD_RESET = 0x0E;
constexpr uint8_t QN_CMD_ATOD_PASS = 0x10;
constexpr uint8_t QN_CMD_ATOD_READBACK = 0x12;
constexpr uint8_t QN_CMD_START = 0x14;
constexpr uint8_t QN_CMD_STOP = 0x16;
constexpr uint8_t QN_CMD_ATOD_BUSY = 0x18;
constexpr uint8_t QN_CMD_SANITY_RESET = 0x1A;
constexpr uint8_t QN_CMD_GPS_WRITE = 0x1C;
constexpr uint8_t QN_CMD_DRAM_READ = 0x1E;
constexpr uint8_t QN_CMD_USER_WRITE = 0x22;
constexpr uint8_t QN_CMD_EEPROM_READ = 0x24;
constexpr uint8_t QN_CMD_PC_TIME = 0x2A;
constexpr uint8_t QN_CMD_WORD_READ = 0x2C;

constexpr int QN_STATUS_BYTES = 8;
constexpr int QN_GPS_CONFIG_BYTES = 6;
constexpr int QN_ATOD_MAX_REGS = 11;    // registers one write or read may span
constexpr int QN_ATOD_REG_SPACE = 16;   // register numbers 0..15 fit the command's low nibble
constexpr int QN_ATOD_READ_CHUNK = 8;   // registers per read-back
constexpr int QN_ATOD_CHIPS = 4;        // chips of the driven model
constexpr int QN_SLICED_REG_BYTES = 8;  // one register of every chip, bit-sliced
constexpr int QN_GPS_CHUNK = 62;
constexpr int QN_USER_CHUNK = 83;
constexpr int QN_DRAM_MAX_PACKETS = 255;
constexpr int QN_EEPROM_MAX = 64;
constexpr int QN_PC_TIME_MAX = 53;  // longest PC-time sentence sent

constexpr uint8_t QN_ATOD_WRITE_REG = 0x50;
constexpr uint8_t QN_ATOD_READ_REG = 0x10;
constexpr uint8_t QN_ATOD_SELF_CAL = 0xF0;
constexpr uint8_t QN_ATOD_LAST_CAL = 0xF4;

// 1 when registers first..first+count-1 (count 1..11) lie within the register space.
int QnKvrXtnAtodRegsValid(int first, int count);
// 0x10, count + 2, 0x50 | first, count - 1, values: returns the 4 + count bytes written to out.
int QnKvrXtnAtodWriteBytes(int first, int count, const uint8_t* values, uint8_t* out);
// 0x10, 0x02, 0x10 | first, count - 1.
void QnKvrXtnAtodReadRequestBytes(int first, int count, uint8_t out[4]);
// 0x12, count, 8 * count.
void QnKvrXtnAtodReadBackBytes(int count, uint8_t out[3]);
// Four chips' values of one register from its 8 sliced bytes (byte j holds bit 7 - j, chip c in bit c).
void QnKvrXtnRegUnslice(const uint8_t sliced[QN_SLICED_REG_BYTES], uint8_t values[QN_ATOD_CHIPS]);

// 0x06, the user-config byte with bit 3 owned by the model, the receiver flag, three letters.
void QnKvrXtnGpsConfigBytes(int userConfig, int gpsModel, uint8_t out[QN_GPS_CONFIG_BYTES]);

// Bytes of length data bytes cut into chunks of at most maxChunk, each with its two header bytes.
long long QnKvrXtnChunkedSize(int length, int maxChunk);
// Writes the chunks (command byte, chunk length, chunk data) to out; returns their size.
int QnKvrXtnChunkBytes(uint8_t command, int maxChunk, const uint8_t* data, int length, uint8_t* out);

// The board-memory request for missing bytes (> 0): 0x1E, packets, extra; returns the bytes it asks for.
int QnKvrXtnDramRequestBytes(int missing, uint8_t out[3]);
