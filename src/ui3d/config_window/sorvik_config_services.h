#pragma once
#include "ui3d/config_window/form_3d_cfg.h"
#include <functional>
#include <memory>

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
    void Skip_Next_Activation() override;
    bool Link_Connected() const override;
    void Request_Transmission() override;
    bool KR_Model() const override;
    Value_Inputs Value_Sources() override;
    void Set_Level_Mode(int mode) override;
    QColor Level_Bar_Colour() const override;

    void Set_Pending_Request(int code) override;
    void Set_Special_Command_Bit(int bit) override;
    void Set_Accident_Current(int count) override;
    void Add_Status_Message(const QString& colour_item, const QString& key) override;
    void Remove_Status_Message(const QString& key) override;
    void Show_Client_Database() override;
    void Car_Number_Typed(bool non_empty) override;
    void Stamp_Save_Date_And_ID() override;
    void Set_CFG_File_Name(const QString& name) override;
    void Reset_Car_Name_Write_Position() override;
    void Injector_Type_Applied() override;
    void Inject_PMC_Applied() override;
    void Apply_Cylinder_Count() override;
    void Reset_Lambda_Trace() override;
    bool ACB_Running() const override;
    Client_Search_3D* Client_Search() override;
    // The client database window takes this over when it exists.
    std::function<void()> Client_View;

private:
    Sorvik_Program& Program;
    std::unique_ptr<Client_Search_3D> Search;
    bool Texts_Open = false;
};
