/*
 * Chooses the font of the readings and sizes it to their controls. SetUpDataFont tries the font
 * file in each folder of VoltwinFontFolders until one loads, and tells the user when none does.
 * VoltwinFitDataFont then looks for a height that fits the first reading control, measuring
 * through a callback, and the result goes to all reading labels. The controls must already have
 * their final size.
 */
#include "VMX/voltwin/voltwin_data_font.h"

#include <unistd.h>

#include <wx/dcclient.h>

#include <cstdio>
#include <cstdlib>

#include "VMX/voltwin/voltwin_app.h"
#include "VMX/voltwin/voltwin_dialog.h"
#include "platform/install_path.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_label.h"

namespace {

constexpr int kFitTries = 4;
constexpr int kPathSize = 4096;

}  // namespace

// The one buffer serves two calls, as push_back copies each path into its own string. A failed
// lookup still adds an entry: "." for the current folder, the unconverted path for the data
// folder.
std::vector<std::string> VoltwinFontFolders() {
    char folder[kPathSize];
    std::vector<std::string> folders;
    folders.push_back(getcwd(folder, sizeof folder) != nullptr ? folder : ".");
    folders.push_back(PlatformInstallPath("\\QN\\KVRXTN\\VMX", folder, sizeof folder) ? folder : "\\QN\\KVRXTN\\VMX");
    folders.push_back("/usr/local/share/fonts");
    const char* home = getenv("HOME");
    folders.push_back(std::string(home != nullptr ? home : "") + "/.local/share/fonts");
    return folders;
}

// For an area 40 pixels high the heights tried are 40, 36, 32 and 28, since integer division drops
// the fractions.
VoltwinFontFit VoltwinFitDataFont(wxSize area, const VoltwinFontMeasure& measure) {
    VoltwinFontFit fit{area.y, 0, 0, false};
    for (int attempt = 1;; ++attempt) {
        const wxSize metrics = measure(fit.pixelHeight);
        fit.charHeight = metrics.y;
        fit.tenWidths = 10 * metrics.x;
        fit.fits = fit.charHeight <= area.y && fit.tenWidths <= area.x;
        // Returning before the reduction keeps pixelHeight the height that the other fields were
        // measured at.
        if (fit.fits || attempt == kFitTries) return fit;
        fit.pixelHeight = fit.pixelHeight * 9 / 10;
    }
}

void CVmxDlg::SetUpDataFont() {
    snprintf(m_szFontFace, sizeof m_szFontFace, "%s", VOLTWIN_FONT_FACE);
    const std::vector<std::string> folders = VoltwinFontFolders();
    for (const std::string& folder : folders) {
        snprintf(m_szFontPath, sizeof m_szFontPath, "%s/%s", folder.c_str(), VOLTWIN_FONT_FILE);
        if (UiAddPrivateFont(m_szFontPath)) {
            m_nFontsAdded = 1;
            break;
        }
    }
    const wxString title = VoltwinAppTitle();
    if (m_nFontsAdded == 0) {
        // The buffer still holds the last path tried, which did not load.
        m_szFontPath[0] = '\0';
        wxString text = wxString::Format(
            "AddFontResource could not find font named %s\nwith font file %s in any of the following directories:",
            VOLTWIN_FONT_FACE, VOLTWIN_FONT_FILE);
        for (const std::string& folder : folders) text += "\n   " + wxString::FromUTF8(folder);
        UiMessageBox(this, text + "\nSo VMX is using a default font instead.\n", title, wxOK);
    }

    // One reading stands for all, because SetUpRows gave them the same size.
    wxWindow* reading = Control(m_nDataId[0]);
    wxClientDC dc(reading);
    const VoltwinFontFit fit = VoltwinFitDataFont(reading->GetClientSize(), [&](int pixelHeight) {
        dc.SetFont(UiMonospacedBoldFont(m_szFontFace, m_nFontsAdded > 0, pixelHeight));
        return wxSize(dc.GetCharWidth(), dc.GetCharHeight());
    });
    m_dataFont = UiMonospacedBoldFont(m_szFontFace, m_nFontsAdded > 0, fit.pixelHeight);
    // This is only a notice: the last height tried stays in use.
    if (!fit.fits) {
        const wxSize area = reading->GetClientSize();
        UiMessageBox(this,
                     wxString::Format("Data font too large for dialog data labels:\n  DataFull %d > Height %d  or  "
                                      "DataLen %d > Width %d\n",
                                      fit.charHeight, area.y, fit.tenWidths, area.x),
                     title, wxOK);
    }
    // Right-aligned readings of any width line up half a character off the right edge.
    for (int id : m_nDataId) {
        if (auto* control = dynamic_cast<UiLabel*>(Control(id))) {
            // The font is set first because GetCharWidth measures the control's current font; a
            // width of 20 pixels gives a margin of 10.
            control->SetFont(m_dataFont);
            control->SetMargin(control->GetCharWidth() / 2);
        }
    }
}
