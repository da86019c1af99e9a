/*
 * Builds the main window and routes its commands to the document, the sensor link and the dialogs.
 * Menu, tool bar and key events arrive in OnCommand, which turns the wx id back into a logical id
 * for RunCommand. CommandEnabled serves both to grey commands out and to refuse them, and since it
 * asks the link for its state, link_ must exist before such events are handled. The document talks
 * to the user through the frame's message functions. Closing settles unsaved changes first, then
 * disconnects the port and stores the recent files.
 */
#include "gpstune/app/gpstune_frame.h"

#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "gpstune/app/editor_dialogs.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/app/postscript_printer.h"
#include "gpstune/app/tip_toolbar.h"
#include "gpstune/app/toolbar_images.h"
#include "gpstune/app/window_stack.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_ids.h"
#include "platform/ui/ui_menus.h"

namespace {

constexpr int kToolBarId = 0xE800;

// The tool bar's buttons in order; 0: a separator.
const int kToolCommands[] = {CmdFileOpen,          CmdFileSave, 0, CmdConnect, CmdDisconnect, CmdGetConfiguration,
                             CmdSendConfiguration, 0, CmdSensorConfiguration, 0, CmdPrint};

// BindCommands attaches the handlers for the ids in this table, so a new command needs an entry
// here as well as a case in RunCommand. The recent-file ids are listed singly and must cover
// PROFILE_RECENT_FILE_COUNT.
const int kCommands[] = {CmdFileNew,       CmdFileOpen,        CmdFileSave,           CmdFileSaveAs,
                         CmdPrint,         CmdPrintPreview,    CmdPrintSetup,         CmdExit,
                         CmdCommSetup,     CmdConnect,         CmdDisconnect,         CmdSensorConfiguration,
                         CmdSentenceSelections, CmdGetConfiguration, CmdSendConfiguration, CmdSwitchToNmea,
                         CmdSwitchToBinary, CmdUpdateSoftware, CmdShowMonitor,        CmdViewToolbar,
                         CmdViewStatusBar, CmdAbout,           CmdRecentFile1,        CmdRecentFile1 + 1,
                         CmdRecentFile1 + 2, CmdRecentFile1 + 3};

// The summary's corner half an inch in from the paper's, in the dialog's whole millimetres.
constexpr int kMarginMm = 13;

// Printing's first settings: A4 (the paper wx's PostScript takes when none is
// set), portrait, to the file gpstune.ps; made once the PostScript printing is installed.
wxPageSetupDialogData FirstPageSetup() {
    // This must precede the wxPrintData below, which gets its native part from whichever print
    // factory is installed when it is made.
    GpstuneUseFilePrinting();
    wxPrintData print;
    print.SetPaperId(wxPAPER_A4);
    print.SetPrintMode(wxPRINT_MODE_FILE);
    print.SetFilename("gpstune.ps");
    wxPageSetupDialogData setup(print);
    setup.SetMarginTopLeft(wxPoint(kMarginMm, kMarginMm));
    setup.SetMarginBottomRight(wxPoint(kMarginMm, kMarginMm));
    return setup;
}

}  // namespace

void GpstuneUseFilePrinting() {
    // The type test makes repeated calls harmless to the factory in place. SetPrintFactory deletes
    // the previous factory and takes ownership of the new one.
    if (dynamic_cast<PostScriptPrintFactory*>(wxPrintFactory::GetFactory()) == nullptr) {
        wxPrintFactory::SetPrintFactory(new PostScriptPrintFactory);
    }
}

// The document receives the frame as its host while view_ and link_ are still null, so its
// constructor must not call back into host functions that use them. The body then goes from the
// menu bar, which ReadRecentFiles edits, to the view and the link, and asks for the base model
// near the end.
GpstuneFrame::GpstuneFrame(SensorConfig& config)
    : PersistentFrame(GPSTUNE_WINDOW_TITLE),
      config_(config),
      document_(std::make_unique<ConfigDocument>(config, *this)),
      pageSetup_(FirstPageSetup()) {
    SetIcon(wxIcon(kGpstuneIcon));
    SetMenuBar(UiBuildMenuBar(kGpstuneMenu, &kGpstuneStrings));
    SetAcceleratorTable(UiBuildAccelerators(kGpstuneAccelerators));
    CreateBars();
    // The view asks for the title through the function each time it needs it, so it follows path_
    // without being told. The frame, as parent window, deletes the view, hence the plain pointer.
    view_ = new SummaryView(this, config_, [this] { return DocumentTitle(); });
    // The frame's accelerators (Ctrl+N has no menu item) need a window of the frame focused.
    KeepFocusInside(this, view_);
    // The link window and the link need each other: the link takes the window by reference, so the
    // window is made first and learns of the link afterwards through Attach.
    linkWindow_ = std::make_unique<WxLinkWindow>(this, view_);
    link_ = std::make_unique<SensorLink>(*linkWindow_, config_);
    linkWindow_->Attach(link_.get());
    BindCommands();
    ReadRecentFiles();
    // A modal dialog runs its own event loop, in which update events can reach the frame, so the
    // menu, link_ and the handlers are all in place by now.
    AskBaseModel();
    UpdateTitle();
}

GpstuneFrame::~GpstuneFrame() {
    // Members are destroyed in reverse order, link_ before linkWindow_, so the window must let go
    // of its pointer here. After a normal close this is the second DisconnectPort call, the first
    // being in OnClose.
    link_->DisconnectPort();
    linkWindow_->Attach(nullptr);
}

void GpstuneFrame::CreateBars() {
    auto* tools = new TipToolBar(this, UiWxId(kToolBarId), kGpstuneStrings);
    tools->AddCommands(kToolCommands, static_cast<int>(std::size(kToolCommands)), ToolBarImages().data());
    SetToolBar(tools);
    // One pane, empty while no prompt shows: the editor has no idle message.
    CreateStatusBar(1);
}

void GpstuneFrame::BindCommands() {
    for (int id : kCommands) {
        // Handlers are bound to the wx ids that UiWxId gives, and they use UiLogicalId to get back
        // to the ids of the table.
        Bind(wxEVT_MENU, &GpstuneFrame::OnCommand, this, UiWxId(id));
        Bind(wxEVT_UPDATE_UI, &GpstuneFrame::OnUpdateCommand, this, UiWxId(id));
    }
    Bind(wxEVT_CLOSE_WINDOW, &GpstuneFrame::OnClose, this);
}

void GpstuneFrame::AskBaseModel() {
    BaseModelDlg dialog(this);
    // Cancelling leaves the configuration as it is.
    if (dialog.ShowModal() == wxID_OK) config_.SetModelDefaults(static_cast<unsigned>(dialog.Model));
}

bool GpstuneFrame::CommandEnabled(int id) const {
    const bool connected = link_->IsConnected();
    switch (id) {
        case CmdCommSetup:
        case CmdConnect:
        case CmdSwitchToNmea:
            return !connected;
        case CmdDisconnect:
        case CmdGetConfiguration:
        case CmdSendConfiguration:
        case CmdShowMonitor:
            return connected;
        default:
            // Commands without a rule above are enabled; a recent-file id needs a filled slot.
            // With two files listed, CmdRecentFile1 + 1 passes (1 < 2) and CmdRecentFile1 + 2 does
            // not (2 < 2).
            return id < CmdRecentFile1 || id >= CmdRecentFile1 + PROFILE_RECENT_FILE_COUNT ||
                   id - CmdRecentFile1 < static_cast<int>(recent_.size());
    }
}

void GpstuneFrame::OnUpdateCommand(wxUpdateUIEvent& event) {
    const int id = UiLogicalId(event.GetId());
    event.Enable(CommandEnabled(id));
    // The check marks come from the bars' real visibility, so no separate flag has to be kept in
    // step.
    if (id == CmdViewToolbar) event.Check(GetToolBar() != nullptr && GetToolBar()->IsShown());
    if (id == CmdViewStatusBar) event.Check(GetStatusBar() != nullptr && GetStatusBar()->IsShown());
}

void GpstuneFrame::OnCommand(wxCommandEvent& event) { RunCommand(UiLogicalId(event.GetId())); }

void GpstuneFrame::RunCommand(int id) {
    // Tested again here because the state may have changed since the last update event, and
    // because other code can call this function directly.
    if (!CommandEnabled(id)) return;
    switch (id) {
        case CmdFileNew: FileNew(); break;
        case CmdFileOpen: FileOpen(); break;
        case CmdFileSave: FileSave(); break;
        case CmdFileSaveAs: FileSaveAs(); break;
        case CmdPrint: Print(); break;
        case CmdPrintPreview: PrintPreview(); break;
        case CmdPrintSetup: PrintSetup(); break;
        // Close raises the close event, so Exit goes through the same save prompt and clean-up in
        // OnClose as the window's close button.
        case CmdExit: Close(); break;
        case CmdCommSetup: CommSetup(); break;
        case CmdConnect: link_->ConnectAutoBaud(); break;
        case CmdDisconnect: link_->DisconnectPort(); break;
        case CmdSensorConfiguration: SensorConfiguration(); break;
        case CmdSentenceSelections: SentenceSelections(); break;
        case CmdGetConfiguration: document_->OnGetConfiguration(); break;
        case CmdSendConfiguration: SendConfiguration(); break;
        case CmdSwitchToNmea: link_->SwitchToNmeaMode(); break;
        case CmdSwitchToBinary: link_->SwitchToBinaryMode(); break;
        case CmdUpdateSoftware: link_->UpdateSoftware(); break;
        case CmdShowMonitor: ShowMonitor(); break;
        case CmdViewToolbar:
            GetToolBar()->Show(!GetToolBar()->IsShown());
            // Showing or hiding a bar does not by itself lay the frame out again; the size event
            // makes the view take up or give back the space.
            SendSizeEvent();
            break;
        case CmdViewStatusBar:
            GetStatusBar()->Show(!GetStatusBar()->IsShown());
            SendSizeEvent();
            break;
        case CmdAbout: About(); break;
        default:
            if (id >= CmdRecentFile1 && id < CmdRecentFile1 + static_cast<int>(recent_.size())) {
                // A copy: opening reorders the list.
                const std::string path = recent_[static_cast<size_t>(id - CmdRecentFile1)];
                OpenDocumentFile(path);
            }
            break;
    }
}

void GpstuneFrame::OnClose(wxCloseEvent& event) {
    // When the close cannot be refused, the save prompt is skipped altogether. Otherwise a
    // cancelled prompt vetoes the close before anything is torn down, so the port stays connected.
    if (event.CanVeto() && !document_->SaveModified()) {
        event.Veto();
        return;
    }
    link_->DisconnectPort();
    WriteRecentFiles();
    // Destroy deletes a frame only once pending events are handled, so the destructor runs later,
    // not inside this call.
    Destroy();
}

void GpstuneFrame::ShowMessage(const std::string& text) {
    UiMessageBox(BoxOwner(this), wxString::FromUTF8(text), GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
}

bool GpstuneFrame::AskYesNo(const std::string& text) {
    // Any answer other than Yes, including closing the box, counts as no.
    return UiMessageBox(BoxOwner(this), wxString::FromUTF8(text), GPSTUNE_APP_TITLE, wxYES_NO | wxICON_QUESTION) ==
           wxYES;
}

void GpstuneFrame::UpdateTitle() { SetTitle(wxString::FromUTF8(DocumentTitle()) + " - " + GPSTUNE_WINDOW_TITLE); }

void GpstuneFrame::Redraw() {
    // The title changes at once, while Refresh only marks the view for repainting, which happens
    // when the event loop gets to it.
    UpdateTitle();
    view_->Refresh();
}
