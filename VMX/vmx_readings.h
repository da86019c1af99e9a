// Readings: the sample records of a read turned into one filtered count and one
// scaled value per channel, and the text of a reading by its units kind.
#pragma once

constexpr int VMX_VALUE_TEXT_MIN = 10;  // smallest text VmxValueFormat writes into

// Clears the readings and the sample records; weights 0.0 (old) and 1.0 (new).
void VmxValuesReset();
// Applies the first n records of Samples to the readings (n <= 0: nothing happens).
void VmxValuesUpdate(int n);
// The reading of a channel in use as text, cut to fit size: 1, or 0 with the text
// untouched for another channel, a null text or a size below VMX_VALUE_TEXT_MIN.
int VmxValueFormat(int channel, char* text, int size);
// Channels in use: ChannelCount within 0 to 8.
int VmxChannelsInUse();
