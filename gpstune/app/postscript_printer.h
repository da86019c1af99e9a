// Printing to PostScript through wx's generic printer, with what it lacks:
// text in the fonts' ISO Latin-1 encoding whatever the C library's locale (wx
// converts with the locale and drops what does not convert), text measured
// as the screen measures it (without font metric files wx only guesses), a
// landscape page on the paper, and the paper asked of the printer. The print
// dialog's "Print to File" box names the file. A print factory makes it the
// printer of every print path, Print Preview's included.
#pragma once

#include <wx/dcprint.h>
#include <wx/generic/printps.h>
#include <wx/prntbase.h>

class PostScriptPrinterDC : public wxPrinterDC {
public:
    explicit PostScriptPrinterDC(const wxPrintData& data);
};

class PostScriptPrinter : public wxPostScriptPrinter {
public:
    explicit PostScriptPrinter(wxPrintDialogData* data) : wxPostScriptPrinter(data) {}
    // The generic print dialog, "Print to File" ticked when the page goes to a file and naming it.
    wxDC* PrintDialog(wxWindow* parent) override;
};

// wx's generic printing with PostScriptPrinter as its printer: every print
// data made while it is installed holds PostScript native data, which the
// generic dialogs read, and Print Preview's print button prints through
// PostScriptPrinter too.
class PostScriptPrintFactory : public wxNativePrintFactory {
public:
    wxPrinterBase* CreatePrinter(wxPrintDialogData* data) override { return new PostScriptPrinter(data); }
    // The generic printer set-up with its first row, "Default printer", which
    // wx leaves out (its row index is never set), checked and chosen when data
    // names no printer, and a check mark image list that holds the mark (wx's has none).
    wxDialog* CreatePrintSetupDialog(wxWindow* parent, wxPrintData* data) override;
};
