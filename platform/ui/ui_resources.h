// Resources as data: string tables, menus, accelerator tables and dialog
// templates, as a program's resource script would give them. All ids are
// logical ids (ui_ids.h); positions and sizes of dialogs are in dialog units.
#pragma once

#include <wx/string.h>

// ---- String tables ----

struct UiStringEntry {
    int id;
    const char* text;  // a command's string: "prompt\ntip"
};

struct UiStringTable {
    const UiStringEntry* entries;
    int count;
};

// The text of string id, or null when the table has none.
const char* UiStringFind(const UiStringTable& table, int id);
// The whole string; empty when absent.
wxString UiStringText(const UiStringTable& table, int id);
// The status-bar prompt: the first line of the string (all of it without '\n').
wxString UiStringPrompt(const UiStringTable& table, int id);
// The tool tip: what follows the first '\n'; empty when the string has none.
wxString UiStringTip(const UiStringTable& table, int id);

// ---- Menus ----

enum UiMenuItemKind {
    UiMenuPopup,      // opens a popup: the items up to its UiMenuEnd
    UiMenuEnd,        // ends the innermost popup
    UiMenuCommand,    // an item with a command id; "text\tkeys" shows the keys
    UiMenuSeparator,
    UiMenuCheck,      // a command item that shows a check mark
};

struct UiMenuItem {
    UiMenuItemKind kind;
    int id;  // commands only
    const char* text;
};

struct UiMenuTemplate {
    int id;
    const UiMenuItem* items;  // popups at the top level
    int count;
};

// ---- Accelerator tables ----

struct UiAccelEntry {
    const char* keys;  // "Ctrl+R", "F1", "Shift+Space": wx accelerator syntax
    int id;
};

struct UiAccelTable {
    int id;
    const UiAccelEntry* entries;
    int count;
};

// ---- Dialog templates ----

enum UiControlKind {
    UiStatic,         // a label
    UiEdit,           // a one-line text field
    UiPushButton,
    UiDefPushButton,  // the default button (Enter presses it)
    UiCheckBox,
    UiRadioButton,
    UiGroupBox,
    UiComboBox,       // drop-down with an edit box; text: list items separated by '\n'
    UiIcon,           // the dialog's icon
    UiDropList,       // drop-down list without an edit box; text: items separated by '\n'
    UiUpDown,         // a vertical scroll bar used only by its arrows: up and down arrow buttons
};

// Control styles, combined with '|'.
enum UiControlStyle : unsigned {
    UiAlignLeft = 0,
    UiAlignCenter = 0x1,   // text centred horizontally
    UiAlignRight = 0x2,
    UiVCenter = 0x4,       // labels: one line, centred vertically (else lines break to fit)
    UiSunken = 0x8,        // a sunken border
    UiReadOnly = 0x10,     // edit fields
    UiDigitsOnly = 0x20,   // edit fields accept digits only
    UiNoTabStop = 0x40,    // not reached with the Tab key
    UiGroupStart = 0x80,   // radio buttons: the first of a group
    UiHidden = 0x100,      // created hidden
};

struct UiControlTemplate {
    UiControlKind kind;
    int id;
    const char* text;
    unsigned style;
    int x, y, width, height;
};

// Window styles of a dialog, combined with '|'. Dialogs have a fixed size.
enum UiDialogStyle : unsigned {
    UiDialogCaption = 0x1,
    UiDialogSystemMenu = 0x2,
    UiDialogMinimizeBox = 0x4,
};

struct UiDialogTemplate {
    int id;
    const char* caption;
    unsigned style;
    int x, y, width, height;
    int menuId;  // 0: no menu
    const char* fontFace;
    int fontPoints;
    int fontWeight;  // 400 normal, 700 bold
    const UiControlTemplate* controls;
    int controlCount;
};
