// GUI test support: main() starts wx (a UiApp) before the tests, sends wx
// logs to stderr and turns wx assertions into test failures. UiRecorder
// stands in for the user: it records message boxes, file dialogs, program
// starts and custom modal dialogs, and answers them from a script.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/window.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_hooks.h"

// Handles pending events and idle time: windows destroyed since are deleted.
void UiTestPump();
// Lets GTK deliver window events and draw, then runs what they posted: rounds of about 10 ms.
void UiTestSettle(int rounds = 10);

// What the X server shows of a window ("root": the whole screen), taken with
// ImageMagick's import, as 8-bit RGB rows; empty when it cannot be taken. It
// touches no wx object, so a helper thread may take one while the
// user-interface thread is busy.
struct UiShot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};
UiShot UiScreenshot(const std::string& window = "root");
// The dark pixels (below mid-grey: text, not the dialog's background) in an
// area of a shot, and the smallest rectangle that holds them.
struct UiInk {
    int pixels = 0;
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};
UiInk UiInkIn(const UiShot& shot, int x, int y, int width, int height);
// The texts among parent's children that do not fit as drawn: a label's (the
// program layer's) or a one-line edit field's text wider than the room inside
// the control, a label's lines higher than the label, and any control lower
// than GTK needs to draw its text in its frame (a drop-down list two pixels
// high). One line each, "<text>" <size> > <room>, "(height)" after the text
// for heights; "" when every text fits. Meant for a window as the user sees
// it: shown, after its initialisation has filled it.
std::string UiTextsThatDoNotFit(const wxWindow& parent);

// While it lives, each custom modal dialog with a check waiting shows for
// real (a UiRecorder in place needs AnswerModal(wxID_NONE) for it); once its
// modal loop runs and GTK has drawn it, the check sees it as the user does,
// filled by its initialisation, and the dialog ends with Cancel. A check may
// open another dialog, which takes the next check. Made after the recorder,
// it comes before it; with no check waiting it leaves the dialog to it.
class UiShownDialogChecks : public wxModalDialogHook {
public:
    UiShownDialogChecks() { Register(); }
    ~UiShownDialogChecks() override { Unregister(); }
    UiShownDialogChecks(const UiShownDialogChecks&) = delete;
    UiShownDialogChecks& operator=(const UiShownDialogChecks&) = delete;

    void Then(std::function<void(wxDialog&)> check) { checks_.push_back(std::move(check)); }
    size_t Pending() const { return checks_.size(); }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::deque<std::function<void(wxDialog&)>> checks_;
};

class UiRecorder {
public:
    struct Box {
        wxString caption;
        wxString text;
        long style;
    };

    // Installs itself as the hooks and as a modal dialog hook.
    UiRecorder();
    ~UiRecorder();
    UiRecorder(const UiRecorder&) = delete;
    UiRecorder& operator=(const UiRecorder&) = delete;

    // Answers for the next message boxes, in order. A box with only an OK
    // button needs none; any other box without an answer fails the test.
    void AnswerBox(int answer) { boxAnswers_.push_back(answer); }
    // The next file dialog returns path (empty: the user cancels).
    void AnswerFile(const wxString& path) { fileAnswers_.push_back(path); }
    // The next custom modal dialog ends at once with id; one without an answer fails the test.
    void AnswerModal(int id) { modalAnswers_.push_back(id); }
    // The next program start fails with this errno value.
    void FailNextStart(int error) { startErrors_.push_back(error); }
    // Program starts are also made for real (for tests that need the process);
    // otherwise they only succeed, with an empty process record.
    bool realStarts = false;

    std::vector<Box> boxes;
    std::vector<UiFileRequest> fileRequests;
    std::vector<std::vector<std::string>> starts;  // program, then its arguments
    std::vector<wxString> modalTitles;

private:
    class ModalHook;
    friend struct RecorderHooks;

    std::deque<int> boxAnswers_;
    std::deque<wxString> fileAnswers_;
    std::deque<int> modalAnswers_;
    std::deque<int> startErrors_;
    std::unique_ptr<ModalHook> modalHook_;
};
