// Zendar's rows of the table of automatic reads over unsent changes (see edits_over_read_table.h).
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "edits_over_read_table.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "started_zendar.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace
{

// Zendar with the transmit-now setting off: a change in the configuration window waits for Transmit.
class Zendar_Edits : protected edits_over_read::Table<Started_Zendar>
{
protected:
    void Start(const QByteArray& port, const QByteArray& more = {}) override
    {
        using edits_over_read::Line;
        ASSERT_TRUE(Write(QStringLiteral("Zendar.ini"),
            Line("Port_Name", port) + Line("Full_Screen", "False") + Line("Transmit_Now", "False") + more));
        Start_Program();
    }
    // Offline, as the client database loads the file it lists.
    void Load_Offline(const QString& path) override
    {
        const QFileInfo file(path);
        Context.Car_File->CFG_Take_File_Path(file.absolutePath(), file.fileName());
        Program->Windows.Form_CFG->Page->Client().CFG_Load_File();
    }
    // In the configuration window, opened as the fitter opens it (a double press on its label), once its read is in.
    void Step_RPM() override
    {
        TForm_Zendar& window = *Program->Windows.Form_Zendar;
        TForm_CFG& cfg = *Program->Windows.Form_CFG;
        ASSERT_TRUE(test_support::Wait_Until([&] { return window.Variable.Controls_Settled_Zendar; }, 8000));
        const int reads = Controller->Count_Received('$');
        QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(cfg.isVisible());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 8000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Pending_Request == 0; }, 8000));
        cfg.Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(true);
    }
    bool Changes_Wait_For_Transmit() const override { return true; }
    // The configuration window's Save, the window opened as the fitter opens it when the unplug closed it: its read
    // asks again and is answered Cancel.
    void Save_While_Connected(const QString& path) override
    {
        TForm_Zendar& window = *Program->Windows.Form_Zendar;
        TForm_CFG& cfg = *Program->Windows.Form_CFG;
        if (!cfg.isVisible()) {
            ASSERT_TRUE(test_support::Wait_Until([&] { return window.Variable.Controls_Settled_Zendar; }, 8000));
            const int reads = Controller->Count_Received('$');
            QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
            ASSERT_TRUE(cfg.isVisible());
            ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 8000));
            const int replies = Controller->Count_Received('#');
            ASSERT_TRUE(test_support::Wait_Until(
                [&] {
                    return Controller->Count_Received('#') >= replies + 3 && Context.Link.Pending_Request == 0
                        && !Context.Car_File->Read_Waits_For_Answer();
                },
                20000));
        }
        Program->CFG_Services->Save_Dialog = [path](const QString&, const QString&) { return path; };
        cfg.Page->Button_CFG_Save->click();
    }
    // The text the configuration window's editor of the switch-over RPM shows.
    QString Shown_RPM() const
    {
        auto* edit = Program->Windows.Form_CFG->Page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_PG_RPM"));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
};

class Zendar_Edits_Over_Read_E2E : public ::testing::TestWithParam<edits_over_read::Case>, protected Zendar_Edits
{
protected:
    void TearDown() override { TearDown_Program(); }
};

class Zendar_Unplug_E2E : public ::testing::Test, protected Zendar_Edits
{
protected:
    void TearDown() override { TearDown_Program(); }
};

} // namespace

// Nothing can be changed in Zendar before a controller answered: its configuration window opens only then.
TEST_P(Zendar_Edits_Over_Read_E2E, AnAutomaticReadAsksFirstAndEachAnswerDoesWhatItSays)
{
    Run_Case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Zendar_Edits_Over_Read_E2E, ::testing::ValuesIn(edits_over_read::Cases(false)), edits_over_read::Case_Name);

// An unplug closes the configuration window; the change made in it stays in the configuration, the reconnection's
// read asks about it (with Transmit: the same controller), and after Cancel the window's read at its opening asks
// again: Cancel shows the change rather than what the read brought, and the controller keeps its own.
TEST_F(Zendar_Unplug_E2E, AChangeOutlivesTheUnplugAndEachReadOverItAsksFirst)
{
    Plug_At_Port(448, "AB123");
    Start(Port_Name.toLocal8Bit());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return RPM() == 1500; }, 20000));
    Step_RPM();
    const int stepped = RPM();
    ASSERT_NE(stepped, 1500);
    ASSERT_EQ(Shown_RPM(), QString::number(stepped));
    TForm_CFG& cfg = *Program->Windows.Form_CFG;

    Controller.reset();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    EXPECT_FALSE(cfg.isVisible());
    EXPECT_EQ(RPM(), stepped);
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());

    {
        Question_Answerer cancel(QMessageBox::Cancel);
        Plug_At_Port(448, "AB123");
        ASSERT_TRUE(test_support::Wait_Until([&] { return !cancel.Asked.isEmpty(); }, 20000));
        EXPECT_EQ(cancel.Asked.size(), 1);
        EXPECT_TRUE(cancel.Asked[0].contains(QStringLiteral("Transmit"))) << cancel.Asked[0].toStdString();
    }
    const auto controller_rpm = Controller_RPM();
    EXPECT_EQ(RPM(), stepped);
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());

    TForm_Zendar& window = *Program->Windows.Form_Zendar;
    ASSERT_TRUE(test_support::Wait_Until([&] { return window.Variable.Controls_Settled_Zendar; }, 8000));
    {
        Question_Answerer cancel(QMessageBox::Cancel);
        QTest::mouseDClick(window.Panel_Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(cfg.isVisible());
        ASSERT_TRUE(test_support::Wait_Until([&] { return !cancel.Asked.isEmpty(); }, 20000))
            << "the window's read asks first";
        const int replies = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Controller->Count_Received('#') >= replies + 3 && Context.Link.Pending_Request == 0; },
            20000));
        EXPECT_EQ(cancel.Asked.size(), 1);
    }
    EXPECT_EQ(RPM(), stepped);
    EXPECT_EQ(Shown_RPM(), QString::number(stepped));
    EXPECT_TRUE(Context.Car_File->Unsent_Edits());
    EXPECT_EQ(Controller_RPM(), controller_rpm);
}
