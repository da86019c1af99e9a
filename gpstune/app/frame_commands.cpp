// The view's commands of the main window: Comm Setup, the two editing
// dialogs with their stores, sending, the monitor, About and printing.
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "gpstune/app/editor_dialogs.h"
#include "gpstune/app/gpstune_frame.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/postscript_printer.h"
#include "gpstune/app/sensor_config_dialog.h"
#include "gpstune/app/summary_device.h"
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

void GpstuneFrame::Print() {
    wxPrintDialogData data(printData_);
    data.SetMinPage(1);
    data.SetMaxPage(1);
    data.SetFromPage(1);
    data.SetToPage(1);
    PostScriptPrinter printer(&data);
    SummaryPrintout printout(config_, [this] { return DocumentTitle(); });
    if (printer.Print(this, &printout, true)) {
        printData_ = printer.GetPrintDialogData().GetPrintData();
    } else if (wxPrinter::GetLastError() == wxPRINTER_ERROR) {
        UiMessageBox(this, "The configuration could not be printed.", GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
    }
}

void GpstuneFrame::PrintPreview() {
    wxPrintDialogData data(printData_);
    auto title = [this] { return DocumentTitle(); };
    auto* preview = new wxPrintPreview(new SummaryPrintout(config_, title), new SummaryPrintout(config_, title), &data);
    if (!preview->IsOk()) {
        delete preview;
        UiMessageBox(this, "The print preview could not be made.", GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return;
    }
    auto* frame = new wxPreviewFrame(preview, this, "Print Preview", wxDefaultPosition, wxSize(700, 800));
    frame->Initialize();
    frame->Show();
}

void GpstuneFrame::PrintSetup() {
    wxPageSetupDialogData data(printData_);
    wxPageSetupDialog dialog(this, &data);
    if (dialog.ShowModal() == wxID_OK) printData_ = dialog.GetPageSetupDialogData().GetPrintData();
}
