// GPS set-up, sanity reset, chunked writes to the GPS port and the user
// channel, reads of board memory, EEPROM and the 16-bit word, and the PC-time sentence.
#include <climits>
#include <cstdlib>
#include <cstring>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qnkvrxtn_cmd_bytes.h"
#include "acq/qnkvrxtn_cmd_call.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"

namespace {

constexpr int kZdaBufferSize = 254;

// Cuts data into chunks and sends them as one block; the block size, or 0 with the error set.
int ChunkedWrite(int handle, uint8_t command, int maxChunk, const uint8_t* data, int length, int* error) {
    // Tested before the pointer, so a null pointer with length 0 is no error.
    if (length == 0) {
        QnSetError(error, QNERR_NONE);
        return 0;
    }
    if (data == nullptr || length < 0) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    // Computed in 64 bits because the block can outgrow an int even when length fits; a size above
    // INT_MAX is then reported like a failed allocation.
    const long long size = QnKvrXtnChunkedSize(length, maxChunk);
    uint8_t* block = size <= INT_MAX ? static_cast<uint8_t*>(malloc(static_cast<size_t>(size))) : nullptr;
    if (block == nullptr) {
        QnSetError(error, QNERR_NO_SPACE_AVAILABLE);
        return 0;
    }
    const int blockSize = QnKvrXtnChunkBytes(command, maxChunk, data, length, block);
    const int sent = QnKvrXtnCmdSend(handle, block, blockSize, nullptr);
    free(block);
    // The block counts as sent in full or not at all: after a partial send the caller gets 0,
    // though the board may have received some of the bytes.
    if (sent != blockSize) {
        QnSetError(error, QNERR_WRITE_FAILED);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    return blockSize;
}

}  // namespace

// Sets error on failure and leaves it alone on success, so a caller that tests it must initialise
// it first.
int QnKvrXtnConfigUserGps(int handle, int userConfig, int gpsModel, int* error) {
    uint8_t command[QN_GPS_CONFIG_BYTES];
    QnKvrXtnGpsConfigBytes(userConfig, gpsModel, command);
    if (QnKvrXtnCmdSend(handle, command, QN_GPS_CONFIG_BYTES, nullptr) != QN_GPS_CONFIG_BYTES) {
        QnSetError(error, QNERR_FAILED_TO_CONFIGURE_USERCFG_GPS);
        return 0;
    }
    return 1;
}

int QnKvrXtnSanityReset(int handle) {
    const uint8_t command[1] = {QN_CMD_SANITY_RESET};
    const int sent = QnKvrXtnCmdSend(handle, command, 1, nullptr);
    // Cleared whether or not the command went out; the return value tells how many bytes were
    // sent.
    ExpectedDataSanity = 0;
    return sent;
}

// Returns the data length, whereas QnKvrXtnUserWrite returns the size of the chunked block.
int QnKvrXtnGpsWrite(int handle, const uint8_t* data, int length, int* error) {
    return ChunkedWrite(handle, QN_CMD_GPS_WRITE, QN_GPS_CHUNK, data, length, error) > 0 ? length : 0;
}

int QnKvrXtnUserWrite(int handle, const uint8_t* data, int length, int* error) {
    return ChunkedWrite(handle, QN_CMD_USER_WRITE, QN_USER_CHUNK, data, length, error);
}

// Fetches the memory in pieces: each pass sends a 3-byte request for what is left and appends the
// answer to the buffer. The return value is the number of bytes gathered, also when a later piece
// fails, so error has to be checked along with it.
int QnKvrXtnDramRead(int handle, uint8_t* buffer, int length, int* error) {
    if (length == 0) {
        QnSetError(error, QNERR_NONE);
        return 0;
    }
    if (buffer == nullptr || length < 0) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    int done = 0;
    while (done < length) {
        uint8_t command[3];
        // The request builder decides how much one pass asks for, and asked is what the reply is
        // measured against.
        const int asked = QnKvrXtnDramRequestBytes(length - done, command);
        if (QnKvrXtnCmdSend(handle, command, 3, nullptr) != 3) {
            QnSetError(error, QNERR_DRAM_READ_COMMAND_NOT_SENT);
            return done;
        }
        int transport = QNERR_NONE;
        const int got = QnKvrXtnCmdRead(handle, buffer + done, asked, &transport);
        // Added before the error test, so bytes that arrived with a failing read are included in
        // the result.
        done += got;
        if (transport != QNERR_NONE) {
            QnSetError(error, QNERR_DRAM_READ_NO_RESULTS);
            return done;
        }
        // A short reply ends the read with error still QNERR_NONE, so the caller must compare the
        // result with length. This also stops the loop when nothing arrives.
        if (got < asked) break;  // the board has no more
    }
    return done;
}

int QnKvrXtnEepromRead(int handle, uint8_t* buffer, int length, int* error) {
    // Must come before the length is cut to one byte for the command and used to fill the
    // fixed-size reply array.
    if (length < 0 || length > QN_EEPROM_MAX) {
        QnSetError(error, QNERR_READ_TEMP_BUFFER);
        return 0;
    }
    if (buffer == nullptr) {
        QnSetError(error, QNERR_INVALID_PARAMETER_PASSED);
        return 0;
    }
    const uint8_t command[2] = {QN_CMD_EEPROM_READ, static_cast<uint8_t>(length)};
    if (QnKvrXtnCmdSend(handle, command, 2, nullptr) != 2) {
        QnSetError(error, QNERR_FAILED_TO_SEND_COMMAND);
        return 0;
    }
    // Reading into a local array keeps the caller's buffer unchanged when the transfer fails.
    uint8_t reply[QN_EEPROM_MAX] = {};
    int transport = QNERR_NONE;
    const int got = QnKvrXtnCmdRead(handle, reply, length, &transport);
    // The count returned here may be above 0 although nothing was copied; error marks the failure.
    if (transport != QNERR_NONE) {
        QnSetError(error, transport);
        return got;
    }
    memcpy(buffer, reply, static_cast<size_t>(got));
    // Clears the rest after a short read: with length 16 and 10 bytes received, the last 6 become
    // 0.
    memset(buffer + got, 0, static_cast<size_t>(length - got));
    QnSetError(error, QNERR_NONE);
    return got;
}

// Sends the PC's time as a ZDA sentence, and refuses unless the GPS model is QN_GPS_PCTIME or
// QN_GPS_TCXO.
int QnKvrXtnSendPcTime(int handle, int* error) {
    if (GpsModel != QN_GPS_PCTIME && GpsModel != QN_GPS_TCXO) {
        QnSetError(error, QNERR_OPERATION_NOT_ALLOWED_WITH_SELECTED_GPS_MODEL);
        return 0;
    }
    QnSetError(error, QNERR_NONE);
    uint8_t command[2 + kZdaBufferSize];
    // The sentence is built in place behind the two header bytes, command and length, so the whole
    // message goes out in one send.
    char* sentence = reinterpret_cast<char*>(command + 2);
    if (!QnDatNmeaMakeZda(sentence, kZdaBufferSize)) {
        QnSetError(error, QNERR_BAD_NMEA_STRING);
        return 0;
    }
    // The terminating zero is neither counted nor sent.
    const int length = static_cast<int>(strnlen(sentence, kZdaBufferSize));
    if (length > QN_PC_TIME_MAX) {
        QnSetError(error, QNERR_WRITE_TEMP_BUFFER);
        return 0;
    }
    command[0] = QN_CMD_PC_TIME;
    command[1] = static_cast<uint8_t>(length);
    return QnKvrXtnCmdSend(handle, command, 2 + length, error) == 2 + length ? 1 : 0;
}

// Joins two reply bytes, low byte first: 0x34, 0x12 gives 0x1234. On failure the caller's word
// keeps its old value.
int QnKvrXtnReadWord2C(int handle, int* word) {
    if (word == nullptr) return 0;
    const uint8_t command[1] = {QN_CMD_WORD_READ};
    uint8_t reply[2] = {0, 0};
    int transport = QNERR_NONE;
    if (QnKvrXtnCommandReply(handle, command, 1, reply, 2, &transport) != 2 || transport != QNERR_NONE) return 0;
    *word = reply[0] | reply[1] << 8;
    return 1;
}
