/*
 * Drives TipLogic with hand-made mouse moves, button presses, idle calls and 50 ms ticks, and
 * checks which actions it asks for and in which order. ActionLog turns each callback into a line
 * of text. Taking the lines empties the log, so each check covers just what happened since the
 * previous one. No real window or clock is involved, because time passes only through Tick. The
 * last test checks TipPosition separately, as plain arithmetic on a table of rows.
 */
#include "gpstune/app/tip_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kConnect = 32776;
constexpr int kDisconnect = 32777;
constexpr TipPoint kOnConnect{100, 12};
constexpr TipPoint kOnDisconnect{124, 12};

// Records what the bar would do, one line per action.
class ActionLog : public TipActions {
public:
    void ShowTip(int command, TipPoint cursor) override {
        Add("tip " + std::to_string(command) + " at " + std::to_string(cursor.x) + "," + std::to_string(cursor.y));
    }
    void HideTip() override { Add("hide"); }
    void ShowPrompt(int command) override { Add("prompt " + std::to_string(command)); }
    void ClearPrompt() override { Add("clear"); }
    // The actions since the last call.
    std::vector<std::string> Take() { return std::exchange(lines_, {}); }

private:
    void Add(std::string line) { lines_.push_back(std::move(line)); }
    std::vector<std::string> lines_;
};

using Lines = std::vector<std::string>;

class TipLogicTest : public testing::Test {
protected:
    // Rests at cursor for ms in ticks of 50 ms.
    void Rest(TipPoint cursor, int ms, bool active = true) {
        // A duration that is not a multiple of 50 rounds up to a whole tick; 250 ms gives five
        // ticks.
        for (int t = 0; t < ms; t += 50) logic.Tick(50, cursor, active);
    }
    // Points at the Connect button and lets its tip show.
    void ShowConnectTip() {
        // Needs an empty log and no Connect prompt on show, since the check below expects exactly
        // one prompt line and one tip line. A failed ASSERT here leaves this helper but not the
        // test that called it.
        logic.MouseMove(kOnConnect, kConnect, true);
        Rest(kOnConnect, kTipDelayMs);
        ASSERT_EQ(log.Take(), (Lines{"prompt 32776", "tip 32776 at 100,12"}));
    }

    // Declared before logic, which is constructed with it.
    ActionLog log;
    TipLogic logic{log};
};

TEST_F(TipLogicTest, RestingOnAButtonShowsThePromptAtOnceAndTheTipAfterTheDelay) {
    logic.MouseMove(kOnConnect, kConnect, true);
    EXPECT_EQ(log.Take(), (Lines{"prompt 32776"}));
    // One tick short of the delay, so the log must stay empty; the single tick after it completes
    // the wait.
    Rest(kOnConnect, kTipDelayMs - 50);
    EXPECT_EQ(log.Take(), Lines{});
    Rest(kOnConnect, 50);
    EXPECT_EQ(log.Take(), (Lines{"tip 32776 at 100,12"}));
    // Resting on does not show the same tip a second time.
    Rest(kOnConnect, 1000);
    EXPECT_EQ(log.Take(), Lines{});
}

TEST_F(TipLogicTest, EveryMoveRestartsTheWaitAndAMovedPointerGetsNoTip) {
    logic.MouseMove(kOnConnect, kConnect, true);
    Rest(kOnConnect, 200);
    logic.MouseMove({101, 12}, kConnect, true);
    // Both rests add up to 400 ms, yet no tip appears because the move by one pixel began a new
    // wait. The 50 ms that follow bring the second wait to 250 ms, and the tip takes the new
    // position. The prompt is logged once, since the command did not change.
    Rest({101, 12}, 200);
    EXPECT_EQ(log.Take(), (Lines{"prompt 32776"}));
    Rest({101, 12}, 50);
    EXPECT_EQ(log.Take(), (Lines{"tip 32776 at 101,12"}));

    logic.MouseMove({102, 12}, kConnect, true);  // the shown tip stays
    Rest({103, 12}, kTipDelayMs);                // pointer no longer where the wait began
    EXPECT_EQ(log.Take(), Lines{});
    EXPECT_EQ(logic.ShownCommand(), kConnect);
}

TEST_F(TipLogicTest, AnotherButtonHidesTheFirstTipAndShowsItsOwnAfterANewRest) {
    ShowConnectTip();
    logic.MouseMove(kOnDisconnect, kDisconnect, true);
    // The prompt changes before the old tip is hidden, and the comparison is sensitive to that
    // order.
    EXPECT_EQ(log.Take(), (Lines{"prompt 32777", "hide"}));
    Rest(kOnDisconnect, kTipDelayMs);
    EXPECT_EQ(log.Take(), (Lines{"tip 32777 at 124,12"}));
}

TEST_F(TipLogicTest, APressHidesTheTipUntilReleaseAndTheNextMove) {
    ShowConnectTip();
    logic.ButtonDown();
    // The press removes only the tip; the prompt stays until the move that follows.
    EXPECT_EQ(log.Take(), (Lines{"hide"}));
    logic.MouseMove(kOnConnect, kConnect, true);
    Rest(kOnConnect, 1000);
    logic.ButtonUp();
    // Release alone does not start a new wait, even with the pointer at rest over the button. The
    // next move does.
    Rest(kOnConnect, 1000);
    EXPECT_EQ(log.Take(), (Lines{"clear"}));  // the move while pressed drops the prompt too
    logic.MouseMove(kOnConnect, kConnect, true);
    Rest(kOnConnect, kTipDelayMs);
    EXPECT_EQ(log.Take(), (Lines{"prompt 32776", "tip 32776 at 100,12"}));
}

TEST_F(TipLogicTest, LeavingTheButtonsClearsThePromptAtTheNextIdleOrMove) {
    ShowConnectTip();
    // Idle with the command already on show changes nothing, while command 0 stands for no button
    // and removes both prompt and tip.
    logic.Idle(kConnect, true);
    EXPECT_EQ(log.Take(), Lines{});
    logic.Idle(0, true);
    EXPECT_EQ(log.Take(), (Lines{"clear", "hide"}));
    EXPECT_EQ(logic.PromptCommand(), 0);

    ShowConnectTip();
    logic.MouseMove({60, 12}, 0, true);  // a separator or the bar's empty end
    EXPECT_EQ(log.Take(), (Lines{"clear", "hide"}));
    // The move already cleared everything, so the idle call has nothing left to undo and logs
    // nothing.
    logic.Idle(0, true);
    EXPECT_EQ(log.Take(), Lines{});
}

TEST_F(TipLogicTest, AnInactiveWindowGetsNoTipAndLosesTheShownOne) {
    // Inactive covers a modal dialog open (window disabled), minimised and in the background.
    logic.MouseMove(kOnConnect, kConnect, false);
    // An inactive window gets no prompt either, so the log stays empty from the move onwards.
    Rest(kOnConnect, 1000, false);
    EXPECT_EQ(log.Take(), Lines{});

    logic.MouseMove(kOnConnect, kConnect, true);
    Rest(kOnConnect, kTipDelayMs, false);  // became inactive during the wait
    logic.Idle(kConnect, false);
    // No hide line here, because the tip never came up: the inactive ticks blocked it and Idle
    // then dropped the prompt.
    EXPECT_EQ(log.Take(), (Lines{"prompt 32776", "clear"}));

    ShowConnectTip();
    logic.Idle(kConnect, false);
    EXPECT_EQ(log.Take(), (Lines{"clear", "hide"}));
}

// Horizontally, the tip may touch the right edge but not pass it: 1220 + 60 = 1280 stays, while
// 1250 + 60 = 1310 is pulled back to 1280 - 60 = 1220. Vertically, 980 + 24 + 20 = 1024 still
// fits, while 990 + 24 + 20 = 1034 does not. The fallback is 1024 - 20 - 24 = 980 whatever the
// pointer's height, which is why the rows at 990 and 1023 expect the same y.
TEST(TipPlacement, BelowThePointerAndKeptOnTheScreen) {
    constexpr TipSize kScreen{1280, 1024};
    constexpr TipSize kTip{60, 20};
    constexpr int kGap = 24;
    const struct {
        const char* legend;
        TipPoint cursor;
        TipPoint expected;
    } rows[] = {
        {"in the open", {100, 40}, {100, 64}},
        {"ends just inside the right edge", {1219, 40}, {1219, 64}},
        {"would touch the right edge", {1220, 40}, {1220, 64}},
        {"passes the right edge", {1250, 40}, {1220, 64}},
        {"ends at the bottom", {100, 980}, {100, 1004}},
        {"passes the bottom: moved above it by the gap", {100, 990}, {100, 980}},
        {"bottom right corner", {1279, 1023}, {1220, 980}},
    };
    for (const auto& row : rows) {
        const TipPoint at = TipPosition(row.cursor, kTip, kScreen, kGap);
        EXPECT_EQ(at, row.expected) << row.legend << ": " << at.x << "," << at.y;
    }
}

}  // namespace
