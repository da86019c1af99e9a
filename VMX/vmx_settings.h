// The voltmeter's settings: the process-wide record, its defaults, the keyword
// file that fills it, the default file and the aligned settings lines.
#pragma once

#include <cstdio>

#include "support/iniparse/qnparm.h"

constexpr int VMX_TEXT_SIZE = 256;  // every name and text field
constexpr int VMX_CHANNELS = 8;

enum VmxUnitsKind { VmxUnitsHexCounts = 0, VmxUnitsCounts = 1, VmxUnitsVolts = 2 };
enum VmxTrigger { VmxTriggerContinuous = 0, VmxTriggerKeypress = 1, VmxTriggerAmplitude = 2 };
enum VmxNaming { VmxNamingNone = 0, VmxNamingSingle = 1, VmxNamingYmdHms = 6 };
enum VmxFormat { VmxFormatFw = 0, VmxFormatCsv = 1 };

// A closed range of a channel's integer setting.
struct VmxRange {
    int low;
    int high;
    constexpr bool Holds(int value) const { return value >= low && value <= high; }
};
// What the settings file takes for ChannelPlaces and ChannelDigits.
constexpr VmxRange VMX_PLACES_RANGE{1, 10};
constexpr VmxRange VMX_DIGITS_RANGE{0, 6};

struct VmxChannel {
    char ChannelTitle[VMX_TEXT_SIZE];
    char ChannelUnits[VMX_TEXT_SIZE];
    int UnitsKind;  // VmxUnitsKind
    int ChannelPlaces;
    int ChannelDigits;
    double ChannelSlope;  // value = slope * counts + offset
    double ChannelOffset;
};

struct VmxSettings {
    const char* ProgramName;  // owned by the host
    char IniFile[VMX_TEXT_SIZE];
    char IniFileName[VMX_TEXT_SIZE];
    int OutputEnabled;
    int OutputFileNaming;  // VmxNaming
    char OutputFile[VMX_TEXT_SIZE];
    char OutputFileBase[VMX_TEXT_SIZE];
    char OutputFileComment[VMX_TEXT_SIZE];
    int OutputFileFormat;  // VmxFormat
    int OutputFileShowHeader;
    char EditorName[VMX_TEXT_SIZE];
    char AtodDriverName[VMX_TEXT_SIZE];
    char AtodModelName[VMX_TEXT_SIZE];
    int AtodModelId;
    int ChannelCount;
    VmxChannel Channel[VMX_CHANNELS];
    int TriggerType;  // VmxTrigger
    int GpsModelId;
    char GpsModelName[VMX_TEXT_SIZE];
};

extern VmxSettings gVmxSettings;

// Keyword tables, in the order the reader tries their rows.
extern const IniMatchEntry VmxAtodModelTable[];
extern const IniMatchEntry VmxGpsModelTable[];
extern const IniMatchEntry VmxUnitsTable[];
// Names of the choice keys, read and written.
extern const IniMatchEntry VmxNamingTable[];
extern const IniMatchEntry VmxFormatTable[];
extern const IniMatchEntry VmxTriggerTable[];

// Every default for all eight channels; KeypressSeen 0; IniFileName and OutputFileBase
// from IniFile and OutputFile. Returns 1.
int VmxSettingsDefault();
// Defaults, then the settings file read to its end: 1, or 0 once any error was reported.
int VmxIniRead(const char* path);
// Chooses IniFile: 2 no path (the default file is written), 1 the file exists,
// 0 it does not or the path does not fit IniFile.
int VmxIniChoose(const char* path);
// Defaults written to a new default settings file: 1, or 0 when it cannot be written.
int VmxIniWriteDefault(const char* path);
// One group of aligned settings lines: part 0 the general keys, part 1 channel 0..7.
// 0 with nothing written for a null file, another part or channel, or a slope or
// offset that is not finite; 0 too when the stream reports a write error.
int VmxSettingsWrite(FILE* file, int part, int channel, const char* before, const char* prefix,
                     const char* after);
// Places and digits within their ranges that leave a character before the point.
int VmxPlacesDigitsValid(int places, int digits);
// File name and extension of path (drive and folders dropped) into text of 256 characters.
int VmxFileNamePart(const char* path, char* text);
