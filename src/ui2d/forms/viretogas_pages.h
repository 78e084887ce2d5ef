#pragma once
#include <QTabWidget>
#include <functional>

class Program_Context;
class General_Page;
class Configuration_Page;
class Calibration_Page;
class Oscilloscope_Page;
class AutoCalibration_Page;
class Errors_Page;
class Settings_Page;
class About_Page;
class RPM_Grid_Editor;

// The main window's eight pages: the page control that switches them, the pages it hosts, the page to return to
// and what follows a page switch (the RPM-dependence grid, the hints, the help document of the page).
class ViretoGAS_Pages
{
public:
    explicit ViretoGAS_Pages(Program_Context& context);

    QTabWidget* PageControl_ViretoGAS;
    General_Page* TabSheet_General;
    Configuration_Page* TabSheet_Configuration;
    Calibration_Page* TabSheet_Calibration;
    Oscilloscope_Page* TabSheet_Oscilloscope;
    AutoCalibration_Page* TabSheet_AutoCalibration;
    Errors_Page* TabSheet_Errors;
    Settings_Page* TabSheet_Settings;
    About_Page* TabSheet_About;
    // The RPM-dependence grid's editor in the Configuration page's Panel_CFG_Depend.
    RPM_Grid_Editor* Grid_Editor = nullptr;

    // The hint flags and help cursors of a page change; set by the program.
    std::function<void()> Page_Change_Hints_Step;
    void Page_Changed_Hints();
    // The active page becomes the page to return to.
    void Remember_Page();
    int Remembered_Page() const { return Page_Remembered; }
    void Select_Start_Page();
    // The three lambda trends from the configuration's lambda sensor type; emptied.
    void Lambda_Plots_Reset();
    // The lambda sensor type was applied (chosen, read or loaded): the trends start again on the new scale when
    // the type is not the one they are drawn for; a trace of another range never stays drawn.
    void Lambda_Plots_Follow_Type();
    // The check panel's Default: configuration, calibration map and RPM-dependence grid to their defaults, shown.
    void Reset_To_Factory_Settings();

protected:
    // The page control with its eight pages in parent.
    void Build_Pages(QWidget* parent);
    // The page shown is index: the grid follows, the page is remembered, the hints change.
    void Page_Switched(int index);
    void Open_Help_Document();

private:
    Program_Context& Pages_Context;
    int Page_Remembered = 0;
    // The lambda sensor type the trends are scaled for.
    QString Lambda_Plots_Type;
};
