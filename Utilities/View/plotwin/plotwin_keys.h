// The plot window's key table. Keys are named by the virtual-key numbers of
// the original keyboard interface (Page Up 33 ... Down 40, keypad plus 107,
// keypad minus 109, plus 187, comma 188, minus 189, period 190), so the table
// reads as the key list of the program; PlotVirtualKey gives them from wx keys.
#pragma once

enum PlotVirtualKeys : int {
    PlotVkControl = 17,
    PlotVkPageUp = 33,
    PlotVkPageDown = 34,
    PlotVkEnd = 35,
    PlotVkHome = 36,
    PlotVkLeft = 37,
    PlotVkUp = 38,
    PlotVkRight = 39,
    PlotVkDown = 40,
    PlotVkKeypadPlus = 107,
    PlotVkKeypadMinus = 109,
    PlotVkPlus = 187,
    PlotVkComma = 188,
    PlotVkMinus = 189,
    PlotVkPeriod = 190,
};

enum class PlotKeyAction {
    None,
    PageUp,          // vertical scroll one page up
    Top,             // vertical scroll to the top
    PageDown,
    Bottom,
    RightEnd,        // horizontal scroll to the right end
    LeftEnd,
    StartOfFile,     // StartPoint 0 and refresh; the old value back on failure
    Back,            // MoveBack(StepPoints)
    BackBuffer,      // MoveBack(PointsPerBuffer)
    Forward,
    ForwardBuffer,
    MoreAmplitude,   // ShiftBy -= repeat count
    LessAmplitude,   // ShiftBy += repeat count
};

// The virtual key of a wx key code and the key's hardware scan code (the PC
// scan code; -1 when unknown). The scan codes of the minus and comma keys
// (0x0C, 0x33) count as keypad minus and those of the equals and period keys
// (0x0D, 0x34) as keypad plus, whatever the layout makes of them. 0 for a key
// the table does not know.
int PlotVirtualKey(int wxKeyCode, int scanCode);

// The action of a virtual key, with or without Ctrl.
PlotKeyAction PlotKeyActionOf(int virtualKey, bool ctrl);
