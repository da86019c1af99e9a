// The document's file commands in the window: the two warnings and the save
// prompt before a document is dropped, Open, Save As, a file that cannot be
// read, files that are no configurations, and the recent-file entries.
#include <sys/stat.h>
#include <wx/menu.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <random>

#include "gpstune/core/cfg_file.h"
#include "gpstune/core/config_document.h"
#include "tests/gpscore/config_image.h"
#include "tests/gpstune/gpstune_fixture.h"
#include "tests/support/file_kinds.h"

using FileCommandsTest = GpstuneTest;

// Command handles the event before it returns, so the answers for the boxes it opens must be
// queued beforehand, in the order the boxes appear. The recorder's box list is not cleared between
// the steps, so counts run over the whole test.
TEST_F(FileCommandsTest, NewAsksBeforeDroppingAModifiedDocument) {
    ASSERT_NE(Start(), nullptr);
    frame->Document().MarkModified();
    recorder.AnswerBox(wxNO);
    Command(CmdFileNew);
    EXPECT_EQ(LastBox(), NOT_UPLOADED_QUESTION);
    EXPECT_TRUE(frame->Document().IsModified()) << "No keeps the document";

    recorder.AnswerBox(wxYES);
    recorder.AnswerBox(wxNO);
    Command(CmdFileNew);
    // One box from the refused New plus two from this one, the upload question and the save
    // prompt, make three. No to the save prompt drops the changes, which is why the document then
    // counts as unmodified.
    ASSERT_EQ(recorder.boxes.size(), 3u);
    EXPECT_EQ(LastBox(), "Save changes to GPSTUNE?");
    EXPECT_FALSE(frame->Document().IsModified());

    // Yes to the save prompt saves through Save As; a cancelled file dialog keeps the document.
    frame->Document().MarkModified();
    recorder.AnswerBox(wxYES);
    recorder.AnswerBox(wxYES);
    recorder.AnswerFile("");
    Command(CmdFileNew);
    EXPECT_TRUE(frame->Document().IsModified());
}

// Runs one document through save, change, reopen and a failed open. The altitude tells where the
// configuration came from: 77 is in the saved file, 5 just in memory.
TEST_F(FileCommandsTest, SaveAsOpenAndAnUnreadableFile) {
    ASSERT_NE(Start(), nullptr);
    Config().Altitude = 77.0f;
    const std::string saved = (std::filesystem::current_path() / "site").string();
    // The answer has no extension, so the path and title checks below show that Save As adds .cfg
    // itself.
    recorder.AnswerFile(saved);
    Command(CmdFileSaveAs);
    EXPECT_EQ(recorder.fileRequests.back().file, "GPSTUNE.cfg");
    EXPECT_EQ(frame->DocumentPath(), saved + ".cfg");
    EXPECT_EQ(ReadWholeFile(saved + ".cfg").size(), 130u);
    EXPECT_EQ(frame->GetTitle(), "site.cfg - VELDOR Dravik Sensor Configuration Software");

    // Changes the configuration in memory without MarkModified, and a file answer is the one thing
    // queued for the Open. Reading 77 afterwards proves that the value came from the file.
    Config().Altitude = 5.0f;
    recorder.AnswerFile(wxString::FromUTF8(saved + ".cfg"));
    Command(CmdFileOpen);
    EXPECT_EQ(Config().Altitude, 77.0f);

    // 0x93 0x01 is 403 with the low byte first (0x0193), so the file begins like a version-403
    // file but ends long before its 130 bytes.
    WriteWholeFile("short.cfg", "\x93\x01\x00");
    const std::string shortPath = (std::filesystem::current_path() / "short.cfg").string();
    recorder.AnswerFile(wxString::FromUTF8(shortPath));
    Command(CmdFileOpen);
    EXPECT_NE(LastBox().find("Unable to read the configuration file"), std::string::npos) << LastBox();
    EXPECT_EQ(Config().Altitude, 77.0f) << "the configuration stays whole";
    EXPECT_EQ(frame->DocumentPath(), saved + ".cfg");
    // Save As and Open used the same path, which is listed once, and the failed open added
    // nothing.
    ASSERT_EQ(frame->RecentFiles().size(), 1u);
    // Runs the menu items' update handlers now, so that the enabled state checked next is current
    // without waiting for idle time or an opened menu.
    frame->GetMenuBar()->UpdateMenus();
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(UiWxId(CmdRecentFile1)));
    EXPECT_EQ(frame->GetMenuBar()->FindItem(UiWxId(CmdRecentFile1 + 1)), nullptr);
}

namespace {

// .cfg bytes written from the file's byte layout, not by the editor.
class CfgBytes {
public:
    // A version-403 file holding in-range values: latitude 52 deg 30.5', north.
    CfgBytes() : bytes_(130, '\0') {
        // Bytes not set here stay zero, and zero must be in range for them too: a beacon frequency
        // or bit rate of 0, for example, is accepted. Each refused row below can then break a
        // single field and expect the message to name that one.
        I16(0, 403);
        // The enables are 16-bit words from offset 4, so SentenceEnabled[n] stands at 4 + 2n;
        // offset 6 is SentenceEnabled[1].
        for (int offset : {4, 8, 10, 14, 20, 22}) I16(offset, 1);  // a few enables on
        // Degrees at 32, minutes at 34 and the hemisphere flag at 38, left at 0 for north; 40, 42
        // and 46 hold the longitude in the same way, with its flag set to 1.
        I16(32, 52);
        F32(34, 30.5f);
        I16(40, 4);
        F32(42, 12.25f);
        I16(46, 1);
        F32(48, 120.0f);
        F64(54, 6378137.0);
        F64(62, 298.257223563);
        I16(84, 3);    // 4800 bps
        I16(86, 100);  // WGS 84
        I16(92, 1);
        I16(94, 4);
        F32(96, 30.0f);
        I16(100, 1);
        I16(118, 1);
    }
    // The setters return the object so that a row can change one field of a fresh file in a single
    // expression. The cast keeps the low 16 bits, a negative value's two's complement.
    CfgBytes& I16(size_t offset, int value) { return Put(offset, static_cast<uint16_t>(value), 2); }
    CfgBytes& F32(size_t offset, float value) {
        // Copies the bit pattern rather than converting the value, so a NaN also reaches the file
        // as it is.
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        return Put(offset, bits, 4);
    }
    CfgBytes& F64(size_t offset, double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        return Put(offset, bits, 8);
    }
    // The reference lasts as long as the object. A row that calls this on a temporary must copy
    // the bytes within the same expression, as initialising Row::bytes does.
    const std::string& Version403() const { return bytes_; }
    // The old format of the same values: no version and base model words, no
    // PVDRB enable, the position to PPS mode block, then the last field.
    std::string OldFormat() const {
        // The pieces are bytes 4 to 17, 20 to 31, 32 to 93 and 128 to 129, so 14 + 12 + 62 + 2 =
        // 90 bytes. Bytes 18 and 19 are the PVDRB enable left out, and the fields from 94 to 127,
        // such as the PPS length code, are lost.
        return bytes_.substr(4, 14) + bytes_.substr(20, 12) + bytes_.substr(32, 62) + bytes_.substr(128, 2);
    }

private:
    CfgBytes& Put(size_t offset, uint64_t value, int count) {
        // Writes the low byte first whatever the byte order of the machine: 403 becomes 0x93, then
        // 0x01. The caller keeps offset + count within the 130 bytes, as nothing here checks it.
        for (int i = 0; i < count; ++i) bytes_[offset + i] = static_cast<char>(value >> (8 * i));
        return *this;
    }
    std::string bytes_;
};

// The fixed seed gives the same bytes on each run, since the standard defines the generator's
// sequence.
std::string RandomBytes(size_t count) {
    std::mt19937 random(24);
    std::string bytes;
    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

}  // namespace

// Open and Save As of a named pipe (whose open would wait for the other end), a
// directory or a device show their boxes at once and leave document and file as they were.
TEST_F(FileCommandsTest, OpenAndSaveAsOfWhatIsNotARegularFileShowTheirBoxes) {
    ASSERT_NE(Start(), nullptr);
    const std::vector<FileKind> kinds = MakeFileKinds("config");
    for (const FileKind& kind : kinds) {
        // Regular files among the kinds are skipped, as the message expected below does not apply
        // to them.
        if (kind.regular) continue;
        SCOPED_TRACE(kind.legend);
        const std::string path = (std::filesystem::current_path() / kind.path).string();
        std::vector<std::string> boxes;
        EXPECT_TRUE(EndsWithoutWaiting(
            [&] {
                // Without this, an Open that showed no box would pass off the previous kind's last
                // box as its own.
                recorder.boxes.clear();
                recorder.AnswerFile(wxString::FromUTF8(path));
                Command(CmdFileOpen);
                boxes.push_back(LastBox());
                recorder.AnswerFile(wxString::FromUTF8(path));
                Command(CmdFileSaveAs);
                boxes.push_back(LastBox());
            },
            {kinds[0].path}));
        EXPECT_EQ(boxes, (std::vector<std::string>{
                             "Unable to read the configuration file \"" + path + "\": is not a file.",
                             "Unable to save the configuration file \"" + path + "\": is not a file."}));
        EXPECT_EQ(frame->DocumentPath(), "");
        EXPECT_TRUE(frame->RecentFiles().empty());
    }
    // lstat looks at the path itself without opening it or following a link, so this shows that
    // Save As did not replace the pipe with a regular file.
    struct stat status {};
    EXPECT_TRUE(lstat(kinds[0].path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}

TEST_F(FileCommandsTest, FilesThatAreNoConfigurationsAreRefusedWholeAndOldFilesInRangeLoad) {
    ASSERT_NE(Start(), nullptr);
    // Comparisons with NaN are false, so a check that just asks whether a value is below the
    // minimum or above the maximum would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Row {
        const char* legend;
        std::string bytes;
        // Expected in the refusal's box; null: the file loads.
        const char* refusal;
    };
    // The text file does not start with 403 and is read in the old layout, whose first word is
    // SentenceEnabled[0]: two spaces are 0x2020, or 8224. The random bytes have the full 130-byte
    // length, so their contents are what gets them refused.
    const Row rows[] = {
        {"a text file", std::string(3, ' ') + "This is a text file and holds no configuration of a sensor at all. " +
                            "It is long enough for the old format's ninety bytes.\n",
         "SentenceEnabled[0] is 8224, outside 0..1"},
        {"random bytes", RandomBytes(130), "it is no configuration: "},
        {"an empty file", "", "the file is empty"},
        {"an enable of 2", CfgBytes().I16(6, 2).Version403(), "SentenceEnabled[1] is 2, outside 0..1"},
        {"latitude degrees beyond the dialog's range", CfgBytes().I16(32, 500).Version403(), "LatDegrees is 500, outside 0..99"},
        {"a hemisphere flag of 7", CfgBytes().I16(38, 7).Version403(), "LatHemisphere is 7, outside 0..1"},
        {"latitude minutes not a number", CfgBytes().F32(34, nan).Version403(), "LatMinutes is nan, outside 0..60"},
        {"an altitude of 2.6e20", CfgBytes().F32(48, 2.6e20f).Version403(), "Altitude is 2.6e+20, outside -1500..18000"},
        {"datum DA of 0", CfgBytes().F64(54, 0.0).Version403(), "DatumDA is 0, outside 6360000..6380000"},
        {"a datum shift beyond 5000", CfgBytes().F32(78, 5001.0f).Version403(), "DatumDZ is 5001, outside -5000..5000"},
        {"datum 500", CfgBytes().I16(86, 500).Version403(), "DatumIndex is 500, outside 0..110"},
        {"PPS length code 49 (1000 ms)", CfgBytes().I16(94, 49).Version403(), "PpsLengthCode is 49, outside 0..48"},
        {"power save 2", CfgBytes().I16(116, 2).Version403(), "PowerSaveMode is 2, outside 0..1"},
        {"beacon frequency 12 kHz", CfgBytes().F32(106, 12.0f).Version403(), "BeaconFrequency is 12, neither 0 nor within 283.5..325"},
        {"beacon bit rate 7", CfgBytes().I16(110, 7).Version403(), "BeaconBitRate is 7, not one of 0, 25, 50, 100 and 200"},
        {"an old-format file in range", CfgBytes().OldFormat(), nullptr},
        {"a version-403 file in range", CfgBytes().Version403(), nullptr},
    };
    const std::string before = (std::filesystem::current_path() / "before.cfg").string();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.legend);
        // A known document first: latitude 10, saved and opened.
        Config().LatDegrees = 10;
        ASSERT_TRUE(frame->Document().Save(before, nullptr));
        ASSERT_TRUE(frame->OpenDocumentFile(before));
        // A copy, because Config() refers to the global configuration that the next open may
        // change. Its latitude of 10 differs from the 52 in the CfgBytes rows, so a partial load
        // would show.
        const SensorConfig kept = Config();
        const std::string path = (std::filesystem::current_path() / "candidate.cfg").string();
        WriteWholeFile(path, row.bytes);
        recorder.boxes.clear();

        const bool opened = frame->OpenDocumentFile(path);
        if (row.refusal != nullptr) {
            EXPECT_FALSE(opened);
            EXPECT_NE(LastBox().find(row.refusal), std::string::npos) << LastBox();
            EXPECT_NE(LastBox().find(path), std::string::npos) << LastBox();
            EXPECT_TRUE(SameConfig(Config(), kept));
            EXPECT_EQ(frame->DocumentPath(), before);
            // The rows share one candidate path, and a successful open puts it in the list. The
            // rows that load must therefore stay at the end of the table, or this count would find
            // an earlier row's entry.
            EXPECT_EQ(std::count(frame->RecentFiles().begin(), frame->RecentFiles().end(), path), 0);
        } else {
            EXPECT_TRUE(opened);
            EXPECT_EQ(Config().LatDegrees, 52);
            // 30.5 is exact in a float, so plain equality is enough.
            EXPECT_EQ(Config().LatMinutes, 30.5f);
            EXPECT_EQ(Config().LonHemisphere, 1);
            EXPECT_EQ(Config().DatumIndex, 100);
            EXPECT_EQ(frame->DocumentPath(), path);
            // The 90-byte old-format file loads with a notice of its conversion; the 130-byte one
            // loads without a box.
            EXPECT_EQ(recorder.boxes.empty() ? "" : LastBox(),
                      row.bytes.size() == 90 ? "Old file format detected and converted to new format." : "");
        }
    }
}

// Checks that the list compares files by what their paths lead to, not by spelling, both when it
// is read from the profile and when a file is opened.
TEST_F(FileCommandsTest, AFileOpenedAgainMovesToTheTopOfTheRecentListOnce) {
    const std::string folder = std::filesystem::current_path().string();
    SensorConfig config;
    for (const char* name : {"a.cfg", "b.cfg"}) ASSERT_TRUE(CfgWriteFile(folder + "/" + name, config, nullptr));
    std::filesystem::create_directory("sub");
    // create_symlink throws if the name is taken, so a link left by an earlier run has to go
    // first; create_directory accepts an existing folder.
    std::filesystem::remove("link.cfg");
    std::filesystem::create_symlink(folder + "/a.cfg", "link.cfg");
    // A profile that already lists a.cfg twice, once by another spelling.
    WriteWholeFile(profile, "[Recent File List]\nFile1=" + folder + "/a.cfg\nFile2=" + folder + "/b.cfg\nFile3=" +
                                folder + "/sub/../a.cfg\n");
    ASSERT_NE(Start(), nullptr);
    using Paths = std::vector<std::string>;
    // The third entry resolves to a.cfg and is dropped, leaving the first mention in its place.
    EXPECT_EQ(frame->RecentFiles(), (Paths{folder + "/a.cfg", folder + "/b.cfg"}));

    ASSERT_TRUE(frame->OpenDocumentFile(folder + "/b.cfg"));
    EXPECT_EQ(frame->RecentFiles(), (Paths{folder + "/b.cfg", folder + "/a.cfg"}));
    // a.cfg again, through a relative path with a detour and through a link.
    ASSERT_TRUE(frame->OpenDocumentFile("sub/../a.cfg"));
    EXPECT_EQ(frame->RecentFiles(), (Paths{folder + "/a.cfg", folder + "/b.cfg"}));
    ASSERT_TRUE(frame->OpenDocumentFile(folder + "/b.cfg"));
    ASSERT_TRUE(frame->OpenDocumentFile("link.cfg"));
    EXPECT_EQ(frame->RecentFiles().size(), 2u);
    // After b.cfg and then the link to a.cfg, b.cfg must be second. The spelling kept for the top
    // entry is left open.
    EXPECT_EQ(frame->RecentFiles()[1], folder + "/b.cfg");

    // The menu's first entry reopens the top file and keeps the list as it is.
    const Paths before = frame->RecentFiles();
    Command(CmdRecentFile1);
    EXPECT_EQ(frame->RecentFiles(), before);
}
