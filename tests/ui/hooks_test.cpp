/*
 * Checks the layer through which the program opens message boxes, file dialogs and other programs.
 * While a UiRecorder exists, such requests are stored in it and answered from a script, so answers
 * are queued before the call that uses them. Two tests also let the recorder go out of scope and
 * intercept the real wx message box with a modal hook, which shows that the defaults return.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cerrno>
#include <string>

#include "platform/ui/ui_hooks.h"
#include "tests/ui/ui_test_support.h"

TEST(Hooks, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
    UiRecorder recorder;
    recorder.AnswerBox(wxNO);
    EXPECT_EQ(UiMessageBox(nullptr, "Do you want to Exit VMX anyway?", "KVRxTN Digital Volt Meter",
                           wxYES_NO | wxICON_QUESTION),
              wxNO);
    EXPECT_EQ(UiMessageBox(nullptr, "Ini file a.ini is now active.", "KVRxTN Digital Volt Meter", wxOK), wxOK)
        << "a box with only OK needs no answer";
    // Both boxes are recorded, including the one that was answered without a script entry.
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[0].caption, "KVRxTN Digital Volt Meter");
    EXPECT_EQ(recorder.boxes[0].text, "Do you want to Exit VMX anyway?");
    EXPECT_EQ(recorder.boxes[0].style, wxYES_NO | wxICON_QUESTION);
    EXPECT_EQ(recorder.boxes[1].text, "Ini file a.ini is now active.");
}

TEST(Hooks, EveryMessageBoxIsAlsoPrintedOnStandardErrorWithTheProgramsName) {
    UiRecorder recorder;
    const std::string program = wxTheApp->GetAppName().utf8_string();
    testing::internal::CaptureStderr();
    UiMessageBox(nullptr, "one line", "caption", wxOK);
    UiMessageBox(nullptr, "ends with a newline\n", "caption", wxOK);
    // The program's name goes before the message, not before each of its lines. A line end is
    // added only where the text has none, so the second box above does not produce an empty line.
    UiMessageBox(nullptr, wxString::FromUTF8("\xC3\xA9t\xC3\xA9\nsecond line"), "caption", wxOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), program + ": one line\n" + program + ": ends with a newline\n" +
                                                          program + ": \xC3\xA9t\xC3\xA9\nsecond line\n");
}

TEST(Hooks, DefaultsComeBackWhenTheRecorderGoes) {
    {
        // Creating and destroying the recorder is the whole purpose of this block; its destructor
        // has to restore the defaults used below.
        UiRecorder recorder;
    }
    // The real message box now shows; a modal hook of the test's own answers it.
    class Answer : public wxModalDialogHook {
    public:
        // A result other than wxID_NONE keeps wx from showing the dialog and becomes the result of
        // ShowModal, so the test never waits for a user. The hook returns the id wxID_YES, while
        // UiMessageBox must report the flag wxYES.
        int Enter(wxDialog* dialog) override {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            message = box != nullptr ? box->GetMessage() : "";
            title = dialog->GetTitle();
            return wxID_YES;
        }
        void Exit(wxDialog*) override {}
        wxString message, title;
    } answer;
    answer.Register();
    EXPECT_EQ(UiMessageBox(nullptr, "Stop VMX?", "KVRxTN Digital Volt Meter", wxYES_NO), wxYES);
    answer.Unregister();
    EXPECT_EQ(answer.message, "Stop VMX?");
    EXPECT_EQ(answer.title, "KVRxTN Digital Volt Meter");
}

TEST(Hooks, RetryCancelBoxesShowRetryAndReachRecordersAsOkCancel) {
    {
        UiRecorder recorder;
        recorder.AnswerBox(wxCANCEL);
        testing::internal::CaptureStderr();
        EXPECT_EQ(UiRetryCancelBox(nullptr, "Sensor did not respond.", "Gpstune", wxICON_EXCLAMATION), wxCANCEL);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("Sensor did not respond."), std::string::npos);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // The caller passed just the icon; the two button flags were added on the way to the
        // recorder.
        EXPECT_EQ(recorder.boxes[0].style, wxICON_EXCLAMATION | wxOK | wxCANCEL);
    }
    // The real box: its OK button reads Retry, and OK answers Retry.
    class Answer : public wxModalDialogHook {
    public:
        int Enter(wxDialog* dialog) override {
            auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            okLabel = box != nullptr ? box->GetOKLabel() : "";
            // The Retry button is wx's OK button with another label, so its id is still wxID_OK.
            return wxID_OK;
        }
        void Exit(wxDialog*) override {}
        wxString okLabel;
    } answer;
    answer.Register();
    EXPECT_EQ(UiRetryCancelBox(nullptr, "Sensor did not respond.", "Gpstune", wxICON_EXCLAMATION), wxOK);
    answer.Unregister();
    // Only the word is searched for, because the label may also contain a mnemonic mark.
    EXPECT_NE(answer.okLabel.Find("Retry"), wxNOT_FOUND) << answer.okLabel;  // GTK writes the mnemonic as "_"
}

TEST(Hooks, CustomModalDialogsEndAtOnceWithTheScriptedId) {
    UiRecorder recorder;
    recorder.AnswerModal(wxID_OK);
    wxDialog dialog(nullptr, wxID_ANY, "Display Settings");
    // This returns at once under the recorder; without it ShowModal would wait for someone to
    // close the dialog.
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    ASSERT_EQ(recorder.modalTitles.size(), 1u);
    EXPECT_EQ(recorder.modalTitles[0], "Display Settings");
}

TEST(Hooks, FileDialogRequestsAreRecordedAndCancelGivesNoPath) {
    UiRecorder recorder;
    recorder.AnswerFile("/tmp/settings.ini");
    // An empty answer stands for Cancel. The call then returns 0 and must leave the caller's path
    // alone, which the value set before the second call makes visible.
    recorder.AnswerFile("");
    const UiFileRequest request{"Open", ".", "", "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||",
                                wxFD_OPEN | wxFD_FILE_MUST_EXIST};
    wxString path;
    EXPECT_EQ(UiFileDialog(nullptr, request, &path), 1);
    EXPECT_EQ(path, "/tmp/settings.ini");
    path = "unchanged";
    EXPECT_EQ(UiFileDialog(nullptr, request, &path), 0);
    EXPECT_EQ(path, "unchanged");
    ASSERT_EQ(recorder.fileRequests.size(), 2u);
    EXPECT_EQ(recorder.fileRequests[0].filter, request.filter);
    EXPECT_EQ(recorder.fileRequests[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

TEST(Hooks, WindowsFiltersBecomeWxWildcards) {
    struct Case {
        const char* legend;
        const char* filter;
        const char* wildcard;
    };
    // The closing bars go, and "*.*" becomes "*" in the pattern as well as in its description.
    // Outside Windows "*.*" would match only names that contain a dot.
    const Case cases[] = {
        {"settings files", "Initialization Files (*.ini)|*.ini|All Files (*.*)|*.*||",
         "Initialization Files (*.ini)|*.ini|All Files (*)|*"},
        {"no trailing bars", "Asc Files (*.asc)|*.asc", "Asc Files (*.asc)|*.asc"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(UiWildcardFromFilter(c.filter), c.wildcard) << c.legend;
}

TEST(Hooks, ProgramStartsAreRecordedWithTheirArgumentsAndScriptedFailures) {
    UiRecorder recorder;
    recorder.FailNextStart(ENOENT);
    // The list ends with a null pointer. The path contains a blank and must still arrive as one
    // argument.
    const char* const arguments[] = {"/data/VMX/Vmx Help.txt", nullptr};
    PlatformProcess process{};
    int error = 0;
    EXPECT_EQ(UiStartProgram("notepad.exe", arguments, &process, &error), 0);
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(UiStartProgram("notepad.exe", arguments, &process, &error), 1);
    // The failed start is recorded too, so the successful one is at index 1. Its entry begins with
    // the program's name and leaves out the closing null.
    ASSERT_EQ(recorder.starts.size(), 2u);
    EXPECT_EQ(recorder.starts[1], (std::vector<std::string>{"notepad.exe", "/data/VMX/Vmx Help.txt"}));
}
