/*
 * Finds the tool under a screen point by searching wx's widget tree for the GTK tool bar and
 * testing the point against each visible item's allocation. The GTK item's index then picks the wx
 * tool, so both lists must keep the same order.
 */
#include "gpstune/app/toolbar_hit_test.h"

#include <gtk/gtk.h>

namespace {

// The GTK tool bar inside wx's widget for the bar.
GtkToolbar* FindToolbar(GtkWidget* widget) {
    if (widget == nullptr) return nullptr;
    if (GTK_IS_TOOLBAR(widget)) return GTK_TOOLBAR(widget);
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkToolbar* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next) {
        found = FindToolbar(GTK_WIDGET(child->data));
    }
    // Frees only the list that gtk_container_get_children made; the widgets still belong to their
    // container.
    g_list_free(children);
    return found;
}

// The origin of widget's allocation coordinates on the screen: its own
// window's, or its parent's when it has none.
wxPoint AllocationOrigin(GtkWidget* widget) {
    GdkWindow* window = gtk_widget_get_has_window(widget) ? gtk_widget_get_window(widget)
                                                          : gtk_widget_get_parent_window(widget);
    gint x = 0, y = 0;
    if (window != nullptr) gdk_window_get_origin(window, &x, &y);
    return {x, y};
}

}  // namespace

const wxToolBarToolBase* ToolAtScreenPoint(const wxToolBar& bar, wxPoint point) {
    GtkToolbar* toolbar = FindToolbar(bar.GetHandle());
    if (toolbar == nullptr || !bar.IsShownOnScreen()) return nullptr;
    const int count = gtk_toolbar_get_n_items(toolbar);
    // Bounded by both counts, so that GetToolByPos never gets an index past wx's tools.
    for (int n = 0; n < count && n < static_cast<int>(bar.GetToolsCount()); ++n) {
        GtkWidget* item = GTK_WIDGET(gtk_toolbar_get_nth_item(toolbar, n));
        if (!gtk_widget_get_visible(item)) continue;
        GtkAllocation place;
        gtk_widget_get_allocation(item, &place);
        // With the origin at (100, 50), the screen point (130, 60) becomes (30, 10), which an item
        // at x 24 with width 24 and height 20 from y 0 contains.
        const wxPoint at = point - AllocationOrigin(item);
        if (wxRect(place.x, place.y, place.width, place.height).Contains(at)) return bar.GetToolByPos(n);
    }
    return nullptr;
}
