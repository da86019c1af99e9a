/*
 * Loads a font file and builds a bold fixed-pitch font, with the load's result passed by the
 * caller as faceAdded.
 */
#include "platform/ui/ui_fonts.h"

#include <wx/filename.h>
#include <wx/log.h>

int UiAddPrivateFont(const wxString& path) {
    if (!wxFileName::FileExists(path)) return 0;
    // Silences wx logging until the function returns.
    wxLogNull quiet;
    return wxFont::AddPrivateFont(path) ? 1 : 0;
}

wxFont UiMonospacedBoldFont(const wxString& face, bool faceAdded, int pixelHeight) {
    wxFontInfo info(wxSize(0, pixelHeight));
    info.Family(wxFONTFAMILY_MODERN).Bold().FaceName(faceAdded ? face : wxString("DejaVu Sans Mono"));
    return wxFont(info);
}
