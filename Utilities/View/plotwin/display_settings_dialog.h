// Display Settings: shift, traces shown, first sample, first trace, clipping,
// automatic DC offset and colour scheme, copied back to the application on OK.
#pragma once

#include "Utilities/View/plotwin/view_dialog.h"

enum DisplayDialogId : int {
    DisplayShiftLabel = 1013,
    DisplayShiftEdit = 1012,
    DisplayTracesEdit = 1022,
    DisplayTracesLabel = 1023,
    DisplayFirstSampleEdit = 1032,
    DisplayLastLabel = 1033,
    DisplayFirstTraceEdit = 1042,
    DisplayClippingBox = 1051,
    DisplayAutoDcBox = 1052,
    DisplayMonochromeRadio = 1071,  // then Green, Blue, Brown
    DisplayOkButton = 1081,
    DisplayCancelButton = 1082,
    DisplayHelpButton = 1083,
};

extern const UiDialogTemplate kDisplayDialog;

class CDisplayDlg : public CViewDialog {
public:
    // parent: the plot window (null: 500 points on screen, no position memory).
    CDisplayDlg(ViewAppState& app, wxWindow* parent);
    bool Create();

    ViewDisplayValues Values{};  // every member 0 until Create

    void OnOK() override;
    void OnHelp();

protected:
    bool CheckField(int controlId) override;

private:
    void OnInitDialog();
    void OnSchemeClicked();

    ViewAppState& app_;
};
