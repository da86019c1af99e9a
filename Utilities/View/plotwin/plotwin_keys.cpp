/*
 * Turns a key press into a plot action in two lookups. PlotVirtualKey folds wx key codes and scan
 * codes into one virtual key, and PlotKeyActionOf finds that key's action with or without Ctrl.
 * Both search small constant tables from the top and keep no state, and a key unknown to the first
 * ends as None in the second.
 */
#include "Utilities/View/plotwin/plotwin_keys.h"

#include <wx/defs.h>

namespace {

struct KeyName {
    int wxKeyCode;
    int virtualKey;
};

// Main and numeric keypad variants share one virtual key, as do the two characters listed for a
// punctuation key, so Shift makes no difference to them. The first matching row wins.
const KeyName kKeyNames[] = {
    {WXK_CONTROL, PlotVkControl},
    {WXK_PAGEUP, PlotVkPageUp},          {WXK_NUMPAD_PAGEUP, PlotVkPageUp},
    {WXK_PAGEDOWN, PlotVkPageDown},      {WXK_NUMPAD_PAGEDOWN, PlotVkPageDown},
    {WXK_END, PlotVkEnd},                {WXK_NUMPAD_END, PlotVkEnd},
    {WXK_HOME, PlotVkHome},              {WXK_NUMPAD_HOME, PlotVkHome},
    {WXK_LEFT, PlotVkLeft},              {WXK_NUMPAD_LEFT, PlotVkLeft},
    {WXK_UP, PlotVkUp},                  {WXK_NUMPAD_UP, PlotVkUp},
    {WXK_RIGHT, PlotVkRight},            {WXK_NUMPAD_RIGHT, PlotVkRight},
    {WXK_DOWN, PlotVkDown},              {WXK_NUMPAD_DOWN, PlotVkDown},
    {WXK_NUMPAD_ADD, PlotVkKeypadPlus},  {WXK_NUMPAD_SUBTRACT, PlotVkKeypadMinus},
    {'=', PlotVkPlus},                   {'+', PlotVkPlus},
    {',', PlotVkComma},                  {'<', PlotVkComma},
    {'-', PlotVkMinus},                  {'_', PlotVkMinus},
    {'.', PlotVkPeriod},                 {'>', PlotVkPeriod},
};

struct KeyRow {
    int virtualKey;
    PlotKeyAction plain;
    PlotKeyAction withCtrl;
};

// The amplitude rows repeat their action in both columns so that Ctrl does not disable them.
// PlotVkControl has no row and therefore gives None.
const KeyRow kKeyTable[] = {
    {PlotVkPageUp, PlotKeyAction::PageUp, PlotKeyAction::Top},
    {PlotVkPageDown, PlotKeyAction::PageDown, PlotKeyAction::Bottom},
    {PlotVkEnd, PlotKeyAction::RightEnd, PlotKeyAction::None},
    {PlotVkHome, PlotKeyAction::LeftEnd, PlotKeyAction::StartOfFile},
    {PlotVkLeft, PlotKeyAction::Back, PlotKeyAction::BackBuffer},
    {PlotVkRight, PlotKeyAction::Forward, PlotKeyAction::ForwardBuffer},
    {PlotVkUp, PlotKeyAction::MoreAmplitude, PlotKeyAction::MoreAmplitude},
    {PlotVkKeypadPlus, PlotKeyAction::MoreAmplitude, PlotKeyAction::MoreAmplitude},
    {PlotVkPlus, PlotKeyAction::MoreAmplitude, PlotKeyAction::MoreAmplitude},
    {PlotVkPeriod, PlotKeyAction::MoreAmplitude, PlotKeyAction::MoreAmplitude},
    {PlotVkDown, PlotKeyAction::LessAmplitude, PlotKeyAction::LessAmplitude},
    {PlotVkKeypadMinus, PlotKeyAction::LessAmplitude, PlotKeyAction::LessAmplitude},
    {PlotVkComma, PlotKeyAction::LessAmplitude, PlotKeyAction::LessAmplitude},
    {PlotVkMinus, PlotKeyAction::LessAmplitude, PlotKeyAction::LessAmplitude},
};

}  // namespace

int PlotVirtualKey(int wxKeyCode, int scanCode) {
    // Scan codes are tested before the table and override it. A comma with scan code 0x33 gives
    // 109, but with -1 it falls through to the table and gives 188; both lead to LessAmplitude.
    if (scanCode == 0x0C || scanCode == 0x33) return PlotVkKeypadMinus;
    if (scanCode == 0x0D || scanCode == 0x34) return PlotVkKeypadPlus;
    for (const KeyName& name : kKeyNames) {
        if (name.wxKeyCode == wxKeyCode) return name.virtualKey;
    }
    return 0;
}

PlotKeyAction PlotKeyActionOf(int virtualKey, bool ctrl) {
    for (const KeyRow& row : kKeyTable) {
        // Page Up (33) gives PageUp, or Top with Ctrl. End (35) with Ctrl finds its row but gets
        // None from it.
        if (row.virtualKey == virtualKey) return ctrl ? row.withCtrl : row.plain;
    }
    return PlotKeyAction::None;
}
