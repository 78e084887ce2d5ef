#pragma once
#include "program/forms/rpm_grid_editor_program_services.h"
#include "ui2d/forms/configuration_page_services_2d.h"

class TForm_ViretoGAS;

// The grid editor's view of the 2D program: what every program gives it, and the main window's page and key
// actions.
class RPM_Grid_Editor_Services_2D : public RPM_Grid_Editor_Program_Services
{
public:
    explicit RPM_Grid_Editor_Services_2D(TForm_ViretoGAS& window);

    void Select_Page(int page) override;
    void Exit_Steps() override;
    void Toggle_Maximized() override;
    void Remember_Page() override;

protected:
    Configuration_Page_Services& Page_Services() override { return Page; }

private:
    TForm_ViretoGAS& Window;
    Configuration_Page_Services_2D Page;
};
