#include "gpstune/app/postscript_printer.h"

#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/generic/prntdlgg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/math.h>
#include <wx/paper.h>

#include "gpstune/app/gpstune_resources.h"
#include "platform/regular_file.h"
#include "platform/ui/ui_hooks.h"

namespace {

class PostScriptDCImpl : public wxPostScriptDCImpl {
public:
    PostScriptDCImpl(wxPrinterDC* owner, const wxPrintData& data) : wxPostScriptDCImpl(owner, data) {
        measure_.SelectObject(measureBitmap_);
    }

    // wx reencodes its fonts with PostScript's ISO Latin-1 vector, which
    // draws the apostrophe, the hyphen and the grave accent as typographic
    // quotes and a minus; the page shows the characters themselves. wx names
    // the paper only in a comment: the setup asks the printer for it, and a
    // printer that cannot change its paper prints on its own.
    bool StartDoc(const wxString& message) override {
        if (!wxPostScriptDCImpl::StartDoc(message)) return false;
        PsPrint("ISOLatin1Encoding dup 39 /quotesingle put dup 45 /hyphen put 96 /grave put\n");
        const wxSize paper = PaperPoints();
        PsPrint(wxString::Format("%%%%BeginSetup\n[{ << /PageSize [%d %d] >> setpagedevice } stopped cleartomark\n"
                                 "%%%%EndSetup\n",
                                 paper.x, paper.y));
        return true;
    }

    // wx turns a landscape page about the paper's corner, which leaves the
    // page beside the paper: it is moved back over it.
    void StartPage() override {
        wxPostScriptDCImpl::StartPage();
        if (m_printData.GetOrientation() == wxLANDSCAPE) {
            PsPrint("0 " + wxString::FromCDouble(-m_pageHeight * 72.0 / GetResolution()) + " translate\n");
        }
    }

    wxCoord GetCharHeight() const override { return Measuring()->GetCharHeight(); }
    wxCoord GetCharWidth() const override { return Measuring()->GetCharWidth(); }

protected:
    void DoGetTextExtent(const wxString& text, wxCoord* width, wxCoord* height, wxCoord* descent,
                         wxCoord* externalLeading, const wxFont* font) const override {
        Measuring()->GetTextExtent(text, width, height, descent, externalLeading, font);
    }

    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
        wxCharBuffer latin1(text.length());
        size_t at = 0;
        for (wxUniChar c : text) latin1.data()[at++] = c.GetValue() < 256 ? static_cast<char>(c.GetValue()) : '?';
        if (m_textForegroundColour.IsOk()) SetPSColour(m_textForegroundColour);
        SetPSFont();
        wxCoord width = 0, height = 0, descent = 0;
        DoGetTextExtent(text, &width, &height, &descent, nullptr, nullptr);
        const double toPoints = 72.0 / GetResolution();
        const wxCoord baseline = y + height - descent;
        PsPrint(wxString::FromCDouble(LogicalToDeviceX(x) * toPoints) + " " +
                wxString::FromCDouble((m_pageHeight - LogicalToDeviceY(baseline)) * toPoints) + " moveto\n");
        DrawAnyText(latin1, descent, height);
        CalcBoundingBox(x, y, x + width, y + height);
    }

private:
    // The portrait paper's width and height in whole points.
    wxSize PaperPoints() const {
        const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(m_printData.GetPaperId());
        if (paper == nullptr) paper = wxThePrintPaperDatabase->FindPaperType(wxPAPER_A4);
        const wxSize tenthsMm = paper->GetSize();
        return wxSize(wxRound(tenthsMm.x * 72 / 254.0), wxRound(tenthsMm.y * 72 / 254.0));
    }

    // A bitmap's device with this device's font, at one logical unit a pixel.
    wxMemoryDC* Measuring() const {
        if (m_font.IsOk()) measure_.SetFont(m_font);
        return &measure_;
    }

    wxBitmap measureBitmap_{1, 1};
    mutable wxMemoryDC measure_;
};

// OK of the print dialog: a page for a file asks for the file (through the
// program's file dialog) and keeps the dialog open when that is cancelled.
void AcceptPrintDialog(wxGenericPrintDialog& dialog) {
    dialog.TransferDataFromWindow();
    wxPrintData& print = dialog.GetPrintDialogData().GetPrintData();
    if (dialog.GetPrintDialogData().GetPrintToFile()) {
        const wxFileName current(print.GetFilename());
        const UiFileRequest request{_("PostScript file"), current.GetPath(), current.GetFullName(),
                                    "PostScript Files (*.ps)|*.ps|All Files (*.*)|*.*||",
                                    wxFD_SAVE | wxFD_OVERWRITE_PROMPT};
        wxString chosen;
        if (!UiFileDialog(&dialog, request, &chosen)) return;
        // wx opens the file with a plain open, which waits for ever on a named pipe.
        if (!PlatformRegularOrMissing(chosen.utf8_str())) {
            UiMessageBox(&dialog, "Unable to print to the file \"" + chosen + "\": is not a file.", GPSTUNE_APP_TITLE,
                         wxOK | wxICON_EXCLAMATION);
            return;
        }
        print.SetPrintMode(wxPRINT_MODE_FILE);
        print.SetFilename(chosen);
    } else {
        print.SetPrintMode(wxPRINT_MODE_PRINTER);
    }
    dialog.EndModal(wxID_OK);
}

}  // namespace

PostScriptPrinterDC::PostScriptPrinterDC(const wxPrintData& data) : wxPrinterDC(new PostScriptDCImpl(this, data)) {}

wxDC* PostScriptPrinter::PrintDialog(wxWindow* parent) {
    const wxPrintData& print = m_printDialogData.GetPrintData();
    m_printDialogData.SetPrintToFile(print.GetPrintMode() == wxPRINT_MODE_FILE);
    wxGenericPrintDialog dialog(parent, &m_printDialogData);
    if (m_printDialogData.GetPrintToFile()) {
        dialog.m_printToFileCheckBox->SetLabel(_("Print to File") + ": " + print.GetFilename());
        dialog.Fit();
    }
    dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { AcceptPrintDialog(dialog); }, wxID_OK);
    if (dialog.ShowModal() != wxID_OK) {
        sm_lastError = wxPRINTER_CANCELLED;
        return nullptr;
    }
    m_printDialogData = dialog.GetPrintDialogData();
    sm_lastError = wxPRINTER_NO_ERROR;
    // A page for the printer command goes through a temporary file (which wx
    // removes afterwards), never the file named for printing to a file.
    wxPrintData target = m_printDialogData.GetPrintData();
    if (target.GetPrintMode() != wxPRINT_MODE_FILE) target.SetFilename(wxEmptyString);
    return new PostScriptPrinterDC(target);
}

wxDialog* PostScriptPrintFactory::CreatePrintSetupDialog(wxWindow* parent, wxPrintData* data) {
    auto* dialog = new wxGenericPrintSetupDialog(parent, data);
    wxListCtrl* printers = dialog->m_printerListCtrl;
    const wxSize mark(16, 16);
    auto* images = new wxImageList(mark.x, mark.y);
    images->Add(wxArtProvider::GetBitmap(wxART_TICK_MARK, wxART_LIST, mark));
    printers->AssignImageList(images, wxIMAGE_LIST_SMALL);
    const long row = printers->InsertItem(0, wxEmptyString);
    printers->SetItem(row, 1, _("Default printer"));
    if (data->GetPrinterName().empty()) {
        printers->SetItemImage(row, 0);
        printers->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    return dialog;
}
