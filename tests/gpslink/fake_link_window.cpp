/*
 * Plays the window's part for SensorLink and keeps a record for the tests. The Post functions may
 * run on the receive thread: they only queue events under mutex_. PumpMessages takes the queue
 * over and calls the link on the pumping thread, so Attach must come before the first event is
 * delivered. The script, the records and timerDueMs_ are used without that lock elsewhere and
 * belong to the thread that runs the link.
 */
#include "tests/gpslink/fake_link_window.h"

#include <chrono>

#include "gpstune/link/sensor_link.h"
#include "platform/clock.h"
#include "platform/process.h"

namespace {

constexpr int kIdleWaitMs = 2;  // longest wait of an empty pump

}  // namespace

LinkAnswer FakeLinkWindow::MessageBox(const std::string& text, const std::string& caption, LinkIcon icon,
                                      LinkButtons buttons) {
    // Recorded first, then onBox runs, then the answer is taken, so a callback can still queue the
    // answer for this very box. Ok boxes use up no scripted answer. The callback's reference
    // points into boxes, so it must not add to or clear that vector while using it.
    boxes.push_back({text, caption, icon, buttons});
    if (onBox) onBox(boxes.back());
    if (buttons == LinkButtons::Ok) return LinkAnswer::Ok;
    if (answers.empty()) return LinkAnswer::Cancel;
    const LinkAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

void FakeLinkWindow::SetPleaseWaitText(int control, const std::string& text) {
    (void)control;
    texts.push_back(text);
    if (onText) onText(text);
}

bool FakeLinkWindow::StartTimer(int milliseconds) {
    // There is a single timer: starting it again replaces the earlier due time, and -1 means none
    // is running.
    timerDueMs_ = PlatformMonotonicMs() + milliseconds;
    return true;
}

void FakeLinkWindow::Post(Event event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(event));
    }
    // Notified after the lock is released, so the woken pump does not run straight into a held
    // mutex.
    posted_.notify_one();
}

void FakeLinkWindow::PostLine(std::string line) { Post({Kind::Line, std::move(line)}); }
void FakeLinkWindow::PostPortLost() { Post({Kind::PortLost, ""}); }
void FakeLinkWindow::PressCancel() { Post({Kind::Cancel, ""}); }

std::vector<std::string> FakeLinkWindow::QueuedLines() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> lines;
    for (const Event& event : queue_) {
        if (event.kind == Kind::Line) lines.push_back(event.line);
    }
    return lines;
}

void FakeLinkWindow::PumpMessages() {
    std::deque<Event> events;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool timerDue = timerDueMs_ >= 0 && PlatformMonotonicMs() >= timerDueMs_;
        if (queue_.empty() && !timerDue) {
            // Has no predicate, because an early wake does no harm: the batch is just empty and
            // the caller pumps again.
            posted_.wait_for(lock, std::chrono::milliseconds(kIdleWaitMs));
        }
        // Swapping lets the handlers run without the mutex, so they may post or press Cancel
        // themselves. Such events wait for the next pump.
        events.swap(queue_);
    }
    for (const Event& event : events) {
        if (event.kind == Kind::Line) link_->OnLineReceived(event.line);
        if (event.kind == Kind::PortLost) link_->OnPortLost();
        if (event.kind == Kind::Cancel) link_->OnCancelRequest();
    }
    // A due timer comes after the messages that were already waiting.
    if (timerDueMs_ >= 0 && PlatformMonotonicMs() >= timerDueMs_) {
        // Cleared before the call so that OnTimer can start the timer again; clearing it
        // afterwards would wipe out the new due time.
        timerDueMs_ = -1;
        link_->OnTimer();
    }
}

bool FakeLinkWindow::ChooseFile(const std::string& filter, const std::string& folder, std::string* path) {
    (void)folder;
    dialogFilters.push_back(filter);
    if (chosenFiles.empty()) return false;
    *path = chosenFiles.front();
    chosenFiles.pop_front();
    // An empty scripted name is used up and counts as a cancelled dialog.
    return !path->empty();
}

bool FakeLinkWindow::StartProgram(const std::vector<std::string>& argv) {
    started.push_back(argv);
    std::vector<const char*> arguments;
    // The program gets argv[1] onwards, ended by a null pointer. The pointers borrow from argv,
    // which must hold at least the program's path. The wait below lets a test read the program's
    // output as soon as this returns.
    for (size_t i = 1; i < argv.size(); ++i) arguments.push_back(argv[i].c_str());
    arguments.push_back(nullptr);
    PlatformProcess process{};
    if (!PlatformProcessStart(argv[0].c_str(), arguments.data(), &process)) return false;
    while (PlatformProcessRunning(&process) == 1) PlatformSleepMs(5);
    return true;
}
