// Gpstune in-process against the simulated sensor: the sensor on COM5 in a
// registry store of the test's own, the profile's port 5, the editor started
// and its link at a tenth of its durations.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "sim/gps/gps_simulator.h"
#include "tests/gpstune/gpstune_fixture.h"

class GpstuneSensorTest : public GpstuneTest {
protected:
    void SetUp() override {
        GpstuneTest::SetUp();
        setenv("KVRXTN_REGISTRY", (std::filesystem::current_path() / "registry").c_str(), 1);
        std::string error;
        ASSERT_TRUE(sim.Start("COM5", &error)) << error;
        ASSERT_EQ(sim.Command("period 50"), "ok");
        IniProfileOpen(profile);
        IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_PORT, 5);
        ASSERT_NE(Start(), nullptr);
        frame->Link().TimeScale = 0.1;
    }
    void TearDown() override {
        GpstuneTest::TearDown();
        sim.Stop();
    }

    GpsSimulator sim;
};
