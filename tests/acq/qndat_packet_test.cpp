// Packets: unslicing, demultiplexing with the PPS base, per-read processing,
// keeping packets, the sequence check and the dumps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "sim/packet_encoder.h"

namespace {

// The argument is the sanity of the first 32-byte half; the second half carries the next value.
// Consecutive data packets therefore step by two: 0, 2, 4.
QnDatUsbPacket DataPacket(int sanity, SimSample first = {}, SimSample second = {}) {
    QnDatUsbPacket p{};
    SimEncodeDataPacket(first, second, sanity, p.Byte);
    return p;
}

// The high four bits of byte 0 give the packet type and the low four its sanity, so sanity must
// lie within 0 to 15. The default filling contains no "$", so the serial parser finds no sentence
// in it.
QnDatUsbPacket StatusPacket(int sanity, char fill = 'x') {
    QnDatUsbPacket p{};
    p.Byte[0] = static_cast<uint8_t>(0x10 | sanity);
    std::memset(p.Byte + 1, fill, 63);
    return p;
}

// A nonzero count marks a PPS edge in this sample; zero means no edge.
SimSample PpsSample(int gga, uint32_t count) {
    SimSample s{};
    s.gga = static_cast<uint8_t>(gga);
    s.onBoardCount = count;
    return s;
}

// The library's state as a start leaves it.
void StartState() {
    // These tests have no fixture, and the library keeps its expected sanities and PPS base in
    // globals, so a test that relies on sequence 0 must call this first.
    QnDatUsbStreamReset();
    QnDatNmeaSetGpsModel(QN_GPS_VELDOR);
}

struct Outcome {
    int records;
    unsigned processed, data, status;
    int error;
};

// The analog vector must hold at least the requested records after an odd request is lowered to
// even. Serial and equipment results go into local arrays and are not examined.
Outcome Process(const std::vector<QnDatUsbPacket>& packets, std::vector<QnDatUsbAnalog>* analog,
                unsigned requested, int checkSanity = 1) {
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    Outcome o{};
    unsigned filled = 0;
    o.records = QnDatUsbPacketProcess(packets.data(), static_cast<unsigned>(packets.size()), checkSanity, nullptr,
                                      analog->data(), requested, &filled, serial, 4, nullptr, equip, 4, nullptr,
                                      &o.processed, &o.data, &o.status, &o.error);
    // The record count is reported twice, as return value and through the pointer, and both must
    // agree, also after an error.
    EXPECT_EQ(static_cast<unsigned>(o.records), filled);
    return o;
}

// The 24 bytes are bit planes, highest bit first: byte n holds bit 23-n of the eight chips, with
// chip 0 in the lowest bit. So 0x18 in byte 1 sets bit 22, 0x400000, of chips 3 and 4, and 0x01 in
// byte 0 sets only the sign of chip 0, giving -8388608.
TEST(PacketTest, UnslicingExtremes) {
    struct Case {
        const char* legend;
        int byte;
        uint8_t value;
        int32_t expected[8];
    } cases[] = {
        {"sign bit of chip 0", 0, 0x01, {-8388608, 0, 0, 0, 0, 0, 0, 0}},
        {"lowest bit of chip 7", 23, 0x80, {0, 0, 0, 0, 0, 0, 0, 1}},
        {"bit 22 of chips 3 and 4", 1, 0x18, {0, 0, 0, 0x400000, 0x400000, 0, 0, 0}},
        {"all bits of every chip", -1, 0xFF, {-1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        uint8_t sliced[24] = {};
        if (c.byte < 0)
            std::memset(sliced, c.value, sizeof sliced);
        else
            sliced[c.byte] = c.value;
        int32_t chan[8];
        ASSERT_EQ(QnDatUsbAnalogUnslice(sliced, chan), 1);
        EXPECT_EQ(std::vector<int32_t>(chan, chan + 8), std::vector<int32_t>(c.expected, c.expected + 8)) << c.legend;
    }
}

TEST(PacketTest, RandomHalvesRoundTripAgainstTheSimulatorsEncoder) {
    // The fixed seed makes each run use the same samples, so a failing half number can be
    // reproduced.
    std::mt19937 rng(7);
    for (int i = 0; i < 5000; ++i) {
        SimSample s{};
        s.toggle = static_cast<uint8_t>(rng());
        s.digital = static_cast<uint8_t>(rng());
        s.gga = static_cast<uint8_t>(rng());
        s.onBoardCount = rng() % (kSimMaxOnBoardCount + 1);
        // Shifting up and back down spreads bit 23 over the top byte, giving a signed 24-bit
        // value: low bits 0x800000 become -8388608 and 0xFFFFFF becomes -1.
        for (int32_t& chip : s.chip) chip = static_cast<int32_t>(rng() << 8) >> 8;
        uint8_t half[32];
        SimEncodeHalf(s, i, half);
        // With a base already set, the half is not taken for the first edge after a start, whose
        // count would be zeroed and fail the comparison.
        PpsBase = 5;
        QnDatUsbAnalog r;
        int error = -1;
        ASSERT_EQ(QnDatUsbAnalogDemux(half, 0, &r, &error), 1);
        ASSERT_EQ(error, 0);
        // The encoder is given the loop index as sanity, and only its low four bits fit the
        // packet: half 17 reads back as 1.
        ASSERT_EQ(std::vector<int>({r.Sanity, r.Toggle, r.Digital, r.GGA, r.OnBoardCount}),
                  std::vector<int>({i & 15, s.toggle, s.digital, s.gga, static_cast<int>(s.onBoardCount)}))
            << "half " << i;
        ASSERT_EQ(std::vector<int32_t>(r.Chan, r.Chan + 8), std::vector<int32_t>(s.chip, s.chip + 8)) << "half " << i;
    }
}

TEST(PacketTest, PpsBaseDropsTheFirstEdgeAndExtendsTheCount) {
    StartState();
    // The edge with GGA 9 is the first and is dropped, so its count 1000 becomes 0. Going from 9
    // to 3 is then no wrap, and the next edge gets PpsCount 3, not 19. From 15 to 0 the four-bit
    // counter does wrap, which adds 16 and gives 16. Samples without an edge have PpsCount 0.
    std::vector<QnDatUsbPacket> packets = {DataPacket(0, PpsSample(9, 1000), PpsSample(9, 0)),
                                           DataPacket(2, PpsSample(3, 77), PpsSample(3, 0)),
                                           DataPacket(4, PpsSample(15, 5), PpsSample(0, 6))};
    std::vector<QnDatUsbAnalog> analog(6);
    Outcome o = Process(packets, &analog, 6);
    ASSERT_EQ(o.records, 6);
    EXPECT_EQ(std::vector<int>({analog[0].OnBoardCount, analog[0].PpsCount}), std::vector<int>({0, 0}));
    EXPECT_EQ(std::vector<int>({analog[2].OnBoardCount, analog[2].PpsCount}), std::vector<int>({77, 3}));
    EXPECT_EQ(analog[4].PpsCount, 15);
    EXPECT_EQ(analog[5].PpsCount, 16);
    EXPECT_EQ(analog[3].PpsCount, 0);
}

TEST(PacketTest, ProcessingCountsAndStops) {
    // Expected values run records, processed, data, status, error. An unknown type counts as
    // processed without moving the sequence. A bad second half loses only its own record, 2 + 1 +
    // 2 = 5, and the run goes on. A bad first half stops the call with 0 records, even though the
    // packet before it was good, while a bad status packet stops it but keeps the 2 records
    // already made.
    struct Case {
        const char* legend;
        std::vector<QnDatUsbPacket> packets;
        unsigned requested;
        Outcome expected;
    } cases[] = {
        {"no packets", {}, 692, {0, 0, 0, 0, 0}},
        {"data and status", {DataPacket(0), StatusPacket(0), DataPacket(2)}, 692, {4, 3, 2, 1, 0}},
        {"odd capacity 3 is 2", {DataPacket(0), DataPacket(2)}, 3, {2, 1, 1, 0, 0}},
        {"unknown type skipped", {DataPacket(0), [] { QnDatUsbPacket p = DataPacket(2); p.Byte[0] = 0x22; return p; }(), DataPacket(2)}, 692, {4, 3, 2, 0, 0}},
        {"second half out of sequence", {DataPacket(0), [] { QnDatUsbPacket p = DataPacket(2); p.Byte[32] = 9; return p; }(), DataPacket(4)}, 692, {5, 3, 3, 0, 0}},
        {"first half out of sequence", {DataPacket(0), DataPacket(5), DataPacket(4)}, 692, {0, 1, 1, 0, QNERR_BAD_DATA_PACKET_ANALOG_SANITY}},
        {"status out of sequence", {DataPacket(0), StatusPacket(3), DataPacket(2)}, 692, {2, 1, 1, 0, QNERR_BAD_STATUS_PACKET_RS232_EQ_SANITY}},
    };
    for (const Case& c : cases) {
        // Each case begins at sanity 0; without the reset the expectations left by the previous
        // case would make good packets fail.
        StartState();
        std::vector<QnDatUsbAnalog> analog(692);
        Outcome o = Process(c.packets, &analog, c.requested);
        EXPECT_EQ(std::vector<int>({o.records, static_cast<int>(o.processed), static_cast<int>(o.data),
                                    static_cast<int>(o.status), o.error}),
                  std::vector<int>({c.expected.records, static_cast<int>(c.expected.processed),
                                    static_cast<int>(c.expected.data), static_cast<int>(c.expected.status),
                                    c.expected.error}))
            << c.legend;
    }
}

TEST(PacketTest, OddCapacityIsLoweredWithOneMessagePerCall) {
    StartState();
    // 692 records are enough for a request of 693, because the request is lowered before anything
    // is filled.
    std::vector<QnDatUsbAnalog> analog(692);
    testing::internal::CaptureStdout();
    Process({DataPacket(0)}, &analog, 693);
    // The whole captured output is compared, so a repeated message would fail as well.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "QnDatUsbPacketProcess changed NanalogRequested to an even number\n");
}

TEST(PacketTest, StatusPacketWaitsForRoomInTheRing) {
    StartState();
    // This leaves less room than the text of one status packet needs.
    for (int i = 0; i < 5990; ++i) QnDatUsbSerialBufferPut('x');
    std::vector<QnDatUsbAnalog> analog(692);
    std::vector<QnDatUsbPacket> packets = {DataPacket(0), StatusPacket(0), DataPacket(2)};
    Outcome o = Process(packets, &analog, 692);
    // Held back whole: no byte put, the status sanity not moved, not counted as processed.
    EXPECT_EQ(std::vector<int>({o.records, static_cast<int>(o.processed), static_cast<int>(o.status), o.error}),
              std::vector<int>({2, 1, 0, 0}));
    EXPECT_EQ(QnDatUsbSerialBufferUsed(), 0);  // the parse ran and dropped the bytes before any "$"
    EXPECT_EQ(ExpectedStatusSanity, 0);
    // Dropping the one processed packet is what a caller does before trying again. No state is
    // reset in between: the first call's parse has emptied the ring, so the status packet now fits
    // and its sanity 0 is still the expected one.
    packets.erase(packets.begin());
    o = Process(packets, &analog, 692);
    EXPECT_EQ(std::vector<int>({o.records, static_cast<int>(o.processed), static_cast<int>(o.status), o.error}),
              std::vector<int>({2, 2, 1, 0}));
}

TEST(PacketTest, KeepMovesTheUnprocessedPacketsToTheFront) {
    // The arguments are the number of packets in the buffer and the number already processed; the
    // result is how many remain. The refusals come first because the last call moves packets:
    // after two processed, the status packet 0x15 and the data packet 0x04 stand at the front in
    // their old order.
    std::vector<QnDatUsbPacket> buffer = {DataPacket(0), DataPacket(2), StatusPacket(5), DataPacket(4)};
    int error = -1;
    EXPECT_EQ(QnDatUsbPacketKeep(buffer.data(), 4, 4, &error), 0u);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(QnDatUsbPacketKeep(buffer.data(), 4, 5, &error), 0u);
    EXPECT_EQ(error, QNERR_INVALID_PARAMETER_PASSED);
    EXPECT_EQ(QnDatUsbPacketKeep(nullptr, 4, 1, &error), 0u);
    EXPECT_EQ(error, QNERR_INVALID_PACKET);
    EXPECT_EQ(QnDatUsbPacketKeep(buffer.data(), 4, 2, &error), 2u);
    EXPECT_EQ(buffer[0].Byte[0], 0x15);
    EXPECT_EQ(buffer[1].Byte[0], 0x04);
}

// The order of the steps matters, since each one builds on the expectations left by those before
// it, and no other test in the program may call the check earlier. A failure does not move the
// expectation: after 9 is refused, 8 is still awaited. In case 2 the first half 8 passes, so 9 is
// next. Status packets have a sequence of their own.
TEST(PacketTest, SequenceCheckCases) {
    // The check's expectations synchronise to the first packet and are never reset.
    struct Step {
        const char* legend;
        QnDatUsbPacket packet;
        int result;
        const char* message;
    } steps[] = {
        {"first data packet synchronises", DataPacket(6), 1, ""},
        {"first half out of sequence (case 1)", DataPacket(9), 0, "found sanity 9, expected sanity 8"},
        {"second half out of sequence (case 2)", [] { QnDatUsbPacket p = DataPacket(8); p.Byte[32] = 0; return p; }(), 0,
         "found sanity 0, expected sanity 9"},
        {"continues after case 2", DataPacket(9), 1, ""},
        {"first status packet synchronises", StatusPacket(3), 1, ""},
        {"status out of sequence (case 3)", StatusPacket(5), 0, "found sanity 5, expected sanity 4"},
        {"status in sequence", StatusPacket(4), 1, ""},
    };
    for (const Step& s : steps) {
        // Clearing the text first ensures that an empty message after a good step is not confused
        // with one left from an earlier failure.
        QnKvrXtnLastMsg[0] = '\0';
        EXPECT_EQ(QnKvrXtnPacketSanityCheck(&s.packet, 0), s.result) << s.legend;
        EXPECT_STREQ(QnKvrXtnLastMsg, s.message) << s.legend;
    }
}

TEST(PacketTest, DumpOfADataAndAStatusPacket) {
    std::vector<QnDatUsbPacket> packets = {DataPacket(1, PpsSample(3, 0x12345), PpsSample(3, 0)), StatusPacket(2, 'A')};
    // A control character must appear as 0D in the hex columns but as "#" in the text column,
    // where a raw CR would spoil the line. The type byte 0x12 is replaced in the same way.
    packets[1].Byte[5] = '\r';
    char* text = nullptr;
    size_t size = 0;
    // open_memstream allocates the text itself. Pointer and size are only dependable after a flush
    // or close, so the string is built after fclose, and the memory is then released with free.
    FILE* stream = open_memstream(&text, &size);
    int error = -1;
    // 7 is the number printed for the first packet and 2 is how many to print, hence "Packet 7"
    // and "Packet 8" below.
    EXPECT_EQ(QnDatPrintPackets(stream, packets.data(), 7, 2, &error), 1);
    std::fclose(stream);
    std::string dump(text, size);
    std::free(text);
    EXPECT_EQ(error, 0);
    std::string zeros = "00 00 00 00 00 00 00 00  00 00 00 00 00 00 00 00 \n  ";
    // The count 0x12345 is 74565 in decimal. In the hex row it is spread as 12 03 04 05: the two
    // upper digits share a byte and the other three take a byte each.
    std::string expected =
        "Packet 7 has DATA (Analog/Digital/Sample)\n"
        "  Type1 = 0x00, Sanity1 = 0x01, Toggle1 = 0x00, Digital1 = 0x00, GGA1 = 0x03, OnBoardCount = 0x00012345 "
        "(   74565) ** <<\n"
        "  Type1 = 0x00, Sanity2 = 0x02, Toggle2 = 0x00, Digital2 = 0x00, GGA2 = 0x03, OnBoardCount = 0x00000000 "
        "(       0)\n"
        "  01 00 00 03 12 03 04 05  00 00 00 00 00 00 00 00 \n  " + zeros +
        "02 00 00 03 00 00 00 00  00 00 00 00 00 00 00 00 \n  " + zeros + "\n"
        "Packet 8 has STATUS (Serial/Equipment/GPS)\n"
        "  Type = 0x10, Sanity = 0x2\n"
        "  12 41 41 41 41 0D 41 41  41 41 41 41 41 41 41 41    #AAAA#AAAAAAAAAA\n  ";
    // Only the beginning, up to the first row of the status packet, is compared exactly. The
    // remaining rows are left open except for the ending checked next.
    EXPECT_EQ(dump.substr(0, expected.size()), expected);
    EXPECT_EQ(dump.substr(dump.size() - 4), "\n  \n");
}

}  // namespace
