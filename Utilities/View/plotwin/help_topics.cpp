/*
 * Shows the help texts in two dialogs: a list of topics and a window for a single topic. Texts are
 * fetched by id, and each list item carries its topic's title and body ids packed into its client
 * data, so an item can be turned back into a topic without a separate table. ShowHelpTopic is the
 * common way into the topic window, for the contents list as well as for the Help buttons of other
 * dialogs.
 */
#include "Utilities/View/plotwin/help_topics.h"

#include <cstdint>
#include <iterator>

#include "Utilities/View/plotwin/plotwin_app.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/viewer/view_help_texts.h"
#include "platform/ui/ui_dialog_units.h"
#include "platform/ui/ui_gtk.h"
#include "platform/ui/ui_ids.h"

namespace {

// The text box's margins in pixels.
constexpr int kTextLeftMargin = 15;
constexpr int kTextRightMargin = 20;

// The list box sits between the label and the buttons; the builder has no list boxes.
constexpr int kListX = 7, kListY = 18, kListWidth = 172, kListHeight = 98;

// Leaves room for the list in dialog units: the label ends at 5 + 10 = 15, the list runs from 18
// to 18 + 98 = 116, and the buttons start at 124. Label 1311 also fixes the list's place in the
// tab order.
const UiControlTemplate kContentsControls[] = {
    {UiStatic, 1311, "&Select a topic, then click Display", UiVCenter, 7, 5, 172, 10},
    {UiDefPushButton, HelpDisplayButton, "&Display...", 0, 7, 124, 52, 14},
    {UiPushButton, HelpCloseButton, "&Close", 0, 67, 124, 52, 14},
    {UiPushButton, HelpHelpButton, "&Help...", 0, 127, 124, 52, 14},
};

// Turns each CR LF pair into a single LF, the line break that wxWidgets text controls work with.
wxString HelpString(int id) {
    wxString text = wxString::FromUTF8(ViewHelpText(id));
    text.Replace("\r\n", "\n");
    return text;
}

}  // namespace

const UiDialogTemplate kContentsDialog{ViewContentsDialogId, "Help Contents", UiDialogCaption | UiDialogSystemMenu,
                                       4, 64, 186, 145, 0, "MS Shell Dlg", 8, 400, kContentsControls,
                                       static_cast<int>(std::size(kContentsControls))};
// Has no controls of its own; CTopicDlg::Create adds a text box that fills the client area.
const UiDialogTemplate kTopicDialog{ViewTopicDialogId, "Plotwin Help Topic", UiDialogCaption | UiDialogSystemMenu,
                                    149, 2, 272, 265, 0, "MS Shell Dlg", 8, 400, nullptr, 0};

// The dialog can live on the stack because ShowModal returns only after it has ended. If it cannot
// be created, the result is wxID_CANCEL, and focusAfter still gets the focus.
int ShowHelpTopic(int titleId, int bodyId, wxWindow* focusAfter) {
    CTopicDlg topic(titleId, bodyId, CViewApp::m_pMainWnd);
    const int result = topic.Create() ? topic.ShowModal() : wxID_CANCEL;
    if (focusAfter != nullptr) focusAfter->SetFocus();
    return result;
}

// The client data is a number stored in a pointer, not the address of an object, so it must never
// be dereferenced or freed.
int AddHelpTopic(wxListBox& list, int titleId, int bodyId, int position) {
    const wxString title = HelpString(titleId);
    const int index = position < 0 ? list.Append(title) : list.Insert(title, static_cast<unsigned>(position));
    const uintptr_t value = ViewHelpItemValue({titleId, bodyId});
    list.SetClientData(static_cast<unsigned>(index), reinterpret_cast<void*>(value));
    return index;
}

// Returns -1 when there are no topics to list.
int FillHelpTopics(wxListBox& list) {
    int last = -1;
    for (const ViewHelpTopic& topic : kViewListedTopics) last = AddHelpTopic(list, topic.titleId, topic.bodyId, -1);
    return last;
}

// Undoes the packing of AddHelpTopic, so the index must belong to an item added there. The packed
// value has to fit in an unsigned.
ViewHelpTopic HelpTopicOf(const wxListBox& list, int index) {
    const auto value = reinterpret_cast<uintptr_t>(list.GetClientData(static_cast<unsigned>(index)));
    return ViewHelpItemTopic(static_cast<unsigned>(value));
}

CContentsDlg::CContentsDlg(wxWindow* parent) : CViewDialog(ViewContentsDialogId, parent) {}

bool CContentsDlg::Create() {
    if (!CreateFromTemplate(kContentsDialog)) return false;
    // Measures the dialog's own font, so that the list is scaled like the controls made from the
    // template.
    const UiBaseUnits units = UiMeasureBaseUnits(UiDialogFont(kContentsDialog));
    const wxRect place = UiDluRect(units, kListX, kListY, kListWidth, kListHeight);
    list_ = new wxListBox(this, UiWxId(HelpTopicList), place.GetPosition(), place.GetSize(), 0, nullptr,
                          wxLB_SINGLE | wxLB_ALWAYS_SB);
    // The list is created after the template's controls and would otherwise come last in the tab
    // order.
    list_->MoveAfterInTabOrder(Control(1311));
    // Enter reaches Display as the default button. GTK's list also reports
    // Enter as a double click, so only the mouse's double clicks count here.
    list_->Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& event) {
        // Skip leaves the click to the list's own handling too. The hit test ignores double clicks
        // on the empty space below the last item.
        event.Skip();
        if (list_->HitTest(event.GetPosition()) != wxNOT_FOUND) OnDisplay();
    });
    OnButton(HelpDisplayButton, [this] { OnDisplay(); });
    OnButton(HelpCloseButton, [this] { OnCancel(); });
    OnButton(HelpHelpButton, [this] { OnHelp(); });
    InitDialogAt();
    list_->Clear();
    FillHelpTopics(*list_);
    list_->SetSelection(0);
    FocusFirst(list_);
    return true;
}

// The focus goes back to the list afterwards, ready for choosing the next topic.
void CContentsDlg::OnDisplay() {
    const int selected = list_->GetSelection();
    const ViewHelpTopic topic =
        selected == wxNOT_FOUND ? ViewHelpTopic{ViewHelpUnknownTitle, ViewHelpUnknownBody} : HelpTopicOf(*list_, selected);
    ShowHelpTopic(topic.titleId, topic.bodyId, list_);
}

void CContentsDlg::OnHelp() { ShowHelpTopic(ViewHelpContentsTitle, ViewHelpContentsBody, this); }

CTopicDlg::CTopicDlg(int titleId, int bodyId, wxWindow* parent)
    : CViewDialog(ViewTopicDialogId, parent), TitleId(titleId), TextId(bodyId) {}

bool CTopicDlg::Create() {
    if (!CreateFromTemplate(kTopicDialog, true)) return false;
    text_ = new wxTextCtrl(this, UiWxId(HelpTopicText), wxString(), wxPoint(0, 0), GetClientSize(),
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxVSCROLL);
    // Keeps the text box as large as the window. Bound only after text_ is set, since the handler
    // uses it.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        text_->SetSize(0, 0, GetClientSize().x, GetClientSize().y);
    });
    Bind(wxEVT_CHAR_HOOK, &CTopicDlg::OnCharHook, this);
    text_->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        // Put off until the focus event has been handled, so that it undoes any selection the
        // control makes on taking the focus. Each return of the focus therefore also scrolls the
        // text back to its start.
        CallAfter([this] {
            text_->SetSelection(0, 0);
            text_->ShowPosition(0);
        });
    });
    InitDialogAt();
    TitleText = HelpString(TitleId);
    SetTitle(TitleText);
    BodyText = HelpString(TextId);
    // Unlike SetValue, ChangeValue sends no text-changed event.
    text_->ChangeValue(BodyText);
    UiSetTextMargins(text_, kTextLeftMargin, kTextRightMargin);
    FocusFirst(text_);
    return true;
}

// Enter closes the window as OK does; the rest goes to the base (Escape cancels).
void CTopicDlg::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        OnOK();
        return;
    }
    event.Skip();
}
