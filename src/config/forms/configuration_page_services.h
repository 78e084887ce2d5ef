#pragma once
#include "config/cfg_page_host.h"
#include <QColor>
#include <QString>

// What the Configuration page needs of the main window beyond its editor rules (colour items, the skin, the
// mini configuration window, questions and file dialogs, the transmission gauge, the RPM grid). The program
// showing the page implements it; tests fake it. These answers are optional: their default does nothing or
// answers as a program without that window would.
class Configuration_Page_Services : public CFG_Page_Host
{
public:
    // ---- colours
    virtual QColor Color_Item(int item)
    {
        switch (item) {
        case 52:
            return QColor(0xFF, 0xE0, 0xA0);
        case 53:
            return QColor(0xF0, 0xF0, 0xF0);
        case 54:
            return QColor(0xFF, 0xFF, 0x80);
        default:
            return Qt::black;
        }
    }
    virtual QColor Window_Color() { return Qt::white; }
    virtual QColor Button_Face_Color() { return QColor(0xF0, 0xF0, 0xF0); }
    virtual bool Skin_On() const { return false; }
    // The program folder (pictures of the injector types below "Injectors").
    virtual QString Program_Folder() const { return {}; }

    // ---- transmission
    // The protocol class of the last frame sent (0x17 scripted, 0x35 chained).
    virtual int Protocol_Class() const { return 0x17; }
    // The car name the controller keeps.
    virtual QString Controller_Car_Name() const { return {}; }
    // The car-name write (17) asked next goes on with this transmission (2 configuration, 4 map) when it ends.
    virtual void Car_Name_Leads_Into(int /*transmission_kind*/) { }
    // The transmission progress gauge (hidden for the scripted protocol).
    virtual void Start_Transmit_Progress(int /*steps*/) { }
    virtual void Add_Transmit_Progress(int /*steps*/) { }

    // ---- the mini configuration window
    virtual bool MiniCFG_Shown() const { return false; }
    virtual void Set_MiniCFG_Help(const QString& /*text*/) { }

    // ---- questions
    // A warning with Yes and No (the overwrite question); true for Yes.
    virtual bool Ask_Yes_No(const QString& /*text*/) { return true; }

    // ---- file dialogs: the chosen full path, "" when cancelled
    virtual QString Save_File_Dialog(const QString& /*folder*/, const QString& /*file_name*/) { return {}; }
    virtual QString Open_File_Dialog(const QString& /*folder*/, const QString& /*proposal*/) { return {}; }

    // ---- the Default button and the RPM-dependence grid
    // The calibration part travels with the configuration (setting Save_Load_Data).
    virtual bool Save_Load_Data() const { return false; }
    // Default button with Save_Load_Data: the default calibration map.
    virtual void Default_Calibration_Map() { }
    // Default button: the lambda corrector's mode defaults while the corrector is available.
    virtual void Default_Lambda_Corrector() { }
    // Default button without a controller: the firmware follows the emptied version text.
    virtual void Identity_Defaulted() { }
    // The RPM-dependence grid is in use (it takes the collector-pressure group's place).
    virtual bool RPM_Grid_In_Use() const { return false; }
    // Shows or hides the grid's editor in Panel_CFG_Depend.
    virtual void RPM_Grid_Show(bool /*on*/) { }
    // The Default button while the grid is in use: the grid's default size, axes and cells (nothing sent).
    virtual void RPM_Grid_Default() { }
    // The settings: file dialogs on Save and Load.
    virtual bool Show_Dialogs() const { return true; }
};
