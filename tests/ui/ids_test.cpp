/*
 * Checks the two-way mapping between the program's logical ids and the ids given to wx. An id wx
 * takes as it is passes through unchanged; another gets a substitute, and UiLogicalId turns that
 * substitute back. Substitutes are handed out on request and remembered by the map, so a reverse
 * lookup depends on an earlier UiWxId call.
 */
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/menu.h>

#include "platform/ui/ui_ids.h"

TEST(IdMap, IdsThatWxRefusesOrReservesAreMappedBothWays) {
    struct Case {
        const char* legend;
        int logical;
        bool mapped;
    };
    const Case cases[] = {
        {"control id", 1013, false},
        {"dialog id", 100, false},
        {"highest id wx accepts as is", 0x5FFF, false},
        {"first command id of the programs", 32771, true},
        {"0x7FFF itself", 0x7FFF, true},
        {"framework file-new command", 57600, true},
        {"framework status bar", 59393, true},
        {"system command range", 0xF000, true},
        {"wx's reserved standard ids", 5100, true},
        {"inside the range the map hands out", 0x6000, true},
    };
    for (const Case& c : cases) {
        const int wxId = UiWxId(c.logical);
        EXPECT_EQ(wxId != c.logical, c.mapped) << c.legend;
        EXPECT_GE(wxId, 0) << c.legend;
        EXPECT_LT(wxId, 0x7FFF) << c.legend;
        // The last condition exempts 1 and 2, which map to wxID_OK and wxID_CANCEL inside this
        // reserved range.
        EXPECT_FALSE(wxId >= wxID_LOWEST && wxId <= wxID_HIGHEST && c.logical > 2) << c.legend;
        EXPECT_EQ(UiWxId(c.logical), wxId) << c.legend << ": the same id each time";
        EXPECT_EQ(UiLogicalId(wxId), c.logical) << c.legend;
    }
    // Two logical ids sharing one substitute could not both be mapped back.
    EXPECT_NE(UiWxId(32771), UiWxId(32772));
}

TEST(IdMap, OkCancelAndNegativeIds) {
    EXPECT_EQ(UiWxId(1), wxID_OK);
    EXPECT_EQ(UiWxId(2), wxID_CANCEL);
    EXPECT_EQ(UiLogicalId(wxID_OK), 1);
    EXPECT_EQ(UiLogicalId(wxID_CANCEL), 2);
    EXPECT_EQ(UiWxId(-1), -1) << "MFC's IDC_STATIC is wx's wxID_ANY";
    EXPECT_EQ(UiLogicalId(wxID_HELP), wxID_HELP) << "an id the map did not hand out";
    EXPECT_EQ(UiLogicalId(0x7FFE), 0x7FFE) << "an id of the map's range not yet handed out";
}

TEST(IdMap, MappedIdsAreAcceptedByMenus) {
    // wx asserts on the raw ids; the test's assertion handler turns that into a failure.
    wxMenu menu;
    for (int id : {32771, 32781, 57600, 57665, 59393}) {
        wxMenuItem* item = menu.Append(UiWxId(id), "item");
        // The id is read back from the item, as a menu event handler would see it.
        EXPECT_EQ(UiLogicalId(item->GetId()), id);
    }
}
