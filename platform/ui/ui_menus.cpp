/*
 * Turns flat item arrays into wx menus and key texts into a wx accelerator table. UiBuildMenuBar
 * walks the top level popup by popup, and FillMenu calls itself for nested popups, handing back
 * the index where its caller goes on. Menu items and accelerators both map their logical ids
 * through UiWxId, which ties a key to its menu command. Each menu stays in a unique_ptr until it
 * is attached, so a failed build frees what it made.
 */
#include "platform/ui/ui_menus.h"

#include <memory>
#include <vector>

#include "platform/ui/ui_ids.h"

namespace {

// Builds the items after a UiMenuPopup into menu up to its UiMenuEnd; *next is
// the index after that end. Returns false when the end is missing.
bool FillMenu(const UiMenuTemplate& tmpl, const UiStringTable* strings, int first, wxMenu* menu, int* next) {
    for (int i = first; i < tmpl.count; ++i) {
        const UiMenuItem& item = tmpl.items[i];
        const wxString text = wxString::FromUTF8(item.text != nullptr ? item.text : "");
        switch (item.kind) {
            case UiMenuEnd:
                *next = i + 1;
                return true;
            case UiMenuSeparator:
                menu->AppendSeparator();
                break;
            case UiMenuCommand:
            case UiMenuCheck:
                menu->Append(UiWxId(item.id), text, strings != nullptr ? UiStringPrompt(*strings, item.id) : "",
                             item.kind == UiMenuCheck ? wxITEM_CHECK : wxITEM_NORMAL);
                break;
            case UiMenuPopup: {
                auto sub = std::make_unique<wxMenu>();
                if (!FillMenu(tmpl, strings, i + 1, sub.get(), &i)) return false;
                // The nested call left i just after the popup's end, and the loop adds one more.
                // With a popup at 2 and its end at 4, i comes back as 5, drops to 4 and goes on at
                // 5.
                --i;
                menu->AppendSubMenu(sub.release(), text);
                break;
            }
        }
    }
    return false;
}

}  // namespace

wxMenuBar* UiBuildMenuBar(const UiMenuTemplate& menu, const UiStringTable* strings) {
    auto bar = std::make_unique<wxMenuBar>();
    int i = 0;
    while (i < menu.count) {
        if (menu.items[i].kind != UiMenuPopup) return nullptr;
        auto popup = std::make_unique<wxMenu>();
        const wxString title = wxString::FromUTF8(menu.items[i].text);
        if (!FillMenu(menu, strings, i + 1, popup.get(), &i)) return nullptr;
        bar->Append(popup.release(), title);
    }
    return bar.release();
}

wxAcceleratorTable UiBuildAccelerators(const UiAccelTable& table) {
    std::vector<wxAcceleratorEntry> entries(static_cast<size_t>(table.count));
    for (int i = 0; i < table.count; ++i) {
        if (!entries[i].FromString(wxString::FromUTF8(table.entries[i].keys))) return wxAcceleratorTable();
        // FromString fills in only the flags and key code, so the entry is set again with its
        // command id.
        entries[i].Set(entries[i].GetFlags(), entries[i].GetKeyCode(), UiWxId(table.entries[i].id));
    }
    return wxAcceleratorTable(table.count, entries.data());
}
