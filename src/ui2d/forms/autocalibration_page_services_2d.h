#pragma once
#include "calibration/forms/autocalibration_page.h"
#include "ui2d/forms/calibration_page_services_2d.h"

class TForm_ViretoGAS;

// The AutoCalibration page's view of the 2D program: the link (through the Calibration page's services), the
// Configuration and Calibration pages, the bottom bar and the settings file.
class AutoCalibration_Page_Services_2D : public AutoCalibration_Page_Services
{
public:
    explicit AutoCalibration_Page_Services_2D(TForm_ViretoGAS& window)
        : Window(window)
        , Shared(window)
    {
    }

    QString Text(const QString& key) const override { return Shared.Text(key); }
    uint32_t Color_Item(int item) const override { return Shared.Color_Item(item); }
    bool Connected() const override { return Shared.Connected(); }
    int Firmware_Version() const override { return Shared.Firmware_Version(); }
    bool Service_Mode() const override { return Shared.Service_Mode(); }
    void Set_Pending_Request(Request_Code code, Request_Cause cause) override
    {
        Shared.Set_Pending_Request(code, cause);
    }
    void CLB_Transmit() override { Shared.CLB_Transmit(); }
    void CFG_Transmit() override { Shared.CFG_Transmit(); }
    Default_Map_Conditions Default_Conditions() const override { return Shared.Default_Conditions(); }
    void Factors_Transmit() override;
    void Ask_Car_File_Overwrite() override;
    bool Transmitting() const override;
    Configuration_Class* Configuration() const override;
    int Cylinders() const override;
    void Show_Configuration() override;
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override;
    void Show_Main_Page(int index) override;
    void Map_Changed() override;
    void Set_Idling_Checked(bool checked) override;
    void Script_Error(const QString& text) override;
    void Run_State(bool running) override;
    void Steps_Ended() override;
    QString Settings_File_Path() const override;
    std::pair<int, int> Recommended_Idle_Gas() const override;

private:
    TForm_ViretoGAS& Window;
    Calibration_Page_Services_2D Shared;
    bool Input_Enabled_Before_Run = true;
};

// Attaches the AutoCalibration page to the program: its services, the settings keys written at exit and the
// current data of every reply.
void Attach_AutoCalibration(TForm_ViretoGAS& window);

// Closing the main window during a run asks first; on Yes the run is stopped (the stop program runs while
// connected) and the window closes when it ends. False while the window must stay.
bool Close_Allowed_During_AutoCalibration(TForm_ViretoGAS& window);
