/*
 * Supplies the wording of the viewer's help as constant strings and looks it up by numeric id.
 * Long bodies are named constants, titles stand directly in the table, and that one table ties
 * both to the ids of the header. ViewHelpText searches it and hands back a pointer to constant
 * data, so no call changes any state and calls may come in any order. A topic takes two lookups,
 * one for its title and one for its body.
 */
#include "Utilities/View/viewer/view_help_texts.h"

namespace {

// ViewHelpText does not fall back to this text by itself: an id outside the table gives an empty
// string, so code that wants this wording must ask for ViewHelpUnknownBody. The compiler joins the
// quoted pieces of a body into one string, so a piece that ends in mid-sentence has to carry its
// own blank, or two words run together.
constexpr const char* kUnknownBody =
    "\r\n"
    "An unknown help topic was requested. \r\n"
    "\r\n"
    "Please refer to the user manual for further help. Press Escape to close this help text window. \r\n";

// Several sentences restate rules that the code computes, so change both together: the scroll line
// of a twentieth, at least 5, is HorizontalLineStep, the stop at point 0 is MoveBack, the shift
// limit is ShiftDown, and the view that stays after a failed read is MoveWithRestore. The figure
// 65536 is the 2^24 values of a 24-bit sample divided by 2^8. In the table of keys, tabs separate
// the columns.
constexpr const char* kOverviewBody =
    "\r\n"
    "PLOTWIN OVERVIEW\r\n"
    "Plotwin shows the data of a fixed-width scan file as eight traces on one screen: the four analog "
    "channels CH00 to CH03 and the four digital bits DIG0 to DIG3. A buffer holds as many points as the "
    "screen is wide, less one block of 128 points; the traces show the part of the buffer that fits in the "
    "window, one sample per pixel. Plotwin only reads files; it never changes them. \r\n"
    "\r\n"
    "FILE MENU\r\n"
    "Open (Ctrl+O) chooses the data file to view. Plotwin reads the files whose second line is "
    "\"# format=fw\", \"# format=fw_hex\" or \"# format=fw_debug\", and shows the first buffer of the "
    "file. Exit (Ctrl+Q) ends the program. \r\n"
    "\r\n"
    "OPTIONS MENU\r\n"
    "Display (Ctrl+D) opens the Display Settings dialog: the amplitude, the number of traces shown, the "
    "first sample and the first trace on screen, clipping, the automatic DC offset and the colour scheme. "
    "Clipping (Ctrl+L) keeps every trace inside its own band; without it a large trace may overlap its "
    "neighbours. Auto DC offset (Ctrl+U) takes the DC offset afresh from every buffer. Reset DC offset "
    "(Ctrl+F) takes it once more, from the next buffer read, and beeps. The DC offset of an analog trace "
    "is its mean over one buffer; it is removed before plotting, so that each trace is drawn around its "
    "baseline. Digital traces have no offset. \r\n"
    "\r\n"
    "VIEW MENU\r\n"
    "The start point is the number of the first point of the buffer in the file, counted from 0. Next "
    "(Space) moves it 128 points ahead, Previous (Shift+Space) 128 points back, never before point 0. Go To "
    "(Ctrl+G) chooses a start point. When a buffer cannot be read, the error is shown and the view stays "
    "where it was. Status Bar (Ctrl+B) shows or hides the status bar. Its middle pane shows, for the "
    "mouse pointer over the plot, in the form ( column, distance > trace ): \r\n"
    "\tthe sample column on screen, \r\n"
    "\tthe distance in pixels from the baseline, > on or above it and < below, \r\n"
    "\tthe number of the trace. \r\n"
    "Its right pane shows AutoDC and Clip when they are on, the name of the file and the points of the "
    "buffer. The left pane shows what the highlighted menu item does, and otherwise a reminder of the "
    "keys. \r\n"
    "\r\n"
    "HELP MENU\r\n"
    "Contents (Ctrl+H or F1) lists the help topics; choose one and Display to read it in a window of its "
    "own, which can be resized and closed with Escape. About Plotwin shows the program's name and "
    "revision. The Help buttons of the dialogs open their own topics directly. \r\n"
    "\r\n"
    "AMPLITUDE\r\n"
    "Every sample is shifted right by a number of bits before it is plotted; the title shows how many bits "
    "remain. Up, keypad plus, the equals key and the period key make the traces larger (one bit less "
    "shift); Down, keypad minus, the minus key and the comma key make them smaller. The shift goes from 0 "
    "to the number of data bits less one, 0 to 23 for 24-bit data. With a shift of 8, a full-scale 24-bit "
    "signal spans 65536 pixels, so most signals need a shift between 8 and 16 to fit their bands. The keys "
    "take their repeat count: holding one down changes the shift quickly. The Shift by field of the Display "
    "Settings dialog sets the same value. \r\n"
    "\r\n"
    "SCROLL BARS\r\n"
    "The horizontal scroll bar moves the screen within the buffer when the window is narrower than the "
    "buffer: one line is a twentieth of the samples that do not fit, at least 5, and one page is the width "
    "of the plot. The vertical scroll bar chooses the first trace shown when not all traces are shown: "
    "one line and one page are both one trace. The keys: \r\n"
    "\t\tVertical\tHorizontal \r\n"
    "\tStart\tCtrl+PgUp\tHome \r\n"
    "\tEnd\tCtrl+PgDn\tEnd \r\n"
    "\tPage back\tPgUp\tclick left of the thumb \r\n"
    "\tPage ahead\tPgDn\tclick right of the thumb \r\n"
    "Left and Right move the start point like Previous and Next, Ctrl+Left and Ctrl+Right by a whole "
    "buffer, and Ctrl+Home goes back to point 0. \r\n"
    "\r\n"
    "COMMAND LINE\r\n"
    "Plotwin takes one argument, the name of a scan file to open. Without one it opens "
    "Rawtext-500-Data.asc when the working folder holds that file. The option /? shows how to start the "
    "program; a file that cannot be read is ignored with a message, and File Open then chooses one. An "
    "argument that begins with - is an option; one that begins with / is an option only when it holds no "
    "further /, so that /? stays an option and an absolute path names a file. A name with blanks is given "
    "in quotes. \r\n"
    "\r\n"
    "RESIZING\r\n"
    "While the window is resized the traces are laid out afresh for the new height and width and the "
    "whole window is redrawn from the buffer in memory; the file is not read again. \r\n";

// That a refused file leaves the current view in place rests on OpenScanFile, which copies the
// state before opening and puts the copy back on failure. The three format names also stand in the
// overview body, so a change to them touches both texts.
constexpr const char* kOpenBody =
    "\r\n"
    "FILE OPEN\r\n"
    "The Open command shows the file dialog. It starts in the folder of the last file opened, with the "
    "name of the current file, and lists the files ending in .asc; choose All Files to see every file. "
    "The chosen file must exist and be readable, or a message says so and the current view stays. \r\n"
    "\r\n"
    "Plotwin shows fixed-width scan files: a first line of text, then a second line naming the format, "
    "\"# format=fw\" for decimal values, \"# format=fw_hex\" for hexadecimal values or "
    "\"# format=fw_debug\" for a file with further header lines, followed by one line per point. A file "
    "of another kind is refused with a message naming it; the view then keeps its old traces. \r\n";

// The worked numbers follow the drawing code and must stay in step with it. 3000 shifted by 7 is
// 23 pixels high because ComputeTracePoints drops the fraction of 23.4. With 8 traces and 6 shown
// the highest first trace is 8 - 6 = 2, the limit ShownFirstTrace applies, so 5 becomes 2. A plot
// as wide as the buffer takes only 0 because HorizontalScrollEnd does not go below 0.
constexpr const char* kDisplayBody =
    "\r\n"
    "DISPLAY SETTINGS DIALOG\r\n"
    "This dialog sets how the data are drawn. Nothing changes until you choose OK; Cancel or Escape leaves "
    "every setting as it was. A number outside its range is refused when you leave its field, with a "
    "message that gives the range, and the field gets its old value back. \r\n"
    "\r\n"
    "SHIFT BY\r\n"
    "Every sample is shifted right by this number of bits before it is plotted, from 0 to 23 for 24-bit "
    "data; the label beside it shows how many bits remain. For example, a 16-bit value of 3000 shifted by "
    "7 bits is 3000 / 128 = 23.4, so it is plotted 23 pixels high. A smaller shift gives larger traces. \r\n"
    "\r\n"
    "DISPLAY\r\n"
    "The number of traces shown at once, from 1 to the number of traces in the file (8). When fewer "
    "traces are shown, each gets a taller band and the vertical scroll bar chooses which ones are shown. "
    "When the first trace would leave too few traces below it, it is moved up: with 8 traces, a first "
    "trace of 5 and a new value of 6, the first trace becomes 2, and its field shows it at once. \r\n"
    "\r\n"
    "FIRST SAMPLE\r\n"
    "The sample of the buffer shown at the left edge of the plot, from 0 to the last one that still fills "
    "the screen. The label beside it shows the sample just past the right edge: with 700 samples on screen, "
    "a first sample of 0 shows Last is 700. When the plot is as wide as the buffer or wider, only 0 is "
    "taken. The horizontal scroll bar and the Home and End keys change the same value. \r\n"
    "\r\n"
    "FIRST TRACE\r\n"
    "The trace shown at the top, counted from 0, up to the number of traces less the number shown. \r\n"
    "\r\n"
    "CLIPPING\r\n"
    "When checked, every trace is cut at the edges of its band and never crosses its neighbours. When not "
    "checked, large traces may overlap, which shows their true shape when the amplitude is large. Clipping "
    "is also in the Options menu (Ctrl+L), with a check mark while it is on, and the status bar shows Clip. "
    "\r\n"
    "\r\n"
    "AUTO DC OFFSET\r\n"
    "When checked, the mean of each analog trace is taken afresh from every buffer and removed before "
    "plotting, so that a slow drift of a channel does not move its trace out of its band. When not checked, "
    "the last offsets stay until Reset DC offset (Ctrl+F) is chosen, which shows the true change of the "
    "signal from buffer to buffer. Changing this box takes the offsets afresh from the next buffer. The "
    "status bar shows AutoDC while it is on. \r\n"
    "\r\n"
    "COLOR SCHEME\r\n"
    "Monochrome draws black traces with grey rulers and text on white, for printing and bright rooms. "
    "Green draws green traces on black, the scheme Plotwin starts with. Blue draws cyan traces and white "
    "text on dark blue. Brown draws white traces and light text on dark brown. The rulers and baselines are "
    "grey in every scheme except Monochrome. \r\n"
    "\r\n"
    "KEYBOARD\r\n"
    "Most settings have keys of their own in the plot window: Up and Down change the shift, Ctrl+L "
    "switches clipping, Ctrl+U the automatic DC offset, PgUp and PgDn choose the first trace, Home and "
    "End the first sample. \r\n"
    "\r\n"
    "RESIZING\r\n"
    "The plot window may be resized at any time: the traces are laid out afresh for the new size, and the "
    "first sample is kept within the buffer. \r\n";

// The examples turn on the base: 9 plus one is 10 in decimal but A in hexadecimal, and hexadecimal
// F plus one is 10, so 000F leads to 0010. The number keeps its four digits throughout.
constexpr const char* kNamingBody =
    "\r\n"
    "SEQUENTIAL NAMING\r\n"
    "Recordings are often kept as a numbered sequence of data files, each name ending in a number of the "
    "same width, such as Run0007.asc, Run0008.asc and so on. The next file of the sequence has the number "
    "one higher, with the same width and leading zeros. \r\n"
    "\r\n"
    "The numbers are decimal or hexadecimal. In decimal numbering Run0009.asc is followed by Run0010.asc; "
    "in hexadecimal numbering it is followed by Run000A.asc, and Run000F.asc by Run0010.asc. Plotwin "
    "opens one file at a time; choose the next file of a sequence with File Open. \r\n";

// The example rounds down, not to the nearest boundary: 130 / 128 is one whole buffer, so the
// start is 128, and 255 would give 128 as well. RoundDownToStep yields the same results for a step
// of 128.
constexpr const char* kGoToBody =
    "\r\n"
    "GO TO POINT DIALOG\r\n"
    "This dialog selects a new start point for the data display.  The selected value will be moved back to "
    "the closest buffer boundary. \r\n"
    "\r\n"
    "For example, if the buffer size is 128, then selecting a new point of 130 will cause the display to "
    "start at point 128. \r\n";

// This topic has rows in the table but no pair in kViewListedTopics, so that list does not offer
// it; the text itself names the Help Button as the way here.
constexpr const char* kContentsBody =
    "\r\n"
    "HELP CONTENTS DIALOG\r\n"
    "This dialog lists titles for the available help topics. Select a topic with the keyboard or mouse. "
    "When the desired topic is highlighted, activate the Display Button and a separate scrollable window "
    "containing the text for that topic will pop up. You can close the topic window with Escape. \r\n"
    "\r\n"
    "DISPLAY CLOSE HELP\r\n"
    "Choose Enter or the Display Button to see the help text for the currently selected topic. Choose "
    "Escape or the Close Button to close the Help Contents Dialog. Choose the Help Button to see this "
    "information. \r\n";

struct HelpText {
    // Ids must not repeat: the search stops at the first match, so a second row with the same id
    // would never be found.
    int id;
    // Points to a string literal, which lives as long as the program, so a row owns nothing.
    const char* text;
};

// Holds one row for each ViewHelpId, 401 to 414. A new topic needs two ids in the header and two
// rows here; a forgotten row still compiles, and its text then comes back empty. To be listed in
// Help Contents it also needs a pair in kViewListedTopics.
constexpr HelpText kTexts[] = {
    {ViewHelpUnknownTitle, "Unknown Help Topic"},
    {ViewHelpUnknownBody, kUnknownBody},
    {ViewHelpOverviewTitle, "Plotwin Overview"},
    {ViewHelpOverviewBody, kOverviewBody},
    {ViewHelpOpenTitle, "File, Open"},
    {ViewHelpOpenBody, kOpenBody},
    {ViewHelpDisplayTitle, "Options, Display"},
    {ViewHelpDisplayBody, kDisplayBody},
    {ViewHelpNamingTitle, "Options, Sequential Naming"},
    {ViewHelpNamingBody, kNamingBody},
    {ViewHelpGoToTitle, "View, Go To Point"},
    {ViewHelpGoToBody, kGoToBody},
    {ViewHelpContentsTitle, "Help Contents"},
    {ViewHelpContentsBody, kContentsBody},
};

}  // namespace

// The result stays valid for the whole run and must not be freed. For example, 405 gives "File,
// Open" and 406 the body belonging to it.
const char* ViewHelpText(int id) {
    // The linear search needs neither sorted rows nor consecutive ids.
    for (const HelpText& entry : kTexts) {
        if (entry.id == id) return entry.text;
    }
    // An id such as 415 passes every row and ends here. Returning an empty string instead of null
    // lets a caller use the result as text without a test.
    return "";
}
