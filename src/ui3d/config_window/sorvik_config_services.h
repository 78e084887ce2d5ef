#pragma once
#include "ui3d/config_window/form_3d_cfg.h"

class Sorvik_Program;

// The configuration window's view of the running Sorvik: its main window, settings, link and language texts.
class Sorvik_Config_Services : public Config_3D_Services
{
public:
    explicit Sorvik_Config_Services(Sorvik_Program& program);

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
    void Skip_Next_Activation() override;
    bool Link_Connected() const override;
    void Request_Transmission() override;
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
    bool Edit_Password_Text(uint8_t id, const QString& text) override;
    // What the fitter typed on the password page, shown by the page until the program closes.
    Password_Entry Password_Typed;
    QStringList Language_Names() override;
    void Choose_Language(const QString& language) override;
    // The port dialog of the ports page (tests put a fake in); an empty name is a cancel.
    std::function<QString()> Choose_Port;
    // The help buttons' file dialog (tests put a fake in).
    std::function<QString(const Help_File_Dialog&)> Choose_Help_File;

private:
    Sorvik_Program& Program;
    bool Texts_Open = false;
};
