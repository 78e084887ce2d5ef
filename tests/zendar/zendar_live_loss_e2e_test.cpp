#include "calibration/forms/form_ico.h"
#include "calibration/forms/indicator_windows.h"
#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "live_loss_table.h"
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_injector_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Zendar on the emulator's terminal, its port a link the test points at a controller.
class Zendar_Live_Loss_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    void Plug(emulator::Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_Zendar::Plug(QStringLiteral("Dunmar"), 448, protocol)) << Plug_Error.toStdString();
        ASSERT_TRUE(Name_Port("Full_Screen    False {}\n"));
        Start_Program();
        Window = Program->Windows.Form_Zendar;
    }
    void TearDown() override { Program.reset(); }
    bool Connected() const { return Context.Link.Link_Connected; }
    Live_Data_State Live_Data() { return Context.Link_Owner->Loop().Live_Data(); }
    // The main window's figures (the speed's first) and the open speed indicator's.
    QStringList Live_Texts()
    {
        QStringList texts { Window->Panel_Display->Label_RPM_Dig->text() };
        for (QLabel* label : { Window->Panel_Display->Label_PressVap_Dig, Window->Panel_Display->Label_PressColl_Dig,
                 Window->Panel_Display->Label_PressDiff_Dig, Window->Panel_Display->Label_TempVap_Dig,
                 Window->Panel_Display->Label_TempGas_Dig, Window->Panel_Display->Label_Power_Dig,
                 Window->Panel_Display->Label_lambda_Dig })
            texts << label->text();
        for (size_t i = 0; i < Window->Panel_Injectors->Panel_Petrol_Time.size(); ++i)
            texts << Window->Panel_Injectors->Panel_Petrol_Time[i]->text()
                  << Window->Panel_Injectors->Panel_Gas_Time[i]->text();
        if (TForm_ICO* rpm = Program->Windows.Indicators->Window(1))
            texts << rpm->Label_ICO_Dig->text();
        return texts;
    }

    TForm_Zendar* Window = nullptr;
};

} // namespace

TEST_F(Zendar_Live_Loss_E2E, NoLiveFieldOutlivesTheReplies)
{
    Plug(emulator::Protocol_Class::Chained);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 20000));
    QTest::mouseClick(Window->Panel_Display->Label_RPM_Dig, Qt::LeftButton);
    ASSERT_NE(Program->Windows.Indicators->Window(1), nullptr);
    Live_Loss_Program p = Live_Loss_Of(Context, *Controller, Port_Name);
    p.Live_Texts = [&] { return Live_Texts(); };
    Run_Live_Loss_Table(p);
}

// A run of wrong sums on the current data: the lambda trend takes no sample of replies that never came right, the
// figures are blank once the link noticed, and the quality never shows 100 % while the faults go on.
TEST_F(Zendar_Live_Loss_E2E, WrongSumsFeedNoDisplayAndShowInTheQuality)
{
    Plug(emulator::Protocol_Class::Chained);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 20000));
    const Lambda_Trend& trend = Window->Panel_Display->Image_Lambda->Trend;
    ASSERT_TRUE(test_support::Wait_Until([&] { return trend.Count() > 0; }, 5000));
    emulator::Fault_Rule bad_sums { emulator::Fault::Bad_Sum };
    bad_sums.Command = '#';
    const int polls = Controller->Count_Received('#');
    Controller->Add_Fault(bad_sums);
    // The reply to a frame already sent may still come right.
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 20000));
    const int samples = trend.Count();
    QStringList shown;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            shown << Window->Panel_Status_Bar->Panel_ConnectStatus_PerCent->text();
            return Controller->Count_Received('#') >= polls + 14 && Live_Data() != Live_Data_State::Live;
        },
        30000));
    EXPECT_EQ(trend.Count(), samples) << "samples of replies that never came right";
    EXPECT_FALSE(shown.contains(QStringLiteral("100%"))) << shown.join(' ').toStdString();
    for (const QString& text : Live_Texts())
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    // Sound again: the figures and the trend come back.
    Controller->Clear_Faults();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Live_Data() == Live_Data_State::Live; }, 30000));
    EXPECT_FALSE(Window->Panel_Display->Label_RPM_Dig->text().isEmpty());
    EXPECT_TRUE(test_support::Wait_Until([&] { return trend.Count() > samples; }, 5000));
}

// Identified without current data: the connection panel says so in orange, not in the connected green.
TEST_F(Zendar_Live_Loss_E2E, ConnectedWithoutDataIsNotShownAsConnected)
{
    Plug(emulator::Protocol_Class::Chained);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 20000));
    const QString name = Window->Panel_Status_Bar->Panel_ConnectStatus->text();
    Context.Link_Owner->Loop().Stop_Link_Timers();
    // The link's state as the status layer tells it to the window.
    Link_Status state;
    state.Now = Link_Status::State::No_Data;
    state.Port = Port_Name;
    Window->Show_Link_Status(state);
    EXPECT_TRUE(Window->Panel_Status_Bar->Panel_ConnectStatus->text().startsWith(
        Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_No_Data"))))
        << Window->Panel_Status_Bar->Panel_ConnectStatus->text().toStdString();
    EXPECT_EQ(
        Window->Panel_Status_Bar->Panel_ConnectStatus->palette().color(QPalette::Window), QColor(0xFF, 0xAC, 0x00));
    state.Now = Link_Status::State::Live;
    Window->Show_Link_Status(state);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus->text(), name);
    EXPECT_EQ(Window->Panel_Status_Bar->Panel_ConnectStatus->palette().color(QPalette::Window), QColor(Qt::green));
}
