#pragma once
#include "calibration/calibration_car_file.h"
#include "config/forms/configuration_page_services.h"
#include "program/forms/rpm_grid_editor_program_services.h"
#include <QDialog>
#include <functional>

class Configuration_Page;
class Program_Context;
class RPM_Grid_Editor;
class TForm_Zendar;
struct Zendar_Variable;

// Zendar's configuration window: the shared Configuration page in a window of its own, opened by a double press
// on the main window's configuration label. Its changes go to the controller by its Transmit button (at once only
// from the mini configuration).
class TForm_CFG : public QDialog
{
public:
    TForm_CFG(Program_Context& context, Zendar_Variable& variable, QWidget* parent = nullptr);

    Configuration_Page* Page;
    // The RPM-dependence grid on the page's Panel_CFG_Depend, once the page is attached.
    RPM_Grid_Editor* Grid_Editor = nullptr;
    // Runs on every activation: the language's texts and font, the caption under the English-menu rule.
    std::function<void(QWidget*)> Apply_Fonts_And_Caption;

    void FormActivate();
    // The grid shows while the window does, with the dependence entry chosen and the grid in use.
    void Show_RPM_Grid();
    // The program closes the window (its controls were disabled): nothing is asked, the changes stay in memory.
    void Close_Quietly();
    // Escape, the title bar's close and close() all come here: changes neither in the controller nor in a car
    // file are asked about first.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Program_Context& Context;
    Zendar_Variable& Variable;
    bool Closing_Quietly = false;
};

// What the Configuration page needs of Zendar: the language layer, the link and its pending request, the message
// window, the main window's quick setup and injector panels, and the check script's pressure windows.
class Zendar_CFG_Services : public Configuration_Page_Services, public Car_File_View
{
public:
    Zendar_CFG_Services(Program_Context& context, TForm_Zendar& main_window, TForm_CFG& window);

    // The car-file dialogs (tests answer them); the chosen path, empty when cancelled.
    std::function<QString(const QString& folder, const QString& file_name)> Save_Dialog;
    std::function<QString(const QString& folder, const QString& proposal)> Open_Dialog;
    // The mini configuration window shows: only then does a change go out at once.
    std::function<bool()> MiniCFG_Open;

    QString Text(const QString& key) override;
    QColor Color_Item(int item) override;
    QColor Window_Color() override;
    QColor Button_Face_Color() override;
    QString Program_Folder() const override;
    bool Connected() const override;
    int Firmware_Version() const override;
    bool KR_Model() const override;
    bool Service_Mode() const override;
    bool Power_Input() const override;
    Default_Conditions Defaults() const override;
    bool Capability(const QString& name) const override;
    bool Main_Window_Shown() const override;
    bool MiniCFG_Shown() const override;
    void Transmit_Item_Now(int code) override;
    void Transmit_Item_Now_Direct(int code) override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;
    int Protocol_Class() const override;
    bool Request_Transmission(Request_Code transmission, Request_Cause cause) override;
    void Show_Message(int kind, const QString& key, unsigned colour) override;
    bool Ask_Yes_No(const QString& text) override;
    // Zendar has no setting to hide the dialogs: Save and Load always ask for the file.
    bool Show_Dialogs() const override { return true; }
    // Zendar draws no skins, and its Default button leaves the calibration map alone.
    bool Skin_On() const override { return false; }
    bool Save_Load_Data() const override { return false; }
    QString Save_File_Dialog(const QString& folder, const QString& file_name) override;
    QString Open_File_Dialog(const QString& folder, const QString& proposal) override;
    void Cylinder_Count_Applied(int count, bool mono) override;
    // Zendar has neither the automatic calibration's cover panel nor an averaging box.
    void Inject_Mode_Applied(bool) override { }
    void Petrol_Pass_Applied(bool) override { }
    void Injector_Type_Applied() override;
    void Gas_Type_Applied(bool lpg) override;
    int Level_Input() const override;
    int Work_State() const override;
    int Level_Mode() const override;
    void Add_Status_Message(int colour_item, const QString& key) override;
    void Car_File_Saved(const QString& path) override;
    void Remove_Status_Message(const QString& key) override;
    void Refresh_Level_Mode() override;
    std::optional<Influence_Limit> Limit_Basic_Influence(Configuration_Class& cfg, Basic_Influence factor) override;
    std::optional<Influence_Limit> Limit_Influence(Configuration_Class& cfg, Influence_Group group) override;
    std::vector<int> Influence_Button_Pressed(
        Configuration_Class& cfg, Influence_Button button, int options_entry, int value) override;
    void Set_Special_Command_Bit(int bit) override;
    void Identity_Defaulted() override;
    void Default_Lambda_Corrector() override;
    bool RPM_Grid_In_Use() const override;
    void RPM_Grid_Show(bool on) override;
    void RPM_Grid_Default() override;
    void Show_Identity() override;
    void Switch_Over_Temperatures_Shown() override;

    // Car_File_View
    Car_File_Page Active_Page() const override;
    void Configuration_Shown() override;
    void Map_Drawn() override;
    void Client_Data_Shown() override;

private:
    Program_Context& Context;
    TForm_Zendar& Main_Window;
    TForm_CFG& Window;
};

// The grid editor's view of Zendar: what every program gives it, the configuration window's page services, and
// the main window's maximizing. Zendar has no pages to select or return to.
class RPM_Grid_Editor_Services_Zendar : public RPM_Grid_Editor_Program_Services
{
public:
    RPM_Grid_Editor_Services_Zendar(
        Program_Context& context, TForm_Zendar& main_window, Zendar_CFG_Services& page_services);

    void Toggle_Maximized() override;

protected:
    Configuration_Page_Services& Page_Services() override { return Page; }

private:
    TForm_Zendar& Main_Window;
    Zendar_CFG_Services& Page;
};
