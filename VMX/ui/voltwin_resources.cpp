/*
 * Describes the voltmeter's main window as constant tables: static texts, menu, shortcut keys,
 * strings and status bar. Each table is wrapped with its row count in a template, and
 * kVoltwinResources gathers the templates and the icon for UiDialogFrame::Create. Ids tie the
 * tables together: a menu command, its accelerators and its string carry the same number, which
 * must also match the VoltwinId enum. The tables spell these ids as plain numbers, so an id
 * changed in one place has to be changed in all of them.
 */
#include "VMX/ui/voltwin_resources.h"

namespace {

constexpr unsigned kLabel = UiVCenter;
// Titles lean right and units lean left so that both sit close to the reading between them: a
// title ends at x 53, the reading runs from 58 to 241, the units begin at 245.
constexpr unsigned kTitle = UiAlignRight | UiVCenter;
constexpr unsigned kUnits = UiAlignLeft | UiVCenter;
constexpr unsigned kReading = UiAlignRight | UiVCenter;  // the dialog adds a margin on the right
constexpr unsigned kLine = UiAlignCenter | UiVCenter;

// Rows 0 to 3 at y 26, 72, 118 and 164; rows 4 to 7 lie on row 3.
const UiControlTemplate kControls[] = {
    {UiStatic, 1002, "Sample #0", kLine, 124, 7, 51, 12},
    {UiStatic, 1012, "Title0", kTitle, 3, 38, 50, 12},
    {UiStatic, 1013, "Data0", kReading, 58, 26, 183, 36},
    {UiStatic, 1014, "Units0", kUnits, 245, 38, 50, 12},
    {UiStatic, 1015, "Title1", kTitle, 3, 84, 50, 12},
    {UiStatic, 1016, "Data1", kReading, 58, 72, 183, 36},
    {UiStatic, 1017, "Units1", kUnits, 245, 84, 50, 12},
    {UiStatic, 1018, "Title2", kTitle, 3, 130, 50, 12},
    {UiStatic, 1019, "Data2", kReading, 58, 118, 183, 36},
    {UiStatic, 1020, "Units2", kUnits, 245, 130, 50, 12},
    {UiStatic, 1021, "Title3", kTitle, 3, 176, 50, 12},
    {UiStatic, 1022, "Data3", kReading, 58, 164, 183, 36},
    {UiStatic, 1023, "Units3", kUnits, 245, 176, 50, 12},
    {UiStatic, 1024, "Title4", kTitle, 3, 176, 50, 12},
    {UiStatic, 1025, "Data4", kReading, 58, 164, 183, 36},
    {UiStatic, 1026, "Units4", kUnits, 245, 176, 50, 12},
    {UiStatic, 1027, "Title5", kTitle, 3, 176, 50, 12},
    {UiStatic, 1028, "Data5", kReading, 58, 164, 183, 36},
    {UiStatic, 1029, "Units5", kUnits, 245, 176, 50, 12},
    {UiStatic, 1030, "Title6", kTitle, 3, 176, 50, 12},
    {UiStatic, 1031, "Data6", kReading, 58, 164, 183, 36},
    {UiStatic, 1032, "Units6", kUnits, 245, 176, 50, 12},
    {UiStatic, 1033, "Title7", kTitle, 3, 176, 50, 12},
    {UiStatic, 1034, "Data7", kReading, 58, 164, 183, 36},
    {UiStatic, 1035, "Units7", kUnits, 245, 176, 50, 12},
    {UiStatic, 1042, "Output File", kLine, 58, 205, 183, 12},
    {UiStatic, 1043, "Status", kLine, 58, 217, 183, 12},
};

// Read as a flat list: a popup row opens a menu and the next UiMenuEnd closes it, so each popup
// needs its own end row. A shortcut shown after \t has its row in kAccelEntries; change the two
// together.
const UiMenuItem kMenuItems[] = {
    {UiMenuPopup, 0, "&Program"},
    {UiMenuCommand, 32771, "&Run\tCtrl+R"},
    {UiMenuCommand, 32772, "&Stop\tCtrl+S"},
    {UiMenuSeparator, 0, nullptr},
    {UiMenuCommand, 32773, "E&xit\tCtrl+Q"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Options"},
    {UiMenuCommand, 32774, "&Open Ini file...\tCtrl+O"},
    {UiMenuCommand, 32775, "&Edit Ini file...\tCtrl+E"},
    {UiMenuCommand, 32776, "Refresh Ini file...\tF5"},
    {UiMenuEnd, 0, nullptr},
    {UiMenuPopup, 0, "&Help"},
    {UiMenuCommand, 32778, "VMX &Help...\tCtrl+H"},
    {UiMenuCommand, 32779, "Ini s&yntax help...\tCtrl+Y"},
    {UiMenuCommand, 32780, "&User Manual...\tCtrl+U"},
    {UiMenuCommand, 32781, "&About Vmx..."},
    {UiMenuEnd, 0, nullptr},
};

// A command may have several keys: Ctrl+H and F1 both give 32778.
const UiAccelEntry kAccelEntries[] = {
    {"Ctrl+E", 32775}, {"Ctrl+H", 32778}, {"Ctrl+O", 32774}, {"Ctrl+Q", 32773}, {"Ctrl+R", 32771},
    {"Ctrl+S", 32772}, {"Ctrl+U", 32780}, {"Ctrl+Y", 32779}, {"F1", 32778},     {"F5", 32776},
};

// A command's string is a long prompt and a short word, split by \n. The last three rows belong to
// no command.
const UiStringEntry kStrings[] = {
    {32771, "Start acquiring data\nRun"},
    {32772, "Stop acquiring data\nStop"},
    {32773, "Exit VMX\nExit"},
    {32774, "Open Ini file with program settings to use\nSettings"},
    {32775, "Edit Ini file with program settings\nEdit"},
    {32776, "Read Ini file + update dialog with new settings\nRefresh"},
    {32778, "Display help text for VMX\nHelp"},
    {32779, "Display Ini syntax help text\nSyntax"},
    {32780, "Display KVR4TN PDF User Manual\nHelp"},
    {32781, "Display information about VMX\nAbout"},
    {57344, "KVRxTN Digital Volt Meter"},
    {57345, "Ctrl+R acquire data, Ctrl+S stop, F1 help"},
    {59143, "00:00:00"},
};

// Holds string ids, not widths: "00:00:00" gives the time pane its size.
const int kStatusPanes[] = {VoltwinStrTimePane};

// Takes the row count from the array's type at compile time. A pointer does not match the
// parameter, so a table passed as one fails to compile instead of giving a wrong count.
template <typename T, int N>
constexpr int CountOf(const T (&)[N]) {
    return N;
}

}  // namespace

#include "VMX/ui/voltwin_icon.xpm"

// The size must enclose the controls: units end at x 295 of 298, the status line at y 229 of 235.
const UiDialogTemplate kVoltwinDialog{
    VoltwinDialogId, "USB VMX",
    UiDialogCaption | UiDialogSystemMenu | UiDialogMinimizeBox,
    0, 0, 298, 235, VoltwinDialogId, "Microsoft Sans Serif", 10, 700, kControls, CountOf(kControls),
};

// A const object at namespace scope is local to its file by default; the extern declarations in
// the included header make these templates visible to other files.
const UiMenuTemplate kVoltwinMenu{VoltwinDialogId, kMenuItems, CountOf(kMenuItems)};
const UiAccelTable kVoltwinAccelerators{VoltwinDialogId, kAccelEntries, CountOf(kAccelEntries)};
const UiStringTable kVoltwinStrings{kStrings, CountOf(kStrings)};

const UiDialogResources kVoltwinResources{&kVoltwinDialog, &kVoltwinMenu, &kVoltwinAccelerators, &kVoltwinStrings,
                                          kVoltwinIcon};
const UiStatusBarLayout kVoltwinStatusBar{VoltwinStatusBarId, kStatusPanes, CountOf(kStatusPanes),
                                          VoltwinStrIdlePrompt};
