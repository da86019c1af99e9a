/*
 * Adds a Google Test listener that records the screen when an assertion fails. The listener first
 * writes the window tree as text and then runs an external program for the picture, so the text
 * exists even when the picture fails. WindowTreeText opens an X connection of its own and walks
 * down from the root window, reading window manager properties on the way. Because windows can
 * disappear during the walk, it replaces Xlib's error handler, whose default ends the process, and
 * puts the previous one back afterwards.
 */
#include "tests/ui/failure_snapshot.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

// After gtest, whose names Xlib's macros (None, Bool) would replace.
#include <X11/Xlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string Hex(unsigned long value) {
    // A 64-bit value needs 2 characters for the prefix, 16 digits and the closing null, 19 in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// A property's items (32-bit formats as unsigned longs, as Xlib hands them
// out; 8-bit ones as one text); empty when the window has none.
struct Property {
    Atom type = None;
    std::vector<unsigned long> items;
    std::string text;
};

Property ReadProperty(Display* display, Window window, const char* name) {
    Property property;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The length counts 32-bit units, so at most 4096 * 4 = 16384 bytes are read and a longer
    // property is cut. A property the window lacks still returns Success, but with format 0, so
    // neither branch below copies anything.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, AnyPropertyType,
                           &property.type, &format, &count, &after, &data) != Success) {
        return property;
    }
    if (format == 32) {
        const auto* words = reinterpret_cast<const unsigned long*>(data);
        property.items.assign(words, words + count);
    } else if (format == 8) {
        property.text.assign(reinterpret_cast<const char*>(data), count);
    }
    // The buffer belongs to Xlib and must go back through XFree; the items and text were copied
    // out before this.
    if (data != nullptr) XFree(data);
    return property;
}

std::string WindowName(Display* display, Window window) {
    const Property utf8 = ReadProperty(display, window, "_NET_WM_NAME");
    // The UTF-8 name is preferred, and the older property is read only when it is absent or empty.
    if (!utf8.text.empty()) return utf8.text;
    return ReadProperty(display, window, "WM_NAME").text;
}

std::string AtomNames(Display* display, const std::vector<unsigned long>& atoms) {
    std::string names;
    for (unsigned long atom : atoms) {
        char* name = XGetAtomName(display, atom);
        if (name == nullptr) continue;
        names += (names.empty() ? "" : ",") + std::string(name);
        XFree(name);
    }
    return names;
}

void DescribeTree(Display* display, Window window, int depth, std::ostringstream& out) {
    XWindowAttributes attributes;
    // A window that has vanished since its parent was listed gets no line, and the walk goes on
    // with its siblings.
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    static const char* const kMapStates[] = {"unmapped", "unviewable", "viewable"};
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << Hex(window) << " \"" << WindowName(display, window)
        << "\" " << kMapStates[attributes.map_state] << ' ' << attributes.width << 'x' << attributes.height << '+'
        << attributes.x << '+' << attributes.y;
    if (attributes.override_redirect) out << " override-redirect";
    const Property wmState = ReadProperty(display, window, "WM_STATE");
    if (!wmState.items.empty()) {
        static const char* const kWmStates[] = {"withdrawn", "normal", "?", "iconic"};
        // Value 2 has no name in the table, and 4 or more would index past its end, so both print
        // as "?".
        out << " WM_STATE=" << (wmState.items[0] < 4 ? kWmStates[wmState.items[0]] : "?");
    }
    const Property netState = ReadProperty(display, window, "_NET_WM_STATE");
    if (!netState.items.empty()) out << " _NET_WM_STATE=" << AtomNames(display, netState.items);
    const Property transient = ReadProperty(display, window, "WM_TRANSIENT_FOR");
    if (!transient.items.empty()) out << " transient-for=" << Hex(transient.items[0]);
    out << '\n';

    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return;
    // XQueryTree lists children from bottom to top, hence the backward loop. The test runs before
    // the decrement takes effect, so a count of 3 visits 2, 1, 0 and a count of 0 visits nothing.
    for (unsigned int i = count; i-- > 0;) DescribeTree(display, children[i], depth + 1, out);  // top first
    if (children != nullptr) XFree(children);
}

// Runs argv (no shell) to its end; whether it succeeded.
bool RunToEnd(const std::vector<std::string>& argv) {
    // The pointers refer to the strings in argv, which must stay unchanged until the spawn. The
    // list must hold at least the program's name, and the null added at the end marks where it
    // stops.
    std::vector<char*> words;
    for (const std::string& word : argv) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, words[0], nullptr, nullptr, words.data(), environ) != 0) return false;
    int status = 0;
    // Success means a normal exit with status 0; a program killed by a signal counts as failed.
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // windows vanish while the tree is walked

std::string Describe(const std::vector<unsigned long>& windows) {
    std::string text;
    for (unsigned long window : windows) text += (text.empty() ? "" : " ") + Hex(window);
    return text;
}

// Takes the snapshot at the first failed assertion of each test, when the
// screen still shows what went wrong.
class FailureSnapshot : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { taken_ = false; }
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed() || taken_) return;
        // Set before the work starts, so later failures in the same test do not overwrite the
        // files.
        taken_ = true;
        std::ofstream("failure-windows.txt") << WindowTreeText();
        // The time limit keeps a hanging screenshot program from blocking the tests: after 10
        // seconds timeout ends it and exits with a nonzero status, which is reported below.
        if (!RunToEnd({"timeout", "10", "import", "-silent", "-window", "root", "failure-screen.png"})) {
            std::fprintf(stderr, "no screenshot of the failure could be taken\n");
        }
    }
    bool taken_ = false;
};

}  // namespace

std::string WindowTreeText() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return "no X display\n";
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    std::ostringstream out;
    out << "active: " << Describe(ReadProperty(display, root, "_NET_ACTIVE_WINDOW").items) << '\n'
        << "stacking (bottom to top): " << Describe(ReadProperty(display, root, "_NET_CLIENT_LIST_STACKING").items)
        << "\n\nwindows (top first):\n";
    DescribeTree(display, root, 0, out);
    // Waits until the server has answered every request, so that late errors still reach
    // IgnoreErrors and not the restored handler.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return out.str();
}

bool KeepScreenOnFailure() {
    // The listener list takes ownership and deletes the object. The constant result lets the call
    // initialise a variable at namespace scope.
    testing::UnitTest::GetInstance()->listeners().Append(new FailureSnapshot);
    return true;
}
