// Plotwin: the data viewer program.
#include "Utilities/View/plotwin/plotwin_app.h"

wxIMPLEMENT_APP(CViewApp);
