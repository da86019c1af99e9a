// Menus and accelerator tables built from their templates.
#pragma once

#include <wx/accel.h>
#include <wx/menu.h>

#include "platform/ui/ui_resources.h"

// The menu bar of a menu template. Each command item gets the wx id of its
// logical id and, as its help string (shown in the status bar while the item
// is highlighted), the prompt of its string in strings (may be null).
// Returns null for a template whose popups and ends do not pair up.
wxMenuBar* UiBuildMenuBar(const UiMenuTemplate& menu, const UiStringTable* strings);

// The accelerator table of a template; an invalid table when a key text cannot be read.
wxAcceleratorTable UiBuildAccelerators(const UiAccelTable& table);
