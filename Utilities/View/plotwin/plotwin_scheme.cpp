/*
 * Looks up a colour scheme by number in a constant table and falls back to a default row for
 * numbers out of range.
 */
#include "Utilities/View/plotwin/plotwin_scheme.h"

namespace {

constexpr int kDefaultScheme = 1;

// The row's position is the scheme number, so the order matters.
const PlotScheme kSchemes[] = {
    {PlotRgb(255, 255, 255), PlotRgb(224, 224, 224), PlotRgb(96, 96, 96), PlotRgb(0, 0, 0)},
    {PlotRgb(0, 0, 0), PlotRgb(128, 128, 128), PlotRgb(160, 255, 160), PlotRgb(0, 255, 0)},
    {PlotRgb(0, 0, 128), PlotRgb(128, 128, 128), PlotRgb(255, 255, 255), PlotRgb(0, 255, 255)},
    {PlotRgb(128, 0, 0), PlotRgb(128, 128, 128), PlotRgb(255, 192, 160), PlotRgb(255, 255, 255)},
};

}  // namespace

const PlotScheme& PlotSchemeOf(int colorScheme) {
    const int count = static_cast<int>(sizeof kSchemes / sizeof kSchemes[0]);
    // Both -1 and 4 give row 1.
    return kSchemes[colorScheme >= 0 && colorScheme < count ? colorScheme : kDefaultScheme];
}
