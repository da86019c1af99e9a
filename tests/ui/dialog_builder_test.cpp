/*
 * Builds real windows from dialog templates and compares the resulting wx controls with the
 * template data. The Voltwin tests share a fixture that creates the whole main window, while the
 * builder tests pass small local templates to UiBuildControls and look the controls up by template
 * id. Label tests cover wrapping, drawing and mnemonics; the drawing test reads pixels from a
 * screenshot, so it needs a visible window. Expected rectangles come from base units measured on
 * the running system, because pixel sizes depend on the installed font.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <chrono>
#include <iterator>
#include <vector>

#include "VMX/ui/voltwin_resources.h"
#include "platform/ui/ui_dialog_builder.h"
#include "platform/ui/ui_dialog_frame.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_label.h"
#include "tests/ui/ui_test_support.h"

namespace {

// Voltwin's main window as the program builds it; destroyed with the test.
class VoltwinFrame : public testing::Test {
protected:
    // A failed assertion here skips the test body but not TearDown, so frame_ is set before
    // anything can fail and TearDown has a window to destroy.
    void SetUp() override {
        frame_ = new UiDialogFrame;
        ASSERT_TRUE(frame_->Create(kVoltwinResources, &kVoltwinStatusBar));
    }
    // Destroy only queues a top-level window for deletion; the pump follows it so that the queue
    // can be worked off before the next test builds its own window.
    void TearDown() override {
        frame_->Destroy();
        UiTestPump();
    }
    UiDialogFrame* frame_ = nullptr;
};

TEST_F(VoltwinFrame, EveryControlHasItsIdTextAndPlaceInPixels) {
    const UiBaseUnits units = frame_->BaseUnits();
    // With a zero unit every expected rectangle would collapse to nothing, and the placement check
    // below would prove little.
    ASSERT_GT(units.x, 0);
    ASSERT_GT(units.y, 0);
    // The literal count keeps the loop from passing on an empty or shortened template. Adding a
    // control to the template means changing it here too.
    ASSERT_EQ(kVoltwinDialog.controlCount, 27);
    for (int i = 0; i < kVoltwinDialog.controlCount; ++i) {
        const UiControlTemplate& c = kVoltwinDialog.controls[i];
        wxWindow* window = frame_->Control(c.id);
        // This ends the test at the first missing control, because the checks after it dereference
        // the pointer.
        ASSERT_NE(window, nullptr) << "control " << c.id;
        EXPECT_EQ(window->GetId(), UiWxId(c.id)) << "control " << c.id;
        EXPECT_EQ(window->GetParent(), frame_->Panel()) << "control " << c.id;
        EXPECT_EQ(window->GetLabel(), c.text) << "control " << c.id;
        // The expected rectangle goes through UiDluRect as well, so this line checks that the
        // control was put there, not that the conversion is right; the dialog unit tests check the
        // arithmetic with fixed numbers.
        EXPECT_EQ(window->GetRect(), UiDluRect(units, c.x, c.y, c.width, c.height)) << "control " << c.id;
        ASSERT_NE(dynamic_cast<UiLabel*>(window), nullptr) << "control " << c.id;
        EXPECT_TRUE(window->HasFlag(wxALIGN_CENTRE_VERTICAL)) << "control " << c.id;
    }
}

TEST_F(VoltwinFrame, RowsAlignAsTheTemplateSays) {
    struct Case {
        const char* legend;
        int id;
        long alignment;
    };
    const Case cases[] = {
        {"sample number centred", VoltwinSampleCtl, wxALIGN_CENTRE_HORIZONTAL},
        {"title right-aligned", VoltwinTitle0Ctl, wxALIGN_RIGHT},
        {"reading right-aligned", VoltwinData0Ctl, wxALIGN_RIGHT},
        {"units left-aligned", VoltwinUnits0Ctl, wxALIGN_LEFT},
        {"output file line centred", VoltwinOutputFileCtl, wxALIGN_CENTRE_HORIZONTAL},
    };
    for (const Case& c : cases) {
        const long style = frame_->Control(c.id)->GetWindowStyleFlag();
        // wxALIGN_LEFT is zero and cannot be tested as a bit. Masking with the two other
        // horizontal flags makes the left-aligned row pass exactly when neither of them is set.
        EXPECT_EQ(style & (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT), c.alignment) << c.legend;
    }
    // Rows 4 to 7 lie where row 3 is.
    for (int row = 4; row < 8; ++row) {
        // Ids of neighbouring rows are three apart: row 3 has VoltwinData0Ctl + 9, row 4 has + 12
        // and row 7 has + 21. Only positions are compared here.
        EXPECT_EQ(frame_->Control(VoltwinData0Ctl + 3 * row)->GetPosition(),
                  frame_->Control(VoltwinData0Ctl + 9)->GetPosition())
            << "row " << row;
    }
}

TEST_F(VoltwinFrame, WindowHasTheTemplateClientAreaCaptionMenuAndStatusBar) {
    EXPECT_EQ(frame_->GetTitle(), "USB VMX");
    // The template size describes the client area, so the panel is measured and not the frame,
    // whose size also takes in the menu and status bars.
    EXPECT_EQ(frame_->Panel()->GetSize(), UiDialogClientSize(kVoltwinDialog, frame_->BaseUnits()));
    EXPECT_FALSE(frame_->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(frame_->HasFlag(wxMINIMIZE_BOX));
    EXPECT_FALSE(frame_->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_TRUE(frame_->GetIcon().IsOk());

    wxMenuBar* bar = frame_->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetMenuCount(), 3u);
    // Menu items carry wx ids, so the command is translated with UiWxId before the search; the
    // status bar check below goes the other way with UiLogicalId.
    wxMenuItem* run = bar->FindItem(UiWxId(VoltwinCmdRun));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetItemLabel(), "&Run\tCtrl+R");
    EXPECT_EQ(run->GetHelp(), "Start acquiring data");

    wxStatusBar* status = frame_->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(UiLogicalId(status->GetId()), VoltwinStatusBarId);
    ASSERT_EQ(status->GetFieldsCount(), 2);
    EXPECT_EQ(status->GetStatusText(0), "Ctrl+R acquire data, Ctrl+S stop, F1 help");
    wxRect timePane;
    ASSERT_TRUE(status->GetFieldRect(1, timePane));
    // The width depends on the font, so the pane is compared with the measured text and may be
    // wider than it.
    EXPECT_GE(timePane.width, status->GetTextExtent("00:00:00").x) << "the time pane holds its sizing string";
}

TEST_F(VoltwinFrame, StatusBarShowsTheHighlightedCommandsPromptThenTheIdlePromptAgain) {
    const wxString idle = "Ctrl+R acquire data, Ctrl+S stop, F1 help";
    struct Step {
        const char* legend;
        wxEventType type;
        int id;
        const char* shown;
    };
    // The steps run in order on one window, each starting from the text the previous one left. The
    // close event comes last, since it must replace a prompt that is really showing to prove that
    // the idle text returns.
    const Step steps[] = {
        {"Run highlighted", wxEVT_MENU_HIGHLIGHT, UiWxId(VoltwinCmdRun), "Start acquiring data"},
        {"Refresh highlighted", wxEVT_MENU_HIGHLIGHT, UiWxId(VoltwinCmdRefreshIni),
         "Read Ini file + update dialog with new settings"},
        {"menu closed", wxEVT_MENU_CLOSE, 0, "Ctrl+R acquire data, Ctrl+S stop, F1 help"},
    };
    ASSERT_EQ(frame_->GetStatusBar()->GetStatusText(0), idle);
    for (const Step& step : steps) {
        wxMenuEvent event(step.type, step.id);
        event.SetEventObject(frame_);
        // The event is handled before this call returns, so the status text can be read at once
        // without running the event loop.
        frame_->ProcessWindowEvent(event);
        EXPECT_EQ(frame_->GetStatusBar()->GetStatusText(0), step.shown) << step.legend;
    }
}

// Every kind of control and style, in the form the calibration and viewer dialogs use.
TEST(DialogBuilder, BuildsEveryKindWithItsStyles) {
    // A combo box's text is its list with one item per line, so "0\n1\n2\n3" gives four items. The
    // icon has a null text. The check box takes 1051 + 100 = 1151 because 1051 is already the Save
    // button, and ids must be unique for UiFindControl to tell them apart.
    const UiControlTemplate controls[] = {
        {UiStatic, 1001, "This program calibrates", UiAlignCenter | UiSunken, 7, 7, 239, 26},
        {UiComboBox, 1022, "0\n1\n2\n3", 0, 116, 42, 25, 58},
        {UiEdit, 1025, "", UiAlignCenter | UiDigitsOnly, 102, 78, 20, 12},
        {UiEdit, 1029, "", UiAlignCenter | UiReadOnly | UiNoTabStop, 103, 110, 40, 12},
        {UiPushButton, 1040, "Measure &A", 0, 154, 127, 40, 16},
        {UiDefPushButton, 1051, "&Save", 0, 64, 176, 41, 16},
        {UiGroupBox, 1061, "Color Scheme", 0, 5, 140, 100, 40},
        {UiRadioButton, 1071, "&Monochrome", UiGroupStart, 10, 150, 60, 10},
        {UiRadioButton, 1072, "&Green", 0, 10, 162, 60, 10},
        {UiCheckBox, 1051 + 100, "C&lipping", UiHidden, 120, 150, 60, 10},
        {UiIcon, 1046, nullptr, 0, 200, 140, 20, 20},
        {UiPushButton, 1, "OK", 0, 200, 180, 40, 14},
    };
    UiDialogTemplate tmpl{201, "KVRxTN Calibration", UiDialogCaption, 0, 0, 253, 201, 0, "Microsoft Sans Serif", 10,
                          400, controls, static_cast<int>(std::size(controls))};
    wxDialog dialog(nullptr, wxID_ANY, "builder");
    const wxIcon icon(kVoltwinIcon);
    // The same units place the controls and give the expected positions below, so the checks hold
    // for whatever font the system supplies.
    const UiBaseUnits units = UiMeasureBaseUnits(UiDialogFont(tmpl));
    ASSERT_EQ(UiBuildControls(&dialog, tmpl, units, &icon), 1);

    EXPECT_TRUE(UiFindControl(&dialog, 1001)->HasFlag(wxBORDER_SUNKEN));
    EXPECT_FALSE(UiFindControl(&dialog, 1001)->AcceptsFocusFromKeyboard()) << "labels are not Tab stops";
    auto* combo = dynamic_cast<wxComboBox*>(UiFindControl(&dialog, 1022));
    // The cast gives null for a missing control and for one of another class, so this one
    // assertion covers both.
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 4u);
    EXPECT_EQ(combo->GetString(3), "3");
    // Only the position is compared with the template, because the closed box does not take the
    // template's height of 58 units.
    EXPECT_EQ(combo->GetPosition(), UiDluRect(units, 116, 42, 25, 58).GetPosition());
    EXPECT_LT(combo->GetSize().y, UiDluToPixelsY(units, 58)) << "the template height is the dropped list's";

    auto* digits = dynamic_cast<wxTextCtrl*>(UiFindControl(&dialog, 1025));
    ASSERT_NE(digits, nullptr);
    // Characters other than digits stop before the field; shortcuts and editing keys go on.
    struct Key {
        int code;
        int modifiers;
        bool reachesField;
    };
    // The same kind of key can go either way depending on its modifiers: plain x is stopped, while
    // b with Alt and a with Ctrl go on. Shift does not make a shortcut, so X with Shift is stopped
    // like x.
    const Key keys[] = {{'7', 0, true},          {'x', 0, false},      {'X', wxMOD_SHIFT, false},
                        {'-', 0, false},         {'b', wxMOD_ALT, true}, {'a', wxMOD_CONTROL, true},
                        {WXK_BACK, 0, true},     {WXK_LEFT, 0, true}};
    for (const Key& key : keys) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key.code;
        // WXK_LEFT lies above WXK_START and has no character, so it gets WXK_NONE. WXK_BACK is 8,
        // below WXK_START, and therefore arrives with that code as its character, which the digit
        // filter must still let through.
        event.m_uniChar = key.code < WXK_START ? key.code : WXK_NONE;
        event.m_altDown = (key.modifiers & wxMOD_ALT) != 0;
        event.m_controlDown = (key.modifiers & wxMOD_CONTROL) != 0;
        event.m_shiftDown = (key.modifiers & wxMOD_SHIFT) != 0;
        event.SetEventObject(digits);
        // ProcessEvent returns true when a handler took the event, so its negation is true when
        // the key would go on to the field.
        EXPECT_EQ(!digits->GetEventHandler()->ProcessEvent(event), key.reachesField)
            << "key " << key.code << " with modifiers " << key.modifiers;
    }
    auto* format = dynamic_cast<wxTextCtrl*>(UiFindControl(&dialog, 1029));
    ASSERT_NE(format, nullptr);
    // A read-only field can still be a Tab stop in wx, so the two template flags are checked
    // separately.
    EXPECT_FALSE(format->IsEditable());
    EXPECT_FALSE(format->AcceptsFocusFromKeyboard());

    auto* save = dynamic_cast<wxButton*>(UiFindControl(&dialog, 1051));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(dialog.GetDefaultItem(), save);
    EXPECT_EQ(save->GetLabel(), "&Save");
    EXPECT_NE(dynamic_cast<wxStaticBox*>(UiFindControl(&dialog, 1061)), nullptr);
    // wxRB_GROUP marks the first button of a group and the ones after it join, so exactly one of
    // these two may carry the flag; with it on both, each would be a group of its own.
    EXPECT_TRUE(UiFindControl(&dialog, 1071)->HasFlag(wxRB_GROUP));
    EXPECT_FALSE(UiFindControl(&dialog, 1072)->HasFlag(wxRB_GROUP));
    EXPECT_NE(dynamic_cast<wxCheckBox*>(UiFindControl(&dialog, 1151)), nullptr);
    // IsShown reports the control's own flag whatever its parent's state, which matters because
    // this dialog is never shown.
    EXPECT_FALSE(UiFindControl(&dialog, 1151)->IsShown());
    EXPECT_NE(dynamic_cast<wxStaticBitmap*>(UiFindControl(&dialog, 1046)), nullptr);
    EXPECT_EQ(UiFindControl(&dialog, 1)->GetId(), wxID_OK) << "the OK button closes the dialog as wx's own";
}

// A drop-down list's box is one line of text high whether the template fills
// the list or its dialog does when it opens (an empty list measured as GTK
// measures it would be a line two pixels high); so is a combo box, filled or not.
TEST(DialogBuilder, DropDownBoxesAreOneLineHighFilledOrNot) {
    // The two lists ask for different template heights, 60 and 100 units, yet their boxes must
    // come out equal. That shows the height follows the text line and not the template.
    const UiControlTemplate controls[] = {
        {UiDropList, 1001, "Automatic\n2D\n3D", 0, 10, 10, 82, 60},
        {UiDropList, 1002, "", 0, 10, 30, 82, 100},
        {UiComboBox, 1003, "0\n1\n2", 0, 10, 50, 40, 58},
        {UiComboBox, 1004, "", 0, 10, 70, 40, 58},
    };
    UiDialogTemplate tmpl{202, "lists", UiDialogCaption, 0, 0, 110, 90, 0, "MS Shell Dlg", 8, 400, controls,
                          static_cast<int>(std::size(controls))};
    wxDialog dialog(nullptr, wxID_ANY, "lists");
    ASSERT_EQ(UiBuildControls(&dialog, tmpl, UiMeasureBaseUnits(UiDialogFont(tmpl))), 1);
    auto* filled = dynamic_cast<wxChoice*>(UiFindControl(&dialog, 1001));
    auto* empty = dynamic_cast<wxChoice*>(UiFindControl(&dialog, 1002));
    ASSERT_NE(filled, nullptr);
    ASSERT_NE(empty, nullptr);
    // The filled list must first be higher than bare text; otherwise the empty one could match it
    // while both were too low.
    EXPECT_GT(filled->GetSize().y, filled->GetCharHeight());
    EXPECT_EQ(empty->GetSize().y, filled->GetSize().y);
    EXPECT_TRUE(empty->IsEmpty()) << "the item it was measured with is gone";
    EXPECT_EQ(empty->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(UiFindControl(&dialog, 1004)->GetSize().y, UiFindControl(&dialog, 1003)->GetSize().y);

    // Filled as a dialog fills its lists when it opens, then shown: every text fits, in height too.
    for (const char* item : {"None", "WAAS Only"}) empty->Append(item);
    // Selecting the second item puts "WAAS Only" in the box, which is the text the misfit report
    // further down has to name.
    empty->SetSelection(1);
    filled->SetSelection(0);
    dialog.Show();
    UiTestSettle();
    EXPECT_EQ(UiTextsThatDoNotFit(dialog), "");
    // The check sees a box lower than its text.
    empty->SetSize(empty->GetSize().x, 2);
    // The needed height is read from the filled list, which was shown above to equal the empty
    // one's original height, so no font-dependent number is written here.
    EXPECT_EQ(UiTextsThatDoNotFit(dialog),
              "\"wxChoice WAAS Only (height)\" " + std::to_string(filled->GetSize().y) + " > 2\n");
}

TEST(Label, BreaksLinesAtBlanksToFitUnlessCentredVertically) {
    wxDialog dialog(nullptr, wxID_ANY, "label");
    const wxString text = "Apply input signals to the KVRxTN, then click the measure buttons.";
    auto* wrapped = new UiLabel(&dialog, wxID_ANY, "&" + text, wxALIGN_CENTRE_HORIZONTAL);
    auto* single = new UiLabel(&dialog, wxID_ANY, text, wxALIGN_CENTRE_VERTICAL);
    // The width holds the first five words and two spare pixels, too little for the sixth word, so
    // the first break has a known place whatever the font.
    const int width = wrapped->GetTextExtent("Apply input signals to the").x + 2;
    const wxString lines = wrapped->WrappedText(width);
    EXPECT_EQ(wrapped->GetLabel(), "&" + text) << "the label keeps its mnemonic mark";
    // The wrapped text has no mnemonic mark, so its length equals that of the text without "&".
    // Each break replaces one blank and adds no character.
    EXPECT_EQ(lines.length(), text.length()) << "only blanks become line breaks: " << lines;
    for (const wxString& line : wxSplit(lines, '\n')) {
        EXPECT_LE(wrapped->GetTextExtent(line).x, width) << "line \"" << line << "\"";
    }
    EXPECT_TRUE(lines.StartsWith("Apply input signals to the\n")) << lines;
    // The same text at the same width stays whole here, since this label is centred vertically.
    EXPECT_EQ(single->WrappedText(width), text);
    EXPECT_EQ(wrapped->WrappedText(10000), text) << "a wide label is one line";
    // At one pixel no two words fit together, so the eleven words stand on eleven lines with ten
    // breaks between them.
    EXPECT_EQ(wrapped->WrappedText(1).Freq('\n'), 10) << "a word wider than the label stays whole";
}

TEST(Label, DrawsATextClosingWithALineEndAsTheTextOnOneLine) {
    struct Case {
        const char* legend;
        const char* lineEnd;
        long style;
    };
    // The first case of each style, without a line end, is what the others must draw.
    const Case cases[] = {
        {"centred, no line end", "", wxALIGN_CENTRE_VERTICAL},
        {"centred, CR LF", "\r\n", wxALIGN_CENTRE_VERTICAL},
        {"centred, LF", "\n", wxALIGN_CENTRE_VERTICAL},
        {"centred, CR", "\r", wxALIGN_CENTRE_VERTICAL},
        {"from the top, no line end", "", 0},
        {"from the top, CR LF", "\r\n", 0},
    };
    const wxString sentence = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "labels", wxPoint(0, 0), wxSize(700, 300));
    auto* panel = new wxPanel(frame);
    std::vector<UiLabel*> labels;
    for (const Case& c : cases) {
        // Labels are added in the order of the cases, so one index serves cases, labels, inks and
        // tops. Their tops are 30 pixels apart, from 10 for the first to 160 for the sixth, which
        // gives each its own strip of the screen.
        auto* label = new UiLabel(panel, wxID_ANY, sentence + c.lineEnd, c.style);
        // One line high, as a dialog's single-line text.
        label->SetSize(10, 10 + 30 * static_cast<int>(labels.size()), 680, label->GetCharHeight() + 2);
        labels.push_back(label);
    }
    frame->Show();
    std::vector<UiInk> inks(labels.size());
    std::vector<int> tops(labels.size());  // of the ink, from the label's top
    // Lets pending drawing happen, takes a new screenshot and measures every label in it,
    // overwriting the results of the previous try. It returns true once both reference labels, 0
    // and 4, show ink.
    const auto drawn = [&] {
        wxTheApp->Yield();
        const UiShot shot = UiScreenshot();
        for (size_t i = 0; i < labels.size(); ++i) {
            const wxRect area = labels[i]->GetScreenRect();
            inks[i] = UiInkIn(shot, area.x, area.y, area.width, area.height);
            // Screen positions differ from label to label, so the ink's top is stored relative to
            // its own label; only then can the vertical placement be compared.
            tops[i] = inks[i].top - area.y;
        }
        return inks[0].pixels > 0 && inks[4].pixels > 0;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition does all the work, so the body is empty. The screen is read before the clock,
    // which guarantees at least one measurement; after ten seconds the last one stands.
    while (!drawn() && std::chrono::steady_clock::now() < end) {
    }
    ASSERT_GT(inks[0].pixels, 0) << "the label was never drawn";
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i]->GetLabel(), sentence + cases[i].lineEnd) << cases[i].legend << ": the text is kept";
        // Labels drawn from the top compare with case 4 and centred ones with case 0. Case 5, for
        // example, is measured against 4 and case 2 against 0.
        const size_t reference = cases[i].style == 0 ? 4 : 0;
        const UiInk& want = inks[reference];
        EXPECT_EQ(inks[i].pixels, want.pixels) << cases[i].legend;
        EXPECT_EQ(inks[i].Width(), want.Width()) << cases[i].legend;
        EXPECT_EQ(inks[i].Height(), want.Height()) << cases[i].legend;
        EXPECT_EQ(tops[i], tops[reference]) << cases[i].legend;
    }
    frame->Destroy();
    UiTestPump();
}

// Alt and a label's letter focus the next control in the Tab order that
// takes the focus, skipping labels and disabled controls; other keys pass.
TEST(Label, MnemonicFocusesTheControlThatFollowsIt) {
    // The second label is followed by another label and by field 1005, which is disabled below, so
    // its mnemonic has to pass two controls before it reaches 1006.
    const UiControlTemplate controls[] = {
        {UiStatic, 1001, "&Title", UiVCenter, 5, 5, 40, 10},  {UiEdit, 1002, "", 0, 50, 5, 40, 12},
        {UiStatic, 1003, "Va&lue", UiVCenter, 5, 20, 40, 10}, {UiStatic, 1004, "Volts", UiVCenter, 50, 20, 20, 10},
        {UiEdit, 1005, "", 0, 75, 20, 40, 12},                {UiEdit, 1006, "", 0, 120, 20, 40, 12},
    };
    UiDialogTemplate tmpl{200, "mnemonics", UiDialogCaption, 0, 0, 170, 40, 0, "MS Shell Dlg", 8, 400, controls,
                          static_cast<int>(std::size(controls))};
    wxDialog dialog(nullptr, wxID_ANY, "mnemonics");
    ASSERT_EQ(UiBuildControls(&dialog, tmpl, UiMeasureBaseUnits(UiDialogFont(tmpl))), 1);
    dialog.Show();
    UiFindControl(&dialog, 1005)->Disable();
    // Sends a key to the focused window and returns true when no handler took it. Some control
    // must have the focus beforehand, as the pointer from FindFocus is used unchecked.
    auto press = [&](int key, int modifiers) {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = key;
        event.m_altDown = (modifiers & wxMOD_ALT) != 0;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        wxWindow* focus = wxWindow::FindFocus();
        event.SetEventObject(focus);
        return !focus->GetEventHandler()->ProcessEvent(event);
    };
    // Starting at the last field makes the jump to 1002 visible as a change of focus.
    UiFindControl(&dialog, 1006)->SetFocus();
    EXPECT_FALSE(press('T', wxMOD_ALT));
    EXPECT_EQ(wxWindow::FindFocus(), UiFindControl(&dialog, 1002));
    // The label is marked at a small l and the key is a capital L, so this also shows that case
    // does not matter.
    EXPECT_FALSE(press('L', wxMOD_ALT));
    EXPECT_EQ(wxWindow::FindFocus(), UiFindControl(&dialog, 1006)) << "past the label and the disabled field";
    EXPECT_TRUE(press('T', wxMOD_CONTROL)) << "Ctrl+T is no mnemonic";
    EXPECT_TRUE(press('Q', wxMOD_ALT)) << "no label carries Q";
    EXPECT_EQ(wxWindow::FindFocus(), UiFindControl(&dialog, 1006));
}

// Every text of Voltwin's window fits its label or field as drawn.
TEST_F(VoltwinFrame, TextsFitTheirControls) { EXPECT_EQ(UiTextsThatDoNotFit(*frame_->Panel()), ""); }

}  // namespace
