// The serial byte ring: its quirks, PeekPackets results and disposal, equipment
// records, sentences split across status packets, grouping into seconds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_error.h"
#include "tests/acq/nmea_frame.h"

namespace {

// The record is ten bytes: a caret, the count 8, the pps byte, six fill bytes and the closing
// caret. The count includes itself, hence 1 + 1 + 6 = 8. Only the low eight bits of pps go in, so
// 256 would be written as 0.
std::string Equipment(int pps, char fill = 'e') {
    std::string record = "^";
    record += '\x08';
    record += static_cast<char>(pps);
    record += std::string(6, fill);
    return record + "^";
}

// The sentences of one second, the first carrying the equipment record.
std::string SecondBytes(int pps, int sentences = 2) {
    // There are eight names, so sentences must not exceed 8.
    const char* names[] = {"GPRMC,1", "GPGGA,2", "GPGSA,3", "GPGSV,4", "GPGLL,5", "GPVTG,6", "GPRMC,7", "GPGGA,8"};
    std::string bytes;
    for (int i = 0; i < sentences; ++i) {
        std::string s = Frame(names[i]);
        // The first six characters are "$GPRMC", so the record stands between the name and the
        // first comma. The checksum from Frame was made without it, and the record must stay out
        // of the checksum when the sentence is read back.
        bytes += i == 0 ? s.substr(0, 6) + Equipment(pps) + s.substr(6) : s;
    }
    return bytes;
}

void PutBytes(const std::string& bytes) {
    // The bytes go straight into the ring, so no status packet and no sanity number is needed.
    for (char c : bytes) QnDatUsbSerialBufferPut(c);
}

// Fills the ring from one status packet carrying the 63 bytes.
int Fill(int sanity, const std::string& bytes63, int* error) {
    QnDatUsbPacket p{};
    // The high nibble 1 marks a status packet and the low nibble is the sanity number, so sanity
    // must be 0 to 15. The string must hold at least 63 bytes for the copy below.
    p.Byte[0] = static_cast<uint8_t>(0x10 | sanity);
    std::memcpy(p.Byte + 1, bytes63.data(), 63);
    return QnDatUsbSerialFillBuffer(&p, 1, error);
}

class SerialTest : public ::testing::Test {
protected:
    // The ring, the pps base and the expected sanity live outside the fixture, so each test must
    // set them back. Some tests also call this in their middle to start afresh.
    void SetUp() override {
        QnDatUsbSerialBufferInit();
        QnDatNmeaSetGpsModel(QN_GPS_VELDOR);
        SerialPpsBase = 0;
        ExpectedStatusSanity = 0;
    }
    // Takes sentences while they come or broken ones are dropped.
    std::vector<std::string> TakeAll() {
        std::vector<std::string> taken;
        for (;;) {
            char text[QN_NMEA_TEXT_SIZE];
            int disposal = 0;
            // A dropped sentence is no reason to stop, as a good one may follow it in the ring.
            // The loop ends when the ring is drained or the sentence at its front still waits for
            // bytes.
            int result = QnDatUsbSerialTakeSentence(sizeof text, text, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    &disposal);
            if (result == QN_PEEK_TAKEN)
                taken.push_back(text);
            else if (disposal != QN_PEEK_SENTENCE_DROPPED)
                return taken;
        }
    }
    int Parse(QnDatUsbSerial* serial, QnDatUsbEquip* equip, int capacity, int* error) {
        int count = 0;
        int result = QnDatUsbSerialParseBuffer(nullptr, serial, capacity, &count, equip, capacity, nullptr, error);
        // The return value and the count output must agree, also when the call fails with an
        // error.
        EXPECT_EQ(result, count);
        return result;
    }
};

TEST_F(SerialTest, RingFreeSpaceAndFullRing) {
    EXPECT_EQ(QnDatUsbSerialBufferFree(), 5999);
    PutBytes(std::string(5990, 'x'));
    EXPECT_EQ(QnDatUsbSerialBufferFree(), 9);
    int error = 0;
    // Nine bytes are reported free, yet ten of the 63 go in. The free space is counted one short
    // of what the ring holds, so a full ring reports -1.
    EXPECT_EQ(Fill(0, std::string(63, 'y'), &error), 10);
    EXPECT_EQ(error, QNERR_SERIAL_BUFFER_FULL);
    EXPECT_EQ(QnDatUsbSerialBufferFree(), -1);
    EXPECT_EQ(QnDatUsbSerialBufferIsFull(), 1);
    // Sanity 1 follows the 0 above, so the packet is in sequence and the error comes from the full
    // ring alone.
    EXPECT_EQ(Fill(1, std::string(63, 'y'), &error), 0);
    EXPECT_EQ(error, QNERR_SERIAL_BUFFER_FULL);

    // A status packet out of sequence moves the expectation by one and puts nothing.
    QnDatUsbSerialBufferInit();
    ExpectedStatusSanity = 3;
    EXPECT_EQ(Fill(5, std::string(63, 'y'), &error), 0);
    EXPECT_EQ(error, QNERR_BAD_STATUS_PACKET_RS232_EQ_SANITY);
    EXPECT_EQ(ExpectedStatusSanity, 4);
    EXPECT_EQ(QnDatUsbSerialBufferUsed(), 0);
    // A zeroed packet has type 0 in its high nibble, which makes it a data packet, and those are
    // refused here.
    QnDatUsbPacket data{};
    EXPECT_EQ(QnDatUsbSerialFillBuffer(&data, 1, &error), 0);
    EXPECT_EQ(error, QNERR_INVALID_PACKET);
}

TEST_F(SerialTest, PeekPacketsResultsAndDisposal) {
    std::string good = Frame("GPRMC,1");
    // The literal is split because a hex escape would otherwise swallow the digits after it. The
    // string is 15 bytes long and lacks only its closing caret.
    std::string eq = "$GPRMC^\x08" "1234567";
    struct Case {
        const char* legend;
        std::string ring;
        bool index;  // pass the sentence index output (names must be expected)
        int size;
        // The number tells how far the reading came: 2 no $, 3 the name, 4 the count, 5 the
        // equipment bytes, 6 the closing caret, 7 the text before the *, 9 the checksum digits, 10
        // their value, 11 the line end, 12 the length.
        int result;
        int disposal;
        // Bytes left in the ring after the call. In the rows below a dropped sentence loses just
        // its $, so "$GP$GP" leaves 5 of 6 bytes and the next search can find the second $. A
        // waiting sentence stays whole, while bytes before its $ go: "xx$GPZDA,1" leaves 8 of 10.
        int heldAfter;
    } cases[] = {
        {"complete sentence", good, true, 83, 0, QN_PEEK_SENTENCE_TAKEN, 0},
        {"empty ring", "", false, 83, 2, QN_PEEK_RING_DRAINED, 0},
        {"no $ at all", "abc", false, 83, 2, QN_PEEK_RING_DRAINED, 0},
        {"xx then an unfinished sentence", "xx$GPZDA,1", false, 83, 7, QN_PEEK_SENTENCE_WAITING, 8},
        {"name not complete yet", "$GPZ", false, 83, 3, QN_PEEK_SENTENCE_WAITING, 4},
        {"$ inside the name", "$GP$GP", false, 83, 3, QN_PEEK_SENTENCE_DROPPED, 5},
        {"name not expected", Frame("GPXYZ,1"), true, 83, 3, QN_PEEK_SENTENCE_DROPPED, 12},
        {"proprietary name", Frame("PGRMZ,1"), true, 83, 3, QN_PEEK_SENTENCE_DROPPED, 12},
        {"name not checked without the index", Frame("GPXYZ,1"), false, 83, 0, QN_PEEK_SENTENCE_TAKEN, 0},
        {"no count after ^", "$GPRMC^", false, 83, 4, QN_PEEK_SENTENCE_WAITING, 7},
        {"count 7", "$GPRMC^\x07" "123456^,1*00\r\n", false, 83, 5, QN_PEEK_SENTENCE_DROPPED, 21},
        {"count 200", "$GPRMC^\xC8" "1234567^,1*00\r\n", false, 83, 5, QN_PEEK_SENTENCE_DROPPED, 22},
        {"equipment bytes missing", "$GPRMC^\x08" "12", false, 83, 5, QN_PEEK_SENTENCE_WAITING, 10},
        {"no closing ^ yet", eq, false, 83, 6, QN_PEEK_SENTENCE_WAITING, 15},
        {"wrong closing byte", eq + "X,1", false, 83, 6, QN_PEEK_SENTENCE_DROPPED, 17},
        {"no * yet", "$GPRMC,1", false, 83, 7, QN_PEEK_SENTENCE_WAITING, 8},
        {"$ before the *", "$GPRMC,1$GPGGA", false, 83, 7, QN_PEEK_SENTENCE_DROPPED, 13},
        {"zero byte before the *", std::string("$GPRMC,1\0,*4B\r\n", 15), false, 83, 7, QN_PEEK_SENTENCE_DROPPED, 14},
        {"one checksum digit so far", "$GPRMC,1*4", false, 83, 9, QN_PEEK_SENTENCE_WAITING, 10},
        {"three checksum digits", "$GPRMC,1*4AB\r\n", false, 83, 9, QN_PEEK_SENTENCE_DROPPED, 13},
        {"one checksum digit then CR", "$GPRMC,1*4\r\n", false, 83, 9, QN_PEEK_SENTENCE_DROPPED, 11},
        {"$ among the digits", "$GPRMC,1*4$", false, 83, 9, QN_PEEK_SENTENCE_DROPPED, 10},
        {"checksum differs", "$GPRMC,1*00\r\n", false, 83, 10, QN_PEEK_SENTENCE_DROPPED, 12},
        {"lower-case checksum", "$GPRMC,Z*1b\r\n", false, 83, 10, QN_PEEK_SENTENCE_DROPPED, 12},
        {"CR without LF yet", good.substr(0, good.size() - 1), false, 83, 11, QN_PEEK_SENTENCE_WAITING, 12},
        {"CR then another byte", good.substr(0, good.size() - 1) + "X", false, 83, 11, QN_PEEK_SENTENCE_DROPPED,
         12},
        {"text of 6 bytes", good, false, 6, 12, QN_PEEK_SENTENCE_WAITING, 13},
        {"81 characters fit in 83", Frame("GPRMC," + std::string(69, '1')), false, 83, 0, QN_PEEK_SENTENCE_TAKEN,
         0},
        {"82 characters do not", Frame("GPRMC," + std::string(70, '1')), false, 83, 12, QN_PEEK_SENTENCE_DROPPED,
         81},
        {"too long before its * arrives", "$GPRMC," + std::string(80, '1'), false, 83, 12,
         QN_PEEK_SENTENCE_DROPPED, 86},
    };
    for (const Case& c : cases) {
        QnDatUsbSerialBufferInit();
        PutBytes(c.ring);
        char text[QN_NMEA_TEXT_SIZE];
        // The start values are ones the call would not give as results, so an output left unset
        // shows in the checks.
        int index = -9, length = -1, pps = 0, flag = 0, disposal = -1;
        QnDatUsbEquip equip;
        int result = QnDatUsbSerialTakeSentence(c.size, text, c.index ? &index : nullptr, &length, &pps, &flag,
                                                &equip, &disposal);
        EXPECT_EQ(result, c.result) << c.legend;
        EXPECT_EQ(disposal, c.disposal) << c.legend;
        EXPECT_EQ(QnDatUsbSerialBufferUsed(), c.heldAfter) << c.legend;
        // No row holds a complete and valid equipment record, so the flag has to stay 0
        // throughout.
        EXPECT_EQ(flag, 0) << c.legend;
        // The text must be terminated within its size after a failure too, as the array starts
        // uninitialised.
        EXPECT_LT(std::strlen(text), static_cast<size_t>(c.size)) << c.legend;
        if (result == 0) {
            EXPECT_EQ(length, static_cast<int>(std::strlen(text))) << c.legend;
        }
    }
    char text[QN_NMEA_TEXT_SIZE];
    // Without a text buffer the call gives 1, before any look at the ring matters.
    EXPECT_EQ(PeekPackets(sizeof text, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
}

TEST_F(SerialTest, EquipmentRecordOfAnyByteValues) {
    // These values include the bytes that delimit a sentence. Inside the record they must pass as
    // plain data, because its end is found by the count and not by searching for a caret.
    for (int value : {int{'$'}, int{'*'}, int{'^'}, int{'\r'}, int{'\n'}, 0, 255}) {
        QnDatUsbSerialBufferInit();
        std::string sentence = Frame("GPRMC,1");
        PutBytes(sentence.substr(0, 6) + Equipment(value, static_cast<char>(value)) + sentence.substr(6));
        char text[QN_NMEA_TEXT_SIZE];
        int pps = -5, flag = 0, index = -1;
        QnDatUsbEquip equip;
        ASSERT_EQ(PeekPackets(sizeof text, text, &index, nullptr, &pps, &flag, &equip), 0) << "byte " << value;
        EXPECT_EQ(std::string(text), sentence) << "byte " << value;
        EXPECT_EQ(pps, value) << "byte " << value;
        EXPECT_EQ(flag, 1);
        // Temp is made of two record bytes: for '$', which is 36, it is 36 * 256 + 36 = 9252. With
        // 255 it is 65535, so the bytes must be read as unsigned.
        EXPECT_EQ(equip.Temp, value * 256 + value) << "byte " << value;
        EXPECT_EQ(std::vector<int>({equip.Count, equip.Pwr, equip.Byte5, equip.Byte7}),
                  std::vector<int>({8, value, value, value}))
            << "byte " << value;
    }
}

TEST_F(SerialTest, SentenceSplitAcrossStatusPacketsIsTakenOnce) {
    std::string second = SecondBytes(7);
    for (size_t split = 0; split <= second.size(); ++split) {
        SetUp();
        // Zero bytes stand before and after the sentences, so the packets break them at `split`.
        size_t lead = (63 - split % 63) % 63;
        // The lead puts byte number split of the sentences first in the second packet: for split
        // 10 it is 53 zero bytes, and 53 + 10 = 63. For split 0 there is no lead and everything
        // fits in one packet.
        std::string stream = std::string(lead, '\0') + second;
        stream += std::string((63 - stream.size() % 63) % 63, '\0');
        std::vector<std::string> taken;
        for (size_t at = 0; at < stream.size(); at += 63) {
            int error = 0;
            // After SetUp the expected sanity is 0, so numbering the packets from 0, modulo 16,
            // keeps them in sequence.
            ASSERT_EQ(Fill(static_cast<int>(at / 63) & 15, stream.substr(at, 63), &error), 63);
            // Taking after each packet is the point of the test: the first part of a sentence must
            // stay in the ring until its rest arrives, and be given once.
            for (const std::string& s : TakeAll()) taken.push_back(s);
        }
        ASSERT_EQ(taken, std::vector<std::string>({Frame("GPRMC,1"), Frame("GPGGA,2")})) << "split at " << split;
    }
}

TEST_F(SerialTest, BrokenSentencesAreDroppedAndTheRestGrouped) {
    // One of each kind: unexpected name, wrong checksum, a $ before the *, too long, and a wrong
    // equipment count.
    std::string broken[] = {Frame("GPXYZ,1"), "$GPRMC,1*00\r\n", "$GPGGA,12$", Frame("GPRMC," + std::string(90, '9')),
                            "$GPRMC^\x07" "123456^,1*00\r\n"};
    for (const std::string& b : broken) {
        SetUp();
        PutBytes(SecondBytes(1) + b + SecondBytes(2) + SecondBytes(3));
        QnDatUsbSerial serial[4];
        QnDatUsbEquip equip[4];
        int error = -1;
        // A second is complete only when the equipment record of the next one arrives, so the
        // third stays open and two are reported.
        ASSERT_EQ(Parse(serial, equip, 4, &error), 2) << b;
        EXPECT_EQ(error, 0);
        // The broken sentence stood after the two good ones of the first second and must not be
        // counted in it.
        EXPECT_EQ(serial[0].NmeaCount, 2);
        EXPECT_EQ(serial[1].PpsCount, 2);
        EXPECT_EQ(QnDatUsbSerialBufferUsed(), 0) << b;
    }
}

TEST_F(SerialTest, GroupingExtendsThePpsCountAndFillsRecords) {
    // The tail without a $ is skipped, and the sentence before the first equipment record belongs
    // to no second. Of the four seconds that follow, the last stays open, which leaves three.
    PutBytes("GA,9*00\r\n" + Frame("GPGGA,0") + SecondBytes(254, 3) + SecondBytes(255) + SecondBytes(0) + SecondBytes(1));
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    int error = -1;
    ASSERT_EQ(Parse(serial, equip, 4, &error), 3);
    EXPECT_EQ(error, 0);
    // The record carries one byte of the pps count, so 0 after 255 means a wrap and is reported as
    // 256.
    EXPECT_EQ(std::vector<int>({serial[0].PpsCount, serial[1].PpsCount, serial[2].PpsCount}),
              std::vector<int>({254, 255, 256}));
    EXPECT_EQ(serial[0].Valid, QN_SERIAL_VALID_FILLED);
    EXPECT_EQ(serial[0].NmeaCount, 3);
    EXPECT_STREQ(serial[0].Nmea[2], Frame("GPGSA,3").c_str());
    EXPECT_STREQ(serial[0].Nmea[3], "");
    EXPECT_EQ(equip[1].PpsCount, 255);
    EXPECT_EQ(equip[1].Pwr, 'e');
}

TEST_F(SerialTest, AtMostFourRecordsOrTheCapacityPerCall) {
    // The seconds get 1, 2, 3, 1, 2 and 3 sentences, so the sentence count also shows which second
    // was reported.
    for (int pps = 0; pps < 6; ++pps) PutBytes(SecondBytes(pps, 1 + pps % 3));
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    int error = 0;
    EXPECT_EQ(Parse(serial, equip, 4, &error), 4);
    // Seconds 0 to 3 went out in the first call. This one completes second 4, with its 2
    // sentences, while second 5 is still open.
    EXPECT_EQ(Parse(serial, equip, 4, &error), 1);
    EXPECT_EQ(serial[0].PpsCount, 4);
    EXPECT_EQ(serial[0].NmeaCount, 2);

    SetUp();
    for (int pps = 0; pps < 6; ++pps) PutBytes(SecondBytes(pps));
    EXPECT_EQ(Parse(serial, equip, 2, &error), 2);
    // Capacity 2 gave seconds 0 and 1; the next call goes on with second 2, so nothing is lost
    // between calls.
    EXPECT_EQ(Parse(serial, equip, 1, &error), 1);
    EXPECT_EQ(serial[0].PpsCount, 2);
    EXPECT_EQ(Parse(nullptr, equip, 4, &error), 0);
    EXPECT_EQ(error, QNERR_INVALID_PARAMETER_PASSED);
    EXPECT_EQ(Parse(serial, equip, 0, &error), 0);
    EXPECT_EQ(error, QNERR_INVALID_PARAMETER_PASSED);
}

TEST_F(SerialTest, EightSentencesInASecond) {
    // The second with eight sentences stands between ordinary ones to show that the overflow does
    // not disturb its neighbours. Second 4 only closes second 3.
    PutBytes(SecondBytes(1) + SecondBytes(2, 8) + SecondBytes(3) + SecondBytes(4));
    QnDatUsbSerial serial[4];
    QnDatUsbEquip equip[4];
    int error = 0;
    // The eighth is dropped with error 72; the seconds completed in the call are still reported.
    EXPECT_EQ(Parse(serial, equip, 4, &error), 3);
    EXPECT_EQ(error, QNERR_TOO_MANY_NMEA_MESSAGES_SERIAL_PARSE_BUFFER_FULL);
    EXPECT_EQ(serial[1].NmeaCount, 7);
    EXPECT_EQ(serial[2].PpsCount, 3);
}

TEST_F(SerialTest, HexValueQuirks) {
    // The expected values fit one rule: a character that is no upper-case hex digit repeats the
    // digit before it, or counts as -1 at the start. So "4b" is 0x44, "x1" is -16 + 1 = -15, and
    // "1" reads its terminator as a second 1. This is why the lower-case checksum 1b fails above:
    // it reads as 0x11.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"4B", 0x4B}, {"00", 0}, {"FF", 255}, {"4b", 0x44}, {"x1", -15}, {"1", 0x11}};
    for (const Case& c : cases) EXPECT_EQ(QnDatHexValue(c.text, 2), c.value) << c.text;
}

}  // namespace
