/*
 * Adjusts the GTK widgets behind wx windows: a CSS class that slims controls, an early allocation
 * before the first show, and text view margins. Each function returns without effect when the
 * handle isn't a widget it can use. The style sheet is added once for the screen, but its
 * selectors match only inside a widget that carries the class.
 */
#include "platform/ui/ui_gtk.h"

#include <gtk/gtk.h>

namespace {

// Must stay the same as the class in the selectors of kTemplateCss, or they match nothing.
constexpr char kStyleClass[] = "kvrxtn-template";

// Entries, buttons, lists and check marks with the padding of the classic
// dialog controls and no minimum sizes beyond their content.
constexpr char kTemplateCss[] = R"css(
.kvrxtn-template entry { min-height: 0; min-width: 0; padding: 0 2px; }
.kvrxtn-template button { min-height: 0; min-width: 0; padding: 0 2px; }
.kvrxtn-template combobox button { padding: 0 2px; }
.kvrxtn-template combobox arrow { min-height: 0; min-width: 8px; }
.kvrxtn-template check, .kvrxtn-template radio { min-height: 10px; min-width: 10px; margin: 0 2px 0 0; }
.kvrxtn-template checkbutton, .kvrxtn-template radiobutton { min-height: 0; padding: 0; }
)css";

void InstallProvider() {
    // Keeps later dialogs from adding the same provider to the screen again.
    static bool installed = false;
    if (installed) return;
    installed = true;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, kTemplateCss, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The screen holds its own reference, so the one from gtk_css_provider_new is given up here.
    g_object_unref(provider);
}

}  // namespace

void UiUseTemplateStyle(wxWindow* window) {
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr) return;
    InstallProvider();
    gtk_style_context_add_class(gtk_widget_get_style_context(widget), kStyleClass);
}

void UiPrepareFirstShow(wxTopLevelWindow* window) {
    auto* widget = static_cast<GtkWidget*>(window->GetHandle());
    if (widget == nullptr || gtk_widget_get_realized(widget)) return;
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(widget), &width, &height);  // the size it will ask the window manager for
    // GTK reports 1 x 1 for a widget without an allocation, so such a size is not worth passing
    // on.
    if (width <= 1 || height <= 1) return;
    GtkAllocation allocation{0, 0, width, height};
    gtk_widget_set_allocation(widget, &allocation);
}

void UiSetTextMargins(wxTextCtrl* text, int left, int right) {
    auto* scrolled = static_cast<GtkWidget*>(text->GetHandle());
    // The handle of a multi-line box is the scrolled window, and the text view is its child. A
    // single-line box is a GtkEntry, not a GtkBin, so it ends up as null and is left alone.
    GtkWidget* view = GTK_IS_BIN(scrolled) ? gtk_bin_get_child(GTK_BIN(scrolled)) : nullptr;
    if (view == nullptr || !GTK_IS_TEXT_VIEW(view)) return;
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), left);
    gtk_text_view_set_right_margin(GTK_TEXT_VIEW(view), right);
}
