// The Sensor Configuration dialog: every setting a user may change, with the
// framework's validation on OK, the model-dependent rate and DGPS lists, the
// datum, rate and power-save changes that reach the configuration at once,
// the two accelerating scroll bars, the beacon checks, and the four buttons
// that send a command to a connected sensor.
#pragma once

#include <functional>
#include <string>

#include "gpstune/app/template_dialog.h"
#include "gpstune/core/config_ranges.h"
#include "gpstune/core/sensor_config.h"
#include "gpstune/link/sensor_link.h"

// The framework's validation messages.
std::string IntegerRangeMessage(int low, int high);     // "Please enter an integer between 0 and 99."
std::string NumberRangeMessage(double low, double high, int digits);  // "%.<digits>g" bounds
// A number as the dialog shows it: "%.<digits>g" without the locale.
std::string GeneralNumber(double value, int digits);

class SensorConfigDlg : public TemplateDialog {
public:
    // Copies config into the members; link answers whether a connection is
    // open and sends the buttons' commands; the immediate changes go to config.
    SensorConfigDlg(wxWindow* owner, SensorConfig& config, SensorLink& link);

    // Handlers, as the user triggers them.
    void OnDatumSelected();
    void OnRateSelected();
    void OnPowerSaveClicked();
    void OnDgpsSelected();
    void OnFixModeSelected();
    // A scroll event of bar (CfgPpsLengthScroll or CfgNmeaTimeScroll): +1 line up, -1 line down, 0 the end.
    void OnScroll(int bar, int step);
    void OnCommandButton(SensorCommand command);
    // OK: the beacon checks, then the controls read back with their
    // validation. true closes the dialog with OK.
    bool TryOk();

    // Members, in the order of the data exchange.
    int LatDegrees;
    int LatHemisphere;
    int LonDegrees;
    int LonHemisphere;
    float Altitude;
    double DatumDF;
    int DiffMode;
    float DatumDX;
    float DatumDY;
    float DatumDZ;
    int DatumIndex;
    int Field11Mode;
    int Field11Number;
    int FixMode;
    float LatMinutes;
    float LonMinutes;
    int PpsMode;
    double DatumDA;
    int PpsLengthMs;
    float DeadReckonTime;
    int NmeaOutputTime;
    int PhaseOutput;
    int Nmea230Mode;
    int PowerSaveMode;
    int DgpsMode;
    int PpsAutoOff;
    int Cfg1Field3;
    float BeaconFrequency;
    int BeaconBitRate;
    int Cfg1Field6;
    int BaseModel;
    int Cfg1Field14;

    // The repeat counter of the scroll bars, shared by both for the whole run.
    static int ScrollRepeat;

private:
    void InitControls();
    void LoadControls();
    void EnableDatumEdits(bool enable);
    // The framework's box for a failed field, and the focus on control.
    void Reject(const std::string& text, int control);
    bool ReadInt(int control, ValueRange range, int* value);
    bool ReadNumber(int control, double low, double high, int digits, double* value);
    bool ReadFloat(int control, ValueRange range, float* value);
    bool ReadDouble(int control, ValueRange range, double* value);
    void BindHandlers();

    SensorConfig& Config;
    SensorLink& Link;
};
