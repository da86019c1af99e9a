// The four colour schemes of the plot window.
#pragma once

#include "Utilities/View/plotwin/plotwin_raster.h"

struct PlotScheme {
    PlotColor back;   // background; erasing
    PlotColor grid;   // rulers and baselines
    PlotColor text;   // trace names
    PlotColor trace;
};

// Scheme 0 Monochrome, 1 Green, 2 Blue, 3 Brown; any other number gives Green.
const PlotScheme& PlotSchemeOf(int colorScheme);
