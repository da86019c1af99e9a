// The summary on a wx device: the screen's view and the printed page share
// one sink that lays the cells out from the bold summary font, and one
// printout of a single page, drawn in twips (1440 logical units an inch).
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/print.h>

#include <functional>
#include <string>

#include "gpstune/app/config_summary.h"

class DcSummarySink : public SummarySink {
public:
    // The cell grid from the bold summary font on dc: the average character
    // width by the character height plus external leading. fontPoints is
    // the fonts' size as wx takes it (10 on the screen).
    DcSummarySink(wxDC& dc, double fontPoints);
    void DrawCell(int column, int row, SummaryWeight weight, uint32_t colour, const std::string& text) override;

    wxSize CellSize() const { return cell_; }

private:
    wxDC& dc_;
    wxFont bold_;
    wxFont normal_;
    wxSize cell_;
};

// Draws the summary (config, title) on dc, keeping dc's font and colour.
void DrawSummaryOnDc(wxDC& dc, SensorConfig& config, const std::string& title, double fontPoints);

// The screen's size of the summary fonts.
constexpr double SUMMARY_SCREEN_POINTS = 10;

// One page: the summary as the view shows it, in twips, with 10-point fonts,
// its corner at the page's left and top margins.
class SummaryPrintout : public wxPrintout {
public:
    // title gives the document's title at print time; marginMm, the left and
    // top margins in millimetres.
    SummaryPrintout(SensorConfig& config, std::function<std::string()> title, wxPoint marginMm);
    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    SensorConfig& config_;
    std::function<std::string()> title_;
    wxPoint marginMm_;
};
