// The General page over the emulator's current-data frames, handed to the link in process: its values, the
// indicator windows, the lambda trend, the injector-size bar at idle and the work-mode panel follow every reply.
#include "calibration/calibration_map.h"
#include "calibration/forms/general_page.h"
#include "calibration/indicator_kinds.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include "controller_emulator/controller_emulator.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_general.h"
#include "viretogas_live_replies.h"
#include <gtest/gtest.h>

namespace
{

class General_Page_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\n"));
        Context.Link.Link_Connected = true;
        Window().PageControl_ViretoGAS->setCurrentWidget(&Page());
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    General_Page& Page() { return *Window().TabSheet_General; }
    // A reply as the receive handler takes it: decoded, then the displays refreshed.
    void Reply_And_Refresh()
    {
        Reply();
        Window().Refresh_Live_Displays();
    }
};

} // namespace

TEST_F(General_Page_Wiring, ThePageValuesFollowEveryReply)
{
    Context.Configuration->Liambda_Sensor = true;
    Window().General->Indicators().ICO_Show(1);
    Window().General->Indicators().ICO_Show(9);
    struct Step {
        int Rpm;
        int Vaporizer_Code, Manifold_Code, Temperature_Code, Lambda_Code, Power_Code;
    };
    for (const Step& s : { Step { 900, 300, 100, 400, 150, 600 }, Step { 2600, 650, 420, 520, 40, 700 } }) {
        SCOPED_TRACE(s.Rpm);
        auto& state = Controller.State().Live;
        state.Rpm = s.Rpm;
        state.Vaporizer_Pressure_Code = s.Vaporizer_Code;
        state.Manifold_Pressure_Code = s.Manifold_Code;
        state.Vaporizer_Temp_Code = s.Temperature_Code;
        state.Gas_Temp_Code = s.Temperature_Code + 20;
        state.Controller_Temp_Code = s.Temperature_Code + 40;
        state.Lambda_Code = s.Lambda_Code;
        state.Power_Code = s.Power_Code;
        Reply_And_Refresh();
        const Live_State& live = Context.Live;
        EXPECT_NEAR(live.Engine_Speed, s.Rpm, s.Rpm / 100);
        EXPECT_EQ(Page().Panel_GEN_RPM->text(), QString::number(live.Engine_Speed));
        // Pressures and the power in hundredths shown with 2 decimals, temperatures in tenths with 1.
        EXPECT_GT(live.Vaporizer_Pressure, 0);
        EXPECT_EQ(Page().Panel_GEN_PressVap->text(), QString::number(live.Vaporizer_Pressure / 100.0, 'f', 2));
        EXPECT_EQ(Page().Panel_GEN_PressColl->text(), QString::number(live.Manifold_Pressure / 100.0, 'f', 2));
        EXPECT_EQ(Page().Panel_GEN_PressDiff->text(), QString::number(live.Pressure_Difference / 100.0, 'f', 2));
        EXPECT_EQ(Page().Panel_GEN_TempVap->text(), QString::number(live.Vaporizer_Temperature / 10.0, 'f', 1));
        EXPECT_EQ(Page().Panel_GEN_TempVap_KR->text(), Page().Panel_GEN_TempVap->text());
        EXPECT_EQ(Page().Panel_GEN_TempGas->text(), QString::number(live.Gas_Temperature / 10.0, 'f', 1));
        EXPECT_EQ(Page().Panel_GEN_TempInside->text(), QString::number(live.Controller_Temperature / 10.0, 'f', 1));
        EXPECT_EQ(Page().Panel_GEN_Power->text(), QString::number(live.Power_Input / 100.0, 'f', 2));
        EXPECT_EQ(Page().Panel_GEN_Lambda->text(), QString::number(live.Lambda_Input / 100.0, 'f', 2));
        // The open indicator windows show the same reply.
        EXPECT_EQ(Window().General->Indicators().Window(1)->Label_ICO_Dig->text(), Page().Panel_GEN_RPM->text());
        EXPECT_EQ(Window().General->Indicators().Window(9)->Label_ICO_Dig->text(), Page().Panel_GEN_PressDiff->text());
    }
    // One trend point per reply.
    EXPECT_EQ(Page().Image_GEN_Lambda->Data().Count(), 1);

    // Without the sensor the lambda value and the trend stay as they were.
    Context.Configuration->Liambda_Sensor = false;
    const QString lambda = Page().Panel_GEN_Lambda->text();
    Controller.State().Live.Lambda_Code = 300;
    Reply_And_Refresh();
    EXPECT_EQ(Page().Panel_GEN_Lambda->text(), lambda);
    EXPECT_EQ(Page().Image_GEN_Lambda->Data().Count(), 1);
}

TEST_F(General_Page_Wiring, TheInjectorSizeBarShowsAtIdleOnly)
{
    // A type with a recommended idle range of 4.5 to 5.5 ms.
    Context.Configuration->Inject_Type = Option_Name(1, Injector_Type_List());
    Controller.State().Work_Mode = 4;
    Controller.State().Live.Gas_Time_Us.fill(5000);
    Controller.State().Live.Rpm = 800;
    Reply_And_Refresh();
    EXPECT_FALSE(Page().Panel_GEN_Jets->isHidden());
    EXPECT_FALSE(Page().Image_GEN_Jets->pixmap().isNull());
    Controller.State().Live.Rpm = 2500;
    Reply_And_Refresh();
    EXPECT_TRUE(Page().Panel_GEN_Jets->isHidden());
}

TEST_F(General_Page_Wiring, TheWorkModeShowsOnItsPanelAndTheAutomaticModeBlinksTheLamps)
{
    Controller.State().Work_Mode = 2;
    Reply();
    EXPECT_EQ(Window().Label_WorkMode->text(), Context.Lang_Text("Panel_WorkMode_Automat"));
    EXPECT_EQ(Window().Button_WorkMode->text(), Context.Lang_Text("Button_WorkMode"));
    EXPECT_TRUE(Window().General->Blinkers().Automat_Blink_Running());
    Controller.State().Work_Mode = 4;
    Reply();
    EXPECT_EQ(Window().Label_WorkMode->text(), Context.Lang_Text("Panel_WorkMode_Gas"));
    EXPECT_FALSE(Window().General->Blinkers().Automat_Blink_Running());
}

namespace
{

class Idle_Run_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\nGEN_Averaging  True {}\nGEN_Averaging_Num 3 {}\n"));
        Context.Link.Link_Connected = true;
        Context.Configuration->Inject_Num = 4;
        Window().Set_Cylinders(4);
        Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_General);
        Calibration_Map_Class& map = Context.Calibration.Map;
        map.CLB_Last_Point = 8;
        for (int i = 0; i <= 8; ++i)
            map.CLB_Gas_Points[size_t(i)] = 1000 * (i + 1);
        map.CLB_Idle_Point = 2;
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    QPushButton* Equals() { return Window().TabSheet_General->Button_GEN_Idle_Run_Correction; }
    // Replies of one work mode until its averages are full and the labels have stopped blinking.
    void Idle_Run(int work_mode, int petrol_us, int gas_us)
    {
        Controller.State().Work_Mode = uint8_t(work_mode);
        Controller.State().Live.Petrol_Time_Us.fill(uint16_t(petrol_us));
        Controller.State().Live.Gas_Time_Us.fill(uint16_t(gas_us));
        for (int i = 0; i < 4; ++i)
            Reply();
        EXPECT_TRUE(
            test_support::Wait_Until([this] { return !Window().General->Blinkers().Averaging_Blink_Running(); }));
        EXPECT_EQ(Window().TabSheet_General->Button_GEN_Averaging_Petrol_Gas->text(), "A");
    }
};

} // namespace

TEST_F(Idle_Run_Wiring, CompleteIdleRunsMakeTheCorrectionUsableAndItMovesTheIdlePointAndSendsTheMap)
{
    EXPECT_FALSE(Equals()->isEnabled());
    Idle_Run(1, 3000, 0);
    Reply();
    // The petrol averages alone are not enough.
    EXPECT_FALSE(Equals()->isEnabled());
    Idle_Run(4, 3000, 3150);
    Reply();
    ASSERT_TRUE(Equals()->isEnabled());
    // On gas the petrol time shows in the second petrol label of each cylinder.
    const auto& rows = Window().TabSheet_General->Injector_Rows();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[3].Gas_Time->text(), "3.15");
    EXPECT_EQ(rows[3].Petrol_Time_Gas->text(), "3.00");

    // Each label x 100: gas 4 x 315, petrol 4 x 300; the difference moves the idle point and the one before it.
    // The controller already holds the car file's name, so the map goes out alone.
    if (Context.Car_File)
        Context.Configuration->Car_Name = Context.Car_File->Car_Number();
    Equals()->click();
    const Calibration_Map_Class& map = Context.Calibration.Map;
    EXPECT_EQ(map.CLB_Gas_Points[1], 2000 + 60);
    EXPECT_EQ(map.CLB_Gas_Points[2], 3000 + 60);
    EXPECT_EQ(map.CLB_Gas_Points[3], 4000);
    EXPECT_FALSE(Equals()->isEnabled());
    EXPECT_EQ(Context.Link.Pending_Request, 4);
    EXPECT_EQ(Window().PageControl_ViretoGAS->currentIndex(), 2);
    // The first show's skin start may still wait ahead of it.
    const Delayed_Event_Queue& events = Window().Events();
    const int last = events.Event_Count();
    EXPECT_EQ(events.Event_Kind_At(last), Delayed_Event_Queue::Back_To_General_Page);
    EXPECT_EQ(events.Event_Delay_At(last), 3000);
    // The averages start again and blink until they are full.
    EXPECT_TRUE(Window().General->Blinkers().Averaging_Blink_Running());
}

namespace
{

// The program on the emulator's terminal, as a fitter runs it.
class General_Page_On_Emulator : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void SetUp() override
    {
        Controller = std::make_unique<emulator::Controller_Emulator>(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted));
        ASSERT_TRUE(Controller->Open());
        Controller->State().Live_Frozen = true;
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        ASSERT_TRUE(QFile::link(Controller->Device_Path(), Port_Name));
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nShow_New_Car   True {}\n"));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
    }
    void TearDown() override { Program.reset(); }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    int Shown_RPM() { return Window().TabSheet_General->Panel_GEN_RPM->text().toInt(); }

    QString Port_Name;
    std::unique_ptr<emulator::Controller_Emulator> Controller;
};

} // namespace

TEST_F(General_Page_On_Emulator, TheSpeedOnThePageAndInItsWindowFollowsTheController)
{
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_General);
    Window().General->Indicators().ICO_Show(1);
    for (int rpm : { 800, 2400 }) {
        Controller->State().Live.Rpm = rpm;
        EXPECT_TRUE(test_support::Wait_Until([&] { return std::abs(Shown_RPM() - rpm) <= rpm / 100; }, 8000))
            << Shown_RPM() << " for " << rpm;
        EXPECT_TRUE(test_support::Wait_Until(
            [&] {
                return Window().General->Indicators().Window(1)->Label_ICO_Dig->text()
                    == Window().TabSheet_General->Panel_GEN_RPM->text();
            },
            2000));
    }
    // Above idle the injector-size bar is hidden.
    EXPECT_TRUE(Window().TabSheet_General->Panel_GEN_Jets->isHidden());
    const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR");
    if (!keep.isEmpty()) {
        Controller->State().Live.Rpm = 800;
        test_support::Wait_Until([&] { return std::abs(Shown_RPM() - 800) <= 8; }, 8000);
        Window().showNormal();
        Window().resize(1366, 768);
        test_support::Wait_Until([] { return false; }, 1500);
        Window().grab().save(QDir(keep).filePath(QStringLiteral("general_live.png")));
    }
}
