// The persistent frame and its tip tool bar as real windows under openbox:
// window states and bar visibility saved and restored, and a tip shown for
// the real pointer.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <functional>

#include "gpstune/app/gpstune_ids.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/persistent_frame.h"
#include "gpstune/app/tip_toolbar.h"
#include "gpstune/app/toolbar_images.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "platform/ui/ui_ids.h"
#include "tests/ui/failure_snapshot.h"
#include "tests/ui/ui_test_support.h"
#include "tests/ui/window_manager.h"

namespace {

// Handles window-system and wx events until done() holds or the bound passes.
bool PumpUntil(const std::function<bool()>& done, int boundMs = 30000) {
    // The bound counts the sleeps alone, so the real wait is longer by the time the events take.
    for (int waited = 0; waited < boundMs; waited += 10) {
        // The argument makes a nested call return quietly instead of raising an assertion.
        wxTheApp->Yield(true);
        UiTestPump();
        if (done()) return true;
        wxMilliSleep(10);
    }
    // One last round, because an event may have arrived during the final sleep.
    UiTestPump();
    return done();
}

// Lets the window manager and the event loop settle for ms.
void Settle(int ms) { PumpUntil([] { return false; }, ms); }

// Initialised before the tests run, so the window manager is asked for before a frame opens; the
// calls matter here, not the values.
const bool windowManager = UseWindowManager();
const bool snapshot = KeepScreenOnFailure();

// No test depends on where a button lies, since PointAt finds it by its command. The zeros are not
// commands, yet they count as entries in the size given to AddCommands.
const int kCommands[] = {CmdFileOpen, CmdFileSave, 0, CmdConnect, CmdDisconnect, CmdGetConfiguration,
                         CmdSendConfiguration, 0, CmdSensorConfiguration, 0, CmdPrint};

// A persistent frame with the tip tool bar and a one-pane status bar.
class BarsFrame : public PersistentFrame {
public:
    BarsFrame() : PersistentFrame("Frame test") {
        tools = new TipToolBar(this, UiWxId(0xE800), kGpstuneStrings);
        tools->AddCommands(kCommands, static_cast<int>(std::size(kCommands)), ToolBarImages().data());
        SetToolBar(tools);
        CreateStatusBar(1);
        // The text that a prompt covers and that must come back once the pointer leaves the bar.
        SetStatusText("Idle");
        wxTheApp->SetTopWindow(this);
    }
    TipToolBar* tools;
};

// Tests work in rounds: put keys into the profile or change the window, Close to have the
// placement saved, then read the keys or Open a second frame that restores it.
class FrameWindow : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(IniProfileOpen("Gpstune.INI"), 1); }
    void TearDown() override {
        // The frame goes before the profile, since closing it writes the placement there.
        if (frame != nullptr) Close();
        IniProfileClose();
    }
    // A new frame shown as the program shows it, once the window manager has mapped it.
    void Open() {
        frame = new BarsFrame;
        frame->Show();
        // A frame restored minimised need not appear on screen, so being iconized also ends the
        // wait.
        ASSERT_TRUE(PumpUntil([this] { return frame->IsShownOnScreen() || frame->IsIconized(); }));
        Settle(300);
    }
    void Close() {
        // Destroy queues a top-level window for later deletion. The pump afterwards gives that its
        // turn, because tests read the saved keys straight after Close; clearing the pointer keeps
        // TearDown from closing the frame twice.
        frame->Destroy();
        frame = nullptr;
        UiTestPump();
    }
    int BarMiddle() const {
        const wxRect bar = frame->tools->GetScreenRect();
        return bar.GetTop() + bar.GetHeight() / 2;
    }
    // Sweeps the pointer along the bar from its left end, as a user would,
    // until the prompt is command's; returns where (the bar's end when never).
    int PointAt(int command) {
        wxUIActionSimulator pointer;
        const wxRect bar = frame->tools->GetScreenRect();
        int x = bar.GetLeft() + 2;
        // The 60 ms after each 4-pixel step let the bar handle the move before its prompt is read.
        // The pointer stays where the loop stops. Reaching the end raises no failure here, so
        // PromptCommand is what tells a hit from a miss.
        for (; x < bar.GetRight(); x += 4) {
            pointer.MouseMove(x, BarMiddle());
            Settle(60);
            if (frame->tools->Logic().PromptCommand() == command) break;
        }
        return x;
    }
    // The default tells a missing key from an empty one.
    static std::string Key(const char* key) { return IniProfileGetString(PROFILE_WINDOW_SIZE, key, "(none)"); }

    BarsFrame* frame = nullptr;
};

TEST_F(FrameWindow, WithoutTheSectionA500SquareOpensCentredWithBothBars) {
    Open();
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const wxRect expected(screen.GetWidth() / 2 - 250, screen.GetHeight() / 2 - 250, 500, 500);
    EXPECT_EQ(frame->GetRect(), expected);
    EXPECT_TRUE(frame->GetToolBar()->IsShown());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());
    Close();
    EXPECT_EQ(Key("icon"), "0");
    EXPECT_EQ(Key("max"), "0");
    EXPECT_EQ(Key("tool"), "1");
    EXPECT_EQ(Key("status"), "1");
}

TEST_F(FrameWindow, ASavedRectangleComesBackUnchanged) {
    IniProfileWriteString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, "0008 0016 0708 0516");
    Open();
    // The text holds edges while wxRect takes a size: 708 - 8 = 700 and 516 - 16 = 500. Saving the
    // same text again shows that opening and closing do not shift the window by its border.
    EXPECT_EQ(frame->GetRect(), wxRect(8, 16, 700, 500));
    Close();
    EXPECT_EQ(Key("Rect"), "0008 0016 0708 0516");
}

TEST_F(FrameWindow, MaximisedComesBackMaximisedOverItsNormalRectangle) {
    IniProfileWriteString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, "0100 0120 0700 0520");
    Open();
    frame->Maximize(true);
    // The maximised state can be reported before the new size arrives, so the wait also asks for
    // more than the normal width, 700 - 100 = 600.
    ASSERT_TRUE(PumpUntil([this] { return frame->IsMaximized() && frame->GetSize().x > 600; }));
    Settle(300);
    Close();
    EXPECT_EQ(Key("max"), "1");
    EXPECT_EQ(Key("icon"), "0");
    // The normal rectangle is saved, not the one that fills the screen; without it the second
    // frame would have no size to return to.
    EXPECT_EQ(Key("Rect"), "0100 0120 0700 0520");

    Open();
    EXPECT_TRUE(frame->IsMaximized());
    frame->Maximize(false);
    ASSERT_TRUE(PumpUntil([this] { return !frame->IsMaximized() && frame->GetSize().x == 600; }));
    EXPECT_EQ(frame->GetRect(), wxRect(100, 120, 600, 400));
}

TEST_F(FrameWindow, MinimisedWhileMaximisedComesBackMinimisedAndRestoresMaximised) {
    Open();
    frame->Maximize(true);
    ASSERT_TRUE(PumpUntil([this] { return frame->IsMaximized(); }));
    // Minimising must not clear the maximised flag: both are saved as 1, and the second frame
    // needs both to open minimised and become maximised when restored.
    frame->Iconize(true);
    ASSERT_TRUE(PumpUntil([this] { return frame->IsIconized(); }));
    Close();
    EXPECT_EQ(Key("icon"), "1");
    EXPECT_EQ(Key("max"), "1");

    Open();
    EXPECT_TRUE(frame->IsIconized());
    frame->Iconize(false);
    EXPECT_TRUE(PumpUntil([this] { return !frame->IsIconized() && frame->IsMaximized(); }));
}

TEST_F(FrameWindow, MinimisedFromNormalRestoresNormal) {
    Open();
    frame->Iconize(true);
    ASSERT_TRUE(PumpUntil([this] { return frame->IsIconized(); }));
    Close();
    EXPECT_EQ(Key("icon"), "1");
    EXPECT_EQ(Key("max"), "0");

    Open();
    EXPECT_TRUE(frame->IsIconized());
    frame->Iconize(false);
    ASSERT_TRUE(PumpUntil([this] { return !frame->IsIconized(); }));
    // A late maximise could still arrive after the window is restored; the pause gives it time to
    // show before the negative check.
    Settle(300);
    EXPECT_FALSE(frame->IsMaximized());
}

TEST_F(FrameWindow, AHiddenToolBarIsSavedAndComesBackHidden) {
    Open();
    frame->GetToolBar()->Hide();
    Close();
    EXPECT_EQ(Key("tool"), "0");
    EXPECT_EQ(Key("status"), "1");
    Open();
    EXPECT_FALSE(frame->GetToolBar()->IsShown());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());
}

TEST_F(FrameWindow, AnUnreadableRectOpensTheDefaultSquare) {
    IniProfileWriteString(PROFILE_WINDOW_SIZE, PROFILE_WINDOW_RECT, "-1000 -1000 99999 99999");
    Open();
    EXPECT_EQ(frame->GetSize(), wxSize(500, 500));
}

TEST_F(FrameWindow, RestingThePointerOnConnectShowsItsTipAndPromptUntilAPressOrLeave) {
    Open();
    // The simulated pointer acts on whichever window lies on top, so the frame has to be in front.
    frame->Raise();
    ASSERT_TRUE(PumpUntil([this] { return frame->IsActive(); }));
    wxUIActionSimulator pointer;
    const int x = PointAt(CmdConnect);
    const int y = BarMiddle();
    ASSERT_EQ(frame->tools->Logic().PromptCommand(), CmdConnect);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Connect to comm port ");
    // The prompt is already set when the sweep stops; the tip needs the pointer to rest, hence the
    // wait.
    ASSERT_TRUE(PumpUntil([this] { return frame->tools->ShownTip() != nullptr; }));
    const TipWindow* tip = frame->tools->ShownTip();
    EXPECT_EQ(tip->GetLabel(), "Connect");
    EXPECT_EQ(tip->GetScreenRect().GetLeft(), x);
    EXPECT_GT(tip->GetScreenRect().GetTop(), y);

    // A press hides it until the release and the next move.
    pointer.MouseDown();
    ASSERT_TRUE(PumpUntil([this] { return frame->tools->ShownTip() == nullptr; }));
    Settle(500);
    pointer.MouseUp();
    Settle(500);
    // The release alone does not bring the tip back, even after half a second; the one-pixel move
    // that follows does.
    EXPECT_EQ(frame->tools->ShownTip(), nullptr);
    pointer.MouseMove(x + 1, y);
    EXPECT_TRUE(PumpUntil([this] { return frame->tools->ShownTip() != nullptr; }));

    // Off the bar: tip and prompt go, the status bar's own text comes back.
    pointer.MouseMove(x, frame->GetScreenRect().GetBottom() - 60);
    ASSERT_TRUE(PumpUntil([this] { return frame->tools->Logic().PromptCommand() == 0; }));
    EXPECT_EQ(frame->tools->ShownTip(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Idle");
}

TEST_F(FrameWindow, DisabledButtonsShowTheirTipsAndPromptsToo) {
    Open();
    frame->Raise();
    ASSERT_TRUE(PumpUntil([this] { return frame->IsActive(); }));
    // Where the two buttons are, found while they are enabled.
    const int disconnect = PointAt(CmdDisconnect);
    const int download = PointAt(CmdGetConfiguration);
    ASSERT_EQ(frame->tools->Logic().PromptCommand(), CmdGetConfiguration);
    wxUIActionSimulator pointer;
    // A point in the client area, clear of both bars, where no prompt applies.
    const wxPoint away(frame->GetScreenRect().GetLeft() + 40, frame->GetScreenRect().GetBottom() - 60);
    pointer.MouseMove(away);
    ASSERT_TRUE(PumpUntil([this] { return frame->tools->Logic().PromptCommand() == 0; }));

    frame->tools->EnableTool(UiWxId(CmdDisconnect), false);
    frame->tools->EnableTool(UiWxId(CmdGetConfiguration), false);
    Settle(200);
    struct Stop {
        int x;
        int command;
        const char* prompt;
        const char* tip;
    };
    for (const Stop& stop : {Stop{disconnect, CmdDisconnect, "Disconnect from comm port ", "Disconnect"},
                             Stop{download, CmdGetConfiguration, "Download configuration from sensor board. ",
                                  "Get Config from GPS"}}) {
        // Straight from the client area onto the disabled button.
        pointer.MouseMove(away);
        // Waiting for 0 first keeps the prompt or tip of the previous button from satisfying the
        // checks of this one.
        ASSERT_TRUE(PumpUntil([this] { return frame->tools->Logic().PromptCommand() == 0; }));
        pointer.MouseMove(stop.x, BarMiddle());
        ASSERT_TRUE(PumpUntil([&] { return frame->tools->Logic().PromptCommand() == stop.command; }))
            << stop.tip;
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), stop.prompt);
        ASSERT_TRUE(PumpUntil([this] { return frame->tools->ShownTip() != nullptr; })) << stop.tip;
        EXPECT_EQ(frame->tools->ShownTip()->GetLabel(), stop.tip);
    }
    pointer.MouseMove(away);
    ASSERT_TRUE(PumpUntil([this] { return frame->tools->Logic().PromptCommand() == 0; }));
    EXPECT_EQ(frame->tools->ShownTip(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Idle");
}

}  // namespace
