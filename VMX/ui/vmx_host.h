// What the voltmeter's programs (Voltwin, Trimwin) share around the engine:
// how engine and parser messages reach the user, and the editor that opens
// settings files and help texts.
#pragma once

#include <wx/string.h>
#include <wx/window.h>

#include <memory>

#include "platform/process.h"

// The program's way to show a formatted message: a box, and its own reaction
// (stopping acquisition; with quit 1, ending the program).
using VmxHostShowFunction = void (*)(int kind, int quit, const char* text);

// Installs the program's show function and the parser's error and warning
// functions. iniErrorTail is added after the text of a parser error.
void VmxHostInstall(VmxHostShowFunction show, const char* iniErrorTail);
// The engine's message function (VmxMessageFunction): VmxFormatMessage, then the show function.
void VmxHostMessage(int kind, int quit, const char* text);
// The parser's error function: its full message as an error; the program ends once it is shown.
void VmxHostIniError(const char* text);
// The parser's warning function: its full message as a warning.
void VmxHostIniWarning(const char* text);

// A box with an OK button and the icon of the message kind (through UiMessageBox).
void VmxHostBox(wxWindow* parent, int kind, const char* text, const wxString& caption);

// Engine and settings text (bytes, normally UTF-8) as a wx string: UTF-8 when
// the bytes are valid UTF-8, else each byte as one character, so that no text
// is ever shown empty.
wxString VmxHostText(const char* text);

// The warning "<failureText>\n(error# <error>)" through the engine's message function.
void VmxHostOpenFailed(const char* failureText, int error);

// A started opener (editor or viewer): its process record, shared by the slot
// that keeps it and the watch that reaps it; empty for none.
using VmxOpener = std::shared_ptr<PlatformProcess>;

// Starts program on file, from an argument vector, without waiting. When it
// cannot be started: the warning failureText with the error number, and an
// empty opener. A started opener is watched from the event loop: when it ends
// with a failure within its first five seconds, the warning failureText with
// its exit status; and whenever it ends, however long it runs, it is reaped.
VmxOpener VmxHostStartOpener(const char* program, const char* file, const char* failureText);
// 1 while the opener runs; 0 when there is none or it has ended; -1 when its
// state cannot be read.
int VmxHostOpenerRunning(const VmxOpener& opener);

// Starts the editor program editorName (a settings value such as "notepad.exe")
// on file into *slot. -1: the editor that the slot holds still runs, nothing
// is started (the caller says so); 1: started; 0: it could not be started.
// Its failure text is "Could not open <file> with editor <editor>", where
// <editor> is the program started (for "notepad.exe": $VISUAL's, $EDITOR's or xdg-open).
int VmxHostOpenEditor(const char* editorName, const char* file, VmxOpener* slot);
// The same for a help text named by its Windows install path ("\QN\KVRXTN\...").
int VmxHostOpenHelp(const char* editorName, const char* windowsPath, VmxOpener* slot);
