// The summary view: the frame's client area, drawing the configuration
// summary on a white page that scrolls when the window is small.
#pragma once

#include <wx/scrolwin.h>

#include <functional>
#include <string>

#include "gpstune/core/sensor_config.h"

class SummaryView : public wxScrolledWindow {
public:
    // title gives the document's title at drawing time.
    SummaryView(wxWindow* parent, SensorConfig& config, std::function<std::string()> title);

private:
    void OnPaint(wxPaintEvent& event);

    SensorConfig& config_;
    std::function<std::string()> title_;
};
