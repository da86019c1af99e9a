// The three reply parsers, sentence detection and the monitor's line mapping
// over arbitrary lines, then the sentences built from whatever the replies
// left in the configuration: nothing may read outside its text or table, and
// every number printed must be finite.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gpstune/core/reply_parse.h"
#include "gpstune/core/sentence_build.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line(reinterpret_cast<const char*>(data), size);  // NUL-terminated by c_str()
    SensorConfig config;
    ParseReply(line.c_str(), config);
    ParsePositionReply(line.c_str(), config);
    ParseConfigReply(line.c_str(), config);
    ParseConfig1Reply(line.c_str(), config);

    SentenceDetection detection;
    StartSentenceDetection(detection);
    const int index = DetectSentence(detection, line.c_str());
    if (index < -1 || index >= SENTENCE_COUNT) abort();
    const int control = MonitorControlForLine(SkipToDollar(line.c_str()));
    if (control != 0 && (control < 1001 || control > 1075)) abort();

    for (const std::string& sentence : BuildUploadSentences(config, {2026, 1, 1, 0, 0, 0})) {
        if (sentence.find("nan") != std::string::npos || sentence.find("inf") != std::string::npos) abort();
        if (sentence.size() < 2 || sentence.compare(sentence.size() - 2, 2, "\r\n") != 0) abort();
    }
    return 0;
}
