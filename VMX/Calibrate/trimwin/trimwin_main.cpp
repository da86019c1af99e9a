// Trimwin: the calibration program.
#include "VMX/Calibrate/trimwin/trimwin_app.h"

wxIMPLEMENT_APP(CTrmApp);
