/*
 * Drives ConfigDocument through opening, saving, dropping and filling from the sensor, with a
 * scripted host in place of the program. The document calls the host for messages, questions and
 * the framework's save step, and the host calls back into the document to make a new one. Both
 * work on the same SensorConfig, the host through a pointer. The profile has to be open for the
 * whole life of a document, because the port is read from it at construction and written back at
 * destruction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "gpstune/core/config_document.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "tests/gpscore/config_image.h"
#include "tests/support/test_files.h"

namespace {

// The program's side, scripted: answers questions from a list (Yes when it
// runs out) and records what was shown and asked.
class ScriptedHost : public DocumentHost {
public:
    void ShowMessage(const std::string& text) override { shown.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        asked.push_back(text);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Stands for the framework's own save question; a frameworkAnswer of false plays Cancel. The
    // counter shows whether the document got as far as this step.
    bool FrameworkSaveModified() override {
        ++frameworkSteps;
        return frameworkAnswer;
    }
    void NewDocument() override {
        // A refused SaveModified stops here, so the current document is not replaced when the user
        // wants to keep it.
        if (document->SaveModified()) document->OnNewDocument();
    }
    int GetConfiguration() override {
        ++downloads;
        // Sampled during the call, because the command is back at 0 once OnGetConfiguration
        // returns.
        commandDuringDownload = document->CurrentCommand();
        // Without a connection the configuration is left untouched, as the 0 tells the document.
        if (!connected) return 0;
        config->Altitude = 999.0f;  // what the sensor's replies filled in
        return 1;
    }

    // Both pointers are set by the Document fixture. The port test leaves them null, so nothing
    // that leads to NewDocument or to a download may be called there.
    ConfigDocument* document = nullptr;
    SensorConfig* config = nullptr;
    std::vector<std::string> shown, asked;
    std::deque<bool> answers;
    bool frameworkAnswer = true;
    int frameworkSteps = 0;
    int downloads = 0;
    unsigned commandDuringDownload = 0;
    bool connected = true;
};

class Document : public testing::Test {
protected:
    void SetUp() override {
        // The variable must be set before the profile is opened, since it names the file to open.
        setenv("GPSTUNE_PROFILE", "Gpstune.INI", 1);
        ASSERT_EQ(OpenGpstuneProfile(), 1);
        document = new ConfigDocument(config, host);
        // The host can get its pointer only now: the document needs the host for its construction,
        // and the host needs the finished document for its callbacks.
        host.document = document;
        host.config = &config;
    }
    void TearDown() override {
        // Deleted before the profile is closed, because the destructor still writes the port to
        // it.
        delete document;
        IniProfileClose();
        unsetenv("GPSTUNE_PROFILE");
    }

    SensorConfig config;
    ScriptedHost host;
    ConfigDocument* document = nullptr;
};

TEST_F(Document, OpeningShowsTheConversionMessageOnlyForFilesBelow401) {
    struct Row {
        const char* file;
        bool converted;
    };
    const Row rows[] = {{"old-format.cfg", true},   {"version-300.cfg", true},  {"version-301.cfg", true},
                        {"version-302.cfg", true},  {"version-401.cfg", false}, {"version-402.cfg", false},
                        {"version-403.cfg", false}};
    // One document opens all seven files in turn, so the version 401 row also shows that the
    // converted mark of the 302 file before it is taken back.
    for (const Row& row : rows) {
        host.shown.clear();
        std::string error;
        ASSERT_EQ(document->Open(TestDataPath("gpscore/cfg/") + row.file, &error), 1) << row.file << ": " << error;
        EXPECT_EQ(document->IsConverted(), row.converted ? 1 : 0) << row.file;
        EXPECT_EQ(host.shown, row.converted ? std::vector<std::string>{CONVERTED_MESSAGE} : std::vector<std::string>{})
            << row.file;
        EXPECT_FALSE(document->IsModified()) << row.file << ": an open ends unmodified";
        EXPECT_EQ(config.LatDegrees, 52) << row.file;
    }
}

TEST_F(Document, AConvertedFileAsksBeforeItIsDropped) {
    ASSERT_EQ(document->Open(TestDataPath("gpscore/cfg/version-300.cfg"), nullptr), 1);
    // No to the question keeps the document as it is: still converted, and the framework's step is
    // not reached.
    host.answers = {false};
    EXPECT_FALSE(document->SaveModified());
    EXPECT_EQ(host.asked, std::vector<std::string>{CONVERTED_QUESTION});
    EXPECT_EQ(document->IsConverted(), 1);
    EXPECT_EQ(host.frameworkSteps, 0);

    host.asked.clear();
    host.frameworkAnswer = false;  // the framework's save question: Cancel
    // The list of answers is used up, so the question gets Yes. The conversion mark has already
    // become a modification when the framework's Cancel makes the call return false, and the
    // question about the upload is not asked in the same call.
    EXPECT_FALSE(document->SaveModified());
    EXPECT_EQ(host.asked, std::vector<std::string>{CONVERTED_QUESTION});
    EXPECT_TRUE(document->IsModified()) << "Yes turns the conversion into a modification";
    EXPECT_EQ(document->IsConverted(), 0);
    EXPECT_EQ(host.frameworkSteps, 1);

    ASSERT_EQ(document->Save("converted.cfg", nullptr), 1);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(ReadWholeFile("converted.cfg").size(), CFG_FILE_SIZE);
}

TEST_F(Document, AModificationNotUploadedAsksBeforeItIsDropped) {
    document->MarkModified();
    host.answers = {false};
    EXPECT_FALSE(document->SaveModified());
    EXPECT_EQ(host.asked, std::vector<std::string>{NOT_UPLOADED_QUESTION});
    EXPECT_EQ(host.frameworkSteps, 0);

    // An upload silences the question but does not clear the modification; MarkModified below
    // resets the upload mark, and the question returns.
    document->SetUploaded(1);
    host.asked.clear();
    EXPECT_TRUE(document->SaveModified());
    EXPECT_TRUE(host.asked.empty()) << "uploaded: only the framework's own step";
    EXPECT_EQ(host.frameworkSteps, 1);

    document->MarkModified();  // e.g. a new altitude confirmed after the upload
    EXPECT_EQ(document->IsUploaded(), 0);
    EXPECT_TRUE(document->SaveModified());
    EXPECT_EQ(host.asked, std::vector<std::string>{NOT_UPLOADED_QUESTION});
}

TEST_F(Document, GetConfigurationIsANewDocumentFilledFromTheSensor) {
    // Set beforehand so that the 0 checked below must come from the download: what was just read
    // counts as a new modification.
    document->SetUploaded(1);
    document->OnGetConfiguration();
    EXPECT_EQ(host.downloads, 1);
    EXPECT_EQ(host.commandDuringDownload, GET_CONFIGURATION_COMMAND);
    EXPECT_EQ(document->CurrentCommand(), 0u);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(document->IsUploaded(), 0);
    EXPECT_EQ(config.Altitude, 999.0f);

    // The document is modified and not uploaded at this point, so it is the host's default Yes
    // that lets the new document through.
    host.NewDocument();  // the new-file command
    EXPECT_EQ(host.downloads, 1) << "a plain new document downloads nothing";
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(config.Altitude, 999.0f) << "and does not reset the configuration";

    host.connected = false;
    // The document was unmodified before this call, so a failed download that still marked it
    // would be noticed.
    document->OnGetConfiguration();
    EXPECT_EQ(host.downloads, 2);
    EXPECT_FALSE(document->IsModified()) << "not connected: nothing downloaded";
}

TEST_F(Document, AFileThatCannotBeReadLeavesTheConfigurationWhole) {
    // 100 bytes end exactly where PhaseOutput would start, so the cut lies on a field boundary and
    // not inside a field.
    const std::string cut = ReadWholeFile(TestDataPath("gpscore/cfg/version-402.cfg")).substr(0, 100);
    WriteWholeFile("cut.cfg", cut);
    const SensorConfig before = config;
    std::string error;
    EXPECT_EQ(document->Open("cut.cfg", &error), 0);
    EXPECT_EQ(error,
              "Unable to read the configuration file \"cut.cfg\": the version 402 file of 100 bytes is too short: it "
              "ends before the end of PhaseOutput, which starts at byte 100.");
    EXPECT_TRUE(SameConfig(config, before));
    // The failure is returned through the error string; the document shows no message box of its
    // own.
    EXPECT_TRUE(host.shown.empty());

    EXPECT_EQ(document->Save("no-such-folder/a.cfg", &error), 0);
    EXPECT_EQ(error,
              "Unable to save the configuration file \"no-such-folder/a.cfg\": cannot be written: No such file or "
              "directory.");
}

TEST(DocumentPort, ThePortComesFromTheProfileAndGoesBackAtTheEnd) {
    struct Row {
        const char* legend;
        const char* file;
        int16_t port;
    };
    // Ports 1 to 255 are the accepted range and anything else gives 2. For 65537 the check has to
    // come before the value is narrowed to int16_t, where it would look like a valid 1.
    const Row rows[] = {
        {"no profile file: 2", nullptr, 2},
        {"port 5", "[Communications]\nPort=5\n", 5},
        {"port 255", "[communications]\nport=255\n", 255},
        {"port 0: 2", "[Communications]\nPort=0\n", 2},
        {"port 256: 2", "[Communications]\nPort=256\n", 2},
        {"port -3: 2", "[Communications]\nPort=-3\n", 2},
        {"port 65537 would wrap to 1: 2", "[Communications]\nPort=65537\n", 2},
        {"not a number: 2", "[Communications]\nPort=COM3\n", 2},
    };
    setenv("GPSTUNE_PROFILE", "port/Gpstune.INI", 1);
    for (const Row& row : rows) {
        // The document of the previous row wrote its port to the profile, so the file has to go
        // before the next row; otherwise the first case of a row without a file would not hold.
        std::remove("port/Gpstune.INI");
        if (row.file) WriteWholeFile("port/Gpstune.INI", row.file);
        ASSERT_EQ(OpenGpstuneProfile(), 1);
        SensorConfig config;
        ScriptedHost host;
        {
            ConfigDocument document(config, host);
            EXPECT_EQ(config.ComPort, row.port) << row.legend;
            // 17 is the expected port of no row, so finding it after the inner block proves that
            // the destructor wrote it. A key that was not written would give the default 0.
            config.ComPort = 17;
        }
        EXPECT_EQ(IniProfileGetInt("Communications", "Port", 0), 17) << row.legend;
        IniProfileClose();
    }
    unsetenv("GPSTUNE_PROFILE");
}

}  // namespace
