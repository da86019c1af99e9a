// Records the viewer's message boxes in place of showing them, for as long as it lives.
#pragma once

#include <string>
#include <vector>

#include "Utilities/View/viewer/view_messages.h"

struct RecordedMessage {
    int kind;
    std::string text;
};

class MessageRecorder {
public:
    MessageRecorder() {
        Messages().clear();
        ViewSetMessageSink([](int kind, const char* text) { Messages().push_back({kind, text}); });
    }
    ~MessageRecorder() { ViewSetMessageSink(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    static std::vector<RecordedMessage>& Messages() {
        static std::vector<RecordedMessage> messages;
        return messages;
    }
    // The text after the dated first line and the blank line of a ReportError box.
    static std::string Undated(const RecordedMessage& message) {
        const size_t blank = message.text.find("\n\n");
        return blank == std::string::npos ? message.text : message.text.substr(blank + 2);
    }
};
