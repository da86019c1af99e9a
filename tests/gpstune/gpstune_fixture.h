// Gpstune in-process: a fresh profile in the test's folder, the recorder
// answering every box and file dialog, and a script for the editor's own
// modal dialogs (each step acts on the open dialog and says how it ends).
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>

#include "gpstune/app/gpstune_app.h"
#include "gpstune/app/gpstune_frame.h"
#include "gpstune/app/gpstune_ids.h"
#include "gpstune/core/gpstune_profile.h"
#include "gpstune/core/sensor_config.h"
#include "platform/ini_profile.h"
#include "platform/ui/ui_ids.h"
#include "tests/support/test_files.h"
#include "tests/ui/ui_test_support.h"

// Runs a step for each custom modal dialog that opens; with no step left the
// recorder answers.
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    void Then(std::function<int(wxDialog*)> step) { steps_.push_back(std::move(step)); }
    size_t Pending() const { return steps_.size(); }

protected:
    int Enter(wxDialog* dialog) override {
        if (steps_.empty()) return wxID_NONE;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        return step(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<std::function<int(wxDialog*)>> steps_;
};

class GpstuneTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = (std::filesystem::current_path() / "Gpstune.INI").string();
        setenv("GPSTUNE_PROFILE", profile.c_str(), 1);
        TheSensorConfig = SensorConfig();
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->Document().SetUploaded(1);  // no questions at close
            frame->Close(true);
            frame = nullptr;
        }
        UiTestPump();
    }

    // Starts the program; the base-model dialog ends with baseModelAnswer (OK keeps the first button).
    GpstuneFrame* Start(int baseModelAnswer = wxID_OK) {
        recorder.AnswerModal(baseModelAnswer);
        GpstuneApp::StartUp();
        frame = GpstuneApp::MainFrame();
        UiTestPump();
        return frame;
    }
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, UiWxId(id));
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    std::string LastBox() const { return recorder.boxes.empty() ? "" : recorder.boxes.back().text.utf8_string(); }
    bool BoxShown(const std::string& text) const {
        for (const auto& box : recorder.boxes) {
            if (box.text.utf8_string() == text) return true;
        }
        return false;
    }
    static std::string Fixture(const std::string& name) { return TestDataPath("gpscore/cfg/" + name); }
    static SensorConfig& Config() { return TheSensorConfig; }

    std::string profile;
    UiRecorder recorder;
    DialogScript script;
    GpstuneFrame* frame = nullptr;
};
