// The document's file commands and the recent-file list of the main window.
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "gpstune/app/gpstune_frame.h"
#include "gpstune/app/gpstune_resources.h"
#include "gpstune/core/gpstune_profile.h"
#include "platform/ini_profile.h"
#include "platform/regular_file.h"
#include "platform/ui/ui_hooks.h"
#include "platform/ui/ui_ids.h"

namespace {

// A regular file that can be opened for reading.
bool Readable(const std::string& path) {
    // Opening the file is the test itself, so a file that exists but may not be read counts as
    // unreadable. The handle is closed at once because the document opens the path again for
    // itself.
    FILE* file = PlatformFopenRegular(path.c_str(), "rb");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

// The form a path takes in the recent-file list: absolute, without "." and ".." steps.
std::string RecentForm(const std::string& path) {
    // The error_code overload keeps a failure from throwing, and the path is then used as it was
    // given. The clean-up works on the text alone: "/data/a/../b/x" becomes "/data/b/x", while
    // links stay unresolved, which is why SameFile also asks the disk.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// Two spellings of one file: the same recent form, or the same file on disk (links).
bool SameFile(const std::string& a, const std::string& b) {
    // The text comparison comes first because it also works for a file that is gone; equivalent
    // reports an error for that, which counts as not the same.
    if (RecentForm(a) == RecentForm(b)) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::string GpstuneFrame::DocumentTitle() const {
    if (path_.empty()) return GPSTUNE_UNTITLED;
    return wxFileName(wxString::FromUTF8(path_)).GetFullName().utf8_string();
}

void GpstuneFrame::OpenFirstDocument() {
    // The path comes straight from the profile, where the keys count from 1. Testing Readable
    // first means that a file that has gone leads quietly to a new document, without the message
    // box OpenDocumentFile would show.
    const std::string first = IniProfileGetString(PROFILE_RECENT_FILES, RecentFileKey(1), "");
    if (first.empty() || !Readable(first) || !OpenDocumentFile(first)) FileNew();
}

void GpstuneFrame::FileNew() {
    // Nothing has changed yet when the save prompt is cancelled, so returning here leaves the
    // document and its path as they were.
    if (!document_->SaveModified()) return;
    SetPath("");
    document_->OnNewDocument();
    Redraw();
}

void GpstuneFrame::FileOpen() {
    UiFileRequest request{"Open", "", "", GPSTUNE_FILE_FILTER, wxFD_OPEN | wxFD_FILE_MUST_EXIST};
    wxString chosen;
    if (!UiFileDialog(this, request, &chosen)) return;
    OpenDocumentFile(chosen.utf8_string());
}

bool GpstuneFrame::OpenDocumentFile(const std::string& path) {
    if (!document_->SaveModified()) return false;
    std::string error;
    // On failure path_ keeps its old value, and the entry leaves the recent list so that the menu
    // stops offering a file that does not open.
    if (!document_->Open(path, &error)) {
        UiMessageBox(this, wxString::FromUTF8(error), GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        RemoveRecentFile(path);
        return false;
    }
    SetPath(path);
    AddRecentFile(path);
    Redraw();
    return true;
}

// The result tells FrameworkSaveModified whether it may go on, so a failed save or a cancelled
// Save As must come back as false.
bool GpstuneFrame::FileSave() {
    if (path_.empty()) return FileSaveAs();
    std::string error;
    if (!document_->Save(path_, &error)) {
        UiMessageBox(this, wxString::FromUTF8(error), GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    return true;
}

bool GpstuneFrame::FileSaveAs() {
    // An untitled document proposes its placeholder title as the name. Only the test uses the
    // lower-cased copy, so the extension constant must itself be in lower case to match.
    wxString name = wxString::FromUTF8(DocumentTitle());
    if (!name.Lower().EndsWith(GPSTUNE_FILE_EXTENSION)) name += GPSTUNE_FILE_EXTENSION;
    UiFileRequest request{"Save As", "", name, GPSTUNE_FILE_FILTER, wxFD_SAVE | wxFD_OVERWRITE_PROMPT};
    wxString chosen;
    if (!UiFileDialog(this, request, &chosen)) return false;
    if (wxFileName(chosen).GetExt().empty()) chosen += GPSTUNE_FILE_EXTENSION;
    std::string error;
    if (!document_->Save(chosen.utf8_string(), &error)) {
        UiMessageBox(this, wxString::FromUTF8(error), GPSTUNE_APP_TITLE, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    // The document takes the new path only after the save has succeeded; a failure above leaves
    // the old path for the next Save.
    SetPath(chosen.utf8_string());
    AddRecentFile(path_);
    Redraw();
    return true;
}

// True means the caller may go on and discard or replace the document. Yes passes on the result of
// FileSave, No gives the changes up, and any other answer stops the caller. Whether there are
// changes at all is not tested here.
bool GpstuneFrame::FrameworkSaveModified() {
    const wxString text = "Save changes to " + wxString::FromUTF8(DocumentTitle()) + "?";
    switch (UiMessageBox(this, text, GPSTUNE_APP_TITLE, wxYES_NO | wxCANCEL | wxICON_EXCLAMATION)) {
        case wxYES: return FileSave();
        case wxNO: return true;
        default: return false;
    }
}

// An empty path means untitled: DocumentTitle then gives the placeholder and FileSave asks for a
// name. The frame's title stays as it was until Redraw or UpdateTitle runs.
void GpstuneFrame::SetPath(const std::string& path) { path_ = path; }

void GpstuneFrame::ReadRecentFiles() {
    for (int n = 1; n <= PROFILE_RECENT_FILE_COUNT; ++n) {
        const std::string entry = IniProfileGetString(PROFILE_RECENT_FILES, RecentFileKey(n), "");
        const auto same = [&entry](const std::string& listed) { return SameFile(listed, entry); };
        // Empty slots and repeated files are skipped, so filled keys 1 and 3 become entries 0 and
        // 1. The list is not cleared first, so this expects it empty, as it is in the constructor.
        if (!entry.empty() && std::none_of(recent_.begin(), recent_.end(), same)) recent_.push_back(entry);
    }
    ShowRecentFiles();
}

void GpstuneFrame::AddRecentFile(const std::string& path) {
    const std::string entry = RecentForm(path);  // path may be an entry that goes now
    RemoveRecentFile(entry);
    recent_.insert(recent_.begin(), entry);
    // The new entry went in at the front, so the one cut off is the oldest.
    if (recent_.size() > PROFILE_RECENT_FILE_COUNT) recent_.resize(PROFILE_RECENT_FILE_COUNT);
    ShowRecentFiles();
}

// The path must not refer to an element of recent_: remove_if moves elements while the comparison
// still reads path. AddRecentFile and RunCommand make copies for this reason.
void GpstuneFrame::RemoveRecentFile(const std::string& path) {
    const auto same = [&path](const std::string& listed) { return SameFile(listed, path); };
    recent_.erase(std::remove_if(recent_.begin(), recent_.end(), same), recent_.end());
    ShowRecentFiles();
}

void GpstuneFrame::ShowRecentFiles() {
    // The menu is rebuilt from recent_ each time. Every possible id is looked up, not just as many
    // as the list holds now, because the list may have shrunk since the last call. The menu bar
    // must already be set.
    wxMenu* file = GetMenuBar()->GetMenu(0);
    for (int n = 0; n < PROFILE_RECENT_FILE_COUNT; ++n) {
        if (wxMenuItem* item = file->FindItem(UiWxId(CmdRecentFile1 + n))) file->Destroy(item);
    }
    // The entries go before the separator above Exit.
    const size_t exitAt = file->GetMenuItemCount() - 1;
    for (size_t n = 0; n < recent_.size(); ++n) {
        const wxString label = wxString::Format("&%zu ", n + 1) + wxString::FromUTF8(recent_[n]);
        // With 12 items left, the separator is at 10 and Exit at 11, so exitAt is 11. The first
        // entry goes in at 10 and the second at 11, each pushing the separator down, which keeps
        // the list in order. This relies on Exit being last with a separator just above it.
        file->Insert(exitAt - 1 + n, UiWxId(CmdRecentFile1 + static_cast<int>(n)), label,
                     UiStringPrompt(kGpstuneStrings, CmdRecentFile1));
    }
}

void GpstuneFrame::WriteRecentFiles() {
    for (int n = 1; n <= PROFILE_RECENT_FILE_COUNT; ++n) {
        const size_t index = static_cast<size_t>(n - 1);
        // Slots past the end of the list are written as empty, otherwise entries from an earlier,
        // longer list would come back at the next start.
        IniProfileWriteString(PROFILE_RECENT_FILES, RecentFileKey(n), index < recent_.size() ? recent_[index] : "");
    }
}
