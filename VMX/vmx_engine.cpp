// Start-up of the engine and the board's open, start, read, stop and close.
#include "VMX/vmx_engine.h"

#include <cstdio>

#include "VMX/vmx_output.h"
#include "VMX/vmx_readings.h"
#include "acq/qndat_packet.h"
#include "acq/qndat_serial.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_open.h"
#include "support/helper/qnkit.h"

namespace {

constexpr int kSerialRecords = 4;  // per read; the voltmeter does not use their contents
QnDatUsbSerial serialRecords[kSerialRecords];
QnDatUsbEquip equipRecords[kSerialRecords];

// 40 samples above the rate, even: the packet processing takes two samples per packet.
int SamplesPerRead(double rate) {
    // The cast drops the fraction before the parity test: a rate of 651.0 gives 691, which is odd,
    // so 692 samples, or 346 packets, are asked for.
    const int samples = 40 + static_cast<int>(rate);
    return samples % 2 == 0 ? samples : samples + 1;
}

// Goes through LedState so that the state and the board stay in step; VmxAtodRead toggles from
// that field.
void SetLeds(int on) {
    gVmxState.LedState = on;
    QnKvrXtnSetLeds(gVmxState.BoardHandle, on, on);
}

// Packets behind the kept ones, all of them processed; returns the sample records.
int ReadSamples() {
    VmxState& v = gVmxState;
    const unsigned kept = static_cast<unsigned>(v.LeftoverPackets);
    // Kept packets count towards the read: with 692 samples and 3 packets kept, 346 - 3 = 343 new
    // ones are wanted. The subtraction is unsigned, so kept must not exceed half of
    // SamplesPerRead.
    const unsigned wanted = static_cast<unsigned>(v.SamplesPerRead / 2) - kept;
    unsigned got = 0;
    QnKvrXtnGetDataAsPackets(v.BoardHandle, v.PacketBuffer + kept, wanted, &got, nullptr);
    // got stays 0 when nothing arrives, and the kept packets are then processed alone.
    const unsigned count = kept + got;
    unsigned records = 0;
    unsigned processed = 0;
    QnDatUsbPacketProcess(v.PacketBuffer, count, 1, &v.SanityState, v.Samples, static_cast<unsigned>(v.SamplesPerRead),
                          &records, serialRecords, kSerialRecords, nullptr, equipRecords, kSerialRecords, nullptr,
                          &processed, nullptr, nullptr, nullptr);
    // The packets not yet processed are carried over; their count tells the next call where new
    // data may be written without overwriting them.
    v.LeftoverPackets = static_cast<int>(QnDatUsbPacketKeep(v.PacketBuffer, count, processed, nullptr));
    return static_cast<int>(records);
}

}  // namespace

int VmxInit(VmxMessageFunction messageFunction, const char* iniPath, const char* programName) {
    VmxState& v = gVmxState;
    // The program name and message function are set first because choosing and reading the
    // settings can already send messages.
    gVmxSettings.ProgramName = programName != nullptr ? programName : "Vmx";
    if (messageFunction != nullptr) v.MessageFunction = messageFunction;
    // VmxIniChoose gives 2 after writing a default file, which counts as success here, so that
    // file is read back like any other. On failure the run state below is left untouched.
    if (!VmxIniChoose(iniPath) || !VmxIniRead(gVmxSettings.IniFile)) return 0;
    QnKvrXtnSpsNearestRate(VMX_RATE_WANTED, &v.SampleRate, nullptr);
    v.SanityState = -1;
    v.Running = 0;
    v.LedState = 0;
    v.SampleNumber = 0;
    v.LeftoverPackets = 0;
    v.KeypressSeen = 0;
    v.TimerIntervalMs = VMX_TIMER_INTERVAL_MS;
    // Needs the SampleRate found above, so the rate lookup must come first.
    v.SamplesPerRead = SamplesPerRead(v.SampleRate);
    VmxOutputNamePlaceholder();
    VmxStatusReset();
    VmxValuesReset();
    return 1;
}

int VmxAtodOpen() {
    VmxState& v = gVmxState;
    const VmxSettings& s = gVmxSettings;
    int error = QNERR_NONE;
    double actualRate = 0.0;
    v.BoardHandle =
        QnKvrXtnOpen(s.AtodDriverName, s.AtodModelId, s.GpsModelId, 0, v.SampleRate, &actualRate, &error);
    if (QnKvrXtnOpenOk(error)) return 1;
    // The error number is checked before it indexes the text table; one outside 0 to QNERR_COUNT -
    // 1 is shown as UNKNOWN ERROR.
    const bool known = error >= 0 && error < QNERR_COUNT;
    VmxMessageSend(VmxKindError, 0, "QnKvrXtnOpen failed with error # %d: %s.", error,
                   known ? QnKvrXtnErrorText[error] : "UNKNOWN ERROR");
    return 0;
}

int VmxAtodStart() {
    VmxState& v = gVmxState;
    if (!QnKvrXtnStart(v.BoardHandle, nullptr)) return 0;
    SetLeds(1);
    v.LedState = 0;  // so that the first read with samples keeps them on
    v.SampleNumber = 0;
    // Packets kept from an earlier run must not be joined to this one, and SanityState goes back
    // to the -1 that VmxInit sets.
    v.LeftoverPackets = 0;
    v.SanityState = -1;
    v.Running = 1;
    v.FirstRead = 1;
    return 1;
}

int VmxAtodRead(int* sampleCount) {
    VmxState& v = gVmxState;
    const int records = ReadSamples();
    QnKvrXtnStatus status{};
    if (!QnKvrXtnStatusRead(v.BoardHandle, &status)) return 0;
    v.BoardStatus = status.Power;
    QnKvrXtnMakeWord(status.TempHigh, status.TempLow, &v.TempRaw);
    v.DigitalInputs = status.DigitalIn;
    // Time and status lines come before the test of records, so they are refreshed even when a
    // read brings no samples.
    VmxPcTimeGet();
    VmxStatusUpdate();
    if (records <= 0) {
        if (sampleCount != nullptr) *sampleCount = 0;
        return -1;
    }
    // Toggles the LEDs, so they blink once per two reads with samples; an empty read leaves them
    // as they are.
    SetLeds(v.LedState == 0 ? 1 : 0);
    if (sampleCount != nullptr) *sampleCount = records;
    return 1;
}

int VmxAtodStop() {
    VmxState& v = gVmxState;
    if (!QnKvrXtnStop(v.BoardHandle, nullptr)) return 0;
    SetLeds(0);
    v.Running = 0;
    return 1;
}

int VmxAtodClose() {
    VmxState& v = gVmxState;
    // The stop needs the handle, so it has to come before the close.
    if (v.Running > 0) VmxAtodStop();
    QnKvrXtnClose(v.BoardHandle);
    v.BoardHandle = QN_INVALID_HANDLE;
    // Without a board nothing acquires, even when the stop above failed.
    v.Running = 0;
    return 1;
}

int VmxIsRunning() {
    return gVmxState.Running;
}

int VmxPcTimeGet() {
    VmxState& v = gVmxState;
    return QnGetPcTime(&v.PcSeconds, &v.PcYear, &v.PcMonth, &v.PcDay, &v.PcHour, &v.PcMinute, &v.PcSecond,
                       &v.PcUsec);
}
