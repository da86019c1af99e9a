// Voltwin: the voltmeter program.
#include "VMX/voltwin/voltwin_app.h"

wxIMPLEMENT_APP(CVmxApp);
