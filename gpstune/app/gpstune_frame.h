// The editor's main window: the summary view in a frame that keeps its place,
// with the tip tool bar and a one-pane status bar, hosting the document's
// rules (config_document.h) and the sensor link. Every command runs only when
// its enable rule allows it, from the menu, the tool bar or its key alike.
#pragma once

#include <wx/cmndata.h>

#include <memory>
#include <string>
#include <vector>

#include "gpstune/app/persistent_frame.h"
#include "gpstune/app/summary_view.h"
#include "gpstune/app/wx_link_window.h"
#include "gpstune/core/config_document.h"
#include "gpstune/core/sensor_config.h"
#include "gpstune/link/sensor_link.h"

class GpstuneFrame : public PersistentFrame, public DocumentHost {
public:
    // The document (ComPort from the profile), the window, hidden, and the
    // link; then the base model is asked for.
    explicit GpstuneFrame(SensorConfig& config);
    ~GpstuneFrame() override;

    // Start-up's document: the first recent file when it can be read, else a new one.
    void OpenFirstDocument();

    // Whether a command may run now, and running it (as the menu does).
    bool CommandEnabled(int id) const;
    void RunCommand(int id);

    // The document's file commands.
    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    // Opens path as the document after the save prompt; false when it was not opened.
    bool OpenDocumentFile(const std::string& path);

    // Stores a dialog value: a field that changes marks the document modified.
    template <typename Field, typename Value>
    void SetIfChanged(Field& field, Value value) {
        const Field stored = static_cast<Field>(value);
        if (field != stored) {
            field = stored;
            document_->MarkModified();
        }
    }

    // The title as the summary and the frame show it.
    std::string DocumentTitle() const;
    const std::string& DocumentPath() const { return path_; }
    const std::vector<std::string>& RecentFiles() const { return recent_; }
    ConfigDocument& Document() { return *document_; }
    SensorLink& Link() { return *link_; }
    WxLinkWindow& LinkWindow() { return *linkWindow_; }
    SummaryView* View() const { return view_; }
    // What printing uses: the paper, orientation, left and top margins, and
    // where the page goes (a file, "gpstune.ps" at first, or the printer command).
    wxPageSetupDialogData& PageSetup() { return pageSetup_; }
    wxPrintData& PrintData() { return pageSetup_.GetPrintData(); }

    // DocumentHost.
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& text) override;
    bool FrameworkSaveModified() override;
    void NewDocument() override { FileNew(); }
    int GetConfiguration() override { return link_->GetConfiguration(); }

private:
    void CreateBars();
    void BindCommands();
    void OnCommand(wxCommandEvent& event);
    void OnUpdateCommand(wxUpdateUIEvent& event);
    void OnClose(wxCloseEvent& event);
    void AskBaseModel();

    // Commands of the view.
    void CommSetup();
    void SensorConfiguration();
    void SentenceSelections();
    void SendConfiguration();
    void ShowMonitor();
    void About();
    void Print();
    void PrintPreview();
    void PrintSetup();

    void SetPath(const std::string& path);
    // The profile's list, each file once.
    void ReadRecentFiles();
    // Puts path at the top of the list, once, however it is spelt.
    void AddRecentFile(const std::string& path);
    void RemoveRecentFile(const std::string& path);
    void ShowRecentFiles();
    void WriteRecentFiles();
    void UpdateTitle();
    void Redraw();

    SensorConfig& config_;
    std::unique_ptr<ConfigDocument> document_;
    SummaryView* view_ = nullptr;
    std::unique_ptr<WxLinkWindow> linkWindow_;
    std::unique_ptr<SensorLink> link_;
    std::string path_;
    std::vector<std::string> recent_;
    wxPageSetupDialogData pageSetup_;
};

// Makes printing go through PostScript (PostScriptPrintFactory), never the
// desktop's print dialog; print data made before this would not fit the generic
// dialogs. Does nothing once installed.
void GpstuneUseFilePrinting();
