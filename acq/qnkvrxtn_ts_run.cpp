// Setting up and freeing an acquisition run, and the record initialisers.
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_log.h"
#include "acq/qnkvrxtn_ts_run.h"

// Sets up and frees the state of an acquisition run, and carries failures to the caller as a
// message and a code. QnKvrXtnAcqRunInit derives the packet capacity and the ticks per sample from
// SamplePeriod, so the period must be set before that call; a later change leaves both stale.
// Stamping then works on the one shared TsRun until QnKvrXtnAcqRunFree releases its arrays. A call
// that goes on after a failure notes it with QnTsNote and ends with QnTsReport.
double SamplePeriod = 0.0;
// Zero from program start, so the free that opens the first QnKvrXtnAcqRunInit finds null
// pointers.
QnTsRun TsRun = {};

namespace {

// Data packets held: QN_SAMPLE_PACKET_SECONDS at the sample rate, at least QN_SAMPLE_PACKETS_MIN;
// 0 when that is more than an int can count.
int SamplePacketCapacity() {
    // A packet carries two samples, hence 0.5: 39062.5 samples/s make 19531.25 packets a second,
    // 156250 in eight seconds. A period of 0 ends at the minimum.
    double perSecond = SamplePeriod > 0.0 ? 0.5 / SamplePeriod : 0.0;
    double wanted = std::ceil(QN_SAMPLE_PACKET_SECONDS * perSecond);
    // Allocate turns this 0 into null, so the setup fails before the cast to int could overflow.
    if (!(wanted < 1.0e9)) return 0;
    int capacity = static_cast<int>(wanted);
    return capacity > QN_SAMPLE_PACKETS_MIN ? capacity : QN_SAMPLE_PACKETS_MIN;
}

template <typename T>
T* Allocate(int n) {
    return n > 0 ? new (std::nothrow) T[static_cast<size_t>(n)] : nullptr;
}

void ResetState() {
    QnSamplePacketArray samples = TsRun.SamplePackets;
    QnStatusPacketArray statusPackets = TsRun.StatusPackets;
    QnStatusArray status = TsRun.Status;
    std::memset(&TsRun, 0, sizeof TsRun);
    TsRun.SamplePackets = {samples.Slots, samples.Capacity, 0, 0, 0, 0, 0, 0};
    TsRun.StatusPackets = {statusPackets.Packets, 0, 0, 0};
    TsRun.Status = {status.Entries, 0, 0, 0};
    TsRun.TicksPerSample = static_cast<int>(SamplePeriod * QN_ON_BOARD_CLOCK_HZ);
    // 0 is a real PPS count, so "none yet" needs -1 here and in Second.
    TsRun.Sample.MarkPps = -1;
    TsRun.Second.PpsCount = -1;
    TsRun.Reference.TotalTime = QN_TIME_UNSET;
}

void InitRing(QnTsRing* ring) {
    // The stamping ORs its source flag into a slot's Valid, so slots must start out cleared.
    for (QnKvrXtnTs& ts : ring->Slot) TsInit(&ts);
}

double PcStartTime() {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, usec = 0;
    double start = 0.0;
    QnDatGetPcTime(&year, &month, &day, &hour, &minute, &second, &usec);
    if (QnDatSecTimeCombine(year, month, day, hour, minute, second, usec, &start) == 0) return 0.0;
    return start;
}

int AllocationFailed(const char* what) {
    std::snprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, "QnKvrXtnAcqRunInit could not allocate %s\n", what);
    return 0;
}

}  // namespace

bool QnTsRunReady() {
    return TsRun.SamplePackets.Slots != nullptr && TsRun.StatusPackets.Packets != nullptr &&
           TsRun.Status.Entries != nullptr;
}

// After a failure the arrays already allocated stay in TsRun; QnTsRunReady is then false, and the
// next init or free releases them.
int QnKvrXtnAcqRunInit() {
    QnKvrXtnAcqRunFree();
    ResetState();
    TsRun.SamplePackets.Capacity = SamplePacketCapacity();
    TsRun.SamplePackets.Slots = Allocate<QnSampleSlot>(TsRun.SamplePackets.Capacity);
    if (TsRun.SamplePackets.Slots == nullptr) return AllocationFailed("SamplePacketArray");
    TsRun.StatusPackets.Packets = Allocate<QnDatUsbPacket>(QN_STATUS_PACKETS);
    if (TsRun.StatusPackets.Packets == nullptr) return AllocationFailed("StatusPacketArray");
    TsRun.Status.Entries = Allocate<QnKvrXtnStatusEntry>(QN_STATUS_ARRAY_SIZE);
    if (TsRun.Status.Entries == nullptr) return AllocationFailed("StatusArray");
    InitRing(&TsRun.SampleTs);
    InitRing(&TsRun.StatusTs);
    InitRing(&TsRun.CombinedTs);
    TsInit(&TsRun.TsLeft);
    TsInit(&TsRun.TsRight);
    TsRun.StartTime = PcStartTime();
    return 1;
}

int QnKvrXtnAcqRunFree() {
    delete[] TsRun.SamplePackets.Slots;
    delete[] TsRun.StatusPackets.Packets;
    delete[] TsRun.Status.Entries;
    TsRun.SamplePackets.Slots = nullptr;
    TsRun.SamplePackets.Capacity = 0;
    TsRun.StatusPackets.Packets = nullptr;
    TsRun.Status.Entries = nullptr;
    TsRun.Out = {};
    return 1;
}

int QnTsFail(int* error, int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(QnKvrXtnLastMsg, sizeof QnKvrXtnLastMsg, format, args);
    va_end(args);
    QnSetError(error, code);
    return 0;
}

void QnTsNote(QnTsFailure* f, int code, const char* format, ...) {
    // Later failures are often consequences of the first, so the first one's code and text stay.
    if (f->Code != QNERR_NONE) return;
    f->Code = code;
    va_list args;
    va_start(args, format);
    std::vsnprintf(f->Text, sizeof f->Text, format, args);
    va_end(args);
}

int QnTsReport(const QnTsFailure& f, int* error) {
    // The text is already formatted; passing it through "%s" keeps a percent sign in it from being
    // read as a conversion.
    if (f.Code != QNERR_NONE) return QnTsFail(error, f.Code, "%s", f.Text);
    QnSetError(error, QNERR_NONE);
    return 1;
}

int64_t QnKvrXtnTsLostSeconds() { return TsRun.LostSeconds; }

void QnTsStatusEntryRemove(int offset) {
    QnStatusArray& a = TsRun.Status;
    if (offset < 0 || offset >= a.Count) return;
    int to = (a.Read + offset) % QN_STATUS_ARRAY_SIZE;
    // Closes the gap by moving the older entries one place up, so Write stays put. With Read 998
    // and offset 3, slot 1 goes: 0 moves to 1, 999 to 0, 998 to 999, and Read becomes 999. Offset
    // 0 moves nothing.
    while (to != a.Read) {
        int from = to > 0 ? to - 1 : QN_STATUS_ARRAY_SIZE - 1;
        a.Entries[to] = a.Entries[from];
        to = from;
    }
    a.Read = QnTsNext(a.Read, QN_STATUS_ARRAY_SIZE);
    --a.Count;
}

int TsInit(QnKvrXtnTs* ts) {
    if (ts == nullptr) return 0;
    *ts = {};
    // TsPpsCompare treats -1 as no count and answers 3 or -3 for it.
    ts->PpsCount = -1;
    ts->Pwr = 9;
    ts->Temp = 0xFFFF;
    return 1;
}

int QnKvrXtnStatusEntryInit(QnKvrXtnStatusEntry* entry) {
    if (entry == nullptr) return 0;
    // Must come first, since it would wipe the non-zero defaults set below.
    std::memset(entry, 0, sizeof *entry);
    entry->PpsCount = -1;
    entry->Sample = -1;
    entry->Pwr = 9;
    entry->Byte5 = -1;
    entry->Temp = 0xFFFF;
    QnDatNmeaInfoInit(&entry->Info);
    return 1;
}
