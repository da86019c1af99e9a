// The port and its receive thread against the simulated sensor: bursts posted
// whole, stops that race the thread's start, repeated connects leaving
// nothing behind, and one connect and upload at real time.
#include "gpstune/link/comm_port.h"

#include <dirent.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/win_error.h"
#include "tests/gpslink/link_fixture.h"

namespace {

// Counts the "." and ".." entries too, and for /proc/self/fd also the descriptor opendir itself
// holds. These extras are the same in each call, so compare two results with each other rather
// than with an absolute number. Gives -1 if the folder cannot be opened.
int CountEntries(const char* folder) {
    DIR* dir = opendir(folder);
    if (dir == nullptr) return -1;
    int count = 0;
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
    return count;
}

TEST_F(LinkTest, BurstOfLinesIsPostedWholeWhileTheInterfaceIsBusy) {
    CSerialPort port("COM5", 4800);
    ASSERT_TRUE(port.IsOpen()) << port.LastError;
    ASSERT_TRUE(port.StartThread(window));
    // A second start while the thread runs is refused and reports why through LastError.
    EXPECT_FALSE(port.StartThread(window));
    EXPECT_EQ(port.LastError, PLATFORM_ERROR_ALREADY_EXISTS);
    Sim("period 1000000");
    Sim("flood 150");  // more than the ring's 64 slots, nobody pumping
    const std::string gga = GpsPeriodicLines(0).front();
    std::vector<std::string> sensorLines;  // everything the sensor may send meanwhile
    for (int index = 0; index < kGpsSentenceCount; ++index) {
        for (const std::string& line : GpsPeriodicLines(index)) sensorLines.push_back(line);
    }
    // Polls for up to five seconds. QueuedLines copies without removing, so each snapshot holds
    // everything posted so far and the count can only grow.
    const int64_t end = PlatformMonotonicMs() + 5000;
    std::vector<std::string> lines;
    while (PlatformMonotonicMs() < end) {
        lines = window.QueuedLines();
        if (std::count(lines.begin(), lines.end(), gga) >= 150) break;
        PlatformSleepMs(5);
    }
    port.StopThread();
    // At least 150 rather than exactly 150, because the sensor's periodic output can contain the
    // same sentence.
    EXPECT_GE(std::count(lines.begin(), lines.end(), gga), 150);
    for (size_t i = 0; i < lines.size(); ++i) {
        // A line cut short or run together with its neighbour equals none of the known sentences,
        // so comparing whole strings finds it.
        ASSERT_NE(std::find(sensorLines.begin(), sensorLines.end(), lines[i]), sensorLines.end()) << "torn line " << i;
    }
}

TEST_F(LinkTest, StopRightAfterStartNeverHangsOrLeaks) {
    const int threads = CountEntries("/proc/self/task");
    // Each round builds and destroys its own port, so a thread left behind by a single round would
    // raise the final count.
    for (int i = 0; i < 200; ++i) {
        CSerialPort port("COM5", 115200);
        ASSERT_TRUE(port.StartThread(window));
        port.StopThread();
        EXPECT_FALSE(port.ThreadRunning());
    }
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
}

TEST_F(LinkTest, HundredConnectsLeaveNoDescriptorOrThread) {
    // The baselines are taken after the fixture is set up, so what the fixture itself holds open
    // is in both counts.
    const int descriptors = CountEntries("/proc/self/fd");
    const int threads = CountEntries("/proc/self/task");
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(ConnectManually(3)) << i;
        link.DisconnectPort();
    }
    EXPECT_EQ(CountEntries("/proc/self/fd"), descriptors);
    EXPECT_EQ(CountEntries("/proc/self/task"), threads);
    // One success box for each connect; disconnecting shows none.
    EXPECT_EQ(window.boxes.size(), 100u);
}

TEST_F(LinkTest, RealTimeConnectAt4800AndFullUpload) {
    link.TimeScale = 1.0;
    Sim("period 1000");
    ASSERT_TRUE(ConnectManually(3));
    EXPECT_EQ(link.OnSendConfiguration(), 1);
    EXPECT_EQ(window.boxes.size(), 1u) << "only the connect's success box";
    // One entry from the connect's probe and 17 from the upload.
    EXPECT_EQ(Received().size(), 1u + 17u);
}

}  // namespace
