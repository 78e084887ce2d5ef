#include "config/car_file.h"
#include "config/config_members.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/cfg_up_down.h"
#include "question_answerer.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/form_viretogas.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

using emulator::Protocol_Class;

namespace
{

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// The value a file holds for a key, "(none)" without the file or the key.
QByteArray File_Value(const QString& path, const char* key)
{
    Key_File file;
    if (!file.Key_File_Load(path) || !file.Key_File_Find(key))
        return "(none)";
    return file.Key_File_Value.trimmed();
}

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
    // A controller of firmware 4.48 whose switch-over RPM (1500) differs from the defaults, read after connecting;
    // a car name it holds names the car file of what is read.
    void Connect(bool transmit_now, const QByteArray& car_name = {})
    {
        ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)) << Plug_Error.toStdString();
        emulator::Apply_Car_Values(Controller->State(), emulator::Parse_Car_Text(Line("PG_RPM", "1500")));
        if (!car_name.isEmpty())
            Controller->State().Car_Name = car_name + QByteArray(8 - car_name.size(), char(0xFF));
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

enum class Read_Road { Connect, Reconnect, Other_Controller };

struct Read_Case {
    const char* Name;
    Read_Road Road;
    QMessageBox::StandardButton Answer;
};

void PrintTo(const Read_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Unsent_Edits_Read_E2E : public Unsent_Edits_E2E, public ::testing::WithParamInterface<Read_Case>
{
protected:
    // A controller of the given firmware plugged in at the program's port, holding the switch-over RPM 1500 and
    // the car name given (none: empty).
    void Plug_At_Port(int firmware, const QByteArray& car_name)
    {
        ASSERT_TRUE(Plug(QStringLiteral("Dunmar"), firmware, Protocol_Class::Scripted)) << Plug_Error.toStdString();
        emulator::Apply_Car_Values(Controller->State(), emulator::Parse_Car_Text(Line("PG_RPM", "1500")));
        if (!car_name.isEmpty())
            Controller->State().Car_Name = car_name + QByteArray(8 - car_name.size(), char(0xFF));
    }
};

} // namespace

// A controller's configuration read at a connection the fitter did not ask for never replaces changes that neither
// a controller nor a car file holds: the question comes first, the changes stay while it waits, and each answer
// does what it says. Another controller (another firmware) is offered Save and Discard only.
TEST_P(Unsent_Edits_Read_E2E, AnAutomaticReadAsksFirstAndEachAnswerDoesWhatItSays)
{
    const Read_Case& c = GetParam();
    const bool other = c.Road == Read_Road::Other_Controller;
    // The car file the changes are made against: offline the one the program started with, else the one the
    // connected controller's car name names. A Save writes there, whichever controller answers next.
    QString car_path = Car_Path();
    if (c.Road == Read_Road::Connect) {
        Start(Base.filePath(QStringLiteral("ttyUSB0")).toLocal8Bit(), Line("Transmit_Now", "False"));
        Step_RPM();
    } else {
        Connect(false, "AB123");
        car_path = Base.filePath(QStringLiteral("Config/AB123.cfg"));
        ASSERT_EQ(Context.Car_File->Car_File_Name(), QStringLiteral("AB123.cfg"));
        Step_RPM();
        Controller.reset();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    }
    const int stepped = Context.Configuration->PG_RPM;
    ASSERT_NE(stepped, 1500);
    ASSERT_TRUE(Context.Car_File->Unsent_Edits());

    int asked = 0;
    int shown_while_asked = 0;
    QStringList buttons;
    QTimer answerer;
    int choosers = 0;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        // A file chooser has no place here: the changes have their car file.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog && !qobject_cast<QMessageBox*>(dialog)) {
            ++choosers;
            dialog->reject();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(c.Answer))
            return;
        // A question asked again (a Save that did not reach the disk) is answered Discard, so the test ends.
        if (++asked > 1) {
            box->button(QMessageBox::Discard)->click();
            return;
        }
        shown_while_asked = Context.Configuration->PG_RPM;
        for (QAbstractButton* b : box->buttons())
            buttons << b->text();
        box->button(c.Answer)->click();
    });
    answerer.start(10);
    // The same controller comes back with its car name; another one holds none.
    Plug_At_Port(other ? 450 : 448, c.Road == Read_Road::Reconnect ? QByteArray("AB123") : QByteArray());
    const auto controller_rpm = Controller_RPM();
    ASSERT_TRUE(test_support::Wait_Until([&] { return asked > 0; }, 20000)) << "no question before the read";
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(choosers, 0);
    EXPECT_EQ(shown_while_asked, stepped) << "the changes stay until the fitter answers";
    EXPECT_EQ(buttons.contains(QStringLiteral("Transmit")), !other) << buttons.join(u' ').toStdString();
    EXPECT_EQ(buttons.contains(QStringLiteral("Cancel")), !other) << buttons.join(u' ').toStdString();

    switch (c.Answer) {
    case QMessageBox::Apply:
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_RPM() != controller_rpm; }, 20000));
        EXPECT_EQ(Context.Configuration->PG_RPM, stepped);
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Unsent_Edits(); }, 20000));
        break;
    case QMessageBox::Cancel:
        EXPECT_EQ(Context.Configuration->PG_RPM, stepped);
        EXPECT_TRUE(Context.Car_File->Unsent_Edits());
        EXPECT_EQ(File_Value(car_path, "PG_RPM"), QByteArray("(none)"));
        break;
    case QMessageBox::Save:
        EXPECT_EQ(File_Value(car_path, "PG_RPM"), QByteArray::number(stepped));
        EXPECT_EQ(Context.Configuration->PG_RPM, 1500);
        EXPECT_FALSE(Context.Car_File->Unsent_Edits());
        break;
    default:
        EXPECT_EQ(Context.Configuration->PG_RPM, 1500);
        EXPECT_FALSE(Context.Car_File->Unsent_Edits());
        EXPECT_EQ(File_Value(car_path, "PG_RPM"), QByteArray("(none)"));
        break;
    }
    if (c.Answer != QMessageBox::Apply) {
        // Nothing the fitter did not ask for was written: a few more replies later the controller holds its own.
        const int replies = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= replies + 3; }, 20000));
        EXPECT_EQ(Controller_RPM(), controller_rpm);
    }
    answerer.stop();
}

INSTANTIATE_TEST_SUITE_P(Roads, Unsent_Edits_Read_E2E,
    ::testing::Values(Read_Case { "connect_Cancel", Read_Road::Connect, QMessageBox::Cancel },
        Read_Case { "connect_Discard", Read_Road::Connect, QMessageBox::Discard },
        Read_Case { "connect_Save", Read_Road::Connect, QMessageBox::Save },
        Read_Case { "connect_Transmit", Read_Road::Connect, QMessageBox::Apply },
        Read_Case { "reconnect_Cancel", Read_Road::Reconnect, QMessageBox::Cancel },
        Read_Case { "reconnect_Discard", Read_Road::Reconnect, QMessageBox::Discard },
        Read_Case { "reconnect_Save", Read_Road::Reconnect, QMessageBox::Save },
        Read_Case { "reconnect_Transmit", Read_Road::Reconnect, QMessageBox::Apply },
        Read_Case { "other_controller_Save", Read_Road::Other_Controller, QMessageBox::Save },
        Read_Case { "other_controller_Discard", Read_Road::Other_Controller, QMessageBox::Discard }),
    [](const ::testing::TestParamInfo<Read_Case>& info) { return std::string(info.param.Name); });
