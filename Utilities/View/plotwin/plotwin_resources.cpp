/*
 * Holds the plot window's menu, accelerators and strings as constant tables, tied together by the
 * PlotwinId numbers. The window builds its menu bar from the menu and string tables, its
 * accelerators from the second table, and looks up its title and idle prompt among the strings. A
 * command's id therefore has to be the same in each table that names it.
 */
#include "Utilities/View/plotwin/plotwin_resources.h"

namespace {

// A flat list that stands for a tree: UiMenuPopup opens a menu and the next UiMenuEnd closes it,
// so the two must stay paired. The text after the tab names the shortcut, which also needs its own
// row in kAccelEntries.
const UiMenuItem kMenuItems[] = {
    {UiMenuPopup, 0, "&File"},
    {UiMenuCommand, PlotwinCmdOpen, "&Open ...\tCtrl+O"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, PlotwinCmdExit, "E&xit\tCtrl+Q"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Options"},
    {UiMenuCommand, PlotwinCmdDisplay, "&Display...\tCtrl+D"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCheck, PlotwinCmdClipping, "C&lipping\tCtrl+L"},
    {UiMenuCheck, PlotwinCmdAutoDc, "A&uto DC offset\tCtrl+U"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, PlotwinCmdResetDc, "Reset DC o&ffset\tCtrl+F"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&View"},
    {UiMenuCommand, PlotwinCmdNext, "&Next\tSpace"},
    {UiMenuCommand, PlotwinCmdPrevious, "&Previous\tShift+Space"},
    {UiMenuCommand, PlotwinCmdGoTo, "&Go to...\tCtrl+G"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCheck, PlotwinCmdStatusBar, "Status &Bar\tCtrl+B"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Help"},
    {UiMenuCommand, PlotwinCmdContents, "&Contents...\tCtrl+H"},
    {UiMenuCommand, PlotwinCmdAbout, "&About Plotwin..."},
    {UiMenuEnd, 0, nullptr},
};

// Contents can be reached by both Ctrl+H and F1, while F2 runs a command that has no menu item.
const UiAccelEntry kAccelEntries[] = {
    {"Ctrl+O", PlotwinCmdOpen},     {"Ctrl+Q", PlotwinCmdExit},           {"Ctrl+L", PlotwinCmdClipping},
    {"Ctrl+U", PlotwinCmdAutoDc},   {"Ctrl+F", PlotwinCmdResetDc},        {"Space", PlotwinCmdNext},
    {"Shift+Space", PlotwinCmdPrevious}, {"Ctrl+B", PlotwinCmdStatusBar}, {"F2", PlotwinCmdDebugInfo},
    {"Ctrl+D", PlotwinCmdDisplay},  {"Ctrl+G", PlotwinCmdGoTo},           {"Ctrl+H", PlotwinCmdContents},
    {"F1", PlotwinCmdContents},
};

// Rows under a command id describe that command; the others are texts for the window itself.
const UiStringEntry kStrings[] = {
    {PlotwinFrameId, "Plotwin"},
    {PlotwinStrRevision, "2010/08/30"},
    {PlotwinStrCoordinatesPane, "Coordinates"},
    {PlotwinStrInfoPane, "Current Plotwin Info"},
    {PlotwinCmdOpen, "Open a data file to view"},
    {PlotwinCmdExit, "End program"},
    {PlotwinCmdDisplay, "Set display colors and number of traces"},
    {PlotwinCmdClipping, "Toggle if traces clip or can overlap"},
    {PlotwinCmdAutoDc, "Toggle automatically updating DC offset for each buffer"},
    {PlotwinCmdResetDc, "Single one time only reset of DC offset based on next buffer"},
    {PlotwinCmdNext, "View the next buffer of data"},
    {PlotwinCmdPrevious, "View the previous buffer of data"},
    {PlotwinCmdGoTo, "View the selected buffer of data"},
    {PlotwinCmdContents, "List of help topics for Plotwin"},
    {PlotwinCmdAbout, "Version info about Plotwin"},
    {PlotwinCmdDebugInfo, "Debugging info for Plotwin"},
    {PlotwinStrIdlePrompt, "Spacebar scrolls, + - changes amplitude"},
};

template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    // N is deduced from the array's type, so passing a pointer does not compile and the counts
    // below follow the tables when rows are added.
    return N;
}

}  // namespace

// A namespace-scope const is normally private to its source file; the extern declarations in the
// included header make these three visible to others.
const UiMenuTemplate kPlotwinMenu{PlotwinFrameId, kMenuItems, CountOf(kMenuItems)};
const UiAccelTable kPlotwinAccelerators{PlotwinFrameId, kAccelEntries, CountOf(kAccelEntries)};
const UiStringTable kPlotwinStrings{kStrings, CountOf(kStrings)};
