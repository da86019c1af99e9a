// Readings of each read and their text.
#include "VMX/vmx_readings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "VMX/vmx_float_text.h"
#include "VMX/vmx_state.h"
#include "acq/qndat_packet.h"

// Turns the sample records of a read into one filtered count and one scaled value per channel,
// then into text. VmxValuesReset clears the state, VmxValuesUpdate runs the records through the
// filter in order, and VmxValueFormat reads only the stored results, so it repeats the last
// reading until the next update. The clamped channel count bounds the loops over the per-channel
// arrays: a ChannelCount of 12 counts as 8.
int VmxChannelsInUse() {
    return std::clamp(gVmxSettings.ChannelCount, 0, VMX_CHANNELS);
}

void VmxValuesReset() {
    VmxState& v = gVmxState;
    QnDatUsbAnalogArrayInit(v.Samples, VMX_SAMPLES_PER_READ);
    v.OldWeight = 0.0;
    // With weights 0.0 and 1.0 the filter keeps nothing of the past, so a reading is simply the
    // last record. Other weights must be set after this call.
    v.NewWeight = 1.0;
    for (int c = 0; c < VmxChannelsInUse(); ++c) {
        v.LastCounts[c] = 0;
        v.LastValues[c] = 0.0f;
        v.PrevFiltered[c] = 0.0;
        v.Filtered[c] = 0.0;
    }
}

// Half away from zero: 2.5 gives 3, -2.5 gives -3, -0.4 gives 0.
static int RoundedCount(double filtered) {
    return static_cast<int>(filtered >= 0.0 ? filtered + 0.5 : filtered - 0.5);
}

void VmxValuesUpdate(int n) {
    if (n <= 0) return;
    VmxState& v = gVmxState;
    const int records = std::min(n, VMX_SAMPLES_PER_READ);
    const int channels = VmxChannelsInUse();
    ++v.SampleNumber;
    if (v.FirstRead == 1) {
        v.FirstRead = 0;
        // Seeding with the first sample avoids a slow climb from zero: with weights 0.75 old and
        // 0.25 new, a first count of 1000 stays 1000 instead of becoming 250.
        for (int c = 0; c < channels; ++c) v.PrevFiltered[c] = v.Filtered[c] = v.Samples[0].Chan[c];
    }
    for (int r = 0; r < records; ++r) {
        for (int c = 0; c < channels; ++c) {
            v.PrevFiltered[c] = v.Filtered[c];
            v.Filtered[c] = v.Samples[r].Chan[c] * v.NewWeight + v.Filtered[c] * v.OldWeight;
        }
    }
    for (int c = 0; c < channels; ++c) {
        const VmxChannel& channel = gVmxSettings.Channel[c];
        v.LastCounts[c] = RoundedCount(v.Filtered[c]);
        // Scales the unrounded count: filtered 2.5 with slope 2 and offset 0 gives 5.0, although
        // LastCounts shows 3.
        v.LastValues[c] = static_cast<float>(channel.ChannelSlope * v.Filtered[c] + channel.ChannelOffset);
    }
}

// A value in volts (or any kind but the counts): within +-10^(places - digits - 1), signed, digits decimals.
static void FormatScaled(const VmxChannel& channel, double value, char* text, int size) {
    // 7 places and 5 digits give 10^1, so 10.0 still passes; the floor of 0 keeps the limit at 1
    // or more.
    const double limit = std::pow(10.0, std::max(channel.ChannelPlaces - channel.ChannelDigits - 1, 0));
    if (value > limit)
        snprintf(text, size, "# too big");
    else if (value < -limit)
        snprintf(text, size, "# too tiny");
    else
        VmxFormatFixed(value, channel.ChannelPlaces, channel.ChannelDigits, 1, text, size);
}

int VmxValueFormat(int channel, char* text, int size) {
    if (channel < 0 || channel >= VmxChannelsInUse() || text == nullptr || size < VMX_VALUE_TEXT_MIN) return 0;
    const int counts = gVmxState.LastCounts[channel];
    switch (gVmxSettings.Channel[channel].UnitsKind) {
        case VmxUnitsHexCounts:
            // Keeps the low 24 bits, so a negative count appears in two's complement: -1 gives
            // 0xFFFFFF.
            snprintf(text, size, "0x%06X", static_cast<unsigned>(counts) & 0xFFFFFFu);
            break;
        case VmxUnitsCounts:
            snprintf(text, size, "%8d", counts);
            break;
        default:
            FormatScaled(gVmxSettings.Channel[channel], gVmxState.LastValues[channel], text, size);
            break;
    }
    return 1;
}
