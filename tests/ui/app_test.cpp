/*
 * Checks that a posted quit request makes OnRun return its code, whether it is posted before the
 * loop starts or by a handler inside it, and is used up by that.
 */
#include <gtest/gtest.h>
#include <wx/app.h>

#include "platform/ui/ui_app.h"

// The test program's wx app is a UiApp (tests/ui/ui_test_main.cpp).

TEST(QuitRequest, PostedBeforeTheLoopEndsTheProgramWithoutRunningIt) {
    bool loopRan = false;
    wxTheApp->CallAfter([&loopRan] { loopRan = true; });
    UiPostQuit(3);
    int code = 0;
    EXPECT_EQ(UiQuitPosted(&code), 1);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(wxTheApp->OnRun(), 3);
    EXPECT_FALSE(loopRan);
    EXPECT_EQ(UiQuitPosted(), 0) << "the loop took the request";
    // The skipped call is still queued, so running the queue by hand proves it was not lost.
    wxTheApp->ProcessPendingEvents();
    EXPECT_TRUE(loopRan);
}

TEST(QuitRequest, PostedFromAHandlerEndsTheRunningLoopAtIdle) {
    wxTheApp->CallAfter([] { UiPostQuit(4); });
    EXPECT_EQ(wxTheApp->OnRun(), 4);
    EXPECT_EQ(UiQuitPosted(), 0);
}
