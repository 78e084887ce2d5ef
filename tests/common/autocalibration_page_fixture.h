/*
 * Lets a test drive the auto-calibration page without a main window or a controller. The fixture
 * builds settings, data and a page, and SetUp moves a fake of the page's services into it while
 * keeping a plain pointer to that fake. A test then changes the fake's fields or presses the
 * page's buttons, and reads back the requests and run states that were recorded. The fake looks at
 * its fields on each call, so a changed field counts from the page's next question on.
 */
#pragma once
#include "calibration/calibration_car_file.h"
#include "calibration/forms/autocalibration_page.h"
#include "config/configuration.h"
#include "config/settings.h"
#include <QPushButton>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The program as the auto-calibration page sees it: a connected controller at firmware 3.00 with four cylinders,
// texts that are their keys; requests and run states are recorded.
class AutoCalibration_Page_Services_Fake : public AutoCalibration_Page_Services
{
public:
    QString Text(const QString& key) const override { return key; }
    uint32_t Color_Item(int) const override { return 0x00FFFFFF; }
    bool Connected() const override { return Link_Connected; }
    int Firmware_Version() const override { return 300; }
    // The cause is dropped and the code joins one list in call order; the transmit calls below add
    // 4, 2 and 15 to the same list, so the order of both kinds can be checked together.
    void Set_Pending_Request(Request_Code code, Request_Cause) override { Requests.push_back(int(code)); }
    void CLB_Transmit() override { Requests.push_back(4); }
    void CFG_Transmit() override { Requests.push_back(2); }
    void Factors_Transmit() override { Requests.push_back(15); }
    bool Transmitting() const override { return false; }
    Default_Map_Conditions Default_Conditions() const override { return {}; }
    Configuration_Class* Configuration() const override { return Config; }
    int Cylinders() const override { return Cylinder_Count; }
    void Show_Configuration() override { }
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>&) override { }
    void Show_Main_Page(int) override { }
    void Map_Changed() override { }
    void Set_Idling_Checked(bool) override { }
    void Script_Error(const QString&) override { }
    void Run_State(bool running) override { Run_States.push_back(running); }
    // Stores true once Run_State has been called with either value, and false while Run_States is
    // still empty.
    void Ask_Car_File_Overwrite() override { Overwrite_Asked_While_Running.push_back(!Run_States.empty()); }
    void Steps_Ended() override { }
    QString Settings_File_Path() const override { return Settings_Path; }

    bool Link_Connected = true;
    int Cylinder_Count = 4;
    Configuration_Class* Config = nullptr;
    std::vector<int> Requests;
    std::vector<bool> Run_States;
    std::vector<bool> Overwrite_Asked_While_Running;
    QString Settings_Path;
};

// The page on its own with a four-cylinder script of type ANOTHER, its settings file in a folder of its own.
struct AutoCalibration_Page_Fixture : ::testing::Test {
    static Settings_Class Make_Settings()
    {
        Settings_Environment environment;
        environment.Program_Folder = QStringLiteral("/nonexistent");
        Settings_Class settings(environment);
        settings.ACB_Cylinders = 4;
        settings.ACB_Script = "1+2+3+4";
        settings.ACB_SCR_Type = "ANOTHER";
        settings.Reply_Delay = 50;
        settings.Delay_Compensation = 50;
        return settings;
    }

    // Settings, Data and Config stand before Page so that they are destroyed after it.
    Settings_Class Settings = Make_Settings();
    Calibration_Data Data;
    Configuration_Class Config;
    // Not owned: null until SetUp, then valid as long as the page keeps the fake.
    AutoCalibration_Page_Services_Fake* Services = nullptr;
    AutoCalibration_Page Page;
    QTemporaryDir Folder;

    void SetUp() override
    {
        auto services = std::make_unique<AutoCalibration_Page_Services_Fake>();
        // The pointer must be taken before the move below, which leaves the unique_ptr empty.
        // Config and the path are also filled in first, so the page finds them from Attach on.
        Services = services.get();
        Services->Config = &Config;
        Services->Settings_Path = Folder.filePath(QStringLiteral("ViretoGAS.ini"));
        Page.Attach(Settings, Data, std::move(services));
        Page.resize(1024, 640);
        Page.ACB_Page_Init();
    }
    QString Order() const { return Page.Label_ACB_SCR->text(); }
    void Click(QPushButton* button) { button->click(); }
    void Open_Editor()
    {
        // setChecked does not emit clicked, so the handler is called by hand, after the button
        // already has its new state.
        Page.Button_ACB_Script->setChecked(true);
        Page.Button_ACB_ScriptClick();
    }
};
