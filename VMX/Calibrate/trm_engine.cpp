// Presets, measurement and the two-point line.
#include "VMX/Calibrate/trm_engine.h"

#include <cstdint>
#include <cstdio>

#include "VMX/vmx_engine.h"
#include "VMX/vmx_readings.h"
#include "support/helper/qnkit.h"

TrmState gTrmState;

// Puts both points on the line already in the settings, so TrmCompute reproduces it until a point
// changes. With slope 0.5 and offset 1, B is 4000001, and (4000001 - 1) / 8000000 gives 0.5 again.
void TrmInit() {
    TrmState& t = gTrmState;
    snprintf(t.SaveName, sizeof t.SaveName, "%s", TRM_SAVE_NAME);
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        const VmxChannel& channel = gVmxSettings.Channel[c];
        t.CountsA[c] = 0;
        t.ValueA[c] = channel.ChannelOffset;
        t.CountsB[c] = TRM_PRESET_COUNTS;
        t.ValueB[c] = TRM_PRESET_COUNTS * channel.ChannelSlope + channel.ChannelOffset;
    }
}

// Reads until one brings samples: 1 (readings updated), -1 after five empty reads, 0 when a read failed.
static int ReadUntilSamples() {
    const int interval = gVmxState.TimerIntervalMs;
    int result = -1;
    int emptyReads = 0;
    // Only an empty read (-1) is tried again; samples or a failure end the loop at once.
    for (int attempt = 0; attempt < TRM_MEASURE_TRIES && result == -1; ++attempt) {
        printf("TrmMeasure read try %d starting sleep\n", attempt);
        QnSleep(2 * interval);
        printf("TrmMeasure read try %d finished sleep\n", attempt);
        int samples = 0;
        result = VmxAtodRead(&samples);
        printf("TrmMeasure VmxAtodRead result %d, nsamples %d\n", result, samples);
        if (result == 1) VmxValuesUpdate(samples);
        if (result == -1) ++emptyReads;
    }
    // Runs after success and failure alike, so that each open in TrmMeasure is paired with a
    // close.
    VmxAtodStop();
    VmxAtodClose();
    if (result != 0) printf("TrmMeasure read result %d after %d tries\n", result, emptyReads);
    return result;
}

int TrmMeasure(int channel, int which) {
    printf("TrmMeasure Enter with timer interval %d\n", gVmxState.TimerIntervalMs);
    // Bad arguments are refused before the board is opened, and before channel is used as an
    // index.
    if (channel < 0 || channel >= VmxChannelsInUse() || (which != TRM_INPUT_A && which != TRM_INPUT_B)) return 0;
    VmxValuesReset();
    if (!VmxAtodOpen()) return 0;
    VmxAtodStart();  // a board that did not start gives failing or empty reads
    if (ReadUntilSamples() != 1) return 0;
    int* counts = which == TRM_INPUT_A ? gTrmState.CountsA : gTrmState.CountsB;
    counts[channel] = gVmxState.LastCounts[channel];
    printf("TrmMeasure Exit\n");
    return 1;
}

int TrmCompute() {
    printf("TrmCompute Enter\n");
    TrmState& t = gTrmState;
    int result = 1;
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        if (t.CountsB[c] == t.CountsA[c]) {
            ++t.CountsB[c];  // defines the line; the result tells that the counts were equal
            result = 0;
        }
        // Subtracting in 64 bits avoids overflow when the counts lie far apart, such as 2147483647
        // and -1.
        const double counts = static_cast<double>(int64_t{t.CountsB[c]} - t.CountsA[c]);
        const double slope = (t.ValueB[c] - t.ValueA[c]) / counts;
        gVmxSettings.Channel[c].ChannelSlope = slope;
        // Points (100, 1.0) and (300, 2.0) give slope 1 / 200 = 0.005 and offset 2.0 - 0.005 * 300
        // = 0.5.
        gVmxSettings.Channel[c].ChannelOffset = t.ValueB[c] - slope * t.CountsB[c];
    }
    printf("TrmCompute Exit\n");
    return result;
}
