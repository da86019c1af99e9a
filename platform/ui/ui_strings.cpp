/*
 * Looks strings up by id in a table and splits a command's string at its first newline into prompt
 * and tip. The search is linear and the first entry with the id wins, so the table needs no order.
 */
#include <cstring>

#include "platform/ui/ui_resources.h"

const char* UiStringFind(const UiStringTable& table, int id) {
    for (int i = 0; i < table.count; ++i) {
        if (table.entries[i].id == id) return table.entries[i].text;
    }
    return nullptr;
}

wxString UiStringText(const UiStringTable& table, int id) {
    const char* text = UiStringFind(table, id);
    return text != nullptr ? wxString::FromUTF8(text) : wxString();
}

wxString UiStringPrompt(const UiStringTable& table, int id) {
    const char* text = UiStringFind(table, id);
    if (text == nullptr) return wxString();
    const char* end = strchr(text, '\n');
    // "Open a file\nOpen" gives "Open a file" here and "Open" in UiStringTip.
    return wxString::FromUTF8(text, end != nullptr ? static_cast<size_t>(end - text) : strlen(text));
}

wxString UiStringTip(const UiStringTable& table, int id) {
    const char* text = UiStringFind(table, id);
    const char* newline = text != nullptr ? strchr(text, '\n') : nullptr;
    return newline != nullptr ? wxString::FromUTF8(newline + 1) : wxString();
}
