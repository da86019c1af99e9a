// A viewer record with a generated fw file open, for the window-free tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Utilities/View/scangen/scan_generator.h"
#include "Utilities/View/viewer/view_scan.h"
#include "Utilities/View/viewer/view_startup.h"
#include "tests/view/message_recorder.h"

class OpenViewerTest : public testing::Test {
protected:
    // Starts the viewer for a work area of the width and opens a fw file of the points.
    void OpenScan(int workAreaWidth, int64_t points) {
        InitViewer(app, workAreaWidth, 1024);
        ScanGenOptions options;
        options.points = points;
        options.period = 37;
        std::string error;
        ASSERT_EQ(ScanGenWrite("scan.asc", options, &error), 1) << error;
        ASSERT_EQ(OpenAscFile(app, "scan.asc"), 1) << app.ErrorText;
        generated = options;
    }
    // The first raw value of a generated point.
    int32_t GeneratedChannel0(int64_t point) const {
        int32_t values[4];
        int digital = 0;
        ScanGenValues(generated, point, values, &digital);
        return values[0];
    }

    MessageRecorder recorder;
    ViewAppState app{};
    ScanGenOptions generated;
};
