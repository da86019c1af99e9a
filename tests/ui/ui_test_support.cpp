/*
 * Implements the scripted user of the GUI tests, along with screenshots and a check that texts fit
 * their controls. A UiRecorder installs static hook functions that reach it through one file-level
 * pointer, record each request and take the next scripted answer from a queue. Custom modal
 * dialogs go through wx's modal hooks instead, where UiShownDialogChecks can let a dialog show for
 * real and inspect it from inside its own modal loop.
 */
#include "tests/ui/ui_test_support.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <gtk/gtk.h>

#include <string>

#include "platform/ui/ui_label.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "tests/support/child_process.h"

namespace {

// The recorder that the static hooks write to, set while one lives. The hooks are plain function
// pointers and carry no object, so only one recorder can be in use at a time.
UiRecorder* active = nullptr;

template <typename T>
bool TakeFront(std::deque<T>* queue, T* value) {
    // An empty queue leaves value alone, so callers preset it with the answer to use when nothing
    // was scripted.
    if (queue->empty()) return false;
    *value = queue->front();
    queue->pop_front();
    return true;
}

}  // namespace

void UiTestPump() {
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

void UiTestSettle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        // Yield lets GTK deliver what has arrived, the pump then runs what those events posted,
        // and the pause gives the X server time to send more. Ten rounds take about 100 ms.
        wxTheApp->Yield(true);
        UiTestPump();
        wxMilliSleep(10);
    }
}

UiShot UiScreenshot(const std::string& window) {
    // Atomic because helper threads may take shots too; with the process id it keeps file names
    // apart between threads and between test programs.
    static std::atomic<int> taken{0};
    const std::string path = "shot-" + std::to_string(getpid()) + "-" + std::to_string(taken++) + ".ppm";
    UiShot shot;
    {
        ChildProcess import("/usr/bin/import", {"-window", window, "-depth", "8", "ppm:" + path});
        if (import.Stop(0) != 0) return shot;
    }
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    file >> magic >> shot.width >> shot.height >> maximum;
    file.get();  // the one blank before the pixels
    shot.rgb.resize(static_cast<size_t>(std::max(0, shot.width * shot.height * 3)));
    file.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
    // A short read sets the stream's fail state, so a truncated file gives an empty shot, as a
    // wrong header does.
    if (magic != "P6" || maximum != 255 || !file) shot = UiShot();
    std::filesystem::remove(path);
    return shot;
}

UiInk UiInkIn(const UiShot& shot, int x, int y, int width, int height) {
    UiInk ink;
    // Left and top start just past the area so that the first dark pixel lowers them: for x 10 and
    // width 5, left starts at 15.
    ink.left = x + width;
    ink.top = y + height;
    // The area is clipped to the shot, so a window partly off the screen reads no pixel outside
    // the buffer.
    for (int row = std::max(0, y); row < std::min(shot.height, y + height); ++row) {
        for (int column = std::max(0, x); column < std::min(shot.width, x + width); ++column) {
            const unsigned char* pixel = &shot.rgb[(static_cast<size_t>(row) * shot.width + column) * 3];
            // The sum of the channels is compared with 384: 127, 128, 128 gives 383 and counts as
            // dark, 128 three times does not.
            if (pixel[0] + pixel[1] + pixel[2] >= 3 * 128) continue;
            ++ink.pixels;
            ink.left = std::min(ink.left, column);
            ink.right = std::max(ink.right, column);
            ink.top = std::min(ink.top, row);
            ink.bottom = std::max(ink.bottom, row);
        }
    }
    // With no dark pixel the start values would describe a false rectangle; the default has right
    // -1, so Width() gives 0.
    if (ink.pixels == 0) ink = UiInk();
    return ink;
}

int UiShownDialogChecks::Enter(wxDialog* dialog) {
    if (checks_.empty()) return wxID_NONE;
    auto check = std::move(checks_.front());
    // The check leaves the queue before the dialog runs, so a dialog that it opens takes the
    // following one.
    checks_.pop_front();
    // Enter runs before the dialog is shown. The posted call waits until the modal loop handles
    // events, and EndModal then has a loop to end.
    dialog->CallAfter([dialog, check] {
        UiTestSettle();
        check(*dialog);
        dialog->EndModal(wxID_CANCEL);
    });
    // wxID_NONE lets the dialog go on to the next hook and, if none answers, to be shown.
    return wxID_NONE;
}

class UiRecorder::ModalHook : public wxModalDialogHook {
public:
    explicit ModalHook(UiRecorder* recorder) : recorder_(recorder) { Register(); }
    ~ModalHook() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        recorder_->modalTitles.push_back(dialog->GetTitle());
        int id = wxID_CANCEL;
        // Without a scripted answer id stays wxID_CANCEL, so the test fails but does not hang in a
        // dialog nobody closes.
        if (!TakeFront(&recorder_->modalAnswers_, &id)) {
            ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle() << "\"";
        }
        return id;
    }
    void Exit(wxDialog*) override {}

private:
    UiRecorder* recorder_;
};

struct RecorderHooks {
    static int MessageBox(wxWindow*, const wxString& text, const wxString& caption, long style) {
        active->boxes.push_back({caption, text, style});
        int answer = wxOK;
        if (TakeFront(&active->boxAnswers_, &answer)) return answer;
        // A box with neither Yes/No nor Cancel has only OK to press and needs no script.
        if ((style & (wxYES_NO | wxCANCEL)) == 0) return wxOK;
        ADD_FAILURE() << "message box without an answer: \"" << text << "\"";
        return (style & wxCANCEL) ? wxCANCEL : wxNO;
    }

    static int FileDialog(wxWindow*, const UiFileRequest& request, wxString* path) {
        active->fileRequests.push_back(request);
        wxString answer;
        if (!TakeFront(&active->fileAnswers_, &answer)) ADD_FAILURE() << "file dialog without an answer";
        // An empty path means cancelled, whether scripted or missing, and leaves *path untouched.
        if (answer.empty()) return 0;
        *path = answer;
        return 1;
    }

    static int StartProgram(const char* program, const char* const* arguments, PlatformProcess* process,
                            int* error) {
        std::vector<std::string> argv{program != nullptr ? program : ""};
        for (const char* const* a = arguments; a != nullptr && *a != nullptr; ++a) argv.push_back(*a);
        active->starts.push_back(argv);
        int failure = 0;
        // A scripted failure comes before realStarts, so a start can be made to fail even where
        // others run for real. The attempt is already recorded by then.
        if (TakeFront(&active->startErrors_, &failure)) {
            if (error != nullptr) *error = failure;
            return 0;
        }
        if (active->realStarts) return PlatformProcessStart(program, arguments, process, error);
        if (process != nullptr) *process = PlatformProcess{0, 0, 0};
        return 1;
    }
};

namespace {
const UiHooks kRecorderHooks{RecorderHooks::MessageBox, RecorderHooks::FileDialog, RecorderHooks::StartProgram};
}

UiRecorder::UiRecorder() : modalHook_(std::make_unique<ModalHook>(this)) {
    active = this;
    UiSetHooks(&kRecorderHooks);
}

UiRecorder::~UiRecorder() {
    // The hooks go before the pointer they use is cleared. The modal hook is a member and
    // unregisters after this body.
    UiSetHooks(nullptr);
    active = nullptr;
    EXPECT_TRUE(boxAnswers_.empty()) << boxAnswers_.size() << " message box answer(s) left unused";
    EXPECT_TRUE(modalAnswers_.empty()) << modalAnswers_.size() << " modal answer(s) left unused";
}

namespace {

// The height GTK needs to draw a control's content: its text with the
// padding and frame it has (the template style's for a template control),
// whatever height wx gave it. wx makes a control's own size its size request,
// which would count as its minimum: it is lifted while GTK measures.
int ContentHeight(const wxWindow& control) {
    auto* widget = static_cast<GtkWidget*>(control.GetHandle());
    if (widget == nullptr) return 0;
    int requestWidth = -1, requestHeight = -1;
    gtk_widget_get_size_request(widget, &requestWidth, &requestHeight);
    gtk_widget_set_size_request(widget, -1, -1);
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_height(widget, &minimum, &natural);
    // The request is put back, otherwise measuring would change the layout under test.
    gtk_widget_set_size_request(widget, requestWidth, requestHeight);
    return minimum;
}

// The width of an edit field's frame, its border and padding left and right.
// (wx's GetSizeFromTextSize adds the room left of a right-aligned text too.)
int FrameWidth(const wxTextCtrl& field) {
    auto* widget = static_cast<GtkWidget*>(field.GetHandle());
    GtkStyleContext* style = gtk_widget_get_style_context(widget);
    GtkBorder border{}, padding{};
    gtk_style_context_get_border(style, gtk_style_context_get_state(style), &border);
    gtk_style_context_get_padding(style, gtk_style_context_get_state(style), &padding);
    return border.left + border.right + padding.left + padding.right;
}

// What a control shows, to name it in a fault.
wxString ShownText(const wxWindow& control) {
    if (const auto* field = dynamic_cast<const wxTextCtrl*>(&control)) return field->GetValue();
    if (const auto* list = dynamic_cast<const wxChoice*>(&control)) return list->GetStringSelection();
    return control.GetLabel();
}

}  // namespace

std::string UiTextsThatDoNotFit(const wxWindow& parent) {
    std::string faults;
    auto check = [&faults](const wxString& text, int width, int room) {
        if (width > room) faults += "\"" + text.utf8_string() + "\" " + std::to_string(width) + " > " + std::to_string(room) + "\n";
    };
    for (const wxWindow* child : parent.GetChildren()) {
        if (!child->IsShown()) continue;
        if (const auto* label = dynamic_cast<const UiLabel*>(child)) {
            const wxFont font = label->DrawingFont();
            const wxSize room = label->GetClientSize();
            // The null escape character switches off wxSplit's handling of backslashes, which
            // would otherwise alter a text that contains them.
            const wxArrayString lines = wxSplit(label->WrappedText(room.x), '\n', '\0');
            int lineHeight = 0;
            for (const wxString& line : lines) {
                int width = 0;
                label->GetTextExtent(line, &width, &lineHeight, nullptr, nullptr, &font);
                check(line, width, room.x);
            }
            // Lines are taken as equally high: three lines of 17 pixels need 51.
            check(label->GetLabel() + " (height)", static_cast<int>(lines.size()) * lineHeight, room.y);
            continue;
        }
        if (const auto* field = dynamic_cast<const wxTextCtrl*>(child); field != nullptr && !field->IsMultiLine()) {
            // A one-line field scrolls instead of wrapping, so its whole text must fit in its
            // width less the frame.
            check(field->GetValue(), field->GetTextExtent(field->GetValue()).x, field->GetSize().x - FrameWidth(*field));
        }
        // No control drawn lower than its text: a drop-down list two pixels high shows a grey line.
        const wxString name = wxString(child->GetClassInfo()->GetClassName()) + " " + ShownText(*child);
        check(name + " (height)", ContentHeight(*child), child->GetSize().y);
    }
    return faults;
}
