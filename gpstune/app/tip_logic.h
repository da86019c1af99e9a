// The tool bar's own tips and status-bar prompts, driven by pointer
// positions, timer ticks, presses and idle updates. The tip of a button
// shows once the pointer has rested on it for kTipDelayMs; its prompt shows
// at once. Both go when the pointer leaves the buttons (the prompt at the
// next move or idle update), at a press, and while the window is not the
// active, enabled, restored main window. wx-free: the window side carries
// out the actions.
#pragma once

struct TipPoint {
    int x;
    int y;
    bool operator==(const TipPoint&) const = default;
};

struct TipSize {
    int width;
    int height;
};

constexpr int kTipDelayMs = 250;

class TipActions {
public:
    virtual ~TipActions() = default;
    // Shows the tip of command below cursor (screen coordinates).
    virtual void ShowTip(int command, TipPoint cursor) = 0;
    virtual void HideTip() = 0;
    virtual void ShowPrompt(int command) = 0;
    // Puts the status bar's own text back.
    virtual void ClearPrompt() = 0;
};

class TipLogic {
public:
    explicit TipLogic(TipActions& actions) : actions_(actions) {}

    // The pointer moved to cursor over the bar; command is the button under
    // it (0: none or a separator); windowActive as above.
    void MouseMove(TipPoint cursor, int command, bool windowActive);
    // elapsedMs passed; cursor is where the pointer is now.
    void Tick(int elapsedMs, TipPoint cursor, bool windowActive);
    void ButtonDown();
    void ButtonUp();
    // The idle update, with the button now under the pointer.
    void Idle(int command, bool windowActive);

    int TipCommand() const { return tipCommand_; }
    int ShownCommand() const { return shownCommand_; }
    int PromptCommand() const { return promptCommand_; }

private:
    bool Active(bool windowActive) const { return windowActive && !buttonDown_; }
    void CancelTip();
    void ClearPrompt();

    TipActions& actions_;
    int tipCommand_ = 0;
    int shownCommand_ = 0;
    int promptCommand_ = 0;
    TipPoint tipPoint_{0, 0};
    int restMs_ = 0;
    bool timerRunning_ = false;
    bool buttonDown_ = false;
};

// Where a tip of size goes for the pointer at cursor: gap pixels below it
// (the menu-bar height plus 5), moved left to end at the screen's right
// edge, and above the bottom by the same gap when it would pass the bottom.
TipPoint TipPosition(TipPoint cursor, TipSize size, TipSize screen, int gap);
