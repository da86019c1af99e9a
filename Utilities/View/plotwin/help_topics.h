// The help windows: Help Contents lists the topics, a topic window shows one
// body in a resizable read-only text box that opens at the top.
#pragma once

#include <wx/listbox.h>
#include <wx/textctrl.h>

#include "Utilities/View/plotwin/view_dialog.h"
#include "Utilities/View/viewer/view_help_texts.h"

enum HelpDialogId : int {
    HelpTopicList = 1321,
    HelpDisplayButton = 1331,
    HelpCloseButton = 1332,
    HelpHelpButton = 1333,
    HelpTopicText = 1401,
};

extern const UiDialogTemplate kContentsDialog;
extern const UiDialogTemplate kTopicDialog;

// Runs the topic window of the two ids modally over the main window, then
// gives the focus to focusAfter (when given); returns the modal result.
int ShowHelpTopic(int titleId, int bodyId, wxWindow* focusAfter);
// Adds the listed topics at the end of list; the index of the last one added.
int FillHelpTopics(wxListBox& list);
// Adds the title at position (-1: the end) with the item value of the two ids; its index.
int AddHelpTopic(wxListBox& list, int titleId, int bodyId, int position);
// The title and body ids of a list item.
ViewHelpTopic HelpTopicOf(const wxListBox& list, int index);

class CContentsDlg : public CViewDialog {
public:
    explicit CContentsDlg(wxWindow* parent);
    bool Create();

    wxListBox* List() const { return list_; }
    // The selected topic, or the unknown topic when none is selected.
    void OnDisplay();
    void OnHelp();

private:
    wxListBox* list_ = nullptr;
};

class CTopicDlg : public CViewDialog {
public:
    CTopicDlg(int titleId, int bodyId, wxWindow* parent);
    bool Create();

    int TitleId;
    int TextId;
    wxString TitleText;
    wxString BodyText;
    wxTextCtrl* TextBox() const { return text_; }

private:
    void OnCharHook(wxKeyEvent& event);
    wxTextCtrl* text_ = nullptr;
};
