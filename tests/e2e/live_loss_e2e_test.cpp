#include "calibration/forms/form_ico.h"
#include "calibration/forms/general_page.h"
#include "calibration/forms/indicator_windows.h"
#include "calibration/forms/oscilloscope_page.h"
#include "config/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "live_loss_table.h"
#include "program/forms/message_window.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include "ui2d/forms/viretogas_general.h"
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{

// ViretoGAS on the emulator's terminal, its port a link the test points at a controller.
class Live_Loss_ViretoGAS : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void Plug(const QString& model, int version, emulator::Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_ViretoGAS::Plug(model, version, protocol)) << Plug_Error.toStdString();
    }
    void Start(const QByteArray& extra = {})
    {
        ASSERT_TRUE(Name_Port("Show_New_Car   True {}\n" + extra));
        Start_Program();
    }
    void TearDown() override { Program.reset(); }
    TForm_ViretoGAS& Window() { return *Program->Windows.Form_ViretoGAS; }
    bool Connected() const { return Context.Link.Link_Connected; }
    Live_Data_State Live_Data() { return Context.Link_Owner->Loop().Live_Data(); }
};

} // namespace

// No live field of the General page, of an indicator window or of the oscilloscope's value boxes keeps a value of
// the replies before, once the program has lost them.
TEST_F(Live_Loss_ViretoGAS, NoLiveFieldOutlivesTheReplies)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted);
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 20000));
    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_General);
    Window().General->Indicators().ICO_Show(1);
    Live_Loss_Program p = Live_Loss_Of(Context, *Controller, Port_Name);
    p.Live_Texts = [&] {
        General_Page& page = *Window().TabSheet_General;
        QStringList texts { page.Panel_GEN_RPM->text() };
        for (QLabel* label : { page.Panel_GEN_PressVap, page.Panel_GEN_PressColl, page.Panel_GEN_PressDiff,
                 page.Panel_GEN_TempVap, page.Panel_GEN_TempGas, page.Panel_GEN_TempInside, page.Panel_GEN_Power })
            texts << label->text();
        for (const General_Page::Injector_Row& row : page.Injector_Rows())
            texts << row.Gas_Time->text() << row.Petrol_Time->text() << row.Petrol_Time_Gas->text();
        if (TForm_ICO* rpm = Window().General->Indicators().Window(1))
            texts << rpm->Label_ICO_Dig->text();
        for (QLineEdit* box : Window().TabSheet_Oscilloscope->Value_Boxes)
            texts << box->text();
        return texts;
    };
    Run_Live_Loss_Table(p);
}

// The current data fails its sum every time (each one sent again until the link is given up and found anew): the
// values are blank once the link noticed, and the quality never shows 100 % again while the faults go on.
TEST_F(Live_Loss_ViretoGAS, CurrentDataWithWrongSumsShowsNoValuesAndNoFullQuality)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted);
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 20000));
    Window().PageControl_ViretoGAS->setCurrentWidget(Window().TabSheet_General);
    emulator::Fault_Rule bad_sums { emulator::Fault::Bad_Sum };
    bad_sums.Command = '#';
    const int polls = Controller->Count_Received('#');
    Controller->Add_Fault(bad_sums);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 2; }, 20000));
    QStringList shown;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            shown << Window().Label_ConnectStatus_PerCent->text();
            return Controller->Count_Received('#') >= polls + 14 && Live_Data() != Live_Data_State::Live;
        },
        30000));
    EXPECT_FALSE(shown.contains(QStringLiteral("100%"))) << shown.join(' ').toStdString();
    EXPECT_TRUE(Window().TabSheet_General->Panel_GEN_RPM->text().isEmpty());
}

// Identified without current data: the status says so in orange, not in the connected green; current data again
// brings the controller's name back.
TEST_F(Live_Loss_ViretoGAS, ConnectedWithoutDataIsNotShownAsConnected)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained);
    Start();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected() && Live_Data() == Live_Data_State::Live; }, 20000));
    const QString name = Window().Label_ConnectStatus->text();
    Context.Link_Owner->Loop().Stop_Link_Timers();
    // The link's state as the status layer tells it to the window.
    Link_Status state;
    state.Now = Link_Status::State::No_Data;
    state.Port = Port_Name;
    Window().Show_Link_Status(state);
    EXPECT_TRUE(
        Window().Label_ConnectStatus->text().contains(Context.Lang_Text(QStringLiteral("Panel_ConnectStatus_No_Data"))))
        << Window().Label_ConnectStatus->text().toStdString();
    EXPECT_EQ(Window().Label_ConnectStatus->palette().color(QPalette::Window), QColor(0xFF, 0xAC, 0x00));
    state.Now = Link_Status::State::Live;
    Window().Show_Link_Status(state);
    EXPECT_EQ(Window().Label_ConnectStatus->text(), name);
    EXPECT_EQ(Window().Label_ConnectStatus->palette().color(QPalette::Window), QColor(Qt::green));
}

// Unplugged and plugged in again at the same port path: the same controller is identified without a word; another
// one (other model or firmware) is named to the fitter, and the car file of the first is no longer its car file.
TEST_F(Live_Loss_ViretoGAS, AnotherControllerAtTheSamePathIsToldApart)
{
    Plug(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Chained);
    QDir(Base.path()).mkpath(QStringLiteral("Cars"));
    ASSERT_TRUE(Write(QStringLiteral("Cars/AB1.cfg"), "Program_Version 4.48\r\nUser_Name Smith\r\n"));
    Start("CFG_File_Path  " + QFile::encodeName(Base.filePath(QStringLiteral("Cars")))
        + "\r\nCFG_File_Name  AB1.cfg\r\n");
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 20000));
    ASSERT_TRUE(Context.Car_File->Car_File_Chosen());
    TForm_MSG& messages = *Program->Windows.Form_MSG;
    const QString other = Context.Lang_Text(QStringLiteral("Error_Other_Controller"));
    ASSERT_FALSE(messages.MSG_Text().contains(other));

    // The same controller again.
    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Connected(); }, 20000));
    ASSERT_TRUE(Controller->Open());
    ASSERT_TRUE(Point_Port_At(Port_Name, *Controller));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 30000));
    EXPECT_FALSE(messages.MSG_Text().contains(other));
    EXPECT_TRUE(Context.Car_File->Car_File_Chosen());
    EXPECT_EQ(Context.Car_File->Car_Number(), "AB1");

    // Another one at the same path.
    Controller->Vanish();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Connected(); }, 20000));
    Plug(QStringLiteral("Dunmar6"), 450, emulator::Protocol_Class::Chained);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Connected(); }, 30000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return messages.MSG_Text().contains(other); }, 5000))
        << messages.MSG_Text().toStdString();
    EXPECT_TRUE(messages.MSG_Text().contains(QStringLiteral("4.48"))) << messages.MSG_Text().toStdString();
    EXPECT_TRUE(messages.MSG_Text().contains(QStringLiteral("4.50"))) << messages.MSG_Text().toStdString();
    EXPECT_FALSE(Context.Car_File->Car_File_Chosen()) << "the first controller's car file is left";
    EXPECT_TRUE(Context.Configuration->User_Name.isEmpty());
    EXPECT_TRUE(test_support::Read_File(Base.filePath(QStringLiteral("Cars/AB1.cfg"))).contains("User_Name Smith"));
}
