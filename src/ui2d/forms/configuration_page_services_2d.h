/*
 * Joins two interfaces in one object on top of the main window. Through
 * Configuration_Page_Services the page asks for state and orders actions; through Car_File_View
 * the outcome of reading a car file is passed on to the pages. The overrides also lean on one
 * another: Defaults uses Power_Input, Identity_Defaulted uses Firmware_Applied, and both transmit
 * calls end in Keep_Unless_Sent.
 */
#pragma once
#include "calibration/calibration_car_file.h"
#include "config/forms/configuration_page_services.h"

class TForm_ViretoGAS;

// The Configuration page's view of the 2D program: texts and colours of the language layer, the link state and
// its pending request, the message window and the settings; and what the page shows when a car file was read.
class Configuration_Page_Services_2D : public Configuration_Page_Services, public Car_File_View
{
public:
    // The window is borrowed, not owned, and must outlive this object. The constructor merely
    // stores the reference, so the object can be created before the window's pages are.
    explicit Configuration_Page_Services_2D(TForm_ViretoGAS& window)
        : Window(window)
    {
    }

    QString Text(const QString& key) override;
    QColor Color_Item(int item) override;
    QColor Window_Color() override;
    QColor Button_Face_Color() override;
    bool Skin_On() const override;
    QString Program_Folder() const override;
    // Also decides inside the class: the fallback in Send_Now needs it true, Firmware_Applied
    // needs it false.
    bool Connected() const override;
    bool MiniCFG_Shown() const override;
    void Set_MiniCFG_Help(const QString& text) override;
    int Firmware_Version() const override;
    bool KR_Model() const override;
    Default_Conditions Defaults() const override;
    bool Capability(const QString& name) const override;
    bool Service_Mode() const override;
    bool Main_Window_Shown() const override;
    // Respects the transmit-now choice, while the Direct form does not test it. Both leave the
    // edit marked as unsent if nothing went out.
    void Transmit_Item_Now(int code) override;
    void Transmit_Item_Now_Direct(int code) override;
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;
    int Protocol_Class() const override;
    void Show_Message(int kind, const QString& key, unsigned colour) override;
    bool Show_Dialogs() const override;
    bool Save_Load_Data() const override;
    QString Save_File_Dialog(const QString& folder, const QString& file_name) override;
    QString Open_File_Dialog(const QString& folder, const QString& proposal) override;
    // Works outwards from the page to the rest of the window; Cylinders_Changed brings a count in.
    void Cylinder_Count_Applied(int count, bool mono) override;
    void Inject_Mode_Applied(bool mono) override;
    void Petrol_Pass_Applied(bool pass) override;
    bool RPM_Grid_In_Use() const override;
    int Level_Input() const override;
    int Work_State() const override;
    int Level_Mode() const override;
    void Refresh_Level_Mode() override;
    bool Power_Input() const override;
    std::optional<Influence_Limit> Limit_Basic_Influence(Configuration_Class& cfg, Basic_Influence factor) override;
    std::optional<Influence_Limit> Limit_Influence(Configuration_Class& cfg, Influence_Group group) override;
    // May change the RPM grid as well as cfg. The caller receives the item codes and has to act on
    // them.
    std::vector<int> Influence_Button_Pressed(
        Configuration_Class& cfg, Influence_Button button, int options_entry, int value) override;
    void Add_Status_Message(int colour_item, const QString& key) override;
    void Car_File_Saved(const QString& path) override;
    void Remove_Status_Message(const QString& key) override;
    void Set_Special_Command_Bit(int bit) override;
    void RPM_Grid_Show(bool on) override;
    void RPM_Grid_Default() override;
    void Show_Identity() override;
    bool Ask_Yes_No(const QString& text) override;
    bool Request_Transmission(Request_Code transmission, Request_Cause cause) override;
    void Default_Lambda_Corrector() override;
    void Lambda_Type_Applied() override;
    void Default_Calibration_Map() override;
    void Identity_Defaulted() override;

    // Car_File_View
    Car_File_Page Active_Page() const override;
    void Firmware_Applied(int version) override;
    void Work_Hours_Visible(bool visible) override;
    void Cylinders_Changed(int count) override;
    void Configuration_Shown() override;
    void Map_Drawn() override;
    void Default_Map_Used() override;
    void Client_Data_Shown() override;

private:
    // True when the change goes out at once.
    bool Send_Now(int code);
    // A change that did not go out waits for a Transmit or a save.
    void Keep_Unless_Sent(bool sent);

    // Being a reference, it is never null, but the pages and windows reached through it can be.
    TForm_ViretoGAS& Window;
};
