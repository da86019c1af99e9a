// The key table: wx keys to virtual keys with the scan-code rule, the action
// of every key with and without Ctrl, and key events reaching the plot area.
#include "Utilities/View/plotwin/plotwin_canvas.h"
#include "tests/plotwin/plotwin_fixture.h"

namespace {

// A known scan code lets the key's place decide, whatever character the layout gives it: 'x' at
// 0x0C counts as minus and 'x' at 0x0D as plus. With no scan code (-1) the character itself is
// looked up, so '-' alone gives PlotVkMinus, not PlotVkKeypadMinus.
TEST(PlotKeys, VirtualKeysOfWxKeysAndScanCodes) {
    struct Row {
        const char* legend;
        int wxKey;
        int scanCode;
        // 0 means the plot has no use for the key; PlotKeyActionOf turns it into A::None, with or
        // without Ctrl.
        int virtualKey;
    };
    const Row rows[] = {
        {"Page Up", WXK_PAGEUP, -1, PlotVkPageUp},
        {"keypad Page Down", WXK_NUMPAD_PAGEDOWN, 0x51, PlotVkPageDown},
        {"End", WXK_END, -1, PlotVkEnd},
        {"Home", WXK_HOME, -1, PlotVkHome},
        {"Left", WXK_LEFT, -1, PlotVkLeft},
        {"keypad Right", WXK_NUMPAD_RIGHT, -1, PlotVkRight},
        {"Up", WXK_UP, -1, PlotVkUp},
        {"Down", WXK_DOWN, -1, PlotVkDown},
        {"keypad plus", WXK_NUMPAD_ADD, 0x4E, PlotVkKeypadPlus},
        {"keypad minus", WXK_NUMPAD_SUBTRACT, 0x4A, PlotVkKeypadMinus},
        {"plus without a scan code", '=', -1, PlotVkPlus},
        {"comma without a scan code", ',', -1, PlotVkComma},
        {"minus without a scan code", '-', -1, PlotVkMinus},
        {"period without a scan code", '.', -1, PlotVkPeriod},
        {"minus key position", 'x', 0x0C, PlotVkKeypadMinus},
        {"comma key position", 'w', 0x33, PlotVkKeypadMinus},
        {"equals key position", 'x', 0x0D, PlotVkKeypadPlus},
        {"period key position", ':', 0x34, PlotVkKeypadPlus},
        {"Ctrl", WXK_CONTROL, 0x1D, PlotVkControl},
        {"a letter", 'A', 0x1E, 0},
        {"Space", WXK_SPACE, 0x39, 0},
    };
    for (const Row& row : rows) EXPECT_EQ(PlotVirtualKey(row.wxKey, row.scanCode), row.virtualKey) << row.legend;
}

// Ctrl changes only the moving keys: Home goes from the left end to the start of the file, and End
// loses its action. The amplitude keys act the same either way.
TEST(PlotKeys, ActionsWithAndWithoutCtrl) {
    using A = PlotKeyAction;
    struct Row {
        int virtualKey;
        A plain;
        A withCtrl;
    };
    const Row rows[] = {
        {PlotVkPageUp, A::PageUp, A::Top},
        {PlotVkPageDown, A::PageDown, A::Bottom},
        {PlotVkEnd, A::RightEnd, A::None},
        {PlotVkHome, A::LeftEnd, A::StartOfFile},
        {PlotVkLeft, A::Back, A::BackBuffer},
        {PlotVkRight, A::Forward, A::ForwardBuffer},
        {PlotVkUp, A::MoreAmplitude, A::MoreAmplitude},
        {PlotVkKeypadPlus, A::MoreAmplitude, A::MoreAmplitude},
        {PlotVkPlus, A::MoreAmplitude, A::MoreAmplitude},
        {PlotVkPeriod, A::MoreAmplitude, A::MoreAmplitude},
        {PlotVkDown, A::LessAmplitude, A::LessAmplitude},
        {PlotVkKeypadMinus, A::LessAmplitude, A::LessAmplitude},
        {PlotVkComma, A::LessAmplitude, A::LessAmplitude},
        {PlotVkMinus, A::LessAmplitude, A::LessAmplitude},
        {PlotVkControl, A::None, A::None},
        {0, A::None, A::None},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlotKeyActionOf(row.virtualKey, false), row.plain) << row.virtualKey;
        EXPECT_EQ(PlotKeyActionOf(row.virtualKey, true), row.withCtrl) << row.virtualKey << " with Ctrl";
    }
}

class KeyEvents : public PlotwinTest {
protected:
    // A key event at the plot area; rawKeycode is the X key code (scan code + 8).
    void Send(wxEventType type, int keyCode, int rawKeycode) {
        wxKeyEvent event(type);
        event.m_keyCode = keyCode;
        event.m_rawFlags = static_cast<wxUint32>(rawKeycode);
        event.SetEventObject(window->Canvas());
        // The event is handled before this call returns, so a test can check the program's state
        // straight after a key.
        window->Canvas()->ProcessWindowEvent(event);
    }
    void Press(int keyCode, int rawKeycode) {
        Send(wxEVT_KEY_DOWN, keyCode, rawKeycode);
        Send(wxEVT_KEY_UP, keyCode, rawKeycode);
    }
};

TEST_F(KeyEvents, KeysAtThePlotAreaTakeTheTable) {
    // Long enough that no move below meets the end: the furthest start is 1280, and its buffer
    // ends at 1280 + 1152 = 2432 points.
    WriteScan("a.asc", Points(5000));
    // Send dereferences the window, so the test has to stop here without one.
    ASSERT_NE(Start({"a.asc"}), nullptr);
    // Less amplitude is a larger ShiftBy, 8 to 9, and the next key takes it back. The event
    // carries 0x0C + 8 = 20, from which the scan code 0x0C is found again.
    Press('-', 0x0C + 8);
    EXPECT_EQ(App().ShiftBy, 9);
    Press('q', 0x34 + 8);  // the period key in a layout that gives another character
    EXPECT_EQ(App().ShiftBy, 8);
    Press(WXK_RIGHT, 114);
    EXPECT_EQ(App().StartPoint, 128);
    // Only the press is sent, so Ctrl stays down for the Right key, which then moves a whole
    // buffer of 1152 points instead of 128.
    Send(wxEVT_KEY_DOWN, WXK_CONTROL, 37);
    EXPECT_EQ(window->CtrlDown(), 1);
    Press(WXK_RIGHT, 114);
    EXPECT_EQ(App().StartPoint, 128 + 1152);
    Send(wxEVT_KEY_UP, WXK_CONTROL, 37);
    EXPECT_EQ(window->CtrlDown(), 0);
    // A plain step again: 1280 - 128 = 1152. That it equals one buffer is chance.
    Press(WXK_LEFT, 113);
    EXPECT_EQ(App().StartPoint, 1152);
}

}  // namespace
