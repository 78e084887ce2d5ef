#pragma once
#include "calibration/forms/rpm_grid_editor.h"
#include "ui2d/forms/configuration_page_services_2d.h"

class TForm_ViretoGAS;

// The grid editor's view of the 2D program: the Configuration page's colours and immediate transmission, the
// live values of the current data, the firmware's grid size and the main window's page and key actions.
class RPM_Grid_Editor_Services_2D : public RPM_Grid_Editor_Services
{
public:
    explicit RPM_Grid_Editor_Services_2D(TForm_ViretoGAS& window)
        : Window(window)
        , Page_Services(window)
    {
    }

    QColor Color_Item(int item) override { return Page_Services.Color_Item(item); }
    QColor Window_Color() override { return Page_Services.Window_Color(); }
    QColor Font_Color() override;
    void Transmit_Item_Now(int code) override { Page_Services.Transmit_Item_Now(code); }
    int Engine_Speed() const override;
    int Average_Petrol_Time() const override;
    int Work_State() const override;
    bool Small_Grid() const override;
    bool MiniCFG_Grid_Shown() const override;
    void Select_Page(int page) override;
    void Exit_Steps() override;
    void Toggle_Maximized() override;
    void Remember_Page() override;

private:
    TForm_ViretoGAS& Window;
    Configuration_Page_Services_2D Page_Services;
};
