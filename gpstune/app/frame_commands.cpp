// The view's commands of the main window: Comm Setup, the two editing
// dialogs with their stores, sending, the monitor, About and printing.
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/generic/prntdlgg.h>
#include <wx/printdlg.h>

#include <algorithm>
#include <memory>

#include "gpstune/app/editor_dialogs.h"
#include "gpstune/app/gpstune_frame.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/postscript_printer.h"
#include "gpstune/app/sensor_config_dialog.h"
#include "gpstune/app/summary_device.h"
#include "gpstune/app/template_dialog.h"
#include "gpstune/app/window_stack.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "platform/ui/ui_hooks.h"

void GpstuneFrame::CommSetup() {
    CommSetupDlg dialog(this, config_.ComPort,
                        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT,
                                         PROFILE_MANUAL_BAUD_SELECT_DEFAULT),
                        IniProfileGetInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE,
                                         PROFILE_MANUAL_BAUD_RATE_DEFAULT));
    if (dialog.ShowModal() != wxID_OK) return;
    document_->MarkModified();
    // A port text that is not "COM" with a number (no port chosen) keeps the port.
    if (const int port = PortNumberOfText(dialog.PortText)) config_.ComPort = static_cast<int16_t>(port);
    IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_SELECT, dialog.ManualSelect);
    IniProfileWriteInt(PROFILE_COMMUNICATIONS, PROFILE_MANUAL_BAUD_RATE, dialog.ManualCode);
}

void GpstuneFrame::SensorConfiguration() {
    SensorConfigDlg dialog(this, config_, *link_);
    if (dialog.ShowModal() == wxID_OK) {
        SensorConfig& c = config_;
        SetIfChanged(c.LatDegrees, dialog.LatDegrees);
        SetIfChanged(c.LatMinutes, dialog.LatMinutes);
        SetIfChanged(c.LatHemisphere, dialog.LatHemisphere);
        SetIfChanged(c.LonDegrees, dialog.LonDegrees);
        SetIfChanged(c.LonMinutes, dialog.LonMinutes);
        SetIfChanged(c.LonHemisphere, dialog.LonHemisphere);
        SetIfChanged(c.Altitude, dialog.Altitude);
        SetIfChanged(c.DatumDA, dialog.DatumDA);
        SetIfChanged(c.DatumDF, dialog.DatumDF);
        SetIfChanged(c.DatumDX, dialog.DatumDX);
        SetIfChanged(c.DatumDY, dialog.DatumDY);
        SetIfChanged(c.DatumDZ, dialog.DatumDZ);
        SetIfChanged(c.DiffMode, dialog.DiffMode);
        SetIfChanged(c.DatumIndex, dialog.DatumIndex);
        SetIfChanged(c.CfgField11, dialog.Field11Mode < 2 ? dialog.Field11Mode : dialog.Field11Number);
        SetIfChanged(c.FixMode, dialog.FixMode);
        SetIfChanged(c.PpsMode, dialog.PpsMode);
        SetIfChanged(c.PpsAutoOff, dialog.PpsAutoOff);
        SetIfChanged(c.DeadReckonTime, dialog.DeadReckonTime);
        SetIfChanged(c.NmeaOutputTime, dialog.NmeaOutputTime);
        SetIfChanged(c.Cfg1Field3, dialog.Cfg1Field3);
        SetIfChanged(c.Nmea230Mode, dialog.Nmea230Mode);
        SetIfChanged(c.Cfg1Field14, dialog.Cfg1Field14);
        if (c.BaseModel >= 0 && c.BaseModel <= 3) {
            SetIfChanged(c.PpsLengthCode, dialog.PpsLengthMs / 20 - 1);
            SetIfChanged(c.PhaseOutput, dialog.PhaseOutput);
            SetIfChanged(c.DgpsMode, dialog.DgpsMode);
        }
        SetIfChanged(c.BeaconFrequency, dialog.BeaconFrequency);
        SetIfChanged(c.BeaconBitRate, dialog.BeaconBitRate);
        SetIfChanged(c.Cfg1Field6, dialog.Cfg1Field6);
    }
    view_->Refresh();
}

void GpstuneFrame::SentenceSelections() {
    SentenceSelectDlg dialog(this, config_.SentenceEnabled, config_.BaseModel);
    if (dialog.ShowModal() != wxID_OK) return;
    for (int i = 0; i < SENTENCE_COUNT; ++i) SetIfChanged(config_.SentenceEnabled[i], dialog.Enabled[i]);
    view_->Refresh();
}

void GpstuneFrame::SendConfiguration() {
    if (link_->OnSendConfiguration() == 1) document_->SetUploaded(1);
}

void GpstuneFrame::ShowMonitor() { linkWindow_->OpenMonitor(); }

void GpstuneFrame::About() {
    AboutDlg dialog(this);
    dialog.ShowModal();
}

namespace {

// The print dialog's data for the one-page summary.
wxPrintDialogData OnePageDialogData(const wxPrintData& print) {
    wxPrintDialogData data(print);
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    return data;
}

// Where a window of size goes over owner: centred on it, then moved only as
// far as the screen requires, so that it covers as much of owner as the
// screen allows (from the screen's top or left where it is the larger).
wxPoint CoveringPosition(const wxRect& owner, const wxSize& size, const wxRect& screen) {
    const wxPoint centred = CentredOn(owner, size);
    return wxPoint(std::max(screen.x, std::min(centred.x, screen.GetRight() + 1 - size.x)),
                   std::max(screen.y, std::min(centred.y, screen.GetBottom() + 1 - size.y)));
}

// Page setup's Printer...: the printer set-up on the dialog's print data,
// and the dialog then shows what it chose (paper, orientation).
void OpenPrinterSetup(wxGenericPageSetupDialog& dialog) {
    dialog.TransferDataFromWindow();
    wxPageSetupDialogData& setup = dialog.GetPageSetupDialogData();
    std::unique_ptr<wxDialog> printer(
        wxPrintFactory::GetFactory()->CreatePrintSetupDialog(&dialog, &setup.GetPrintData()));
    if (printer == nullptr || printer->ShowModal() != wxID_OK) return;
    setup.CalculatePaperSizeFromId();
    dialog.TransferDataToWindow();
}

}  // namespace

void GpstuneFrame::Print() {
    wxPrintDialogData data = OnePageDialogData(PrintData());
    wxPrinter printer(&data);
    SummaryPrintout printout(config_, [this] { return DocumentTitle(); }, pageSetup_.GetMarginTopLeft());
    if (printer.Print(this, &printout, true)) {
        // Print Setup then shows the paper chosen in Print's Setup... too.
        pageSetup_.SetPrintData(printer.GetPrintDialogData().GetPrintData());
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        UiMessageBox(this, "The configuration could not be printed.", GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
    }
}

void GpstuneFrame::PrintPreview() {
    wxPrintDialogData data = OnePageDialogData(PrintData());
    auto title = [this] { return DocumentTitle(); };
    const wxPoint margin = pageSetup_.GetMarginTopLeft();
    auto* preview = new wxPrintPreview(new SummaryPrintout(config_, title, margin),
                                       new SummaryPrintout(config_, title, margin), &data);
    if (!preview->IsOk()) {
        delete preview;
        UiMessageBox(this, "The print preview could not be made.", GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return;
    }
    // Over the main window, placed as it is made: wx skips a later move to
    // (0, 0), where it believes a new window is, and the window manager then
    // places it beside. Modal over the main window as Initialize made it: the
    // window manager then activates it as it does the program's dialogs.
    const wxSize size(700, 800);
    const wxRect screen = wxDisplay(static_cast<unsigned>(std::max(0, wxDisplay::GetFromWindow(this)))).GetClientArea();
    auto* frame =
        new wxPreviewFrame(preview, this, "Print Preview", CoveringPosition(GetScreenRect(), size, screen), size);
    frame->Initialize();
    MakeModalOver(frame, this);
    // Its keys (Escape among them) also after printing from it, which disables it meanwhile.
    KeepFocusInside(frame, preview->GetCanvas());
    frame->Show();
}

void GpstuneFrame::PrintSetup() {
    wxGenericPageSetupDialog dialog(this, &pageSetup_);
    // The summary is one page of fixed size: only where it starts can be chosen.
    for (int margin : {wxPRINTID_RIGHTMARGIN, wxPRINTID_BOTTOMMARGIN}) dialog.FindWindow(margin)->Disable();
    dialog.Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent&) { OpenPrinterSetup(dialog); }, wxPRINTID_SETUP);
    if (dialog.ShowModal() == wxID_OK) pageSetup_ = dialog.GetPageSetupDialogData();
}
