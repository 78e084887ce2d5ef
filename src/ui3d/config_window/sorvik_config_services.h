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
    // The order of the settings for the car's cylinder count (sorvik_config_acb.cpp).
    QByteArray ACB_Get_Order_Step(int step) const override;
    void ACB_Set_Order_Step(int step, const QByteArray& text) override;
    bool ACB_Edit_Order_Step(int key, int step) override;
    void ACB_Set_Default_Order() override;
    bool ACB_Load_Settings() override;
    bool ACB_Save_Settings() override;

private:
    Sorvik_Program& Program;
    bool Texts_Open = false;
};
