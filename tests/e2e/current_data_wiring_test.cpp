// The current-data steps reach ViretoGAS's windows: the Configuration page's live fields, the Errors page's clock
// and Clear button, the injector-set mode and the forcing buttons. The replies are the emulator's frames, handed
// to the link in process.
#include "calibration/forms/general_page.h"
#include "config/forms/configuration_page.h"
#include "controller_emulator/controller_protocol.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "ui2d/forms/errors_page.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_program.h"
#include "ui2d/key_commands.h"
#include "viretogas_live_replies.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

class Current_Data_Wiring : public ::testing::Test, protected ViretoGAS_Live_Replies
{
protected:
    void SetUp() override
    {
        // No new-car panel over the window.
        ASSERT_TRUE(Start_For_Replies("Show_New_Car   True {}\n"));
        Context.Link.Link_Connected = true;
    }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    General_Page& General() { return *Window().TabSheet_General; }
    Errors_Page& Errors() { return *Window().TabSheet_Errors; }
    QString Edit(const char* name)
    {
        return Window().TabSheet_Configuration->Control_As<QLineEdit>(QLatin1String(name))->text();
    }
    // The request the link runs next, taken as the link takes it.
    uint8_t Next_Pending()
    {
        const uint8_t code = Context.Link.Pending_Request;
        Context.Link.Pending_Request = 0;
        Context.Link_Owner->Loop().Pending().Promote();
        return code;
    }
};

} // namespace

TEST_F(Current_Data_Wiring, TheConfigurationPageLiveFieldsFollowEveryReply)
{
    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_Configuration);
    struct Step {
        int Rpm;
        int Vaporizer_Code;
        int Manifold_Code;
    };
    for (const Step& s : { Step { 800, 300, 100 }, Step { 2500, 600, 400 } }) {
        SCOPED_TRACE(s.Rpm);
        Controller.State().Live.Rpm = s.Rpm;
        Controller.State().Live.Vaporizer_Pressure_Code = s.Vaporizer_Code;
        Controller.State().Live.Manifold_Pressure_Code = s.Manifold_Code;
        Reply();
        const Live_State& live = Context.Live;
        EXPECT_NEAR(live.Engine_Speed, s.Rpm, s.Rpm / 100);
        EXPECT_EQ(Edit("Edit_CFG_RPM_Source"), QString::number(live.Engine_Speed));
        EXPECT_EQ(Edit("Edit_CFG_GP_RPM_Current"), QString::number(live.Engine_Speed));
        // Pressures are kept in hundredths of a bar and shown in bar.
        EXPECT_GT(live.Vaporizer_Pressure, 0);
        EXPECT_EQ(Edit("Edit_CFG_PressureVap"), QString::number(live.Vaporizer_Pressure / 100.0, 'f', 2));
        EXPECT_EQ(Edit("Edit_CFG_PressureCol"), QString::number(live.Manifold_Pressure / 100.0, 'f', 2));
    }
}

TEST_F(Current_Data_Wiring, ClearOnTheErrorsPageClearsTheControllerWhileConnectedAndRebuildsTheList)
{
    QListWidget* memo = Errors().Memo_ERR;
    Reply();
    ASSERT_EQ(memo->count(), 0) << "no change, no rebuild";

    // Not connected: no request, but the list is rebuilt at the next reply.
    Context.Link.Link_Connected = false;
    Errors().Button_ERR_Clear->setEnabled(true);
    Errors().Button_ERR_Clear->click();
    EXPECT_EQ(Next_Pending(), 0);
    Reply();
    ASSERT_EQ(memo->count(), 1);
    EXPECT_EQ(memo->item(0)->text(), Context.Lang_Text("Memo_ERR_OK"));
    memo->clear();
    Reply();
    EXPECT_EQ(memo->count(), 0);

    Context.Link.Link_Connected = true;
    Errors().Button_ERR_Clear->click();
    EXPECT_EQ(Next_Pending(), 14);
    Reply();
    EXPECT_EQ(memo->count(), 1);
}

TEST_F(Current_Data_Wiring, FlagByteAShowsTheClockAndPressesTheInjectorSetButton)
{
    Reply();
    EXPECT_EQ(Errors().Label_ERR_CPU_Freq_MHz->text(), "64");
    EXPECT_TRUE(Errors().Label_ERR_Quartz_Freq_Err->isHidden());
    Controller.State().Live.Quartz_Error = true;
    Reply();
    EXPECT_EQ(Errors().Label_ERR_CPU_Freq_MHz->text(), "8");
    EXPECT_FALSE(Errors().Label_ERR_Quartz_Freq_Err->isHidden());

    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_Errors);
    Controller.State().Injector_Set = true;
    Reply();
    EXPECT_TRUE(General().Button_GEN_Inject_Set->isChecked());
    EXPECT_TRUE(Context.Link_Owner->Controls().Inject_Set_Down);
    EXPECT_EQ(Window().PageControl_ViretoGAS->currentWidget(), &General());
    EXPECT_FALSE(General().Panel_GEN_Inject_Set->isHidden());
    EXPECT_EQ(General().Panel_GEN_Inject_Set->text(), Context.Lang_Text("Panel_GEN_Inject_Set"));
    EXPECT_TRUE(General().Panel_GEN_Gas_Injectors->isHidden());
    EXPECT_FALSE(Window().PageControl_ViretoGAS->isTabEnabled(Main_Page::Configuration));
    EXPECT_TRUE(Window().Button_Gas_Fors[0]->isEnabled());
    EXPECT_FALSE(Window().Button_Input->isEnabled());
    EXPECT_FALSE(Window().Button_WorkMode->isEnabled());
    // With VIRETO_SCREENSHOT_DIR set the mode's picture is kept there for a person to look at.
    if (const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR"); !keep.isEmpty()) {
        Window().showNormal();
        Window().resize(1366, 768);
        QApplication::processEvents();
        Window().grab().save(QDir(keep).filePath(QStringLiteral("general_inject_set.png")));
    }
    // Turning the engine off leaves the fitter his buttons while the mode is on.
    Window().Enable_Injector_Buttons(false);
    EXPECT_TRUE(Window().Button_Gas_Fors[0]->isEnabled());

    // The fitter ends the mode: the pages come back, the buttons are released, and petrol goes out with the
    // injector-set flag cleared.
    Controller.State().Injector_Set = false;
    General().Button_GEN_Inject_Set->setEnabled(true);
    General().Button_GEN_Inject_Set->click();
    EXPECT_FALSE(Context.Link_Owner->Controls().Inject_Set_Down);
    EXPECT_TRUE(General().Panel_GEN_Inject_Set->isHidden());
    EXPECT_TRUE(Window().PageControl_ViretoGAS->isTabEnabled(Main_Page::Configuration));
    EXPECT_FALSE(Window().Button_Gas_Fors[0]->isChecked());
    EXPECT_TRUE(Window().Button_Input->isEnabled());
    EXPECT_TRUE(Window().Button_WorkMode->isEnabled());
    EXPECT_EQ(Next_Pending(), 7);
}

TEST_F(Current_Data_Wiring, OnGasTheForcingButtonsFollowTheActiveInjectors)
{
    Controller.State().Work_Mode = 4;
    Controller.State().Forced_Injectors = 0x02; // cylinder 2
    Reply();
    EXPECT_FALSE(Window().Button_Gas_Fors[0]->isChecked());
    EXPECT_TRUE(Window().Button_Gas_Fors[1]->isChecked());
    EXPECT_TRUE(Window().Button_Gas_Fors_All->isChecked());
    EXPECT_TRUE(Context.Link_Owner->Controls().Gas_Force_Down[1]);
    Controller.State().Forced_Injectors = 0;
    Reply();
    // None forced: the controller drives all of them, so all are active.
    EXPECT_TRUE(Window().Button_Gas_Fors[0]->isChecked());
}
