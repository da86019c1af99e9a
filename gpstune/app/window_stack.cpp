#include "gpstune/app/window_stack.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

GtkWindow* GtkWindowOf(const wxTopLevelWindow* window) {
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    return widget != nullptr && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

// A modal window mapped with an owner that is not modal (or none) becomes
// transient for its window group: WM_TRANSIENT_FOR names the root window,
// which openbox (as other window managers) reads as "for the whole group".
gboolean OnMap(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (object == nullptr || !GTK_IS_WINDOW(object)) return TRUE;
    GtkWindow* window = GTK_WINDOW(object);
    if (!gtk_window_get_modal(window)) return TRUE;
    GtkWindow* owner = gtk_window_get_transient_for(window);
    if (owner != nullptr && gtk_window_get_modal(owner)) return TRUE;
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdkWindow == nullptr || !GDK_IS_X11_WINDOW(gdkWindow)) return TRUE;
    GdkWindow* root = gdk_screen_get_root_window(gdk_window_get_screen(gdkWindow));
    const unsigned long rootId = GDK_WINDOW_XID(root);  // format 32: a long per item
    gdk_property_change(gdkWindow, gdk_atom_intern_static_string("WM_TRANSIENT_FOR"),
                        gdk_atom_intern_static_string("WINDOW"), 32, GDK_PROP_MODE_REPLACE,
                        reinterpret_cast<const guchar*>(&rootId), 1);
    return TRUE;  // keep the hook
}

// A _NET_FRAME_EXTENTS change on a window that is not on screen and whose
// extents are all 0: the window manager letting the window go.
GdkFilterReturn DropReleasedFrameExtents(GdkXEvent* native, GdkEvent*, gpointer) {
    const XEvent* event = static_cast<const XEvent*>(native);
    if (event->type != PropertyNotify || event->xproperty.state != PropertyNewValue) return GDK_FILTER_CONTINUE;
    GdkDisplay* display = gdk_x11_lookup_xdisplay(event->xproperty.display);
    if (display == nullptr ||
        event->xproperty.atom != gdk_x11_get_xatom_by_name_for_display(display, "_NET_FRAME_EXTENTS")) {
        return GDK_FILTER_CONTINUE;
    }
    GdkWindow* window = gdk_x11_window_lookup_for_display(display, event->xproperty.window);
    if (window == nullptr || gdk_window_is_visible(window)) return GDK_FILTER_CONTINUE;
    GdkAtom type = GDK_NONE;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    bool released = false;
    gdk_x11_display_error_trap_push(display);
    if (gdk_property_get(window, gdk_atom_intern_static_string("_NET_FRAME_EXTENTS"),
                         gdk_atom_intern_static_string("CARDINAL"), 0, 4 * 4, FALSE, &type, &format, &length, &data) &&
        format == 32 && length == 4 * static_cast<gint>(sizeof(long))) {  // four CARDINALs, a long each
        const long* extents = reinterpret_cast<const long*>(data);
        released = extents[0] == 0 && extents[1] == 0 && extents[2] == 0 && extents[3] == 0;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    g_free(data);
    return released ? GDK_FILTER_REMOVE : GDK_FILTER_CONTINUE;
}

// fallback takes the focus when nothing inside window has it and it can.
void FocusFallback(GtkWindow* window, wxWindow* fallback) {
    if (window == nullptr || gtk_window_get_focus(window) != nullptr) return;
    if (!fallback->IsShownOnScreen() || !fallback->IsEnabled()) return;
    // GTK's own focus move: wx may still believe fallback focused (it kept
    // the focus when GTK took it away from the disabled frame) and would do
    // nothing. The first window that takes the focus inside fallback's
    // widget: its client area, not the scroll bars around it.
    gtk_widget_child_focus(fallback->GetHandle(), GTK_DIR_TAB_FORWARD);
}

struct FocusKeeper {
    wxTopLevelWindow* frame;
    wxWindow* fallback;
};

// Looks again once GTK has finished the change (the focused window hidden
// or disabled).
void LookLater(FocusKeeper* keeper) {
    wxTopLevelWindow* frame = keeper->frame;
    wxWindow* fallback = keeper->fallback;
    frame->CallAfter([frame, fallback] { FocusWhenNothingFocused(frame, fallback); });
}

void OnSetFocus(GtkWindow*, GtkWidget* widget, gpointer data) {
    if (widget == nullptr) LookLater(static_cast<FocusKeeper*>(data));
}

// The frame's client area enabled again, the last of the frame that wx
// enables (GTK cleared the focus when it disabled the focused window):
// fallback takes the focus at once, active or not, so that a key that comes
// with the frame's next activation reaches it, not only one after the
// activation's posted look.
void OnSensitiveChanged(GObject* client, GParamSpec*, gpointer data) {
    if (!gtk_widget_is_sensitive(GTK_WIDGET(client))) return;
    const auto* keeper = static_cast<FocusKeeper*>(data);
    FocusFallback(GtkWindowOf(keeper->frame), keeper->fallback);
}

void FreeKeeper(gpointer data, GClosure*) { delete static_cast<FocusKeeper*>(data); }

}  // namespace

void KeepModalWindowsAboveTheProgram() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));  // the "map" signal exists once the class does
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
}

void KeepWindowDecorationsKnown() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    gdk_window_add_filter(nullptr, DropReleasedFrameExtents, nullptr);
}

wxTopLevelWindow* InnermostModalWindow() {
    for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious()) {
        auto* window = dynamic_cast<wxTopLevelWindow*>(node->GetData());
        if (window == nullptr || !window->IsShown() || window->IsBeingDeleted()) continue;
        GtkWindow* gtkWindow = GtkWindowOf(window);
        if (gtkWindow != nullptr && gtk_window_get_modal(gtkWindow)) return window;
    }
    return nullptr;
}

wxWindow* BoxOwner(wxWindow* owner) {
    wxTopLevelWindow* modal = InnermostModalWindow();
    return modal != nullptr ? modal : owner;
}

void MakeModalOver(wxTopLevelWindow* window, wxTopLevelWindow* owner) {
    GtkWindow* gtkWindow = GtkWindowOf(window);
    GtkWindow* gtkOwner = GtkWindowOf(owner);
    if (gtkWindow == nullptr || gtkOwner == nullptr) return;
    gtk_window_set_transient_for(gtkWindow, gtkOwner);
    gtk_window_set_modal(gtkWindow, TRUE);
}

void KeepFocusInside(wxTopLevelWindow* frame, wxWindow* fallback) {
    GtkWindow* window = GtkWindowOf(frame);
    if (window == nullptr || fallback == nullptr) return;
    g_signal_connect_data(window, "set-focus", G_CALLBACK(OnSetFocus), new FocusKeeper{frame, fallback}, FreeKeeper,
                          G_CONNECT_AFTER);
    // wx enables the frame's client area after the frame itself.
    GtkWidget* client = frame->m_wxwindow != nullptr ? frame->m_wxwindow : GTK_WIDGET(window);
    g_signal_connect_data(client, "notify::sensitive", G_CALLBACK(OnSensitiveChanged),
                          new FocusKeeper{frame, fallback}, FreeKeeper, G_CONNECT_AFTER);
    frame->Bind(wxEVT_ACTIVATE, [frame, fallback](wxActivateEvent& event) {
        event.Skip();
        if (event.GetActive()) frame->CallAfter([frame, fallback] { FocusWhenNothingFocused(frame, fallback); });
    });
}

void FocusWhenNothingFocused(wxTopLevelWindow* frame, wxWindow* fallback) {
    if (frame->IsActive()) FocusFallback(GtkWindowOf(frame), fallback);
}
