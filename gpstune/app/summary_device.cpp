/*
 * Draws the configuration summary as a grid of character cells on a wxDC, for the screen and for
 * paper alike. DrawSummaryOnDc builds a sink, which measures its cell on the DC, and
 * DrawConfigSummary then sends it the texts. Printing only prepares the scale and origin first;
 * this must come before the drawing, as the cell is measured in the DC's logical units.
 */
#include "gpstune/app/summary_device.h"

#include <wx/math.h>

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;
constexpr double kTwipsPerMm = kTwipsPerInch / 25.4;

// The modern family asks for a fixed-pitch face, so that characters line up with the cell columns.
wxFont SummaryFont(double points, wxFontWeight weight) {
    return wxFont(wxFontInfo(points).Family(wxFONTFAMILY_MODERN).Weight(weight));
}

}  // namespace

DcSummarySink::DcSummarySink(wxDC& dc, double fontPoints)
    : dc_(dc),
      bold_(SummaryFont(fontPoints, wxFONTWEIGHT_BOLD)),
      normal_(SummaryFont(fontPoints, wxFONTWEIGHT_NORMAL)) {
    dc_.SetFont(bold_);
    wxCoord width = 0, height = 0, descent = 0, leading = 0;
    dc_.GetTextExtent("X", &width, &height, &descent, &leading);
    // At least 1 each way, so that a cell never collapses to nothing.
    cell_ = wxSize(std::max(1, dc_.GetCharWidth()), std::max(1, height + leading));
}

void DcSummarySink::DrawCell(int column, int row, SummaryWeight weight, uint32_t colour, const std::string& text) {
    dc_.SetFont(weight == SummaryWeight::Bold ? bold_ : normal_);
    // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
    dc_.SetTextForeground(wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
    // The added 1 leaves one blank cell at the left and top.
    dc_.DrawText(wxString::FromUTF8(text), (column + 1) * cell_.x, (row + 1) * cell_.y);
}

void DrawSummaryOnDc(wxDC& dc, SensorConfig& config, const std::string& title, double fontPoints) {
    // Saved before the sink exists, because its constructor already changes the font.
    const wxFont oldFont = dc.GetFont();
    const wxColour oldColour = dc.GetTextForeground();
    DcSummarySink sink(dc, fontPoints);
    DrawConfigSummary(config, title, sink);
    if (oldFont.IsOk()) dc.SetFont(oldFont);
    dc.SetTextForeground(oldColour);
}

SummaryPrintout::SummaryPrintout(SensorConfig& config, std::function<std::string()> title, wxPoint marginMm)
    : wxPrintout("Configuration summary"), config_(config), title_(std::move(title)), marginMm_(marginMm) {}

bool SummaryPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (dc == nullptr || page != 1) return false;
    // Twips on the paper, whether dc is the printer's or the preview's scaled
    // page: the printer's pixels per inch times dc's units per printer pixel.
    int printerX = 0, printerY = 0, screenX = 0, screenY = 0, pageWidth = 0, pageHeight = 0;
    GetPPIPrinter(&printerX, &printerY);
    GetPPIScreen(&screenX, &screenY);
    GetPageSizePixels(&pageWidth, &pageHeight);
    // These three are divisors below.
    if (pageWidth <= 0 || pageHeight <= 0 || screenY <= 0) return false;
    const wxSize device = dc->GetSize();
    // At 600 pixels per inch the scale is 600 / 1440, so 1440 units cover 600 pixels. A preview at
    // half size halves it, and an inch covers 300.
    dc->SetUserScale(double(printerX) * device.x / pageWidth / kTwipsPerInch,
                     double(printerY) * device.y / pageHeight / kTwipsPerInch);
    dc->SetDeviceOrigin(0, 0);
    // The negative origin moves logical 0,0 inwards: 25 mm becomes -1417 units.
    dc->SetLogicalOrigin(-wxRound(marginMm_.x * kTwipsPerMm), -wxRound(marginMm_.y * kTwipsPerMm));
    // wx sizes a font of p points p * (screen pixels per inch) / 72 logical
    // units high; the summary's are 10 points, 200 twips.
    const double twipsPoints = SUMMARY_SCREEN_POINTS * kTwipsPerPoint * 72.0 / screenY;
    // On a 96 pixel screen twipsPoints is 150, and 150 * 96 / 72 gives the 200 units.
    DrawSummaryOnDc(*dc, config_, title_(), twipsPoints);
    return true;
}

void SummaryPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}
