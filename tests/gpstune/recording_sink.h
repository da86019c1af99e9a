// A summary sink that keeps every drawn cell by its column and row.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "gpstune/app/config_summary.h"

struct RecordedCell {
    SummaryWeight weight;
    uint32_t colour;
    std::string text;
};

class RecordingSink : public SummarySink {
public:
    void DrawCell(int column, int row, SummaryWeight weight, uint32_t colour, const std::string& text) override {
        // The count is taken before the store, so a second draw on the same cell fails the test
        // with its position instead of silently replacing the first text. The drawing still goes
        // on, and the later cell is the one kept.
        EXPECT_EQ(cells.count({column, row}), 0u) << "cell " << column << "," << row << " drawn twice";
        cells[{column, row}] = RecordedCell{weight, colour, text};
    }
    std::string At(int column, int row) const {
        auto found = cells.find({column, row});
        return found == cells.end() ? "<none>" : found->second.text;
    }
    std::map<std::pair<int, int>, RecordedCell> cells;
};

// The configuration comes by reference because drawing can change it: a DeadReckonTime of 0.2 on
// model 0 is 1.0 afterwards.
inline RecordingSink DrawRecorded(SensorConfig& config, const std::string& title = "GPSTUNE") {
    RecordingSink sink;
    DrawConfigSummary(config, title, sink);
    return sink;
}
