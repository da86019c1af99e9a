/*
 * Writes small settings texts to a file, reads them with VmxIniRead and checks the three things a
 * read leaves behind: the values in the global gVmxSettings, the reports of the parser and the
 * parser's file pointer. Good texts are compared with a full set of defaults plus the expected
 * change, so a key that disturbs another setting also fails. Bad texts are compared by the exact
 * list of reports and their line numbers. Reports from the parser and messages to the host are
 * separate channels, and a file that cannot be opened uses both.
 */
#include <sys/stat.h>

#include <cerrno>
#include <functional>

#include "tests/support/file_kinds.h"
#include "tests/vmx/vmx_fixture.h"

namespace {

// Writes text as the settings file and reads it with VmxIniRead.
int ReadSettingsText(const std::string& text) {
    // IniFile names the same file as the argument below. The comparison with the expected settings
    // includes it, so it must not keep a path from another test.
    snprintf(gVmxSettings.IniFile, sizeof gVmxSettings.IniFile, "%s", "test.ini");
    WriteWholeFile("test.ini", text);
    return VmxIniRead("test.ini");
}

TEST(SettingsRead, ValuesAreStored) {
    // A case describes only its difference from the defaults, and an empty change means the text
    // must leave every setting as it was.
    struct Case {
        const char* legend;
        std::string text;
        std::function<void(VmxSettings&)> change;  // applied to the defaults
    };
    // Keywords and listed words match in any letter case, but a name from a table is stored in the
    // table's spelling together with its id, so kvr8tn becomes KVR8TN with 24. Units that are not
    // a known word keep the Volts kind and only change the label. Line breaks do not separate
    // entries, which is why two keys can share a line.
    const Case cases[] = {
        {"empty file", "", [](VmxSettings&) {}},
        {"comments only", "; one\n\n   ; two", [](VmxSettings&) {}},
        {"driver name as a word", "AtodDriverName = QnKvrXtn1",
         [](VmxSettings& s) { snprintf(s.AtodDriverName, VMX_TEXT_SIZE, "QnKvrXtn1"); }},
        {"model in lower case stored as the table spells it", "atodmodelname = kvr8tn",
         [](VmxSettings& s) { snprintf(s.AtodModelName, VMX_TEXT_SIZE, "KVR8TN"), s.AtodModelId = 24; }},
        {"GPS model quoted", "GpsModelName = \"trimble\"",
         [](VmxSettings& s) { snprintf(s.GpsModelName, VMX_TEXT_SIZE, "TRIMBLE"), s.GpsModelId = 1; }},
        {"GPS model DEFAULT", "GpsModelName=Default",
         [](VmxSettings& s) { snprintf(s.GpsModelName, VMX_TEXT_SIZE, "DEFAULT"), s.GpsModelId = -1; }},
        {"naming None disables output", "OutputFileNaming = none",
         [](VmxSettings& s) { s.OutputFileNaming = 0, s.OutputEnabled = 0; }},
        {"naming Single", "OutputFileNaming = None\nOutputFileNaming = \"Single\"",
         [](VmxSettings& s) { s.OutputFileNaming = 1, s.OutputEnabled = 1; }},
        {"comment quoted with ';' and '='", "OutputFileComment = \"a;b = c\"",
         [](VmxSettings& s) { snprintf(s.OutputFileComment, VMX_TEXT_SIZE, "a;b = c"); }},
        {"format csv", "OutputFileFormat = CSV", [](VmxSettings& s) { s.OutputFileFormat = 1; }},
        {"header off", "OutputFileShowHeader = off", [](VmxSettings& s) { s.OutputFileShowHeader = 0; }},
        {"trigger Keypress", "TriggerType = keypress", [](VmxSettings& s) { s.TriggerType = 1; }},
        {"trigger Amplitude", "TriggerType = Amplitude", [](VmxSettings& s) { s.TriggerType = 2; }},
        {"editor with a dot, quoted", "EditorName = \"gedit.exe\"",
         [](VmxSettings& s) { snprintf(s.EditorName, VMX_TEXT_SIZE, "gedit.exe"); }},
        {"title of channel 3", "ChannelTitle 3 = \"Pressure\"",
         [](VmxSettings& s) { snprintf(s.Channel[3].ChannelTitle, VMX_TEXT_SIZE, "Pressure"); }},
        {"units mV keep kind Volts", "ChannelUnits 2 = \"mV\"",
         [](VmxSettings& s) { snprintf(s.Channel[2].ChannelUnits, VMX_TEXT_SIZE, "mV"), s.Channel[2].UnitsKind = 2; }},
        {"units counts give kind Counts", "ChannelUnits 2 = \"counts\"",
         [](VmxSettings& s) { snprintf(s.Channel[2].ChannelUnits, VMX_TEXT_SIZE, "counts"), s.Channel[2].UnitsKind = 1; }},
        {"units HexCounts", "ChannelUnits 0 = \"HEXCOUNTS\"",
         [](VmxSettings& s) { snprintf(s.Channel[0].ChannelUnits, VMX_TEXT_SIZE, "HEXCOUNTS"), s.Channel[0].UnitsKind = 0; }},
        {"places and digits at their limits", "ChannelPlaces 1 = 10\nChannelDigits 1 = 0\nChannelPlaces 7 = 1\nChannelDigits 7 = 6",
         [](VmxSettings& s) {
             // Places and digits are each checked against their own range, not against each other,
             // so 1 place with 6 digits is stored. Channel 7 is also accepted although fewer
             // channels are in use.
             s.Channel[1].ChannelPlaces = 10, s.Channel[1].ChannelDigits = 0;
             s.Channel[7].ChannelPlaces = 1, s.Channel[7].ChannelDigits = 6;
         }},
        {"slope of channel 5 beyond ChannelCount", "ChannelSlope 5 = 1.0e-6", [](VmxSettings& s) { s.Channel[5].ChannelSlope = 1.0e-6; }},
        {"slope and offset as integer and decimal", "ChannelSlope 0 = 2\nChannelOffset 0 = -0.25",
         [](VmxSettings& s) { s.Channel[0].ChannelSlope = 2, s.Channel[0].ChannelOffset = -0.25; }},
        {"ignored keys", "Title = \"Lab 3\"\nAtodPortMode = 2\nDisplayColor = 0x00FF00", [](VmxSettings&) {}},
        {"the last of a repeated key wins", "TriggerType = Keypress\nTriggerType = Continuous", [](VmxSettings&) {}},
        {"a whole file on one line", "ChannelPlaces 4=8 ChannelDigits 4=3;comment",
         [](VmxSettings& s) { s.Channel[4].ChannelPlaces = 8, s.Channel[4].ChannelDigits = 3; }},
    };
    for (const Case& c : cases) {
        VmxRecorder recorder;
        // The expected settings are built anew for each case, so changes do not add up from one
        // case to the next.
        VmxSettings expected = DefaultSettings();
        snprintf(expected.IniFile, VMX_TEXT_SIZE, "test.ini");
        // ReadSettingsText does not set IniFileName, so this expects the read itself to fill it
        // in.
        snprintf(expected.IniFileName, VMX_TEXT_SIZE, "test.ini");
        c.change(expected);
        EXPECT_EQ(ReadSettingsText(c.text), 1) << c.legend;
        ExpectSettingsEqual(gVmxSettings, expected, c.legend);
        // The first report is indexed only when the check fails, and then the list has at least
        // one entry.
        EXPECT_TRUE(IniReports().empty()) << c.legend << ": " << IniReports()[0];
        // The parser keeps its open file in shared state, so a null pointer here means the read
        // closed it and the next one can start.
        EXPECT_EQ(GetFilePtr(), nullptr) << c.legend;
    }
}

TEST(SettingsRead, EveryKeyAndValueErrorIsReportedWithItsLine) {
    // The reports are listed in the order they are made. Some mistakes give two, and both must
    // appear.
    struct Case {
        const char* legend;
        std::string text;
        std::vector<std::pair<int, std::string>> reports;  // line and bare text
    };
    const Case cases[] = {
        {"unknown word", "\n; note\nColour = 5", {{3, "unknown .ini syntax"}}},
        {"stray value", "5", {{1, "unknown .ini syntax"}}},
        {"driver name as a number", "AtodDriverName = 5", {{1, "bad AtoD Driver Name string"}}},
        {"driver name missing at the end", "AtodDriverName =", {{1, "bad AtoD Driver Name string"}}},
        {"model not in the table", "AtodModelName = KVR2TN", {{1, "AtodXtnModelName must = {KVR1TN,KVR4TN,KVR8TN,DEFAULT}"}}},
        {"model as a number", "AtodModelName = 4", {{1, "bad AtodModelName string"}}},
        {"GPS model not in the table", "GpsModelName = GARMIN", {{1, "GpsModelName must = {VELDOR,TRIMBLE,ONCORE,PCTIME,DEFAULT}"}}},
        {"GPS model as a number", "GpsModelName = 3", {{1, "bad GpsModelName string"}}},
        {"naming not known", "OutputFileNaming = Daily", {{1, "OutputFileNaming must = {None,Single,YmdHms}"}}},
        {"naming with an open quote: the parser's report only", "OutputFileNaming = \"None", {{1, "missing quote on string"}}},
        {"retired OutputFileName", "OutputFileName = out.asc", {{1, "OutputFileName replaced by OutputFileNaming = {None,Single,YmdHms}"}}},
        {"comment as a number", "OutputFileComment = 5", {{1, "bad comment string"}}},
        {"format not known", "OutputFileFormat = txt", {{1, "OutputFileFormat must = {fw, csv}"}}},
        {"header as a number", "OutputFileShowHeader = 0", {{1, "OutputFileShowHeader must be ON or OFF"}}},
        {"retired ShowIndex", "OutputFileShowIndex = On", {{1, "Option is always ON and no longer available"}}},
        {"retired ShowTimeSec", "OutputFileShowTimeSec = On", {{1, "Option is always ON and no longer available"}}},
        {"retired ShowTimeYmd", "OutputFileShowTimeYmd = On", {{1, "Option is always ON and no longer available"}}},
        {"trigger not known", "TriggerType = Level", {{1, "TriggerType must = {Continuous, Keypress, Amplitude } "}}},
        {"editor as a number", "EditorName = 7", {{1, "bad ini editor program name string"}}},
        {"title as a bare word", "ChannelTitle 0 = Pressure", {{1, "illegal CHANNEL title"}}},
        {"units as a bare word", "ChannelUnits 1 = mV", {{1, "illegal CHANNEL units"}}},
        {"places above 10", "ChannelPlaces 2 = 11", {{1, "channel places must be 1 to 10"}}},
        {"places below 1", "ChannelPlaces 2 = 0", {{1, "channel places must be 1 to 10"}}},
        {"places as a decimal", "ChannelPlaces 2 = 7.5", {{1, "illegal CHANNEL places"}, {1, "channel places must be 1 to 10"}}},
        {"places that scanf wraps to 7", "ChannelPlaces 2 = 4294967303", {{1, "illegal CHANNEL places"}, {1, "channel places must be 1 to 10"}}},
        {"digits below 0", "ChannelDigits 3 = -1", {{1, "channel digits must be 0 to 6"}}},
        {"digits above 6", "ChannelDigits 3 = 7", {{1, "channel digits must be 0 to 6"}}},
        {"digits as a word", "ChannelDigits 3 = five", {{1, "illegal CHANNEL digits"}, {1, "channel digits must be 0 to 6"}}},
        {"slope as a word", "ChannelSlope 0 = steep", {{1, "illegal CHANNEL slope"}}},
        {"slope beyond a double", "ChannelSlope 0 = 1.0e999", {{1, "illegal CHANNEL slope"}}},
        {"slope 1e5 is 1 and then the word e5", "ChannelSlope 0 = 1e5", {{1, "unknown .ini syntax"}}},
        {"offset as a string", "ChannelOffset 0 = \"0\"", {{1, "illegal CHANNEL offset"}}},
        {"channel 8", "ChannelSlope 8 = 1.0", {{1, "channel number must be > -1 and < 8"}, {1, "unknown .ini syntax"}}},
        {"channel number missing", "ChannelTitle = \"x\"", {{1, "expected channel number after ChannelTitle keyword"}, {1, "unknown .ini syntax"}}},
        {"channel key without '='", "ChannelUnits 1 \"V\"", {{1, "expected = sign after ChannelUnits # keyword"}, {1, "unknown .ini syntax"}}},
        {"key without '=' then a value", "TriggerType Keypress", {{1, "expected = sign after TriggerType keyword"}, {1, "unknown .ini syntax"}}},
        {"key without '=' at the end of the file", "EditorName", {{1, "expected = sign after EditorName keyword"}}},
        {"key without '=' followed by a good key", "AtodDriverName\nAtodModelName = KVR8TN\n",
         {{2, "expected = sign after AtodDriverName keyword"}}},
        {"ignored key with an open quote", "Title = \"Lab", {{1, "missing quote on string"}}},
        {"error on a later line", "TriggerType = Keypress\n\n; c\nEditorName = 7", {{4, "bad ini editor program name string"}}},
    };
    for (const Case& c : cases) {
        VmxRecorder recorder;
        // The result is 0 however many reports a text causes, so the caller learns the details
        // only from the reports.
        EXPECT_EQ(ReadSettingsText(c.text), 0) << c.legend;
        std::vector<std::string> expected;
        // FullMessage puts the file name and line in front of the bare text, so the table can stay
        // short and the whole message is still compared.
        for (const auto& [line, text] : c.reports) expected.push_back(FullMessage("test.ini", line, text));
        EXPECT_EQ(IniReports(), expected) << c.legend;
        EXPECT_EQ(GetFilePtr(), nullptr) << c.legend << ": the file is closed after a failed read";
        // Syntax errors go to the parser's reports only; the host gets no message for them.
        EXPECT_TRUE(VmxMessages().empty()) << c.legend;
    }
}

TEST(SettingsRead, AFailedReadKeepsTheValuesStoredBeforeIt) {
    VmxRecorder recorder;
    // The first line is stored, the second is refused and ends the reading, and the third is never
    // reached. The settings are therefore a mix of defaults and new values after a failure, and a
    // caller must not take them for the previous ones.
    EXPECT_EQ(ReadSettingsText("AtodModelName = KVR1TN\nAtodModelName = KVR2TN\nTriggerType = Amplitude\n"), 0);
    EXPECT_STREQ(gVmxSettings.AtodModelName, "KVR1TN");
    EXPECT_EQ(gVmxSettings.AtodModelId, 17) << "the refused model leaves the id";
    // 0 is the default, Continuous; had the third line been read, this would be 2.
    EXPECT_EQ(gVmxSettings.TriggerType, 0) << "nothing after the error is read";

    // An empty text brings the id back to its default of 20, so nothing of the failed read, such
    // as 17, survives into the next one.
    EXPECT_EQ(ReadSettingsText(""), 1);
    EXPECT_EQ(gVmxSettings.AtodModelId, 20) << "every read starts from the defaults";
}

// A missing file and every kind that is not a regular file (a named pipe, whose open
// would wait for a writer, a directory, a device) are refused at once.
TEST(SettingsRead, AFileThatCannotBeOpenedOrIsNotARegularFile) {
    std::vector<FileKind> kinds = MakeFileKinds("settings", "ChannelPlaces 0 = 3\n");
    // The missing file is added as not regular, so it goes through the same checks as the refused
    // kinds.
    kinds.push_back({"missing file", "missing.ini", false});
    for (const FileKind& kind : kinds) {
        SCOPED_TRACE(kind.legend);
        VmxRecorder recorder;
        // -1 is neither success nor failure, so a call that never finished cannot pass for either.
        int result = -1;
        // The read runs under a helper that reports whether it ended without waiting, since
        // opening a named pipe could otherwise block the whole test.
        EXPECT_TRUE(EndsWithoutWaiting([&] { result = VmxIniRead(kind.path.c_str()); }, {kinds[0].path}));
        // A regular file from the same set must still be read, which shows that the refusal
        // depends on the kind of file. Its one setting, 3 places on channel 0, proves that the
        // content was used.
        if (kind.regular) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(gVmxSettings.Channel[0].ChannelPlaces, 3);
            EXPECT_TRUE(IniReports().empty());
            continue;
        }
        EXPECT_EQ(result, 0);
        // Exactly one report is asserted before the first is indexed below.
        ASSERT_EQ(IniReports().size(), 1u);
        // The start and the end of the report are searched separately, which leaves the line
        // number between them unchecked: no line of this file has been read.
        EXPECT_NE(IniReports()[0].find("ERROR[" + kind.path + "] : line "), std::string::npos);
        EXPECT_NE(IniReports()[0].find(" : unable to open .ini file"), std::string::npos);
        // Unlike a syntax error, a failed open is also sent to the host, with the path as it was
        // given.
        EXPECT_EQ(VmxMessages(), (std::vector<VmxSentMessage>{{2, 0, "Can't open ini file " + kind.path + "!"}}));
    }
}

}  // namespace
