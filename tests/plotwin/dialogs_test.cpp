// Plotwin's dialogs in-process: the field checks of Display Settings and Go
// To Point (on focus loss, before OK and Help, none after Escape or while the
// program is inactive), the values copied back on OK and kept on Cancel, the
// position memory per template, About, Help Contents and the topic window.
// Dialogs are shown modeless so that a test can work them; the help windows
// they open modally are answered by the recorder. The texts check opens each
// dialog as its command does, modally, and sees it shown.
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstring>
#include <functional>
#include <memory>

#include "Utilities/View/plotwin/about_dialog.h"
#include "Utilities/View/plotwin/display_settings_dialog.h"
#include "Utilities/View/plotwin/goto_dialog.h"
#include "Utilities/View/plotwin/help_topics.h"
#include "tests/plotwin/plotwin_fixture.h"

namespace {

// Expected at the head of each range message. The comparisons are exact, so the clock the program
// reads must stand at this moment.
constexpr char kDated[] = "Error occurred on 03/03/10 at 14:05:09\n\n";

// Each test starts with the program running on a scan of 5000 points and opens its dialogs
// modeless. The fixture owns them from Open until TearDown, so a reference from Open stays valid
// after the dialog was cancelled or hidden.
class Dialogs : public PlotwinTest {
protected:
    // The scan must exist before Start is given its name. A failed assertion here makes gtest skip
    // the test body, so the tests can use window without checking it.
    void SetUp() override {
        WriteScan("a.asc", Points(5000));
        ASSERT_NE(Start({"a.asc"}), nullptr);
    }
    // The dialogs go before the base class tears down. They have the plot window as parent, and
    // wxWidgets deletes children along with their parent, so a later delete would free them twice.
    void TearDown() override {
        for (wxDialog* dialog : dialogs_) delete dialog;  // as the stack objects of the commands are
        dialogs_.clear();
        PlotwinTest::TearDown();
    }

    // Lets GTK deliver focus and window events, then runs what they posted.
    static void Settle() {
        // Focus changes come from the display server with a delay, so a single pass could miss
        // them. Ten rounds with 5 ms of sleep wait at least 50 ms in all. Yield(true) returns
        // quietly if a yield is already running.
        for (int i = 0; i < 10; ++i) {
            wxTheApp->Yield(true);
            UiTestPump();
            wxMilliSleep(5);
        }
    }
    // Works for dialogs whose constructor takes all arguments and whose Create takes none. The
    // pointer is stored before Create, so TearDown frees the dialog even if Create fails. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    template <typename Dialog, typename... Args>
    Dialog& Open(Args&&... args) {
        auto* dialog = new Dialog(std::forward<Args>(args)...);
        dialogs_.push_back(dialog);
        EXPECT_TRUE(dialog->Create());
        dialog->Show();
        Settle();
        return *dialog;
    }
    // The dialog starts from the settings in App(), so a test that needs other starting values
    // sets them before this call.
    CDisplayDlg& OpenDisplay() { return Open<CDisplayDlg>(App(), window); }
    CGotoPtDlg& OpenGoTo() { return Open<CGotoPtDlg>(App(), window); }

    // The user puts text into a field with the focus in it.
    static void Type(CViewDialog& dialog, int field, const char* text) {
        // The focus must have arrived before the text changes, because it is the later loss of
        // focus that posts the field's check. A failed ASSERT leaves this helper but not the
        // calling test.
        dialog.Control(field)->SetFocus();
        Settle();
        ASSERT_EQ(wxWindow::FindFocus(), dialog.Control(field)) << "focus for field " << field;
        dialog.SetText(field, text);
    }
    // Sends the button event directly, and its handler has finished when this returns. Neither
    // pointer nor focus moves, so a test that needs the focus change of a real click makes it
    // itself.
    static void Click(CViewDialog& dialog, int button) {
        wxCommandEvent event(wxEVT_BUTTON, dialog.Control(button)->GetId());
        event.SetEventObject(dialog.Control(button));
        dialog.Control(button)->ProcessWindowEvent(event);
    }
    // The key goes to the dialog as a char hook, the event wxWidgets sends before a key reaches
    // the focused control. The event object is an edit field of the template in use, as if the
    // user pressed Escape while typing there.
    static void Escape(CViewDialog& dialog) {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog.Control(dialog.DialogId == ViewGoToDialogId ? static_cast<int>(GoToPointEdit) : DisplayShiftEdit));
        dialog.ProcessWindowEvent(key);
    }
    // Narrows the window so that the plot is narrower than the buffer.
    void NarrowPlot() {
        // The margin of 100 leaves First sample a usable range: its upper limit is PointsPerBuffer
        // - PlotWidth - 1, which is then at least 100.
        const wxSize client = window->GetClientSize();
        window->SetClientSize(client.x - 400, client.y);
        Settle();
        ASSERT_LT(Layout().PlotWidth + 100, App().PointsPerBuffer);
    }
    std::string Field(const CViewDialog& dialog, int id) const { return dialog.Text(id).utf8_string(); }

    // Owning pointers, deleted in TearDown. Closing a dialog does not remove it from here.
    std::vector<wxDialog*> dialogs_;
};

TEST_F(Dialogs, OutOfRangeFieldIsRefusedAfterFocusLeavesAndRestored) {
    // The refused field must return to this value, so the expectations below depend on it.
    ASSERT_EQ(App().ShiftBy, 8);
    CDisplayDlg& dialog = OpenDisplay();
    Type(dialog, DisplayShiftEdit, "24");
    dialog.Control(DisplayTracesEdit)->SetFocus();  // the check runs from the queue afterwards
    Settle();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), std::string(kDated) + "Shift by must be an integer between 0 and 23\n");
    // A refusal puts back the last accepted value and returns the focus to the field, while Values
    // never takes the 24.
    EXPECT_EQ(Field(dialog, DisplayShiftEdit), "8");
    EXPECT_EQ(wxWindow::FindFocus(), dialog.Control(DisplayShiftEdit));
    EXPECT_EQ(dialog.Values.ShiftBy, 8);

    // An accepted value updates the label beside the field: 24 - 7 = 17 bits. ValidateFocus checks
    // the focused field at once, without waiting for the queue, and the box count stays at the one
    // from before.
    Type(dialog, DisplayShiftEdit, "7");
    EXPECT_TRUE(dialog.ValidateFocus());
    EXPECT_EQ(dialog.Text(DisplayShiftLabel), "Plot 17 Bits");
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(Dialogs, FewerTracesBringTheFirstTraceUp) {
    // Three traces from trace 5 on reach the end of the eight in the scan. Asking for 6 leaves 8 -
    // 6 = 2 as the highest first trace, so the check lowers 5 to 2 and rewrites that field instead
    // of refusing the input.
    App().TracesShown = 3;
    App().FirstTrace = 5;
    CDisplayDlg& dialog = OpenDisplay();
    EXPECT_EQ(dialog.Text(DisplayTracesLabel), "Scan 8 Traces");
    dialog.SetText(DisplayTracesEdit, "6");
    EXPECT_TRUE(dialog.ValidateField(DisplayTracesEdit, 0));
    EXPECT_EQ(dialog.Values.FirstTrace, 2);
    EXPECT_EQ(Field(dialog, DisplayFirstTraceEdit), "2");
    EXPECT_TRUE(recorder.boxes.empty());
}

TEST_F(Dialogs, FirstSampleRangeFollowsTheBufferAndThePlotWidth) {
    // Narrowing comes before the dialog opens, since the dialog is expected to hold the narrowed
    // width in ScreenPoints.
    NarrowPlot();
    CDisplayDlg& dialog = OpenDisplay();
    const int width = Layout().PlotWidth;
    ASSERT_EQ(dialog.Values.ScreenPoints, width);
    EXPECT_EQ(dialog.Text(DisplayLastLabel), wxString::Format("Last is %d", width));
    // The label shows first sample plus width, so at this limit it reads PointsPerBuffer - 1. With
    // a buffer of 1000 and a width of 600, for example, the limit is 399 and the label says 999.
    const int last = App().PointsPerBuffer - width - 1;
    ASSERT_GT(last, 0);
    dialog.SetText(DisplayFirstSampleEdit, wxString::Format("%d", last));
    EXPECT_TRUE(dialog.ValidateField(DisplayFirstSampleEdit, 0));
    EXPECT_EQ(dialog.Text(DisplayLastLabel), wxString::Format("Last is %d", last + width));
    dialog.SetText(DisplayFirstSampleEdit, wxString::Format("%d", last + 1));
    EXPECT_FALSE(dialog.ValidateField(DisplayFirstSampleEdit, 0));
    EXPECT_EQ(LastBox(), std::string(kDated) + "First sample must be an integer between 0 and " + std::to_string(last) +
                             "\n");
    // The field falls back to the value accepted just before, which is the limit itself and not
    // the 0 it opened with.
    EXPECT_EQ(Field(dialog, DisplayFirstSampleEdit), std::to_string(last));
}

TEST_F(Dialogs, GoToRoundsDownToWholeBlocksAndRefusesTheOutOfRange) {
    CGotoPtDlg& dialog = OpenGoTo();
    EXPECT_EQ(dialog.GetTitle(), "Go To Point");
    struct Row {
        const char* typed;
        const char* shown;
    };
    // Rounding goes down to a multiple of 128, not towards zero: 127 becomes 0, but -1 becomes
    // -128 and -130 becomes -256. Exact multiples stay as they are.
    const Row rows[] = {{"130", "128"}, {"128", "128"}, {"127", "0"}, {"-1", "-128"}, {"-128", "-128"}, {"-130", "-256"}};
    for (const Row& row : rows) {
        dialog.SetText(GoToPointEdit, row.typed);
        EXPECT_TRUE(dialog.ValidateField(GoToPointEdit, 0)) << row.typed;
        EXPECT_EQ(Field(dialog, GoToPointEdit), row.shown) << row.typed;
        EXPECT_EQ(std::to_string(dialog.NewPoint), row.shown) << row.typed;
    }
    EXPECT_TRUE(recorder.boxes.empty());
    // One above the upper limit. The field then returns to the last accepted point, so the
    // expected -256 depends on the order of the rows above.
    dialog.SetText(GoToPointEdit, "1000000000");
    EXPECT_FALSE(dialog.ValidateField(GoToPointEdit, 0));
    EXPECT_EQ(LastBox(), std::string(kDated) + "New start pt must be an integer between -999999999 and 999999999\n");
    EXPECT_EQ(Field(dialog, GoToPointEdit), "-256");
}

TEST_F(Dialogs, EnterWithABadValueShowsOneMessageAndStays) {
    for (const bool goTo : {false, true}) {
        // Each pass counts its own boxes, so those of the first dialog must not carry over.
        recorder.boxes.clear();
        CViewDialog& dialog = goTo ? static_cast<CViewDialog&>(OpenGoTo()) : OpenDisplay();
        const int field = goTo ? static_cast<int>(GoToPointEdit) : DisplayTracesEdit;
        // Both values lie one step outside their range: the limits are -999999999 for the point
        // and 8 for the traces.
        Type(dialog, field, goTo ? "-1000000000" : "9");
        dialog.OnOK();  // Enter: the default button with the focus in the field
        // Gives a check posted by the focus changes time to run; it must not add a second box for
        // the same bad value.
        Settle();
        EXPECT_EQ(recorder.boxes.size(), 1u) << (goTo ? "go to" : "display");
        EXPECT_TRUE(dialog.IsShown()) << (goTo ? "go to" : "display");
        // The dialog lives on until TearDown, so it is hidden to keep it from competing with the
        // next one for the focus.
        dialog.Hide();
    }
    EXPECT_EQ(App().TracesShown, 8);
    EXPECT_EQ(App().StartPoint, 0);
}

TEST_F(Dialogs, QuickOkClickRunsThePendingCheckFirst) {
    CDisplayDlg& dialog = OpenDisplay();
    Type(dialog, DisplayTracesEdit, "9");
    // The click moves the focus to the button; the posted check has not run when OK is handled.
    dialog.Control(DisplayOkButton)->SetFocus();
    // There is deliberately no Settle before this click. Settling would let the posted check run
    // first, and the test would no longer show that OK runs a pending check itself.
    Click(dialog, DisplayOkButton);
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(LastBox(), std::string(kDated) + "Number to display must be an integer between 1 and 8\n");
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(Field(dialog, DisplayTracesEdit), "8");
    Settle();
    EXPECT_EQ(recorder.boxes.size(), 1u);  // the posted check already ran
    EXPECT_EQ(App().TracesShown, 8);
}

TEST_F(Dialogs, HelpButtonChecksFirstThenOpensItsTopic) {
    CDisplayDlg& dialog = OpenDisplay();
    Type(dialog, DisplayShiftEdit, "30");
    // 30 is above the limit of 23, so the click yields the message and no topic. The refusal also
    // restores the valid old value, which is why the same click below gets through without new
    // text.
    Click(dialog, DisplayHelpButton);
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_TRUE(recorder.modalTitles.empty());
    // The answer is queued before the click because the topic opens modally inside the click's
    // handler.
    recorder.AnswerModal(wxID_CANCEL);
    Click(dialog, DisplayHelpButton);
    ASSERT_EQ(recorder.modalTitles.size(), 1u);
    EXPECT_EQ(recorder.modalTitles[0], "Options, Display");

    CGotoPtDlg& goTo = OpenGoTo();
    recorder.AnswerModal(wxID_CANCEL);
    Click(goTo, GoToHelpButton);
    // The recorder keeps the titles of both dialogs, so the second topic is entry 1.
    ASSERT_EQ(recorder.modalTitles.size(), 2u);
    EXPECT_EQ(recorder.modalTitles[1], "View, Go To Point");
}

TEST_F(Dialogs, EscapeAfterABadValueClosesWithoutAMessage) {
    CDisplayDlg& dialog = OpenDisplay();
    Type(dialog, DisplayTracesEdit, "0");
    Escape(dialog);
    // A check posted before Escape would run here and show its box, as 0 is below the minimum of
    // 1.
    Settle();
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(App().TracesShown, 8);
}

TEST_F(Dialogs, NoCheckWhileTheProgramIsInactive) {
    CGotoPtDlg& dialog = OpenGoTo();
    wxActivateEvent inactive(wxEVT_ACTIVATE_APP, false);
    wxTheApp->ProcessEvent(inactive);
    dialog.SetText(GoToPointEdit, "x");
    // While inactive, the check reports success without judging the text, so even a non-number
    // passes and no message appears.
    EXPECT_TRUE(dialog.ValidateField(GoToPointEdit, 0));
    EXPECT_TRUE(recorder.boxes.empty());
    wxActivateEvent active(wxEVT_ACTIVATE_APP, true);
    wxTheApp->ProcessEvent(active);
    // The same "x" is refused once the program is active again, which shows that it was skipped
    // before, not accepted.
    EXPECT_FALSE(dialog.ValidateField(GoToPointEdit, 0));
    EXPECT_EQ(recorder.boxes.size(), 1u);
}

TEST_F(Dialogs, OkCopiesEveryValueAndCancelNone) {
    // With the narrower plot, the first sample 5 used below is within range.
    NarrowPlot();
    const ViewDisplayValues before = DisplayValuesFrom(App(), 0);
    {
        CDisplayDlg& dialog = OpenDisplay();
        dialog.SetText(DisplayShiftEdit, "3");
        dialog.SetText(DisplayTracesEdit, "2");
        // SetValue changes the box without sending an event, so the event a user's click would
        // cause is sent by hand, with the new state as its integer.
        static_cast<wxCheckBox*>(dialog.Control(DisplayClippingBox))->SetValue(!before.Clipping);
        wxCommandEvent clip(wxEVT_CHECKBOX, dialog.Control(DisplayClippingBox)->GetId());
        clip.SetInt(!before.Clipping);
        dialog.Control(DisplayClippingBox)->ProcessWindowEvent(clip);
        dialog.OnCancel();
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        const ViewDisplayValues after = DisplayValuesFrom(App(), 0);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
    CDisplayDlg& dialog = OpenDisplay();
    // The order matters: two traces must be accepted before first trace 6, because 8 - 2 = 6 is
    // the highest first trace then, while with all eight shown it is 0.
    for (const auto& [field, text] : {std::pair{DisplayShiftEdit, "3"}, {DisplayTracesEdit, "2"},
                                      {DisplayFirstSampleEdit, "5"}, {DisplayFirstTraceEdit, "6"}}) {
        dialog.SetText(field, text);
        ASSERT_TRUE(dialog.ValidateField(field, 0)) << field;
    }
    // The scheme buttons have consecutive ids starting at Monochrome, so the offset equals the
    // ColorScheme value expected after OK.
    auto* brown = static_cast<wxRadioButton*>(dialog.Control(DisplayMonochromeRadio + 3));
    brown->SetValue(true);
    wxCommandEvent pick(wxEVT_RADIOBUTTON, brown->GetId());
    brown->ProcessWindowEvent(pick);
    wxCommandEvent clip(wxEVT_CHECKBOX, dialog.Control(DisplayClippingBox)->GetId());
    clip.SetInt(1);
    dialog.Control(DisplayClippingBox)->ProcessWindowEvent(clip);
    wxCommandEvent autoDc(wxEVT_CHECKBOX, dialog.Control(DisplayAutoDcBox)->GetId());
    autoDc.SetInt(0);
    dialog.Control(DisplayAutoDcBox)->ProcessWindowEvent(autoDc);
    // With the focus on OK and the queue emptied, no field check is pending when OnOK copies the
    // values.
    dialog.Control(DisplayOkButton)->SetFocus();
    Settle();
    dialog.OnOK();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    EXPECT_EQ(App().ShiftBy, 3);
    EXPECT_EQ(App().TracesShown, 2);
    EXPECT_EQ(App().FirstSample, 5);
    EXPECT_EQ(App().FirstTrace, 6);
    EXPECT_EQ(App().ColorScheme, 3);
    EXPECT_EQ(App().Clipping, 1);
    EXPECT_EQ(App().AutoDcOffset, 0);
    EXPECT_TRUE(recorder.boxes.empty());

    // Cleared first, so that the 1 below can come only from DisplayChanged, which is given the old
    // values. The title follows the new shift, 24 - 3 = 21 bits, and the scroll bar the first
    // trace.
    App().RecomputeOffset = 0;
    window->DisplayChanged(before);
    EXPECT_EQ(App().RecomputeOffset, 1);  // Auto DC was switched off
    EXPECT_EQ(Title(), "Plotwin - Showing 21 bits - Single file name");
    EXPECT_EQ(window->VerticalBar()->GetThumbPosition(), 6);
}

TEST_F(Dialogs, PositionsAreRememberedPerTemplate) {
    struct Row {
        const char* legend;
        std::function<CViewDialog&()> open;
        // The two flags say what a second opening takes over from the first: the topic window
        // keeps place and size, Display Settings and Help Contents the place alone, and Go To
        // Point neither.
        bool keepsPlace;
        bool keepsSize;
    };
    const Row rows[] = {
        {"display settings", [this]() -> CViewDialog& { return OpenDisplay(); }, true, false},
        {"help contents", [this]() -> CViewDialog& { return Open<CContentsDlg>(window); }, true, false},
        {"topic", [this]() -> CViewDialog& { return Open<CTopicDlg>(ViewHelpOpenTitle, ViewHelpOpenBody, window); },
         true, true},
        {"go to", [this]() -> CViewDialog& { return OpenGoTo(); }, false, false},
    };
    for (const Row& row : rows) {
        CViewDialog& first = row.open();
        const wxRect opened = first.GetScreenRect();
        // Place and size both change, so each flag is tested separately, whether the value should
        // be kept or dropped.
        const wxRect moved(opened.x + 40, opened.y + 30, opened.width + 50, opened.height + 60);
        first.SetSize(moved);
        Settle();
        first.OnCancel();
        // This is a new object, so whatever is remembered must be stored outside the dialog that
        // was closed.
        CViewDialog& second = row.open();
        const wxRect again = second.GetScreenRect();
        EXPECT_EQ(again.GetPosition(), row.keepsPlace ? moved.GetPosition() : opened.GetPosition()) << row.legend;
        EXPECT_EQ(again.GetSize(), row.keepsSize ? moved.GetSize() : opened.GetSize()) << row.legend;
    }
}

TEST_F(Dialogs, AboutShowsTheNameAndRevision) {
    auto* about = new CAboutDlg;
    // Here Create takes the arguments, so Open does not fit and the pointer is stored by hand,
    // before the assertion that could end the test.
    dialogs_.push_back(about);
    ASSERT_TRUE(about->Create(App(), window));
    EXPECT_EQ(about->GetTitle(), "About Plotwin");
    EXPECT_EQ(DialogControl(*about, AboutNameLabel)->GetLabel(), "Plotwin Rev 2010/08/30");
}

TEST_F(Dialogs, HelpContentsListsTheTopicsAndOpensThem) {
    CContentsDlg& contents = Open<CContentsDlg>(window);
    wxListBox& list = *contents.List();
    const char* titles[] = {"Plotwin Overview", "File, Open", "Options, Display", "Options, Sequential Naming",
                            "View, Go To Point"};
    // Has to stop the test on a mismatch, since the loop below indexes titles by the list's own
    // count.
    ASSERT_EQ(list.GetCount(), std::size(titles));
    for (unsigned i = 0; i < list.GetCount(); ++i) EXPECT_EQ(list.GetString(i), titles[i]) << i;
    EXPECT_EQ(list.GetSelection(), 0);
    EXPECT_EQ(HelpTopicOf(list, 4).bodyId, ViewHelpGoToBody);

    list.SetSelection(2);
    recorder.AnswerModal(wxID_CANCEL);
    Click(contents, HelpDisplayButton);
    Settle();
    EXPECT_EQ(wxWindow::FindFocus(), &list);
    // With no row selected, Display still opens a window, whose title is "Unknown Help Topic".
    list.SetSelection(wxNOT_FOUND);
    recorder.AnswerModal(wxID_CANCEL);
    Click(contents, HelpDisplayButton);
    recorder.AnswerModal(wxID_CANCEL);
    Click(contents, HelpHelpButton);
    const std::vector<wxString> expected = {"Options, Display", "Unknown Help Topic", "Help Contents"};
    EXPECT_EQ(recorder.modalTitles, expected);
}

TEST_F(Dialogs, TopicWindowShowsItsBodyFromTheTopAndFillsItsArea) {
    CTopicDlg& topic = Open<CTopicDlg>(ViewHelpOverviewTitle, ViewHelpOverviewBody, window);
    EXPECT_EQ(topic.GetTitle(), "Plotwin Overview");
    wxTextCtrl& text = *topic.TextBox();
    wxString body = wxString::FromUTF8(ViewHelpText(ViewHelpOverviewBody));
    // The stored text ends its lines with CR LF while the control returns plain LF, so they are
    // made equal before the comparison.
    body.Replace("\r\n", "\n");
    EXPECT_EQ(text.GetValue(), body);
    EXPECT_EQ(wxWindow::FindFocus(), &text);
    // An empty selection at 0 means the text opens at its top with nothing marked. Starting from
    // -1 shows that GetSelection really wrote both values.
    long from = -1, to = -1;
    text.GetSelection(&from, &to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    topic.SetClientSize(500, 300);
    Settle();
    EXPECT_EQ(text.GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(text.GetSize(), topic.GetClientSize());
}

TEST_F(Dialogs, MenuCommandsOpenTheirDialogs) {
    // One answer for each of the four commands, queued up front because each command opens its
    // dialog modally.
    for (int answer = 0; answer < 4; ++answer) recorder.AnswerModal(wxID_CANCEL);
    Command(PlotwinCmdDisplay);
    Command(PlotwinCmdGoTo);
    Command(PlotwinCmdContents);
    Command(PlotwinCmdAbout);
    const std::vector<wxString> expected = {"Display Settings", "Go To Point", "Help Contents", "About Plotwin"};
    EXPECT_EQ(recorder.modalTitles, expected);
    EXPECT_EQ(App().StartPoint, 0);
    EXPECT_EQ(window->CtrlDown(), 0);
}

// Every text of every dialog fits its control as the user sees the dialog:
// opened by its command or button, filled by its initialisation and shown,
// with every help topic from Help Contents and from the dialogs' Help buttons.
TEST_F(Dialogs, TextsFitTheirControlsAsShown) {
    UiShownDialogChecks shown;
    std::vector<wxString> checked;
    // Records titles in the order the dialogs appear, which the final comparison relies on. It is
    // called from inside the nested dialogs too, so a topic follows the dialog that opened it.
    const std::function<void(wxDialog&)> check = [&checked](wxDialog& dialog) {
        checked.push_back(dialog.GetTitle());
        EXPECT_TRUE(dialog.IsShown()) << dialog.GetTitle();
        EXPECT_EQ(UiTextsThatDoNotFit(dialog), "") << dialog.GetTitle();
    };
    // Queues one recorder answer and one callback for the next dialog. The two belong together and
    // must be set before the command or button press that opens it.
    auto showThen = [&](std::function<void(wxDialog&)> next) {
        recorder.AnswerModal(wxID_NONE);
        shown.Then(std::move(next));
    };
    auto press = [](wxDialog& dialog, int button) {
        wxWindow* control = dialog.FindWindow(UiWxId(button));
        ASSERT_NE(control, nullptr) << button;
        wxCommandEvent event(wxEVT_BUTTON, control->GetId());
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
    };
    // The dialog, then the help topic its Help button opens.
    auto withHelp = [&](int helpButton) {
        // helpButton is captured by value because the returned callback runs after withHelp has
        // ended; the other names refer to locals of the test, which outlive it.
        return [&, helpButton](wxDialog& dialog) {
            check(dialog);
            showThen(check);
            press(dialog, helpButton);
        };
    };
    auto topic = [](int titleId) { return wxString::FromUTF8(ViewHelpText(titleId)); };
    std::vector<wxString> expected;

    showThen(withHelp(DisplayHelpButton));
    Command(PlotwinCmdDisplay);
    expected.insert(expected.end(), {"Display Settings", topic(ViewHelpDisplayTitle)});

    showThen(withHelp(GoToHelpButton));
    Command(PlotwinCmdGoTo);
    expected.insert(expected.end(), {"Go To Point", topic(ViewHelpGoToTitle)});

    showThen([&](wxDialog& dialog) {
        check(dialog);
        auto* list = dynamic_cast<wxListBox*>(dialog.FindWindow(UiWxId(HelpTopicList)));
        ASSERT_NE(list, nullptr);
        // Each topic gets its own callback just before its press, so every row of the list is
        // opened and checked while Help Contents is still up.
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            list->SetSelection(static_cast<int>(i));
            showThen(check);
            press(dialog, HelpDisplayButton);
        }
        showThen(check);
        press(dialog, HelpHelpButton);
    });
    Command(PlotwinCmdContents);
    expected.push_back("Help Contents");
    // The expected titles come from the topic table, so a topic added there is expected here
    // without a change to this test.
    for (const ViewHelpTopic& listed : kViewListedTopics) expected.push_back(topic(listed.titleId));
    expected.push_back(topic(ViewHelpContentsTitle));

    showThen(check);
    Command(PlotwinCmdAbout);
    expected.push_back("About Plotwin");

    // A callback left over would mean that a dialog did not open and its texts went unchecked.
    EXPECT_EQ(shown.Pending(), 0u);
    EXPECT_EQ(checked, expected);
}

}  // namespace
