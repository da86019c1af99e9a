/*
 * Turns pointer moves, ticks, presses and idle updates into calls on actions_. A move shows the
 * prompt at once and arms a rest count, which Tick raises until the tip is due. Pending tip, shown
 * tip and prompt are each remembered as a command, with 0 for none, so a hide or clear goes out
 * only when there is something to undo.
 */
#include "gpstune/app/tip_logic.h"

void TipLogic::MouseMove(TipPoint cursor, int command, bool windowActive) {
    if (!Active(windowActive)) {
        CancelTip();
        ClearPrompt();
        return;
    }
    if (command == 0) {
        ClearPrompt();
        CancelTip();
        return;
    }
    if (command != promptCommand_) actions_.ShowPrompt(command);
    promptCommand_ = command;
    // Moving within the same button leaves its shown tip up.
    if (command != tipCommand_) CancelTip();
    tipPoint_ = cursor;
    tipCommand_ = command;
    // Any move restarts the rest: after 200 ms and a move, another 250 ms are needed.
    restMs_ = 0;
    timerRunning_ = true;
}

void TipLogic::Tick(int elapsedMs, TipPoint cursor, bool windowActive) {
    if (!timerRunning_) return;
    restMs_ += elapsedMs;
    if (restMs_ < kTipDelayMs) return;
    // One try per move, even if the tip is refused below.
    timerRunning_ = false;
    if (Active(windowActive) && cursor == tipPoint_ && tipCommand_ != 0 && tipCommand_ != shownCommand_) {
        shownCommand_ = tipCommand_;
        actions_.ShowTip(tipCommand_, cursor);
    }
}

void TipLogic::ButtonDown() {
    buttonDown_ = true;
    CancelTip();
}

void TipLogic::ButtonUp() {
    buttonDown_ = false;
    CancelTip();
}

void TipLogic::Idle(int command, bool windowActive) {
    if (Active(windowActive) && command != 0) return;
    ClearPrompt();
    CancelTip();
}

void TipLogic::CancelTip() {
    tipCommand_ = 0;
    timerRunning_ = false;
    if (shownCommand_ != 0) {
        shownCommand_ = 0;
        actions_.HideTip();
    }
}

void TipLogic::ClearPrompt() {
    if (promptCommand_ == 0) return;
    promptCommand_ = 0;
    actions_.ClearPrompt();
}

TipPoint TipPosition(TipPoint cursor, TipSize size, TipSize screen, int gap) {
    TipPoint at{cursor.x, cursor.y + gap};
    if (at.x + size.width >= screen.width) at.x = screen.width - size.width;
    // Screen height 600, gap 24, tip height 20, cursor.y 570: 594 + 20 passes 600, so y becomes
    // 556.
    if (at.y + size.height > screen.height) at.y = screen.height - gap - size.height;
    return at;
}
