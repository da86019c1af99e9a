/*
 * Generates packets on demand: NextPackets calls Produce when ready_ is empty, and Produce makes
 * two samples, then the status packets whose last byte is due, then the data packet. Making a
 * sample passes the PPS edges up to its time, and each edge queues its second's sentences, faults
 * applied, as timed bytes in serial_. Emit applies the packet faults and Push fills ready_. Every
 * random choice draws from the one rng_, so adding, dropping or moving a draw changes what follows
 * for the same seed. Times inside are seconds after startSecond.
 */
#include "sim/packet_stream.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/clock.h"

namespace {

// The ends of the 24-bit range, zero and all bits set. ChipValue picks one with two random bits,
// so the table needs exactly four entries.
constexpr int32_t kExtremes[4] = {-8388608, 8388607, 0, -1};

// The receiver's place; each second of sentences moves it by up to a thousandth of a degree.
constexpr double kReceiverLatitude = 48.1173;   // north
constexpr double kReceiverLongitude = 11.5167;  // east
constexpr double kReceiverAltitude = 545.4;     // metres
constexpr uint64_t kJitterSteps = 1000;         // millionths of a degree
constexpr double kAltitudePerDegree = 100.0;    // metres of altitude jitter per degree of position jitter

// A framed sentence: "$", the five-character name and "," before its fields;
// "*", two checksum digits, CR and LF after them.
constexpr size_t kSentenceHead = 7;
constexpr size_t kSentenceTail = 5;
constexpr uint64_t kMostLostBytes = 8;  // a lost-bytes fault drops 1 to this many field bytes
// An over-long sentence gets a field of zeros that brings its body to this length (at least this padding).
constexpr size_t kOverLongBody = 90;
constexpr size_t kLeastOverLongPadding = 10;

SimFix ReceiverFix(int64_t utcSecond, double jitter, int satellites) {
    return {PlatformSecondsToCivil(utcSecond), kReceiverLatitude + jitter, kReceiverLongitude + jitter,
            kReceiverAltitude + jitter * kAltitudePerDegree, satellites, true};
}

std::string Replace(const std::string& text, size_t at, size_t count, const std::string& with) {
    std::string result = text;
    result.replace(at, count, with);
    return result;
}

// Checksum digits of a framed sentence: the two characters after "*".
size_t ChecksumAt(const std::string& framed) { return framed.rfind('*') + 1; }

// The body of a framed sentence, between "$" and "*".
std::string Body(const std::string& framed) { return framed.substr(1, ChecksumAt(framed) - 2); }

// Only a checksum with a letter among its digits looks different in lower case. The sentence must
// contain a "*" with two characters behind it.
bool HasLetterDigit(const std::string& framed) {
    size_t at = ChecksumAt(framed);
    return std::isalpha(static_cast<unsigned char>(framed[at])) ||
           std::isalpha(static_cast<unsigned char>(framed[at + 1]));
}

}  // namespace

// The table is indexed by enum value, so its order must follow SerialFault.
const char* SerialFaultName(SerialFault fault) {
    static const char* const names[kSerialFaultCount] = {
        "lost bytes",    "bad checksum",    "lower-case checksum", "over-long sentence",         "unknown name",
        "proprietary",   "extra sentences", "missing equipment",   "mis-counted equipment"};
    return names[static_cast<int>(fault)];
}

PacketStream::PacketStream(const PacketStreamConfig& config)
    : config_(config), rng_(config.seed), rate_(config.sampleRate), ppsCount_(config.firstPpsCount) {
    rateBaseTime_ = config.startPhase;
    // One below the first edge's count, so that edge visibly changes it: with a first count of 0
    // the earlier samples carry 15.
    gga_ = static_cast<uint8_t>((config.firstPpsCount - 1) & 0x0F);
    if (config.startMidSentence) QueueMidSentenceStart();
}

// Starts a new time base at the next sample, which keeps the time the old rate gave it, so stream
// time never jumps. The negated test also turns away NaN.
void PacketStream::SetSampleRate(double samplesPerSecond) {
    if (!(samplesPerSecond > 0.0)) return;
    // Must come first: SampleTime still needs the old base and rate here.
    rateBaseTime_ = SampleTime(nextSample_);
    rateBaseNumber_ = nextSample_;
    rate_ = samplesPerSecond;
}

// The -1 makes the next real-time call to NextPackets tie stream time to the clock afresh.
void PacketStream::SetRealTime(bool realTime) {
    realTime_ = realTime;
    clockStartMs_ = -1;
}

// A later sentence replaces one still waiting; with other models it is dropped.
void PacketStream::UsePcTimeSentence(const std::string& sentence) {
    if (config_.gpsModel == 3 || config_.gpsModel == 5) pcTimeSentence_ = sentence;
}

void PacketStream::SetPacketFaultChance(PacketFault fault, double chance) {
    packetChance_[static_cast<int>(fault)] = chance;
}

void PacketStream::SetSerialFaultChance(SerialFault fault, double chance) {
    serialChance_[static_cast<int>(fault)] = chance;
}

// Several faults may be planned for one packet and apply in the order given. Planning has no
// effect once that packet has been generated, even if it still waits in ready_.
void PacketStream::SchedulePacketFault(PacketKind kind, int64_t ordinal, PacketFault fault) {
    packetPlan_[{static_cast<int>(kind), ordinal}].push_back(fault);
}

void PacketStream::ScheduleSerialFault(int64_t secondIndex, SerialFault fault) {
    serialPlan_[secondIndex].push_back(fault);
}

size_t PacketStream::NextPackets(uint8_t* out, size_t count) {
    // Without real time nothing is ever later than infinity, so the loop below stops only at
    // count.
    double due = std::numeric_limits<double>::infinity();
    if (realTime_) {
        if (ready_.empty()) Produce();
        if (clockStartMs_ < 0) {
            clockStartMs_ = PlatformMonotonicMs();
            originTime_ = ready_.front().time;
        }
        // If the first packet has time 0.5 and the clock has since run 1000 ms, packets up to time
        // 1.5 are due.
        due = originTime_ + static_cast<double>(PlatformMonotonicMs() - clockStartMs_) / 1000.0;
    }
    size_t given = 0;
    while (given < count) {
        while (ready_.empty()) Produce();
        // A packet not yet due stays at the front for a later call.
        if (ready_.front().time > due) break;
        std::memcpy(out + given * kBoardPacketSize, ready_.front().bytes.data(), kBoardPacketSize);
        ready_.pop_front();
        ++given;
    }
    return given;
}

// Computed from the base each time, not by adding up periods, so rounding errors do not
// accumulate.
double PacketStream::SampleTime(int64_t number) const {
    return rateBaseTime_ + static_cast<double>(number - rateBaseNumber_) / rate_;
}

// The top 53 bits give an even value from 0 up to but not including 1, so a chance of 1 always
// hits. A chance of 0 returns without a draw, so faults left off do not disturb the random
// sequence.
bool PacketStream::Chance(double p) {
    if (p <= 0.0) return false;
    return static_cast<double>(rng_() >> 11) * 0x1.0p-53 < p;
}

// Reads eight values when not null. Packets already waiting in ready_ keep their old values.
void PacketStream::SetInputs(const int32_t* inputs) {
    config_.fixedInputs = inputs != nullptr;
    if (inputs != nullptr) std::memcpy(config_.inputs, inputs, sizeof config_.inputs);
}

int32_t PacketStream::ChipValue(int chip) {
    if (config_.fixedInputs) return config_.inputs[chip];
    uint64_t r = rng_();
    // About one value in 256 is an extreme, which uniform random values would hardly ever reach.
    if ((r & 0xFF) == 0) return kExtremes[(r >> 8) & 3];
    uint32_t raw = static_cast<uint32_t>(r >> 40) & 0xFFFFFF;
    // Sign extension: the left shift brings bit 23 to the top and the right shift copies it down,
    // so 0xFFFFFF becomes -1.
    return static_cast<int32_t>(raw << 8) >> 8;
}

void PacketStream::Produce() {
    int64_t n = nextSample_;
    double firstTime = SampleTime(n);
    double secondTime = SampleTime(n + 1);
    SimSample first = MakeSample(n, firstTime);
    SimSample second = MakeSample(n + 1, secondTime);
    // Advanced before Emit, which finds the samples of a lost data packet as the two just below
    // nextSample_.
    nextSample_ += 2;
    Timed packet;
    SimEncodeDataPacket(first, second, nextDataSanity_, packet.bytes.data());
    nextDataSanity_ = (nextDataSanity_ + 2) & 0x0F;
    // The packet is complete only with its second sample, so it takes that sample's time.
    packet.time = secondTime;
    // Status packets due by then go first, which keeps ready_ in time order.
    ProduceStatusPacketsUpTo(secondTime);
    Emit(packet, PacketKind::Data);
}

// A status packet is sent when its 63rd byte arrives. Fewer bytes than that stay in serial_ until
// more follow.
void PacketStream::ProduceStatusPacketsUpTo(double time) {
    while (serial_.size() >= kSimSerialBytesPerPacket && serial_[kSimSerialBytesPerPacket - 1].time <= time) {
        uint8_t bytes[kSimSerialBytesPerPacket];
        for (int i = 0; i < kSimSerialBytesPerPacket; ++i) bytes[i] = serial_[i].byte;
        Timed packet;
        packet.time = serial_[kSimSerialBytesPerPacket - 1].time;
        SimEncodeStatusPacket(nextStatusSanity_, bytes, packet.bytes.data());
        nextStatusSanity_ = (nextStatusSanity_ + 1) & 0x0F;
        serial_.erase(serial_.begin(), serial_.begin() + kSimSerialBytesPerPacket);
        Emit(packet, PacketKind::Status);
    }
}

SimSample PacketStream::MakeSample(int64_t number, double time) {
    SimSample sample{};
    sample.toggle = toggle_;
    sample.gga = gga_;
    sample.digital = static_cast<uint8_t>(rng_() & 0x0F);
    // Overwrites the toggle, GGA and count set above if an edge lies at or before this sample.
    PassEdges(number, time, &sample);
    for (int chip = 0; chip < kSimChips; ++chip) sample.chip[chip] = ChipValue(chip);
    ++truth_.samplesSent;
    if (config_.recordSamples) {
        TruthSample truth{number, static_cast<double>(config_.startSecond) + time, {}, false};
        std::memcpy(truth.chip, sample.chip, sizeof truth.chip);
        // Every sample is stored, so its index equals its number; Emit relies on this to mark lost
        // ones.
        truth_.samples.push_back(truth);
    }
    return sample;
}

// At low rates several edges may lie between two samples. Each still queues its second, but the
// sample shows only the state after the last.
void PacketStream::PassEdges(int64_t number, double time, SimSample* sample) {
    while (time >= nextEdge_) {
        long long ticks = std::llround((time - nextEdge_) * kSimOnBoardClockHz);
        // A sample 0.4 ms after the edge counts 500 ticks. The lower limit is 1 because 0 means no
        // edge; the upper one, 1048575, is reached after about 0.84 s.
        uint32_t count = static_cast<uint32_t>(std::clamp<long long>(ticks, 1, kSimMaxOnBoardCount));
        int64_t utc = config_.startSecond + std::llround(nextEdge_);
        toggle_ ^= 1;
        gga_ = static_cast<uint8_t>(ppsCount_ & 0x0F);
        if (config_.recordSeconds) truth_.edges.push_back({number, utc, count, ppsCount_});
        QueueSecond(utc, ppsCount_, nextEdge_);
        ++ppsCount_;
        nextEdge_ += 1.0;
        sample->toggle = toggle_;
        sample->gga = gga_;
        sample->onBoardCount = count;
    }
}

// Leaves *time one step past the last byte, so a following call, such as the padding, continues
// without a gap.
void PacketStream::QueueSerialBytes(const std::string& bytes, double* time) {
    double step = 1.0 / config_.serialBytesPerSecond;
    for (char c : bytes) {
        serial_.push_back({static_cast<uint8_t>(c), *time});
        *time += step;
    }
}

void PacketStream::QueueMidSentenceStart() {
    SimFix fix = ReceiverFix(config_.startSecond, 0.0, 8);
    std::vector<uint8_t> equipment = {8, static_cast<uint8_t>(config_.firstPpsCount - 1), 1, 0x19, 0x80, 0, 0, 0};
    std::string bytes;
    for (const std::string& s : SecondSentences(fix, {}, &equipment)) bytes += s;
    // The cut lies from 1 to size - 1, so at least one byte remains.
    size_t cut = 1 + rng_() % (bytes.size() - 1);  // past the first "$", so no second starts here
    double time = config_.startPhase;
    QueueSerialBytes(bytes.substr(cut), &time);
    PadSecond(&time);
}

// With 200 bytes waiting, 11 are left over after three packets and 52 zeros complete the fourth.
// Counting from the front of serial_ works because bytes leave it only in whole packets.
void PacketStream::PadSecond(double* time) {
    if (!config_.padSeconds) return;
    const size_t partial = serial_.size() % kSimSerialBytesPerPacket;
    if (partial != 0) QueueSerialBytes(std::string(kSimSerialBytesPerPacket - partial, '\0'), time);
}

void PacketStream::QueueSecond(int64_t utcSecond, int ppsCount, double edgeTime) {
    double jitter = static_cast<double>(rng_() % kJitterSteps) / 1.0e6;
    SimFix fix = ReceiverFix(utcSecond, jitter, 4 + static_cast<int>(rng_() % 9));
    std::vector<uint8_t> equipment(8);
    equipment[0] = 8;
    equipment[1] = static_cast<uint8_t>(ppsCount);
    for (int i = 2; i < 8; ++i) equipment[i] = static_cast<uint8_t>(rng_());
    // Drawn before the sentences are built, since the faults change both them and the equipment
    // record.
    std::vector<SerialFault> faults = SerialFaultsFor(secondIndex_++);

    TruthSecond truth{utcSecond, ppsCount, {}, SecondSentences(fix, faults, &equipment), {}};
    // A PC-time sentence serves one second only.
    pcTimeSentence_.clear();
    // Copied only now, because a fault may have emptied or resized the record.
    truth.equipment = equipment;
    for (SerialFault f : faults) truth.faults.push_back(SerialFaultName(f));

    std::string bytes;
    // The record goes into the sent bytes only; the ground truth keeps the first sentence without
    // it.
    for (size_t i = 0; i < truth.sentences.size(); ++i)
        bytes += i == 0 && !equipment.empty() ? SimInsertEquipment(truth.sentences[0], equipment)
                                               : truth.sentences[i];
    double time = edgeTime + config_.serialDelay;
    // If the previous second's bytes are still being sent, this one waits for them, keeping the
    // times in serial_ in order.
    if (!serial_.empty()) time = std::max(time, serial_.back().time);
    QueueSerialBytes(bytes, &time);
    PadSecond(&time);
    if (config_.recordSeconds) truth_.seconds.push_back(std::move(truth));
}

// Planned faults come first, then chance ones in enum order; the same fault can appear twice.
std::vector<SerialFault> PacketStream::SerialFaultsFor(int64_t secondIndex) {
    std::vector<SerialFault> faults;
    auto planned = serialPlan_.find(secondIndex);
    if (planned != serialPlan_.end()) faults = planned->second;
    for (int f = 0; f < kSerialFaultCount; ++f)
        if (Chance(serialChance_[f])) faults.push_back(static_cast<SerialFault>(f));
    return faults;
}

std::vector<std::string> PacketStream::SecondSentences(const SimFix& fix, const std::vector<SerialFault>& faults,
                                                       std::vector<uint8_t>* equipment) {
    std::vector<std::string> sentences;
    if (!pcTimeSentence_.empty())
        sentences.push_back(pcTimeSentence_);
    else
        for (const std::string& name : SimNmeaNames(config_.gpsModel))
            sentences.push_back(SimNmeaFrame(SimNmeaBody(name, fix)));
    // Each fault works on what the ones before it left.
    for (SerialFault fault : faults) ApplySentenceFault(fault, &sentences, equipment);
    return sentences;
}

// Spares the first sentence, which carries the equipment record, unless it is the only one: of
// three, index 1 or 2 is picked.
size_t PacketStream::PickSentence(const std::vector<std::string>& sentences) {
    return sentences.size() > 1 ? 1 + rng_() % (sentences.size() - 1) : 0;
}

void PacketStream::ApplySentenceFault(SerialFault fault, std::vector<std::string>* sentences,
                                      std::vector<uint8_t>* equipment) {
    std::vector<std::string>& s = *sentences;
    size_t i = PickSentence(s);
    switch (fault) {
    case SerialFault::LostBytes: {
        // From the fields only: the head and the tail stay whole.
        if (s[i].size() < kSentenceHead + kMostLostBytes + kSentenceTail) break;
        const size_t fields = s[i].size() - kSentenceHead - kSentenceTail;
        size_t length = 1 + rng_() % kMostLostBytes;
        size_t at = kSentenceHead + rng_() % fields;
        // Cut off at the end of the fields: a 30-character sentence has 18, so 8 bytes from
        // position 22 shrink to 3. The old checksum stays.
        s[i] = Replace(s[i], at, std::min(length, kSentenceHead + fields - at), "");
        break;
    }
    case SerialFault::BadChecksum: {
        std::string good = SimNmeaFrame(Body(s[i]));
        // The extra "X" (0x58) changes the XOR: a correct 47 is replaced by 1F.
        std::string bad = SimNmeaFrame(Body(s[i]) + "X");  // the checksum of another body
        s[i] = Replace(good, ChecksumAt(good), 2, bad.substr(ChecksumAt(bad), 2));
        if (s[i] == good) s[i] = Replace(good, ChecksumAt(good), 2, good[ChecksumAt(good)] == '0' ? "11" : "00");
        break;
    }
    case SerialFault::LowerCaseChecksum:
        // Takes the last sentence with a letter digit; if there is none, the picked one stays.
        for (size_t j = 0; j < s.size(); ++j)
            if (HasLetterDigit(s[j])) i = j;
        s[i] = SimNmeaFrame(Body(s[i]), true);
        break;
    case SerialFault::OverLong: {
        const std::string body = Body(s[i]);
        // A body of 70 gets 20 zeros, one of 85 gets 10. The inner min keeps the unsigned
        // subtraction from wrapping on bodies over 90.
        const size_t padding = std::max(kOverLongBody - std::min(body.size(), kOverLongBody), kLeastOverLongPadding);
        s[i] = SimNmeaFrame(body + "," + std::string(padding, '0'));
        break;
    }
    case SerialFault::UnknownName:
        // Never put at index 0, so the equipment record stays with the real first sentence.
        s.insert(s.begin() + static_cast<long>(std::max<size_t>(i, 1)), SimNmeaFrame("GPXYZ,1,2,3"));
        break;
    case SerialFault::Proprietary:
        s.insert(s.begin() + static_cast<long>(std::max<size_t>(i, 1)), SimNmeaFrame("PGRMZ,1494,f,3"));
        break;
    case SerialFault::ExtraSentences:
        while (s.size() < 8) s.push_back(s.back());
        break;
    case SerialFault::MissingEquipment:
        // QueueSecond inserts no record when this is empty.
        equipment->clear();
        break;
    case SerialFault::MiscountedEquipment:
        // The count byte is changed along with the length, 9 with nine bytes or 7 with seven,
        // unless an earlier fault emptied the record.
        if (!equipment->empty()) {
            bool longer = rng_() & 1;
            (*equipment)[0] = longer ? 9 : 7;
            if (longer)
                equipment->push_back(static_cast<uint8_t>(rng_()));
            else
                equipment->pop_back();
        }
        break;
    }
}

void PacketStream::Emit(const Timed& packet, PacketKind kind) {
    int k = static_cast<int>(kind);
    // Lost packets use up an ordinal too, so planned faults hit the same packets whatever else is
    // spoiled.
    int64_t ordinal = ordinal_[k]++;
    ++(kind == PacketKind::Data ? truth_.dataPackets : truth_.statusPackets);
    std::vector<PacketFault> faults;
    auto planned = packetPlan_.find({k, ordinal});
    if (planned != packetPlan_.end()) faults = planned->second;
    for (int f = 0; f < kPacketFaultCount; ++f)
        if (Chance(packetChance_[f])) faults.push_back(static_cast<PacketFault>(f));

    Timed p = packet;
    bool duplicate = false;
    bool reorder = false;
    for (PacketFault fault : faults) {
        switch (fault) {
        case PacketFault::Lost:
            if (kind == PacketKind::Data && config_.recordSamples)
                for (int64_t n = nextSample_ - 2; n < nextSample_; ++n) truth_.samples[n].lost = true;
            // Faults listed after a loss are not applied.
            return;
        case PacketFault::Duplicated: duplicate = true; break;
        case PacketFault::Reordered: reorder = true; break;
        case PacketFault::WrongSanity:
            // Sanity 13 becomes 2; the type nibble is kept.
            p.bytes[0] = static_cast<uint8_t>((p.bytes[0] & 0xF0) | ((p.bytes[0] + 5) & 0x0F));
            break;
        case PacketFault::UnknownType: {
            Timed unknown = p;
            // Types 2 to 15, since 0 and 1 are data and status.
            unknown.bytes[0] = static_cast<uint8_t>(((2 + rng_() % 14) << 4) | (p.bytes[0] & 0x0F));
            Push(unknown);
            break;
        }
        }
    }
    // Only one packet can be held. If one already is, this packet goes out normally and releases
    // it.
    if (reorder && !holding_) {
        held_ = p;
        holding_ = true;
        if (duplicate) Push(p);
        return;
    }
    Push(p);
    if (duplicate) Push(p);
}

void PacketStream::Push(const Timed& packet) {
    ready_.push_back(packet);
    if (!holding_) return;
    holding_ = false;
    Timed late = held_;
    // The late packet takes the time of the one it follows, so times in ready_ do not run
    // backwards.
    late.time = packet.time;
    ready_.push_back(late);
}
