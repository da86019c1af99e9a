/*
 * Checks the resource tables of the program and the builders that turn them into wx objects.
 * String entries are split into prompt and tip, menu templates become a menu bar whose items carry
 * mapped ids, labels and prompts, and key texts become an accelerator table. Small hand-made
 * tables cover the malformed input that the real ones do not contain.
 */
#include <gtest/gtest.h>
#include <wx/accel.h>

#include <set>

#include "VMX/ui/voltwin_resources.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_menus.h"

TEST(StringTable, PromptIsTheFirstLineAndTipTheSecond) {
    const UiStringEntry entries[] = {{1, "Start acquiring data\nRun"}, {2, "No second line"}, {3, "Ends\n"}};
    const UiStringTable table{entries, 3};
    struct Case {
        const char* legend;
        int id;
        const char* prompt;
        const char* tip;
    };
    const Case cases[] = {
        {"prompt and tip", 1, "Start acquiring data", "Run"},
        {"no line break: all prompt, no tip", 2, "No second line", ""},
        {"empty second line", 3, "Ends", ""},
        {"no such string", 4, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UiStringPrompt(table, c.id), c.prompt) << c.legend;
        EXPECT_EQ(UiStringTip(table, c.id), c.tip) << c.legend;
    }
    EXPECT_EQ(UiStringFind(table, 4), nullptr);
}

TEST(VoltwinResources, EveryMenuCommandHasAPromptAndAnAcceleratorOrNone) {
    // The bar is never attached to a frame, so the test owns it and deletes it at the end.
    wxMenuBar* bar = UiBuildMenuBar(kVoltwinMenu, &kVoltwinStrings);
    ASSERT_NE(bar, nullptr);
    struct Item {
        int id;
        const char* label;
        const char* prompt;
    };
    const Item items[] = {
        {32771, "&Run\tCtrl+R", "Start acquiring data"},
        {32772, "&Stop\tCtrl+S", "Stop acquiring data"},
        {32773, "E&xit\tCtrl+Q", "Exit VMX"},
        {32774, "&Open Ini file...\tCtrl+O", "Open Ini file with program settings to use"},
        {32775, "&Edit Ini file...\tCtrl+E", "Edit Ini file with program settings"},
        {32776, "Refresh Ini file...\tF5", "Read Ini file + update dialog with new settings"},
        {32778, "VMX &Help...\tCtrl+H", "Display help text for VMX"},
        {32779, "Ini s&yntax help...\tCtrl+Y", "Display Ini syntax help text"},
        {32780, "&User Manual...\tCtrl+U", "Display KVR4TN PDF User Manual"},
        {32781, "&About Vmx...", "Display information about VMX"},
    };
    for (const Item& item : items) {
        // The builder gives wx the mapped ids, so an item is looked up by UiWxId and not by its
        // number in the template.
        wxMenuItem* menuItem = bar->FindItem(UiWxId(item.id));
        ASSERT_NE(menuItem, nullptr) << item.id;
        EXPECT_EQ(menuItem->GetItemLabel(), item.label) << item.id;
        EXPECT_EQ(menuItem->GetHelp(), item.prompt) << item.id;
    }
    EXPECT_EQ(bar->GetMenuLabel(0), "&Program");
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 4u) << "Run, Stop, a separator, Exit";
    EXPECT_EQ(bar->GetMenuLabel(1), "&Options");
    EXPECT_EQ(bar->GetMenuLabel(2), "&Help");
    delete bar;
}

TEST(VoltwinResources, AcceleratorsReadAndBindTheirCommands) {
    EXPECT_TRUE(UiBuildAccelerators(kVoltwinAccelerators).IsOk());
    // Keys are compared as parsed flags and key code, so two spellings of one key count as the
    // same; insert then returns false in second.
    std::set<std::pair<int, int>> keys;
    for (int i = 0; i < kVoltwinAccelerators.count; ++i) {
        wxAcceleratorEntry entry;
        ASSERT_TRUE(entry.FromString(kVoltwinAccelerators.entries[i].keys)) << kVoltwinAccelerators.entries[i].keys;
        EXPECT_TRUE(keys.insert({entry.GetFlags(), entry.GetKeyCode()}).second) << "key bound twice";
    }
    // One key text that cannot be parsed makes the whole table invalid, rather than being skipped.
    const UiAccelEntry bad[] = {{"Ctrl+NoSuchKey", 32771}};
    EXPECT_FALSE(UiBuildAccelerators(UiAccelTable{1, bad, 1}).IsOk());
}

TEST(MenuBuilder, NestedPopupsAndUnpairedTemplates) {
    // Each UiMenuEnd closes the innermost open popup: the first ends Recent, the second File. File
    // therefore holds two items, the Recent submenu and Exit.
    const UiMenuItem nested[] = {
        {UiMenuPopup, 0, "&File"},   {UiMenuPopup, 0, "&Recent"}, {UiMenuCommand, 57616, "1 a.cfg"},
        {UiMenuEnd, 0, nullptr},     {UiMenuCommand, 57665, "E&xit"}, {UiMenuEnd, 0, nullptr},
    };
    wxMenuBar* bar = UiBuildMenuBar(UiMenuTemplate{2, nested, 6}, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 2u);
    EXPECT_TRUE(bar->GetMenu(0)->FindItemByPosition(0)->IsSubMenu());
    EXPECT_NE(bar->FindItem(UiWxId(57616)), nullptr);
    delete bar;

    // A popup left open at the end of the template gives no bar at all, not a partial one.
    const UiMenuItem unended[] = {{UiMenuPopup, 0, "&File"}, {UiMenuCommand, 57665, "E&xit"}};
    EXPECT_EQ(UiBuildMenuBar(UiMenuTemplate{2, unended, 2}, nullptr), nullptr);
    // A command needs an enclosing popup; at the top level it makes the builder return null.
    const UiMenuItem topCommand[] = {{UiMenuCommand, 57665, "E&xit"}};
    EXPECT_EQ(UiBuildMenuBar(UiMenuTemplate{2, topCommand, 1}, nullptr), nullptr);
}
