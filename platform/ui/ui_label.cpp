/*
 * Draws labels and makes their mnemonics work. OnPaint calls Draw, which takes its font from
 * DrawingFont and its lines from WrappedText. A vertically centred label stays on one line and
 * shrinks its font to fit, while other labels keep their font and wrap. Mnemonics run apart from
 * drawing: a key handler on the parent finds the label with the letter and focuses its
 * FollowingControl.
 */
#include "platform/ui/ui_label.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

namespace {

constexpr int kSmallestPoints = 6;

// The label's mnemonic letter in upper case, or 0 when it has none.
int MnemonicOf(const UiLabel& label) {
    wxString text;
    // The index counts in the stripped text, so the letter is read from there: "Sa&ve" gives index
    // 2 and 'V'. Without a mark the index is negative.
    const int index = label.FindAccelIndex(label.GetLabel(), &text);
    return index >= 0 && index < static_cast<int>(text.length()) ? static_cast<int>(wxToupper(static_cast<wxChar>(text[index]))) : 0;
}

}  // namespace

UiLabel::UiLabel(wxWindow* parent, wxWindowID id, const wxString& label, long style) {
    // Line breaks and font size depend on the label's size, so a resize must repaint all of it,
    // not just the newly exposed strip.
    Create(parent, id, wxDefaultPosition, wxDefaultSize, style | wxFULL_REPAINT_ON_RESIZE);
    wxControl::SetLabel(label);
    Bind(wxEVT_PAINT, &UiLabel::OnPaint, this);
}

void UiLabel::SetLabel(const wxString& label) {
    wxControl::SetLabel(label);
    Refresh();
}

namespace {

// The label without its mnemonic marks and without a line end at its close:
// a sentence kept with its carriage return and line feed draws as one line.
wxString DrawnText(const wxString& label) {
    wxString text;
    wxControl::FindAccelIndex(label, &text);
    while (text.EndsWith("\n") || text.EndsWith("\r")) text.RemoveLast();
    return text;
}

}  // namespace

wxString UiLabel::WrappedText(int width) const {
    wxString text = DrawnText(GetLabel());
    if (HasFlag(wxALIGN_CENTRE_VERTICAL)) return text;
    // Greedy breaking: each line takes words while they fit; a lone word too long is kept whole.
    size_t lineStart = 0;
    size_t lastBlank = wxString::npos;
    // Goes one step past the last character, so that the end closes the last word as a blank
    // would.
    for (size_t i = 0; i <= text.length(); ++i) {
        const bool end = i == text.length();
        if (!end && text[i] == '\n') {
            lineStart = i + 1;
            lastBlank = wxString::npos;
            continue;
        }
        if (!end && text[i] != ' ') continue;
        // With room for five equal characters, "aa bb cc" fits up to the blank at 5; at the end it
        // is too wide, so that blank becomes the break and the next line starts at 6.
        if (GetTextExtent(text.Mid(lineStart, i - lineStart)).x > width && lastBlank != wxString::npos) {
            // Replacing the blank keeps the text's length, so the mnemonic index that Draw takes
            // from the label still points at the right letter.
            text[lastBlank] = '\n';
            lineStart = lastBlank + 1;
        }
        lastBlank = i;
    }
    return text;
}

wxSize UiLabel::DoGetBestClientSize() const {
    return GetTextExtent(DrawnText(GetLabel())) + wxSize(2 * margin_, 0);
}

void UiLabel::SetMargin(int pixels) {
    margin_ = pixels;
    Refresh();
}

void UiLabel::Draw(wxDC& dc) const {
    dc.SetFont(DrawingFont());
    dc.SetTextForeground(IsEnabled() ? GetForegroundColour() : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
    const wxRect area = GetClientRect().Deflate(margin_, 0);
    const long alignment = GetWindowStyleFlag() & (wxALIGN_CENTRE_HORIZONTAL | wxALIGN_RIGHT | wxALIGN_CENTRE_VERTICAL);
    dc.DrawLabel(WrappedText(area.width), area, static_cast<int>(alignment), FindAccelIndex(GetLabel()));
}

wxFont UiLabel::DrawingFont() const {
    wxFont font = GetFont();
    if (!HasFlag(wxALIGN_CENTRE_VERTICAL)) return font;
    const wxString text = DrawnText(GetLabel());
    const int width = GetClientSize().x - 2 * margin_;
    // From 8 points, a text that never fits is measured at 8 and 7, then drawn at 6 whatever its
    // width. A font already at 6 or below is left as it is.
    for (int points = font.GetPointSize(); points > kSmallestPoints; --points) {
        int textWidth = 0;
        GetTextExtent(text, &textWidth, nullptr, nullptr, nullptr, &font);
        if (textWidth <= width) break;
        font.SetPointSize(points - 1);
    }
    return font;
}

void UiLabel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    Draw(dc);
}

wxWindow* UiLabel::FollowingControl() const {
    for (wxWindow* next = GetNextSibling(); next != nullptr; next = next->GetNextSibling()) {
        if (next->IsShown() && next->IsEnabled() && next->CanAcceptFocusFromKeyboard()) return next;
    }
    return nullptr;
}

void UiEnableLabelMnemonics(wxWindow* parent) {
    // wxEVT_CHAR_HOOK reaches the parent before the focused child handles the key. The captured
    // pointer stays valid because the handler belongs to that same window.
    parent->Bind(wxEVT_CHAR_HOOK, [parent](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (event.GetModifiers() == wxMOD_ALT && key > WXK_SPACE && key < WXK_DELETE) {
            for (wxWindow* child : parent->GetChildren()) {
                auto* label = dynamic_cast<UiLabel*>(child);
                if (label == nullptr || !label->IsShown() || MnemonicOf(*label) != wxToupper(key)) continue;
                // A label with nothing to focus doesn't end the search, so a later label with the
                // same letter can still take the key.
                if (wxWindow* control = label->FollowingControl()) {
                    control->SetFocus();
                    return;
                }
            }
        }
        // Passes on keys that no label used; the return above leaves the event unskipped, which
        // consumes it.
        event.Skip();
    });
}
