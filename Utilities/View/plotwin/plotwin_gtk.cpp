#include "Utilities/View/plotwin/plotwin_gtk.h"

#include <gtk/gtk.h>

namespace {

constexpr char kWarpsSetting[] = "gtk-primary-button-warps-slider";

// Gives the setting back its own value (the desktop's or GTK's default).
gboolean RestoreWarps(gpointer settings) {
    gtk_settings_reset_property(GTK_SETTINGS(settings), kWarpsSetting);
    g_object_unref(settings);
    return G_SOURCE_REMOVE;
}

// Runs before the range handles the press: a primary click then finds the
// setting off and pages; the setting comes back once the event is handled.
gboolean PressWithoutWarping(GtkWidget* widget, GdkEventButton* event, gpointer) {
    if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_PRIMARY) return FALSE;
    GtkSettings* settings = gtk_widget_get_settings(widget);
    gboolean warps = FALSE;
    g_object_get(settings, kWarpsSetting, &warps, nullptr);
    if (!warps) return FALSE;
    g_object_set(settings, kWarpsSetting, FALSE, nullptr);
    g_idle_add_full(G_PRIORITY_HIGH, RestoreWarps, g_object_ref(settings), nullptr);
    return FALSE;
}

}  // namespace

void PlotPageOnTroughClicks(wxScrollBar* bar) {
    auto* widget = static_cast<GtkWidget*>(bar->GetHandle());
    if (widget != nullptr) g_signal_connect(widget, "button-press-event", G_CALLBACK(PressWithoutWarping), nullptr);
}
