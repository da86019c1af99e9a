// The fast unslicing and the whole pipeline give exactly what the plain forms
// gave: the unslicing against the table-driven form kept here as reference, the
// packet processing and the column conversion against digests of every output
// recorded from the plain forms (random packets and the generator's streams
// with each fault knob). A change of the generator's streams needs the digests
// of its rows recorded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "acq/qndat_nmea.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qndat_unslice.h"
#include "acq/qnkvrxtn_column.h"
#include "column_run.h"
#include "sim/packet_stream.h"

namespace {

// The table-driven unslicing: a 16-entry table spreads a nibble's four bits to the
// lowest bit of each byte of a word; eight spread words build one value byte of
// four chips.
void ReferenceUnslice(const uint8_t* sliced, int32_t* channels) {
    // Bit i of the nibble lands in byte i of the word: spread(5, 0x01) gives 0x00010001 and
    // spread(5, 0xFF) gives 0x00FF00FF. The bit argument is unsigned, so shifting 0xFF up by 24
    // does not overflow.
    auto spread = [](unsigned nibble, uint32_t bit) {
        return ((nibble & 1) ? bit : 0) | ((nibble & 2) ? bit << 8 : 0) | ((nibble & 4) ? bit << 16 : 0) |
               ((nibble & 8) ? bit << 24 : 0);
    };
    uint32_t low[3] = {0, 0, 0};
    uint32_t high[3] = {0, 0, 0};
    // Sliced byte j holds one bit of each of the eight channels, most significant first, with
    // channels 0 to 3 in the low nibble and 4 to 7 in the high one. With only sliced[9] = 0x20, j
    // >> 3 is 1 and the shift is 6, so high[1] becomes 0x4000 and channel 5 reads 0x4000, which is
    // bit 23 - 9 = 14.
    for (int j = 0; j < 24; ++j) {
        int shift = 7 - (j & 7);
        low[j >> 3] |= spread(sliced[j] & 0x0F, 0x01) << shift;
        high[j >> 3] |= spread(sliced[j] >> 4, 0x01) << shift;
    }
    // Byte 0 carries the top bit of each 24-bit value. Spread with 0xFF it gives a whole byte of
    // ones or zeros per channel, which chip places on top as the sign extension: with only
    // sliced[0] = 0x01, channel 0 is 0xFF800000, or -8388608.
    uint32_t signLow = spread(sliced[0] & 0x0F, 0xFF);
    uint32_t signHigh = spread(sliced[0] >> 4, 0xFF);
    for (int k = 0; k < 4; ++k) {
        int s = 8 * k;
        auto chip = [s](uint32_t sign, const uint32_t* bytes) {
            return static_cast<int32_t>(((sign >> s) & 0xFF) << 24 | ((bytes[0] >> s) & 0xFF) << 16 |
                                        ((bytes[1] >> s) & 0xFF) << 8 | ((bytes[2] >> s) & 0xFF));
        };
        channels[k] = chip(signLow, low);
        channels[k + 4] = chip(signHigh, high);
    }
}

TEST(Unslice, EveryFormMatchesTheReferenceOnRandomAndSingleBitInputs) {
    std::vector<std::vector<uint8_t>> inputs;
    // The 192 bits fill inputs 0 to 383, so the input number in a failure message tells the bit: 2
    // * bit is the single set bit and 2 * bit + 1 its complement. Higher numbers are random
    // inputs.
    for (int bit = 0; bit < 24 * 8; ++bit) {  // one bit set, and all but one
        std::vector<uint8_t> one(24, 0), allBut(24, 0xFF);
        one[bit / 8] = static_cast<uint8_t>(1u << (bit % 8));
        allBut[bit / 8] = static_cast<uint8_t>(~one[bit / 8]);
        inputs.push_back(one);
        inputs.push_back(allBut);
    }
    // The seed is fixed and the C++ standard defines the mt19937 sequence, so a failing input
    // number means the same bytes in the next run.
    std::mt19937 rng(21);
    for (int i = 0; i < 200000; ++i) {
        std::vector<uint8_t> bytes(24);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
        inputs.push_back(bytes);
    }
    struct Form {
        const char* name;
        void (*unslice)(const uint8_t*, int32_t*);
        int channels;  // the leading channels the form gives
    };
    // A lambda without captures converts to the plain function pointer of Form. ASSERT_EQ needs a
    // function returning void and leaves only the lambda when it fails, not the test.
    std::vector<Form> forms = {{"portable", QnDatUnslicePortable, 8},
                               {"chosen", [](const uint8_t* b, int32_t* c) { ASSERT_EQ(QnDatUsbAnalogUnslice(b, c), 1); }, 8},
                               {"chosen four", QnDatUnsliceFour, 4}};
    // These forms are tried only where the processor can run them; elsewhere the test covers just
    // the three forms above.
    if (QnDatUnsliceAvx2Available()) {
        forms.push_back({"avx2", QnDatUnsliceAvx2, 8});
        forms.push_back({"avx2 four", QnDatUnsliceFourAvx2, 4});
    }
    for (const Form& form : forms) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            int32_t want[8], got[8];
            ReferenceUnslice(inputs[i].data(), want);
            form.unslice(inputs[i].data(), got);
            // Only the leading channels count: a four-channel form is compared over 16 bytes, as
            // the rest of got has no defined value to compare.
            ASSERT_EQ(0, std::memcmp(want, got, form.channels * sizeof(int32_t))) << form.name << " form, input " << i;
        }
    }
}

// FNV-1a over every output value.
class Digest {
public:
    void Add(int64_t v) {
        // The bytes are taken by shifts, low byte first, so the digest does not depend on the byte
        // order of the machine. The cast to unsigned keeps a negative value's shift plain.
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
    void Add(double v) {
        // The bit pattern is digested, not a rounded value, so a change in the last bit of a
        // result shows, and so does 0.0 turning into -0.0.
        int64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(bits);
    }
    void Add(const char* text, size_t size) {
        // The length goes in first, so "ab" then "c" differs from "a" then "bc". Bytes behind the
        // terminator are left out, and strnlen stays inside the array if there is no terminator.
        size_t n = strnlen(text, size);
        Add(static_cast<int64_t>(n));
        for (size_t i = 0; i < n; ++i) Byte(static_cast<uint8_t>(text[i]));
    }
    uint64_t Value() const { return value_; }

private:
    // Multiplying after each xor makes the result depend on the order of the bytes; the product
    // wraps modulo 2^64.
    void Byte(uint8_t b) { value_ = (value_ ^ b) * 0x100000001B3ull; }
    uint64_t value_ = 0xCBF29CE484222325ull;
};

// The overloads for records add them field by field, since padding bytes have no defined value.
// The order of the fields is part of each recorded digest. int64_t{v} picks the integer Add; a
// plain int would be ambiguous between int64_t and double.
void Add(Digest* d, const QnDatUsbAnalog& r) {
    for (int32_t v : {r.PpsCount, r.Sanity, r.Toggle, r.Digital, r.GGA, r.OnBoardCount}) d->Add(int64_t{v});
    for (int32_t v : r.Chan) d->Add(int64_t{v});
}

void Add(Digest* d, const QnDatUsbSerial& r) {
    for (int32_t v : {r.Valid, r.PpsCount, r.NmeaCount}) d->Add(int64_t{v});
    for (const auto& text : r.Nmea) d->Add(text, sizeof text);
}

void Add(Digest* d, const QnDatUsbEquip& r) {
    for (int32_t v : {r.Count, r.PpsCount, r.Pwr, r.Temp, r.Byte5, r.Byte6, r.Byte7}) d->Add(int64_t{v});
}

void Add(Digest* d, const QnKvrXtnColumn& c) {
    d->Add(c.Sample);
    for (int v : c.Chan) d->Add(int64_t{v});
    for (int v : {c.Reserved, int{c.Digital}, int{c.Sanity}, int{c.Toggle}, int{c.GGA}, c.OnBoardCount})
        d->Add(int64_t{v});
    d->Add(c.Time);
}

void Add(Digest* d, const QnKvrXtnTs& t) {
    for (int v : {t.Valid, t.PpsCount, t.ObcCount, t.Sat, t.Ysrc, t.Hsrc, t.Pwr, t.Temp}) d->Add(int64_t{v});
    d->Add(t.Sample);
    for (double v : {t.TotalTime, t.GpsSeconds, t.ExtraSec}) d->Add(v);
}

void Add(Digest* d, const QnKvrXtnStatusEntry& e) {
    for (int v : {e.PpsCount, e.Pwr, e.Byte5, e.Temp, e.NmeaCount}) d->Add(int64_t{v});
    d->Add(e.Sample);
    const QnDatNmeaInfo& i = e.Info;
    for (int v : {i.Sat, i.Year, i.Month, i.Day, i.Hour, i.Minute, i.Second, i.Usec, i.DateSrc, i.TimeSrc, i.SatSrc,
                  i.PosSrc, i.AltSrc, i.DateValid, i.TimeValid, i.SatValid, i.PosValid, i.AltValid, i.TimeOk})
        d->Add(int64_t{v});
    for (double v : {i.Seconds, i.Latitude, i.Longitude, i.Altitude}) d->Add(v);
    for (const auto& text : e.Nmea) d->Add(text, sizeof text);
}

constexpr unsigned kPacketsPerRead = 346;

// Processing in the voltmeter's reads, kept packets first. A failed sanity check moves the
// expectation on, so a packet that fails is taken within 16 reads; should reads stop taking
// packets for longer, the first packet is dropped so that every stream ends.
uint64_t ProcessingDigest(const std::vector<QnDatUsbPacket>& packets, int gpsModel, int checkSanity) {
    // Reset and model setting come first so that a digest does not hang on the streams processed
    // before it in the same test run.
    QnDatUsbStreamReset();
    QnDatNmeaSetGpsModel(gpsModel);
    Digest d;
    std::vector<QnDatUsbPacket> buffer(kPacketsPerRead);
    unsigned kept = 0;
    size_t next = 0;
    int state = -1;
    int idle = 0;
    while (next < packets.size() || kept > 0) {
        // Fresh packets fill only the room behind the kept ones, so n stays within the buffer:
        // with 46 kept and 1000 left, 300 are read. The loop condition guarantees n is at least 1.
        unsigned fresh = static_cast<unsigned>(std::min<size_t>(kPacketsPerRead - kept, packets.size() - next));
        std::copy_n(packets.begin() + static_cast<long>(next), fresh, buffer.begin() + kept);
        next += fresh;
        unsigned n = kept + fresh;
        // The room is for two analog records per packet. The arrays are not initialised, so only
        // the entries counted by the call may be digested.
        QnDatUsbAnalog analog[2 * kPacketsPerRead];
        QnDatUsbSerial serial[4];
        QnDatUsbEquip equip[4];
        unsigned nAnalog = 0, processed = 0, data = 0, status = 0;
        int nSerial = 0, nEquip = 0, error = -1;
        int result = QnDatUsbPacketProcess(buffer.data(), n, checkSanity, &state, analog, 2 * kPacketsPerRead, &nAnalog,
                                           serial, 4, &nSerial, equip, 4, &nEquip, &processed, &data, &status, &error);
        // The counts, the error and the carried state are digested as well, so a change in how a
        // stream is cut into calls shows even if the records stay the same.
        for (int64_t v : {int64_t{result}, int64_t{nAnalog}, int64_t{nSerial}, int64_t{nEquip}, int64_t{processed},
                          int64_t{data}, int64_t{status}, int64_t{error}, int64_t{state}})
            d.Add(v);
        for (unsigned i = 0; i < nAnalog; ++i) Add(&d, analog[i]);
        for (int i = 0; i < nSerial; ++i) Add(&d, serial[i]);
        for (int i = 0; i < nEquip; ++i) Add(&d, equip[i]);
        // The 33rd call in a row that takes nothing counts as having taken one packet. As n is at
        // least 1, that packet exists, and the loop moves on.
        idle = processed == 0 ? idle + 1 : 0;
        if (idle > 32) processed = 1, idle = 0;
        // The packets not yet processed are kept at the front of the buffer, where the next read
        // appends behind them.
        kept = QnDatUsbPacketKeep(buffer.data(), n, processed, nullptr);
    }
    return d.Value();
}

// Conversion in batches, then until no more columns come, then a final call.
uint64_t ConversionDigest(const std::vector<QnDatUsbPacket>& packets, int gpsModel, double rate) {
    ColumnRun run(gpsModel, rate);
    // ASSERT_TRUE cannot be used here, because it returns without a value and this function
    // returns a digest.
    EXPECT_TRUE(run.ready);
    run.ConvertAll(packets, 500);
    Digest d;
    // Columns, then intervals, then failure codes: this order is part of the recorded digest too.
    for (const QnKvrXtnColumn& c : run.columns) Add(&d, c);
    for (const ColumnRun::Interval& i : run.intervals) {
        Add(&d, i.left), Add(&d, i.right), Add(&d, i.tsLeft), Add(&d, i.tsRight);
        d.Add(int64_t{i.columns});
    }
    for (int code : run.failures) d.Add(int64_t{code});
    return d.Value();
}

struct Row {
    const char* legend;
    int gpsModel;
    double rate;
    // Empty for a stream without faults, which is what nullptr in a row gives.
    std::function<void(PacketStream*)> faults;
    uint64_t processing;  // digests recorded from the plain forms
    uint64_t conversion;
};

std::function<void(PacketStream*)> PacketFaults(PacketFault fault, double chance) {
    // The capture is by value because the returned function runs after the parameters are gone.
    return [=](PacketStream* s) { s->SetPacketFaultChance(fault, chance); };
}

std::function<void(PacketStream*)> SerialFaults(SerialFault fault) {
    return [=](PacketStream* s) { s->SetSerialFaultChance(fault, 0.4); };
}

std::function<void(PacketStream*)> EveryFault() {
    return [](PacketStream* s) {
        // The loops rely on the enumerators running from 0 to the count without gaps. A newly
        // added fault joins by itself and so changes the digests of both every-fault rows.
        for (int f = 0; f < kPacketFaultCount; ++f) s->SetPacketFaultChance(static_cast<PacketFault>(f), 0.0005);
        for (int f = 0; f < kSerialFaultCount; ++f) s->SetSerialFaultChance(static_cast<SerialFault>(f), 0.1);
    };
}

constexpr double kTopRate = 39062.5;
// This is the top rate divided by 60: 39062.5 / 60 = 651.0416...
constexpr double kVoltmeterRate = 651.0416666666666;

TEST(Pipeline, GeneratorStreamsGiveTheRecordedOutputs) {
    // Some digests are equal by result, not by mistake: unknown and proprietary names give the
    // same processing digest, and bad checksums and over-long sentences the same conversion
    // digest. Constants shorter than 16 digits just lack their leading zeros.
    const std::vector<Row> rows = {
        {"top rate, no faults", 1, kTopRate, nullptr, 0xa0c14e3d78bfc437, 0x1fdb0753abeb2d48},
        {"voltmeter rate, no faults", 4, kVoltmeterRate, nullptr, 0x9b1d1f2bdd76a707, 0xe5665d5969e26598},
        {"lost packets", 1, kTopRate, PacketFaults(PacketFault::Lost, 0.001), 0xff6f62debe0a00be, 0xf4370a60414dbcf5},
        {"duplicated packets", 1, kTopRate, PacketFaults(PacketFault::Duplicated, 0.001), 0x513dc3629cc8388a,
         0x4ab31ee4488ba03},
        {"reordered packets", 1, kTopRate, PacketFaults(PacketFault::Reordered, 0.001), 0xcd6fb59c0a4f8145,
         0x8182cc0e47dddbed},
        {"wrong sanity", 1, kTopRate, PacketFaults(PacketFault::WrongSanity, 0.001), 0xac45845d588fadbe,
         0xb72574c495bbaab5},
        {"unknown packet types", 1, kTopRate, PacketFaults(PacketFault::UnknownType, 0.001), 0x5c7289f8111774,
         0x9991bc6ad3a83a5},
        {"lost serial bytes", 1, kTopRate, SerialFaults(SerialFault::LostBytes), 0xe1c0fc0f91f192c4,
         0x8d8207513e26d93f},
        {"bad checksums", 1, kTopRate, SerialFaults(SerialFault::BadChecksum), 0x36059b4ccd13642e, 0xaa0b79b8b690396b},
        {"lower-case checksums", 1, kTopRate, SerialFaults(SerialFault::LowerCaseChecksum), 0x4d8972f8227538fa,
         0x2234968e21ca1d7},
        {"over-long sentences", 1, kTopRate, SerialFaults(SerialFault::OverLong), 0x49d12a23eda7182,
         0xaa0b79b8b690396b},
        {"unknown sentence names", 1, kTopRate, SerialFaults(SerialFault::UnknownName), 0xbac5f3cc6bad3c36,
         0xde3c27f908b960de},
        {"proprietary sentences", 1, kTopRate, SerialFaults(SerialFault::Proprietary), 0xbac5f3cc6bad3c36,
         0x24ad0890ed6fad96},
        {"extra sentences", 1, kTopRate, SerialFaults(SerialFault::ExtraSentences), 0xc711994812480654,
         0x502e3c00c40231cc},
        {"missing equipment records", 1, kTopRate, SerialFaults(SerialFault::MissingEquipment), 0xcb2a859baae5a859,
         0xbe3386ddac2c4af3},
        {"miscounted equipment records", 1, kTopRate, SerialFaults(SerialFault::MiscountedEquipment),
         0x5d553d26627fae61, 0x1f5787ab3fdf5dab},
        {"every fault, voltmeter rate", 4, kVoltmeterRate, EveryFault(), 0x8617083da1f77570, 0x1d777ab5e7d86f4a},
        {"every fault, top rate", 1, kTopRate, EveryFault(), 0x70f06a19e5fc5041, 0xc1d21cb83b4015cc},
    };
    for (const Row& row : rows) {
        PacketStreamConfig config;
        config.sampleRate = row.rate;
        config.gpsModel = row.gpsModel;
        config.recordSamples = false;
        // One stream serves both digests, which is possible because each takes the packets as
        // const. EXPECT rather than ASSERT lets the later rows report as well.
        RecordedStream stream(config, 6, row.faults);
        EXPECT_EQ(ProcessingDigest(stream.packets, row.gpsModel, 1), row.processing) << row.legend << ": processing";
        EXPECT_EQ(ConversionDigest(stream.packets, row.gpsModel, row.rate), row.conversion)
            << row.legend << ": conversion";
    }
}

// Random bytes; mostly data packets, some status packets and a few of unknown type.
std::vector<QnDatUsbPacket> RandomPackets(uint32_t seed, size_t count) {
    std::mt19937 rng(seed);
    std::vector<QnDatUsbPacket> packets(count);
    for (QnDatUsbPacket& p : packets) {
        for (uint8_t& b : p.Byte) b = static_cast<uint8_t>(rng());
        // Of 16 picks, 12 give a data packet, 3 a status packet and 1 the unknown type 0x20. The
        // draw comes after the packet's bytes; moving it would change the whole sequence and both
        // digests below.
        unsigned pick = rng() % 16;
        unsigned type = pick < 12 ? 0x00 : pick < 15 ? 0x10 : 0x20;
        // Only the high nibble is the type; the low one stays random.
        p.Byte[0] = static_cast<uint8_t>(type | (p.Byte[0] & 0x0F));
        if (type == 0x00) p.Byte[32] &= 0x0F;  // a data packet's second half is data too
    }
    return packets;
}

TEST(Pipeline, RandomPacketsGiveTheRecordedOutputs) {
    std::vector<QnDatUsbPacket> packets = RandomPackets(2107, 20000);
    // The sanity check is off here, since random low nibbles do not follow any sequence. The seed
    // and the packet count belong to the digests as well.
    EXPECT_EQ(ProcessingDigest(packets, 1, 0), 0x5751cce3b70e0d39u);
    EXPECT_EQ(ConversionDigest(packets, 1, kTopRate), 0xe78e200630ee1df1u);
}

}  // namespace
