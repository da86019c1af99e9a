/*
 * Starts and ends the program and shows the viewer's reports as message boxes. StartUp works in a
 * fixed order: the message sink comes first, so that errors from the later steps can be shown,
 * then the viewer's defaults, the command line and finally the window. m_pMainWnd is shared with
 * the help windows and the message boxes and has to be null whenever no window exists.
 */
#include "Utilities/View/plotwin/plotwin_app.h"

#include <wx/display.h>
#include <wx/msgdlg.h>

#include "Utilities/View/plotwin/plotwin_resources.h"
#include "Utilities/View/plotwin/plotwin_window.h"
#include "Utilities/View/viewer/view_messages.h"
#include "Utilities/View/viewer/view_startup.h"
#include "platform/ui/ui_gtk.h"
#include "platform/ui/ui_hooks.h"
#include "support/helper/qnkit.h"

CViewWindow* CViewApp::m_pMainWnd = nullptr;

namespace {

constexpr int kExitAfterError = 1;

ViewAppState gViewApp{};

// Clears the main window pointer when the window goes.
void ForgetMainWindow(wxWindowDestroyEvent& event) {
    // Destroy events of child windows travel up to the parent as well, so the sender is compared
    // before the pointer is cleared.
    if (event.GetEventObject() == CViewApp::m_pMainWnd) CViewApp::m_pMainWnd = nullptr;
    event.Skip();
}

}  // namespace

ViewAppState& CViewApp::State() { return gViewApp; }

bool CViewApp::InitInstance() {
    const wxRect area = wxDisplay(0u).GetClientArea();
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.push_back(argv[i].utf8_string());
    StartUp(area.width, area.height, arguments);
    // Failure is reported through the quit that StartUp posts, not through this result.
    return true;
}

int CViewApp::OnExit() {
    ExitViewer(gViewApp);
    return UiApp::OnExit();
}

bool CViewApp::StartUp(int workAreaWidth, int workAreaHeight, const std::vector<std::string>& arguments) {
    ViewSetMessageSink(PlotwinShowMessage);
    if (!InitViewer(gViewApp, workAreaWidth, workAreaHeight)) {
        UiPostQuit(kExitAfterError);
        return false;
    }
    if (!CheckCommandLine(gViewApp, arguments)) {
        // Evaluates the arguments a second time just to choose the exit code: 0 for the usage
        // text, 1 for an error.
        const bool usage = DecideCommandLine(arguments, QnFileReadable).action == ViewCommandAction::Usage;
        UiPostQuit(usage ? 0 : kExitAfterError);
        return false;
    }
    auto* window = new CViewWindow(gViewApp);
    window->Bind(wxEVT_DESTROY, ForgetMainWindow);
    m_pMainWnd = window;
    if (!window->CreateViewWindow()) {
        m_pMainWnd = nullptr;
        window->Destroy();
        // A quit posted during creation keeps its own exit code.
        if (!UiQuitPosted()) UiPostQuit(kExitAfterError);
        return false;
    }
    wxTheApp->SetTopWindow(window);
    UiPrepareFirstShow(window);
    window->Show();
    window->Update();
    return true;
}

void PlotwinShowMessage(int kind, const char* text) {
    const long icon = kind == ViewMessagePlain ? wxICON_INFORMATION : wxICON_ERROR;
    UiMessageBox(CViewApp::m_pMainWnd, wxString::FromUTF8(text), UiStringText(kPlotwinStrings, PlotwinFrameId),
                 wxOK | icon);
    // Read only after the box has closed: events are handled while it is open, and the window may
    // have been destroyed by then.
    CViewWindow* window = CViewApp::m_pMainWnd;
    if (kind == ViewMessageDated && window != nullptr) window->MarkForRepaint();
    if (kind != ViewMessageFatal) return;
    if (window != nullptr) {
        window->Destroy();
    } else {
        UiPostQuit(0);
    }
}
