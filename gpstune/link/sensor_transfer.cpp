// Whole-configuration operations of the link: upload, download with the
// detection of transmitted sentences, and the sensor command buttons.
#include "gpstune/link/sensor_link.h"

#include <algorithm>

#include "gpstune/core/sensor_tables.h"
#include "gpstune/core/sentence_build.h"
#include "platform/civil_time.h"
#include "platform/clock.h"

namespace {

// Length of the listening window, passed through Scaled before use. The wait text in
// DownloadConfiguration promises up to 10 seconds, so the two have to change together.
constexpr int kDetectionMs = 10000;

struct CommandRow {
    SensorCommand command;
    const char* sentence;
    const char* notConnected;
    const char* failure;
    const char* failureCaption;
};

// OnSensorCommand uses the row it finds without testing for the end of the table, so a
// SensorCommand needs a row here before a button may pass it.
const CommandRow kCommands[] = {
    {SensorCommand::Reset, RESET_SENTENCE, "You must be connected before you can reset!", "Reset did not succeed.",
     "Reset fail"},
    {SensorCommand::Autolocate, AUTOLOCATE_SENTENCE, "You must be connected before you can set autolocate!",
     "Set autolocate did not succeed.", "Set autolocate fail"},
    {SensorCommand::NonVolatileReset, NONVOLATILE_RESET_SENTENCE,
     "You must be connected before you can reset non-vol. memory!", "Reset non-vol. did not succeed.",
     "Reset non-vol. fail"},
    {SensorCommand::TestMode, TEST_MODE_SENTENCE, "You must be connected before you can go to test mode!",
     "Set to test mode did not succeed.", "Set test mode fail"},
};

}  // namespace

// Stops at the first sentence that fails and returns 0; the sentences before it have already gone
// out and are not taken back.
int SensorLink::UploadConfiguration() {
    for (int i = 0; i < SENTENCE_COUNT; ++i) {
        if (!SendSentence(BuildSentenceEnable(SentenceNames[i], Config.SentenceEnabled[i]))) return 0;
    }
    // Read after the enable loop, so the position sentence carries the time of its own sending
    // rather than of the start of the upload.
    const PlatformCivilTime utc = PlatformSecondsToCivil(PlatformUtcNow().seconds);
    if (!SendSentence(BuildPositionSentence(Config, utc))) return 0;
    if (!SendSentence(BuildConfigSentence(Config))) return 0;
    return SendSentence(BuildConfig1Sentence(Config));
}

int SensorLink::OnSendConfiguration() {
    Window.EnableFrame(false);
    Cancelled = 0;
    Window.ShowPleaseWait();
    // The result is held until the monitor is cleared and the frame enabled again, so a failed
    // upload leaves the window usable too.
    const int result = UploadConfiguration();
    ClearMonitor();
    Window.HidePleaseWait();
    Window.EnableFrame(true);
    return result;
}

// Returns 0 only when there is no connection. DownloadConfiguration reports nothing back, so 1
// does not tell whether the queries were answered.
int SensorLink::GetConfiguration() {
    if (!IsConnected()) {
        Window.MessageBox("Connection must be established before downloading.", "Downloading Fail", LinkIcon::Warning,
                          LinkButtons::Ok);
        return 0;
    }
    Window.EnableFrame(false);
    Cancelled = 0;
    Window.ShowPleaseWait();
    DownloadConfiguration();
    Window.HidePleaseWait();
    Window.EnableFrame(true);
    Window.InvalidateView();
    return 1;
}

void SensorLink::DownloadConfiguration() {
    QueryMode = 1;
    Detection.Detecting = 0;
    // The && chain ends at the first query without an answer; detection is then skipped and
    // SentenceEnabled keeps its values.
    const bool answered = QuerySentence(POSITION_QUERY, POSITION_REPLY_PREFIX) &&
                          QuerySentence(CONFIG_QUERY, CONFIG_REPLY_PREFIX) &&
                          QuerySentence(CONFIG1_QUERY, CONFIG1_REPLY_PREFIX);
    QueryMode = 0;
    if (!answered) return;
    StartSentenceDetection(Detection);
    // Cleared before the timer starts, since a flag left from an earlier timer would end the wait
    // below at once.
    TimerFired = 0;
    // The lower bound of 1 keeps a scaled-down interval from becoming zero.
    if (Window.StartTimer(std::max(1, Scaled(kDetectionMs)))) {
        Window.SetPleaseWaitText(PLEASE_WAIT_TEXT, "Detecting transmitted sentences...\n  (may take up to 10 seconds)");
        PumpUntil([this] { return !Detection.Detecting || TimerFired; });
        Window.KillTimer();
        // Runs after a time-out as well: Seen replaces the whole enable list, whatever was marked
        // by then.
        std::copy(std::begin(Detection.Seen), std::end(Detection.Seen), std::begin(Config.SentenceEnabled));
    }
    // Still set when the timer ran out or could not be started.
    Detection.Detecting = 0;
}

int SensorLink::OnSensorCommand(SensorCommand command) {
    const CommandRow* row = std::find_if(std::begin(kCommands), std::end(kCommands),
                                         [command](const CommandRow& r) { return r.command == command; });
    if (!IsConnected()) {
        Window.MessageBox(row->notConnected, "Please connect first", LinkIcon::Information, LinkButtons::Ok);
        return 0;
    }
    Cancelled = 0;  // a Cancel of an earlier operation must not fail this one
    Window.ShowPleaseWait();
    const int result = SendSentence(row->sentence);
    // Shown while the wait notice is still up; the notice is hidden on both outcomes afterwards.
    if (!result) Window.MessageBox(row->failure, row->failureCaption, LinkIcon::Warning, LinkButtons::Ok);
    Window.HidePleaseWait();
    return result;
}
