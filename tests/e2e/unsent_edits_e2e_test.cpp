#include "config/car_file.h"
#include "config/config_members.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "edits_over_read_table.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

using edits_over_read::File_Value;
using edits_over_read::Line;

// ViretoGAS with the dialogs off: Save writes the current car file Config/ViretoGAS.cfg.
class Unsent_Edits_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    void Start(const QByteArray& port_name, const QByteArray& more_settings = {})
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", port_name) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Save_by_Closed", "False") + more_settings));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Configuration;
        Window->show();
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    }
    // A controller of firmware 4.48 whose switch-over RPM (1500) differs from the defaults, read after connecting.
    void Connect(bool transmit_now)
    {
        ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)) << Plug_Error.toStdString();
        emulator::Apply_Car_Values(Controller->State(), emulator::Parse_Car_Text(Line("PG_RPM", "1500")));
        Start(Port_Name.toLocal8Bit(), Line("Transmit_Now", transmit_now ? "True" : "False"));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->PG_RPM == 1500; }, 20000));
    }
    // The controller's parameter bytes of the switch-over RPM.
    std::array<uint8_t, 2> Controller_RPM() const { return Controller->State().Params[Find_Member("PG_RPM")->Code]; }
    // The fitter steps the switch-over RPM up by one step.
    void Step_RPM() { Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true); }
    QString Car_Path() const { return Base.filePath(QStringLiteral("Config/ViretoGAS.cfg")); }

    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
};

struct Offline_Case {
    const char* Name;
    bool Edit;
    QMessageBox::StandardButton Answer;
    bool Asked;
    bool Closes;
    bool Value_Kept; // the stepped value stays in memory
    bool Saved; // the car file holds it
};

void PrintTo(const Offline_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Unsent_Edits_Offline_E2E : public Unsent_Edits_E2E, public ::testing::WithParamInterface<Offline_Case>
{
};

} // namespace

// Offline a stepped value is in neither a controller nor a car file: closing the program asks Save, Discard or
// Cancel (no Transmit without a controller), and each answer does what it says.
TEST_P(Unsent_Edits_Offline_E2E, ClosingTheProgramAsksAndEachAnswerDoesWhatItSays)
{
    const Offline_Case& c = GetParam();
    Start("/dev/no_such_vireto_port");
    ASSERT_FALSE(Context.Link.Link_Connected);
    const int before = Context.Configuration->PG_RPM;
    if (c.Edit)
        Step_RPM();
    const int stepped = Context.Configuration->PG_RPM;
    ASSERT_EQ(stepped != before, c.Edit);
    EXPECT_EQ(Context.Car_File->Unsent_Edits(), c.Edit);
    bool closed = false;
    QStringList asked;
    {
        Question_Answerer answer(c.Answer);
        closed = Window->close();
        asked = answer.Asked;
    }
    ASSERT_EQ(asked.size(), c.Asked ? 1 : 0);
    if (c.Asked) {
        EXPECT_FALSE(asked[0].contains(QStringLiteral("Transmit"))) << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(QStringLiteral("ViretoGAS.cfg"))) << asked[0].toStdString();
    }
    EXPECT_EQ(closed, c.Closes);
    EXPECT_EQ(Window->isVisible(), !c.Closes);
    EXPECT_EQ(Context.Configuration->PG_RPM, c.Value_Kept ? stepped : before);
    EXPECT_EQ(File_Value(Car_Path(), "PG_RPM"), c.Saved ? QByteArray::number(stepped) : QByteArray("(none)"));
    // What stays in memory unsaved is still asked about; what was saved or given up is not.
    EXPECT_EQ(Context.Car_File->Unsent_Edits(), c.Edit && c.Value_Kept && !c.Saved);
}

INSTANTIATE_TEST_SUITE_P(Answers, Unsent_Edits_Offline_E2E,
    ::testing::Values(Offline_Case { "no change", false, QMessageBox::Cancel, false, true, true, false },
        Offline_Case { "Cancel", true, QMessageBox::Cancel, true, false, true, false },
        Offline_Case { "Discard", true, QMessageBox::Discard, true, true, false, false },
        Offline_Case { "Save", true, QMessageBox::Save, true, true, true, true }),
    [](const ::testing::TestParamInfo<Offline_Case>& info) {
        QString name = QString::fromLatin1(info.param.Name);
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        return name.toStdString();
    });

// A save that fails keeps the program open with the change still in memory.
TEST_F(Unsent_Edits_E2E, ASaveThatFailsKeepsTheProgramOpen)
{
    Start("/dev/no_such_vireto_port");
    Step_RPM();
    const int stepped = Context.Configuration->PG_RPM;
    // A car file that cannot be written: a folder holds its name.
    ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Config/CAR.cfg")));
    Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("Config")), QStringLiteral("CAR.cfg"));
    {
        Question_Answerer save(QMessageBox::Save);
        EXPECT_FALSE(Window->close());
        EXPECT_EQ(save.Asked.size(), 1);
    }
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Context.Configuration->PG_RPM, stepped);
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());
}

// Connected without the transmit-now setting a change waits for Transmit: closing offers it; Transmit writes the
// configuration and keeps the program open until the controller has it, after which closing asks nothing. With the
// setting on, a change goes out at once and nothing is asked.
TEST_F(Unsent_Edits_E2E, ConnectedClosingOffersTransmitWhichTheControllerTakes)
{
    Connect(false);
    const auto controller_rpm = Controller_RPM();
    Step_RPM();
    ASSERT_NE(Context.Configuration->PG_RPM, 1500);
    ASSERT_TRUE(Context.Car_File->Unsent_Edits());
    {
        Question_Answerer transmit(QMessageBox::Apply);
        EXPECT_FALSE(Window->close());
        ASSERT_EQ(transmit.Asked.size(), 1);
        EXPECT_TRUE(transmit.Asked[0].contains(QStringLiteral("Transmit"))) << transmit.Asked[0].toStdString();
    }
    EXPECT_TRUE(Window->isVisible());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_RPM() != controller_rpm; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Unsent_Edits(); }, 20000));
    Question_Answerer none(QMessageBox::Cancel);
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(none.Asked.isEmpty());
}

TEST_F(Unsent_Edits_E2E, WithTransmitNowAChangeGoesOutAndClosingAsksNothing)
{
    Connect(true);
    const auto controller_rpm = Controller_RPM();
    Step_RPM();
    EXPECT_FALSE(Context.Car_File->Unsent_Edits());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_RPM() != controller_rpm; }, 20000));
    Question_Answerer none(QMessageBox::Cancel);
    EXPECT_TRUE(Window->close());
    EXPECT_TRUE(none.Asked.isEmpty());
}

namespace
{

class Unsent_Edits_Read_E2E : public ::testing::TestWithParam<edits_over_read::Case>,
                              protected edits_over_read::Table<Started_ViretoGAS>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port, const QByteArray& more = {}) override
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", port) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + Line("Save_by_Closed", "False") + Line("Transmit_Now", "False") + more));
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Configuration;
        Window->show();
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
    }
    void Step_RPM() override { Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true); }
    // The page's Load of the file taken as the Load dialog takes it.
    void Load_Offline(const QString& path) override
    {
        const QFileInfo file(path);
        Context.Car_File->CFG_Take_File_Path(file.absolutePath(), file.fileName());
        Page->Client().CFG_Load_File();
    }
    bool Changes_Wait_For_Transmit() const override { return true; }
    // The page's Save, the dialogs off: the current car file.
    void Save_While_Connected(const QString&) override
    {
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
        Page->Client().Button_CFG_SaveClick();
    }

    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
};

} // namespace

TEST_P(Unsent_Edits_Read_E2E, AnAutomaticReadAsksFirstAndEachAnswerDoesWhatItSays)
{
    Run_Case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Unsent_Edits_Read_E2E, ::testing::ValuesIn(edits_over_read::Cases()), edits_over_read::Case_Name);
