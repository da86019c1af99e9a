// The one-page configuration summary on its grid of character cells. The
// screen, the printer and tests each provide a SummarySink; the summary
// itself knows nothing of devices.
#pragma once

#include <cstdint>
#include <string>

#include "gpstune/core/sensor_config.h"

enum class SummaryWeight { Normal, Bold };
constexpr uint32_t SUMMARY_BLUE = 0x0000FF;   // RGB
constexpr uint32_t SUMMARY_BLACK = 0x000000;

class SummarySink {
public:
    virtual ~SummarySink() = default;
    // Draws text in the cell at column, row (row 0 at the top), colour as 0xRRGGBB.
    virtual void DrawCell(int column, int row, SummaryWeight weight, uint32_t colour, const std::string& text) = 0;
};

// Draws the summary of config under the document's title. A base model
// other than 3 with a dead-reckoning time below 1.0 has the time raised to
// 1.0 first (in config, without marking the document modified).
void DrawConfigSummary(SensorConfig& config, const std::string& title, SummarySink& sink);
