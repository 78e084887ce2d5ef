#pragma once
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/fonts_3d.h"
#include <QColor>
#include <functional>
#include <memory>
#include <optional>

class Client_Search_3D;
class Sorvik_Program;

// The configuration window's view of the running Sorvik: its main window, settings, link and language texts.
class Sorvik_Config_Services : public Config_3D_Services
{
public:
    explicit Sorvik_Config_Services(Sorvik_Program& program);
    ~Sorvik_Config_Services() override;

    bool UI_Blocked() const override;
    QRect Main_Window_Geometry() const override;
    QRect Free_Work_Area() const override;
    bool Tech_Box_Show() const override;
    bool Firm_Box_Show() const override;
    int Firmware_Version() const override;
    void Begin_Texts() override;
    void End_Texts() override;
    Caption_Inputs Texts() override;
    QImage Menu_Icon(const QString& name) const override;
    void Copy_Look(Vector_Window& window) override;
    void Page_Built() override;
    void Skip_Next_Activation() override;
    bool Link_Connected() const override;
    bool Configuration_Served() const override;
    void Request_Transmission() override;
    void Keep_Unsent_Edit() override;
    bool Fitter_May_Close() override;
    bool KR_Model() const override;
    Value_Inputs Value_Sources() override;
    void Set_Level_Mode(int mode) override;
    QColor Level_Bar_Colour() const override;
    Colour_Page_Start Colour_Page() const override;
    About_Contents About_Texts() override;
    void Open_Help(Help_File_Kind kind) override;
    void Show_Errors_List() override;
    bool Edit_Tools_Settings(const std::function<Tools_Edit_Result(Tools_Edit_Context&)>& change) override;
    void Type_ACB_Key(uint8_t id, int key) override;
    void Tools_Action(uint8_t id, int colour_item) override;
    void Ask_Password_Change(int kind) override;
    bool Password_Access() const override;
    bool Edit_Password_Text(uint8_t id, const QString& text) override;
    // What the fitter typed on the password page, shown by the page until the program closes.
    Password_Entry Password_Typed;
    QStringList Language_Names() override;
    void Choose_Language(const QString& language) override;
    // The port dialog of the ports page (tests put a fake in); an empty name is a cancel.
    std::function<QString()> Choose_Port;
    // The colour and font dialogs of the colours and font buttons (tests put fakes in); nothing is a cancel.
    std::function<std::optional<QColor>(const QColor&)> Choose_Colour;
    std::function<std::optional<Font_3D_Settings>(const Font_3D_Settings&)> Choose_Font;
    // The help buttons' file dialog (tests put a fake in).
    std::function<QString(const Help_File_Dialog&)> Choose_Help_File;

    void Set_Pending_Request(Request_Code code, Request_Cause cause) override;
    void Set_Special_Command_Bit(int bit) override;
    void Set_Accident_Current(int count) override;
    void Add_Status_Message(const QString& colour_item, const QString& key) override;
    void Remove_Status_Message(const QString& key) override;
    void Show_Client_Database() override;
    void Car_Number_Typed(bool non_empty) override;
    void Stamp_Save_Date_And_ID() override;
    void Set_CFG_File_Name(const QString& name) override;
    void Reset_Car_Name_Write_Position() override;
    void Save_Car_File() override;
    void Injector_Type_Applied() override;
    void Inject_PMC_Applied() override;
    void Apply_Cylinder_Count() override;
    void Injection_Kind_Shown(bool mono) override;
    void Reset_Lambda_Trace() override;
    bool ACB_Running() const override;
    Client_Search_3D* Client_Search() override;
    // The client database window takes this over when it exists.
    std::function<void()> Client_View;
    // The order of the settings for the car's cylinder count (sorvik_config_acb.cpp).
    QByteArray ACB_Get_Order_Step(int step) const override;
    void ACB_Set_Order_Step(int step, const QByteArray& text) override;
    bool ACB_Edit_Order_Step(int key, int step) override;
    void ACB_Set_Default_Order() override;
    bool ACB_Load_Settings() override;
    bool ACB_Save_Settings() override;

private:
    // The font and colour buttons (sorvik_config_look.cpp).
    void Look_Action(uint8_t id, int colour_item);
    std::optional<QColor> Pick_Colour(const QColor& current);
    std::optional<Font_3D_Settings> Pick_Font(const Font_3D_Settings& current);
    bool Store_Font();
    void Copy_Main_Look();
    void Apply_All_Colours();

    Sorvik_Program& Program;
    std::unique_ptr<Client_Search_3D> Search;
    bool Texts_Open = false;
};
