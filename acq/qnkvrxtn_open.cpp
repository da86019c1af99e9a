// Open with recovery: bring-up steps and the ladder of port reset, port power
// cycle and board reset.
#include "acq/qnkvrxtn_open.h"

#include "acq/qndat_nmea.h"
#include "acq/qnkvrxtn_commands.h"
#include "acq/qnkvrxtn_device.h"
#include "acq/qnkvrxtn_error.h"
#include "acq/qnkvrxtn_firmware.h"
#include "acq/qnkvrxtn_ts.h"

namespace {

// Bring-up steps in order; kDone when every step worked.
enum Step { kDownload, kRun, kPower, kGps, kAtod, kDone };

struct BringUpPlan {
    const char* const* records;
    Step last;  // kPower for the recovery alone, kAtod for the full set-up
    int userConfig;
    int gpsModel;
    int rateIndex;
};

// Runs the steps from `first` to the plan's last; returns the step that failed, or kDone.
// The GPS and A/D steps leave their own code in *error.
Step BringUp(int handle, const BringUpPlan& plan, Step first, int* error) {
    for (int s = first; s <= plan.last; ++s) {
        bool ok = false;
        switch (static_cast<Step>(s)) {
            case kDownload: ok = QnKvrXtnDownload(handle, plan.records); break;
            case kRun: ok = QnKvrXtnCpuHold(handle, 0); break;
            case kPower: ok = QnKvrXtnPowerOk(handle); break;
            case kGps: ok = QnKvrXtnConfigUserGps(handle, plan.userConfig, plan.gpsModel, error); break;
            case kAtod: ok = QnKvrXtnHelperSpsInit(handle, plan.rateIndex, error); break;
            case kDone: break;
        }
        if (!ok) return static_cast<Step>(s);
    }
    return kDone;
}

// Tries up to QN_OPEN_RETRIES times, sleeping between tries; true once a try works.
template <typename Attempt>
bool Retried(Attempt attempt) {
    for (int t = 1; t <= QN_OPEN_RETRIES; ++t) {
        if (attempt()) return true;
        if (t < QN_OPEN_RETRIES) QnKvrXtnSleep(QN_OPEN_RETRY_MS);
    }
    return false;
}

int Result(int handle, int code, int* error) {
    QnSetError(error, code);
    return handle;
}

// Attempt 4: board reset, reopen, bring-up; the handle with 11, else -1 with the failure's code.
int OpenAfterBoardReset(const char* driverName, const BringUpPlan& plan, int handle, int* error) {
    QnKvrXtnBoardReset(handle);
    if (!Retried([&] { return (handle = QnKvrXtnDeviceCreate(driverName)) != QN_INVALID_HANDLE; }))
        return Result(QN_INVALID_HANDLE, QNERR_CANT_OPEN_DRIVER_AFTER_KVRXTN_BOARD_RESET, error);
    int stepError = QNERR_NONE;
    const Step failed = BringUp(handle, plan, kDownload, &stepError);
    if (failed == kDone) return Result(handle, QNERR_OPEN_SUCCEEDED_ONLY_AFTER_KVRXTN_BOARD_RESET, error);
    QnKvrXtnClose(handle);
    const int codes[] = {QNERR_NO_CODE_DOWNLOAD_TO_KVRXTN, QNERR_CANT_START_FIRMWARE, QNERR_POWER_IS_TOO_LOW_FOR_OPEN};
    return Result(QN_INVALID_HANDLE, failed <= kPower ? codes[failed] : stepError, error);
}

// Opens the device and brings it up, climbing the recovery ladder as far as needed.
int OpenWithLadder(const char* driverName, const BringUpPlan& plan, int* error) {
    if (driverName == nullptr) return Result(QN_INVALID_HANDLE, QNERR_INVALID_DRIVER_NAME, error);
    const int handle = QnKvrXtnDeviceCreate(driverName);
    if (handle == QN_INVALID_HANDLE) return Result(QN_INVALID_HANDLE, QNERR_NO_DEVICE_DRIVER, error);
    if (BringUp(handle, plan, kDownload, nullptr) == kDone) return Result(handle, QNERR_NONE, error);
    if (QnKvrXtnPortReset(handle) && BringUp(handle, plan, kDownload, nullptr) == kDone)
        return Result(handle, QNERR_OPEN_SUCCEEDED_ONLY_AFTER_USB_PORT_RESET, error);
    if (QnKvrXtnPortCycle(handle) && Retried([&] { return QnKvrXtnDownload(handle, plan.records) == 1; }) &&
        BringUp(handle, plan, kRun, nullptr) == kDone)
        return Result(handle, QNERR_OPEN_SUCCEEDED_ONLY_AFTER_USB_PORT_POWER_CYCLE, error);
    return OpenAfterBoardReset(driverName, plan, handle, error);
}

}  // namespace

int QnKvrXtnOpen(const char* driverName, int atodModel, int gpsModel, int userConfig, double requestedRate,
                 double* actualRate, int* error) {
    if (atodModel != QN_ATOD_MODEL_KVR4TN) return Result(QN_INVALID_HANDLE, QNERR_ATOD_NOT_KVR1TN_4TN_8TN, error);
    if (gpsModel < QN_GPS_NONE || gpsModel > QN_GPS_TCXO)
        return Result(QN_INVALID_HANDLE, QNERR_GPS_NOT_NONE_PCTIME_VELDOR_TRIMBLE_ONCORE, error);
    GpsModel = gpsModel;
    QnDatNmeaSetGpsModel(gpsModel);
    double actual = 0.0;
    int index = 0;
    const int found = QnKvrXtnSpsLookup(requestedRate, &actual, &index, nullptr, nullptr);
    if (actualRate != nullptr) *actualRate = actual;
    if (!found) return Result(QN_INVALID_HANDLE, QNERR_SPS_OUT_OF_RANGE, error);
    SamplePeriod = 1.0 / actual;
    const BringUpPlan plan{QnKvrXtnFirmware, kAtod, userConfig, gpsModel, index};
    return OpenWithLadder(driverName, plan, error);
}

int QnKvrXtnOpenOk(int code) {
    return code == QNERR_NONE || code == QNERR_OPEN_SUCCEEDED_ONLY_AFTER_USB_PORT_RESET ||
                   code == QNERR_OPEN_SUCCEEDED_ONLY_AFTER_USB_PORT_POWER_CYCLE ||
                   code == QNERR_OPEN_SUCCEEDED_ONLY_AFTER_KVRXTN_BOARD_RESET
               ? 1
               : 0;
}

int QnKvrXtnOpenRecover(const char* driverName, const char* const* records, int* error) {
    const BringUpPlan plan{records, kPower, 0, 0, 0};
    return OpenWithLadder(driverName, plan, error);
}

int QnKvrXtnProbe(const char* driverName) {
    const int handle = QnKvrXtnDeviceOpen(driverName, nullptr);
    if (handle == QN_INVALID_HANDLE) return 0;
    const BringUpPlan plan{QnKvrXtnFirmware, kPower, 0, 0, 0};
    const bool up = BringUp(handle, plan, kDownload, nullptr) == kDone;
    QnKvrXtnClose(handle);
    return up ? 1 : 0;
}
