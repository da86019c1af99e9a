#include "gpstune/app/summary_device.h"

namespace {

constexpr int kSummaryPoints = 10;

wxFont SummaryFont(wxFontWeight weight) {
    return wxFont(wxFontInfo(kSummaryPoints).Family(wxFONTFAMILY_MODERN).Weight(weight));
}

}  // namespace

DcSummarySink::DcSummarySink(wxDC& dc)
    : dc_(dc), bold_(SummaryFont(wxFONTWEIGHT_BOLD)), normal_(SummaryFont(wxFONTWEIGHT_NORMAL)) {
    dc_.SetFont(bold_);
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc_.GetTextExtent("X", &width, &height, &descent, &leading);
    cell_ = wxSize(std::max(1, dc_.GetCharWidth()), std::max(1, height + leading));
}

void DcSummarySink::DrawCell(int column, int row, SummaryWeight weight, uint32_t colour, const std::string& text) {
    dc_.SetFont(weight == SummaryWeight::Bold ? bold_ : normal_);
    dc_.SetTextForeground(wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    dc_.DrawText(wxString::FromUTF8(text), (column + 1) * cell_.x, (row + 1) * cell_.y);
}

void DrawSummaryOnDc(wxDC& dc, SensorConfig& config, const std::string& title) {
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    DcSummarySink sink(dc);
    DrawConfigSummary(config, title, sink);
    if (oldFont.IsOk()) dc.SetFont(oldFont);
    dc.SetTextForeground(oldColour);
}

SummaryPrintout::SummaryPrintout(SensorConfig& config, std::function<std::string()> title)
    : wxPrintout("Configuration summary"), config_(config), title_(std::move(title)) {}

bool SummaryPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr || page != 1) return false;
    const wxSize ppi = dc->GetPPI();
    dc->SetDeviceOrigin(ppi.x / 2, ppi.y / 2);
    DrawSummaryOnDc(*dc, config_, title_());
    return true;
}

void SummaryPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}
