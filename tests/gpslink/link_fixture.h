// A sensor link against the simulated sensor on COM5 of a registry store in
// the test's own folder, with the scripted window, at a small time scale.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gpstune/core/sensor_config.h"
#include "gpstune/link/sensor_link.h"
#include "platform/clock.h"
#include "sim/gps/gps_sentences.h"
#include "sim/gps/gps_simulator.h"
#include "tests/gpslink/fake_link_window.h"

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("KVRXTN_REGISTRY", (std::filesystem::current_path() / "registry").c_str(), 1);
        std::string error;
        ASSERT_TRUE(sim.Start("COM5", &error)) << error;
        Sim("period 50");
        config.ComPort = 5;
        link.TimeScale = 0.1;
        window.Attach(&link);
    }
    void TearDown() override {
        link.DisconnectPort();
        sim.Stop();
    }

    void Sim(const std::string& command) { ASSERT_EQ(sim.Command(command), "ok") << command; }
    // Manual connect at the baud code's rate; true when connected.
    bool ConnectManually(int code) {
        window.settings.ManualBaudSelect = 1;
        window.settings.ManualBaudRate = code;
        link.ConnectAutoBaud();
        return link.IsConnected();
    }
    // The lines the sensor received, as its log shows them.
    std::vector<std::string> Received() {
        std::vector<std::string> lines;
        for (const std::string& event : sim.Log()) {
            if (event.rfind("rx ", 0) == 0) lines.push_back(event.substr(3));
        }
        return lines;
    }
    static std::string Logged(const std::string& line) { return GpsEscaped(line); }
    int CountReceived(const std::string& line) {
        int count = 0;
        for (const std::string& received : Received()) count += received == Logged(line) ? 1 : 0;
        return count;
    }
    std::string SensorState() { return sim.Command("state"); }
    // Waits (bounded) until done() holds: the sensor reads on a thread of its own.
    static bool Eventually(const std::function<bool()>& done) {
        const int64_t end = PlatformMonotonicMs() + 5000;
        while (!done() && PlatformMonotonicMs() < end) PlatformSleepMs(2);
        return done();
    }
    bool SensorStateHas(const std::string& part) {
        return Eventually([&] { return SensorState().find(part) != std::string::npos; });
    }

    GpsSimulator sim;
    SensorConfig config;
    FakeLinkWindow window;
    SensorLink link{window, config};
};
