#pragma once
#include "calibration/forms/rpm_grid_editor.h"
#include "config/program_variant.h"
#include <functional>

class Configuration_Page_Services;
class Program_Context;
class TForm_MiniCFG;

// The grid editor's view of a program that shows it on its Configuration page: the page's colours and
// transmission, the live values of the current data, the firmware's grid size and the mini configuration
// window's grid group. The main window's page and key actions are the program's own.
class RPM_Grid_Editor_Program_Services : public RPM_Grid_Editor_Services
{
public:
    // `window` gives the palette of the plain text colour; `mini` the mini configuration window, once it exists.
    RPM_Grid_Editor_Program_Services(
        Program_Context& context, Program_Variant variant, QWidget& window, std::function<const TForm_MiniCFG*()> mini);

    QColor Color_Item(int item) override;
    QColor Window_Color() override;
    QColor Font_Color() override;
    void Transmit_Item_Now(int code) override;
    int Engine_Speed() const override;
    int Average_Petrol_Time() const override;
    int Work_State() const override;
    bool Small_Grid() const override;
    // While the mini configuration window holds the grid, the page's option changes leave it shown there.
    bool MiniCFG_Grid_Shown() const override;

protected:
    // The services of the page the grid sits on: its colours and its way of sending a change.
    virtual Configuration_Page_Services& Page_Services() = 0;

    Program_Context& Context;

private:
    Program_Variant Variant;
    QWidget& Window;
    std::function<const TForm_MiniCFG*()> MiniCFG;
};
