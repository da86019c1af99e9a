/*
 * Shows the summary in a scrolled window, redrawing it whole from the configuration at each paint.
 * The scroll step and the virtual size come from the same cell measure that the drawing uses, so
 * scrolling moves by whole characters.
 */
#include "gpstune/app/summary_view.h"

#include <wx/dcclient.h>

#include "gpstune/app/summary_device.h"

namespace {

// Columns and rows the summary reaches, with a margin.
constexpr int kPageColumns = 66;
constexpr int kPageRows = 32;

}  // namespace

SummaryView::SummaryView(wxWindow* parent, SensorConfig& config, std::function<std::string()> title)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      config_(config),
      title_(std::move(title)) {
    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    wxClientDC dc(this);
    DcSummarySink measure(dc, SUMMARY_SCREEN_POINTS);
    SetScrollRate(measure.CellSize().x, measure.CellSize().y);
    SetVirtualSize(measure.CellSize().x * kPageColumns, measure.CellSize().y * kPageRows);
    Bind(wxEVT_PAINT, &SummaryView::OnPaint, this);
}

void SummaryView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    // Shifts the origin by the scroll position; without it the page would stay put while the bars
    // move.
    DoPrepareDC(dc);
    DrawSummaryOnDc(dc, config_, title_(), SUMMARY_SCREEN_POINTS);
}
