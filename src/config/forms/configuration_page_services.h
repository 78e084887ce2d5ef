#pragma once
#include "config/cfg_page_host.h"
#include <QColor>
#include <QString>
#include <utility>
#include <vector>

// What the Configuration page needs of the main window beyond its editor rules: colour items and the skin,
// the mini configuration window, questions and file dialogs, the transmission, the Default button and the
// RPM-dependence grid. The program showing the page implements it; tests use their quiet fake. The answers are
// pure; only the notifications at the end do nothing unless a program wants them.
class Configuration_Page_Services : public CFG_Page_Host
{
public:
    // ---- colours
    virtual QColor Color_Item(int item) = 0;
    // The colour items the page uses where no language layer gives them (the marking, the list, the labels).
    static QColor Default_Colour(int item)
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
    virtual QColor Window_Color() = 0;
    virtual QColor Button_Face_Color() = 0;
    virtual bool Skin_On() const = 0;
    // The program folder (pictures of the injector types below "Injectors"); "" none.
    virtual QString Program_Folder() const = 0;

    // ---- transmission
    // The protocol class of the last frame sent (0x17 scripted, 0x35 chained).
    virtual int Protocol_Class() const = 0;
    // Asks for a transmission (2 the configuration) led by the car name where one is due (the car number on a
    // controller that keeps a car name and holds another); true when the name goes first.
    virtual bool Request_Transmission(Request_Code transmission, Request_Cause cause) = 0;

    // ---- the mini configuration window
    virtual bool MiniCFG_Shown() const = 0;

    // ---- questions and file dialogs
    // A warning with Yes and No (the overwrite question); true for Yes.
    virtual bool Ask_Yes_No(const QString& text) = 0;
    // The settings: file dialogs on Save and Load.
    virtual bool Show_Dialogs() const = 0;
    // The chosen full path, "" when cancelled.
    virtual QString Save_File_Dialog(const QString& folder, const QString& file_name) = 0;
    virtual QString Open_File_Dialog(const QString& folder, const QString& proposal) = 0;

    // ---- results
    // The car file at `path` was written: the status line says so.
    virtual void Car_File_Saved(const QString& path) = 0;

    // ---- the Default button and the RPM-dependence grid
    // The calibration part travels with the configuration (setting Save_Load_Data).
    virtual bool Save_Load_Data() const = 0;
    // The RPM-dependence grid is in use (it takes the collector-pressure group's place).
    virtual bool RPM_Grid_In_Use() const = 0;

    // ---- notifications (optional)
    // The transmission progress gauge (hidden for the scripted protocol).
    virtual void Start_Transmit_Progress(int /*steps*/) { }
    virtual void Add_Transmit_Progress(int /*steps*/) { }
    // The help line's text for the mini configuration window while it shows.
    virtual void Set_MiniCFG_Help(const QString& /*text*/) { }
    // Default button with Save_Load_Data: the default calibration map.
    virtual void Default_Calibration_Map() { }
    // Default button: the lambda corrector's mode defaults while the corrector is available.
    virtual void Default_Lambda_Corrector() { }
    // Default button without a controller: the firmware follows the emptied version text.
    virtual void Identity_Defaulted() { }
    // Shows or hides the grid's editor in Panel_CFG_Depend.
    virtual void RPM_Grid_Show(bool /*on*/) { }
    // The Default button while the grid is in use: the grid's default size, axes and cells (nothing sent).
    virtual void RPM_Grid_Default() { }
};

// The page's answers while no program has attached it, and the quiet base of the tests' fakes: no controller,
// nothing available, the program's own defaults, every question answered No, no dialog chosen. Nothing is sent:
// the writes the page asks for are only recorded.
class Quiet_Page_Services : public Configuration_Page_Services
{
public:
    explicit Quiet_Page_Services(Program_Variant program)
        : Program(program)
    {
    }

    QString Text(const QString&) override { return {}; }
    bool Connected() const override { return false; }
    int Firmware_Version() const override { return 0; }
    bool KR_Model() const override { return false; }
    bool Service_Mode() const override { return false; }
    bool Power_Input() const override { return false; }
    Default_Conditions Defaults() const override { return Default_Conditions(Program); }
    bool Capability(const QString&) const override { return false; }
    bool Main_Window_Shown() const override { return true; }
    void Transmit_Item_Now(int) override { }
    void Transmit_Item_Now_Direct(int) override { }
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        Asked_Requests.emplace_back(code, cause);
    }
    int Level_Input() const override { return 0; }
    int Work_State() const override { return 0; }
    int Level_Mode() const override { return 0; }
    void Refresh_Level_Mode() override { }
    void Show_Message(int, const QString&, unsigned) override { }
    std::optional<Influence_Limit> Limit_Basic_Influence(Configuration_Class&, Basic_Influence) override
    {
        return std::nullopt;
    }
    std::optional<Influence_Limit> Limit_Influence(Configuration_Class&, Influence_Group) override
    {
        return std::nullopt;
    }
    std::vector<int> Influence_Button_Pressed(Configuration_Class&, Influence_Button, int, int) override { return {}; }
    void Add_Status_Message(int, const QString&) override { }
    void Remove_Status_Message(const QString&) override { }
    void Set_Special_Command_Bit(int) override { }
    // No program attached: no other window to follow.
    void Inject_Mode_Applied(bool) override { }
    void Petrol_Pass_Applied(bool) override { }

    QColor Color_Item(int item) override { return Default_Colour(item); }
    QColor Window_Color() override { return Qt::white; }
    QColor Button_Face_Color() override { return QColor(0xF0, 0xF0, 0xF0); }
    bool Skin_On() const override { return false; }
    QString Program_Folder() const override { return {}; }
    int Protocol_Class() const override { return 0x17; }
    bool Request_Transmission(Request_Code transmission, Request_Cause cause) override
    {
        Set_Pending_Request(transmission, cause);
        return false;
    }
    bool MiniCFG_Shown() const override { return false; }
    bool Ask_Yes_No(const QString&) override { return false; }
    bool Show_Dialogs() const override { return true; }
    QString Save_File_Dialog(const QString&, const QString&) override { return {}; }
    QString Open_File_Dialog(const QString&, const QString&) override { return {}; }
    bool Save_Load_Data() const override { return false; }
    bool RPM_Grid_In_Use() const override { return false; }
    void Car_File_Saved(const QString& path) override { Saved_Files.push_back(path); }

    // The requests the page asked for, in order, with their causes.
    std::vector<std::pair<Request_Code, Request_Cause>> Asked_Requests;
    // The car files the page said were written, in order.
    std::vector<QString> Saved_Files;

protected:
    Program_Variant Program;
};
