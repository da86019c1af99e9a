// Private fonts: a font file that a program brings along, with a free
// fallback when the file is not there. No font file is shipped.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

// Adds the font file at path for this process when it exists; 1 when added,
// else 0. Failures are silent (no log message box).
int UiAddPrivateFont(const wxString& path);

// A monospaced bold font of the given pixel height: face when the font was
// added, else "DejaVu Sans Mono" bold (named explicitly: what "monospace"
// gives depends on the fonts installed).
wxFont UiMonospacedBoldFont(const wxString& face, bool faceAdded, int pixelHeight);
