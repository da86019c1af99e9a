// Board packets: sample halves to sample records, the per-read processing of
// a packet buffer (data packets to samples, status packets into the serial
// ring, the ring into per-second NMEA records), keeping unprocessed packets,
// the packet sequence check of the column conversion, and text dumps.
//
// Data half layout (bytes 0-31 and 32-63 of a data packet): 0 type/sanity,
// 1 Toggle, 2 Digital, 3 GGA, 4-7 on-board count one nibble per byte (whole
// bytes are used), 8-31 sliced samples: byte 8+j holds bit (23-j) of every
// chip's 24-bit value, chip k in bit k.
#pragma once

#include <cstdint>
#include <cstdio>

#include "acq/qndat_records.h"

// 4-bit sanity expected of the next data half; 0 after start.
extern int ExpectedDataSanity;
// Added to a half's GGA to form PpsCount; -1 after start (no PPS edge seen yet).
extern int PpsBase;

// Sets the sequence counts, the PPS bases and the serial ring as a start of
// acquisition leaves them.
void QnDatUsbStreamReset();

int QnDatUsbAnalogInit(QnDatUsbAnalog* record);
int QnDatUsbAnalogArrayInit(QnDatUsbAnalog* records, int n);
inline int QnDatUsbOnBoardCount(const uint8_t* bytes) {
    if (bytes == nullptr) return 0;
    return ((bytes[0] * 16 + bytes[1]) * 16 + bytes[2]) * 16 + bytes[3];
}
// The fields of a data half before its sliced samples (PpsCount 0, no channel values);
// the type nibble is not checked.
inline void QnDatUsbHalfHeader(const uint8_t* half, QnDatUsbAnalog* record) {
    record->PpsCount = 0;
    record->Sanity = half[0] & 0x0F;
    record->Toggle = half[1];
    record->Digital = half[2];
    record->GGA = half[3];
    record->OnBoardCount = QnDatUsbOnBoardCount(half + 4);
}
int QnDatUsbAnalogUnslice(const uint8_t* sliced, int32_t* channels);
int QnDatUsbAnalogDemux(const uint8_t* half, int checkSanity, QnDatUsbAnalog* record, int* error);
// Both halves into records[0] and records[1]; returns the records filled (2, 1, 0).
int QnDatUsbAnalogFill(const QnDatUsbPacket* packet, int checkSanity, QnDatUsbAnalog* records, int* error);

// The per-read processing; returns the sample records filled. Every out-pointer may be null.
// `state` belongs to the caller and is left as it is. At most min(capacities, 4) serial and
// equipment record pairs are completed per call.
int QnDatUsbPacketProcess(const QnDatUsbPacket* packets, unsigned count, int checkSanity, int* state,
                          QnDatUsbAnalog* analog, unsigned nAnalogRequested, unsigned* nAnalog,
                          QnDatUsbSerial* serial, int serialCapacity, int* nSerial, QnDatUsbEquip* equip,
                          int equipCapacity, int* nEquip, unsigned* packetsProcessed, unsigned* dataPackets,
                          unsigned* statusPackets, int* error);
// Moves packets[index..count) to the front; returns their number.
unsigned QnDatUsbPacketKeep(QnDatUsbPacket* packets, unsigned count, unsigned index, int* error);
// Sequence check of the column conversion, with expectations of its own.
int QnKvrXtnPacketSanityCheck(const QnDatUsbPacket* packet, int packetNumber);

int QnDatUsbPacketType(const QnDatUsbPacket* packet);
int QnDatUsbPacketSanity1(const QnDatUsbPacket* packet);
int QnDatUsbPacketSanity2(const QnDatUsbPacket* packet);
int QnDatUsbSanityReset(int data, int status);
int QnDatUsbPpsReset(int analog, int serial);

int QnDatPrintPackets(FILE* stream, const QnDatUsbPacket* packets, unsigned long first, unsigned n, int* error);
int QnDatPrintPacketHex(FILE* stream, const QnDatUsbPacket* packet);
void QnDatLogHex(const uint8_t* bytes, int n);
void QnDatLogPacketHex(const QnDatUsbPacket* packet);
