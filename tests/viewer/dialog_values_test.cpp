// The dialogs' window-free side: field ranges and messages, the number check,
// the First Trace correction, the labels, the position memory and the help texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Utilities/View/viewer/view_dialog_values.h"
#include "Utilities/View/viewer/view_help_texts.h"
#include "Utilities/View/viewer/view_startup.h"

namespace {

// Checks the dialog logic that needs no window, by calling plain functions on a viewer state and
// on value structures. The range and label tests start from a state that InitViewer sets up anew
// for each test, copy it into display values, change these as a user would and write them back.
// The position tests pass rectangles through a shared memory object, where remembering has to come
// before a useful recall. The help tests compare texts looked up by id and the line layout of the
// longer bodies.
class DialogValuesTest : public testing::Test {
protected:
    void SetUp() override { InitViewer(app, 1280, 1024); }  // 24 bits, 8 traces
    ViewAppState app{};
};

TEST_F(DialogValuesTest, FieldRangesAndTheirMessages) {
    // The second argument is the number of points on the screen, which the first sample's range
    // depends on.
    ViewDisplayValues values = DisplayValuesFrom(app, 700);
    // The first trace's range has to follow the count being edited here, even though app still
    // shows 8: 8 - 6 = 2 is the highest first trace, where 8 - 8 would leave only 0.
    values.TracesShown = 6;
    app.PointsPerBuffer = 1000;
    struct Row {
        const char* legend;
        ViewIntRange range;
        const char* message;
    };
    // The ranges are worked out while this table is built, so PointsPerBuffer and TracesShown must
    // be set before it. With 1000 points and 700 on screen, the highest first sample is 1000 - 700
    // - 1 = 299.
    const Row rows[] = {
        {"shift", DisplayFieldRange(app, values, ViewFieldShiftBy), "Shift by must be an integer between 0 and 23"},
        {"traces", DisplayFieldRange(app, values, ViewFieldTracesShown),
         "Number to display must be an integer between 1 and 8"},
        {"first sample of 1000 with 700 on screen", DisplayFieldRange(app, values, ViewFieldFirstSample),
         "First sample must be an integer between 0 and 299"},
        {"first trace with 6 shown", DisplayFieldRange(app, values, ViewFieldFirstTrace),
         "First trace must be an integer between 0 and 2"},
        {"go to", GoToPointRange(), "New start pt must be an integer between -999999999 and 999999999"},
    };
    for (const Row& row : rows) EXPECT_EQ(IntRangeMessage(row.range), row.message) << row.legend;

    app.PointsPerBuffer = 600;  // fewer points than the screen: only 0
    // 600 - 700 - 1 is negative, so the upper end is held at 0 and the range stays usable. The
    // call is repeated because the rows above keep the ranges made with 1000 points.
    const ViewIntRange onlyZero = DisplayFieldRange(app, values, ViewFieldFirstSample);
    EXPECT_EQ(onlyZero.low, 0);
    EXPECT_EQ(onlyZero.high, 0);
}

TEST_F(DialogValuesTest, NumberCheckTakesWholeSignedNumbersInRangeOnly) {
    // Both ends belong to the range: 23 and -5 pass, 24 and -6 fail.
    const ViewIntRange range{-5, 23, "x"};
    struct Row {
        const char* text;
        int valid;
        int value;
    };
    // Blanks around a number and a leading plus are accepted. Text after the number, a lone sign,
    // empty text and a number too large for an int are refused.
    const Row rows[] = {
        {"23", 1, 23},   {"-5", 1, -5}, {" 7 ", 1, 7},  {"+3", 1, 3},  {"24", 0, 99}, {"-6", 0, 99},
        {"", 0, 99},     {"-", 0, 99},  {"abc", 0, 99}, {"7x", 0, 99}, {"1 2", 0, 99},
        {"99999999999999999999", 0, 99},
    };
    for (const Row& row : rows) {
        // 99 lies outside the range, so finding it afterwards proves that a refused text left the
        // caller's variable alone.
        int value = 99;
        EXPECT_EQ(ParseIntInRange(row.text, range, &value), row.valid) << "\"" << row.text << "\"";
        EXPECT_EQ(value, row.value) << "\"" << row.text << "\"";
    }
}

TEST_F(DialogValuesTest, ValuesGoBackInOrderAndFirstTraceFollowsTheTraceCount) {
    ViewDisplayValues values = DisplayValuesFrom(app, 700);
    EXPECT_EQ(values.ScreenPoints, 700);
    values.FirstTrace = 5;
    values.TracesShown = 6;
    // Six traces starting at 5 would run past the eighth, so the first trace is pulled back to 8 -
    // 6 = 2 and the result 1 reports the change. The second call finds nothing to correct and
    // returns 0.
    EXPECT_EQ(CorrectFirstTrace(app, values), 1);
    EXPECT_EQ(values.FirstTrace, 2);
    EXPECT_EQ(CorrectFirstTrace(app, values), 0);

    // The values are given by position, so reordering the structure's fields would break this
    // line. They differ where possible, to make a swapped pair show up below; the sixth, 999, has
    // no check in app.
    values = {3, 4, 10, 1, 2, 999, 1, 0};
    ApplyDisplayValues(app, values);
    EXPECT_EQ(app.ShiftBy, 3);
    EXPECT_EQ(app.TracesShown, 4);
    EXPECT_EQ(app.FirstSample, 10);
    EXPECT_EQ(app.FirstTrace, 1);
    EXPECT_EQ(app.ColorScheme, 2);
    EXPECT_EQ(app.Clipping, 1);
    EXPECT_EQ(app.AutoDcOffset, 0);

    values.FirstSample = 0;
    values.ScreenPoints = 700;
    // The label is the first sample plus the screen points: 0 + 700.
    EXPECT_EQ(LastSampleLabel(values), "Last is 700");
    // 24 sample bits less the shift of 3 leave 21 bits. The next label counts the traces in the
    // scan, 8, although 4 are now shown.
    EXPECT_EQ(PlotBitsLabel(app, values), "Plot 21 Bits");
    EXPECT_EQ(ScanTracesLabel(app), "Scan 8 Traces");
}

TEST(DialogPlaces, EachTemplateKeepsWhatItShould) {
    ViewDialogPlaces places;
    const ViewDialogRect moved{300, 200, 600, 450};
    const ViewDialogRect unknown{VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE, VIEW_UNKNOWN_PLACE};
    for (int id : {ViewDisplayDialogId, ViewContentsDialogId, ViewTopicDialogId, ViewGoToDialogId}) {
        // A new rectangle is needed for every template, because recalling overwrites it, with
        // unknown places when nothing is remembered.
        ViewDialogRect rect{10, 20, 110, 70};
        // Recall comes before remember in each round, so the later rounds also prove that a place
        // stored for one template doesn't turn up under another.
        RecallDialogRect(places, rect, id);
        EXPECT_FALSE(DialogRectKnown(rect)) << "nothing remembered yet, template " << id;
        RememberDialogRect(places, moved, id);
    }
    struct Row {
        int id;
        ViewDialogRect expected;  // recalled for a 100 x 50 dialog at 10, 20
    };
    // Where the dialog keeps its own size, the 100 x 50 rectangle moves to the remembered corner:
    // 300 + 100 = 400 and 200 + 50 = 250. The About template was not remembered in the loop above,
    // while the Go To template was and still comes back unknown.
    const Row rows[] = {
        {ViewDisplayDialogId, {300, 200, 400, 250}},   // top-left, own size
        {ViewContentsDialogId, {300, 200, 400, 250}},  // top-left, own size
        {ViewTopicDialogId, moved},                    // the whole rectangle
        {ViewGoToDialogId, unknown},                   // nothing
        {ViewAboutDialogId, unknown},
    };
    for (const Row& row : rows) {
        ViewDialogRect rect{10, 20, 110, 70};
        RecallDialogRect(places, rect, row.id);
        EXPECT_EQ(rect.left, row.expected.left) << "template " << row.id;
        EXPECT_EQ(rect.top, row.expected.top) << "template " << row.id;
        EXPECT_EQ(rect.right, row.expected.right) << "template " << row.id;
        EXPECT_EQ(rect.bottom, row.expected.bottom) << "template " << row.id;
    }
}

TEST(HelpTexts, TitlesListAndGivenBodies) {
    const char* listed[] = {"Plotwin Overview", "File, Open", "Options, Display", "Options, Sequential Naming",
                            "View, Go To Point"};
    // The sizes must match before the loop, which uses one index for both tables.
    ASSERT_EQ(std::size(kViewListedTopics), std::size(listed));
    for (size_t i = 0; i < std::size(listed); ++i) {
        EXPECT_STREQ(ViewHelpText(kViewListedTopics[i].titleId), listed[i]) << "item " << i;
        // One number carries both ids of a list item: the title id in the low 16 bits and the body
        // id in the bits above. Either id would spoil the other if it outgrew its half.
        const unsigned value = ViewHelpItemValue(kViewListedTopics[i]);
        EXPECT_EQ(value & 0xFFFFu, static_cast<unsigned>(kViewListedTopics[i].titleId));
        EXPECT_EQ(value >> 16, static_cast<unsigned>(kViewListedTopics[i].bodyId));
    }
    EXPECT_STREQ(ViewHelpText(ViewHelpUnknownTitle), "Unknown Help Topic");
    EXPECT_STREQ(ViewHelpText(ViewHelpContentsTitle), "Help Contents");
    // An id without a text gives an empty string, so callers get a valid pointer to print.
    EXPECT_STREQ(ViewHelpText(999), "");

    EXPECT_STREQ(ViewHelpText(ViewHelpUnknownBody),
                 "\r\nAn unknown help topic was requested. \r\n\r\nPlease refer to the user manual for further help. "
                 "Press Escape to close this help text window. \r\n");
    EXPECT_STREQ(ViewHelpText(ViewHelpGoToBody),
                 "\r\nGO TO POINT DIALOG\r\nThis dialog selects a new start point for the data display.  The "
                 "selected value will be moved back to the closest buffer boundary. \r\n\r\nFor example, if the "
                 "buffer size is 128, then selecting a new point of 130 will cause the display to start at point "
                 "128. \r\n");
    EXPECT_STREQ(ViewHelpText(ViewHelpContentsBody),
                 "\r\nHELP CONTENTS DIALOG\r\nThis dialog lists titles for the available help topics. Select a "
                 "topic with the keyboard or mouse. When the desired topic is highlighted, activate the Display "
                 "Button and a separate scrollable window containing the text for that topic will pop up. You can "
                 "close the topic window with Escape. \r\n\r\nDISPLAY CLOSE HELP\r\nChoose Enter or the Display "
                 "Button to see the help text for the currently selected topic. Choose Escape or the Close Button "
                 "to close the Help Contents Dialog. Choose the Help Button to see this information. \r\n");
}

TEST(HelpTexts, WrittenBodiesKeepTheLayout) {
    // An empty first line, CR LF line ends only, each paragraph ending in a blank, the last line ended.
    for (int id : {ViewHelpOverviewBody, ViewHelpOpenBody, ViewHelpDisplayBody, ViewHelpNamingBody}) {
        const std::string body = ViewHelpText(id);
        // Stops the test on a short body, since the substr below subtracts 3 from the size and
        // would wrap around on a shorter text.
        ASSERT_GT(body.size(), 500u) << "body " << id;
        EXPECT_EQ(body.substr(0, 2), "\r\n") << "body " << id;
        EXPECT_EQ(body.substr(body.size() - 3), " \r\n") << "body " << id;
        // Visits every line feed and looks at the character before it, so a bare line feed
        // anywhere in the body is reported with its position.
        for (size_t at = body.find('\n'); at != std::string::npos; at = body.find('\n', at + 1)) {
            ASSERT_EQ(body[at - 1], '\r') << "body " << id << " at " << at;
        }
    }
}

}  // namespace
