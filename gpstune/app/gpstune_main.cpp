// Gpstune: the GPS sensor configuration editor.
#include "gpstune/app/gpstune_app.h"

wxIMPLEMENT_APP(GpstuneApp);
