#pragma once
// A controller's configuration read at a connection the fitter did not ask for never replaces changes that neither
// a controller nor a car file holds: the question comes first, the changes stay while it waits, and each answer
// does what it says. Another controller (another firmware) is offered Save and Discard only. One table for the
// three programs: each program's test names how the fitter starts it and makes a change.
#include "car_file_round_trip.h"
#include "config/car_file.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "dialog_look.h"
#include "screenshots.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace edits_over_read
{

// Connect: a change made offline, then the first connection. Reconnect: a change after the controller went away.
// Other_Controller: a change, then a controller of another firmware. Offline_Load: a car file loaded offline and not
// sent, then the first connection. Start_Up_File: a change made offline over the car file read at start, then the
// first connection. The two car-file roads hold another cylinder count than the controller.
enum class Road { Connect, Reconnect, Other_Controller, Offline_Load, Start_Up_File };

struct Case {
    const char* Name;
    Road Way;
    QMessageBox::StandardButton Answer;
    // After the answer the fitter saves the car file while connected.
    bool Then_Save = false;
};

inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}

inline std::string Case_Name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.Name;
}

// Every road with every answer it offers; `offline_edits` false leaves out the first connection, for a program in
// which nothing can be changed before a controller answered.
inline std::vector<Case> Cases(bool offline_edits = true)
{
    std::vector<Case> cases {
        { "connect_Cancel", Road::Connect, QMessageBox::Cancel },
        { "connect_Discard", Road::Connect, QMessageBox::Discard },
        { "connect_Save", Road::Connect, QMessageBox::Save },
        { "connect_Transmit", Road::Connect, QMessageBox::Apply },
        { "connect_Cancel_then_Save", Road::Connect, QMessageBox::Cancel, true },
        { "reconnect_Cancel", Road::Reconnect, QMessageBox::Cancel },
        { "reconnect_Cancel_then_Save", Road::Reconnect, QMessageBox::Cancel, true },
        { "reconnect_Discard", Road::Reconnect, QMessageBox::Discard },
        { "reconnect_Save", Road::Reconnect, QMessageBox::Save },
        { "reconnect_Transmit", Road::Reconnect, QMessageBox::Apply },
        { "other_controller_Save", Road::Other_Controller, QMessageBox::Save },
        { "other_controller_Discard", Road::Other_Controller, QMessageBox::Discard },
    };
    // A file loaded offline counts as changes not sent (every program loads one offline).
    cases.insert(cases.end(),
        {
            { "offline_Load_then_connect_Transmit", Road::Offline_Load, QMessageBox::Apply },
            { "offline_Load_then_connect_Discard", Road::Offline_Load, QMessageBox::Discard },
            { "offline_Load_then_connect_Cancel", Road::Offline_Load, QMessageBox::Cancel },
            { "start_up_file_Transmit", Road::Start_Up_File, QMessageBox::Apply },
            { "start_up_file_Cancel", Road::Start_Up_File, QMessageBox::Cancel },
        });
    if (!offline_edits)
        cases.erase(std::remove_if(cases.begin(), cases.end(),
                        [](const Case& c) { return c.Way == Road::Connect || c.Way == Road::Start_Up_File; }),
            cases.end());
    return cases;
}

// The car files of the car-file roads, in the car folder Config: another cylinder count (6) than the controller's
// (4), and a switch-over RPM of their own.
inline constexpr int File_Cylinders = 6;
inline constexpr int File_RPM = 1600;
inline constexpr const char* Loaded_File_Name = "LOAD1.cfg";
inline constexpr const char* Start_Up_File_Name = "START1.cfg";

inline QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// The value a file holds for a key, "(none)" without the file or the key.
inline QByteArray File_Value(const QString& path, const char* key)
{
    Key_File file;
    if (!file.Key_File_Load(path) || !file.Key_File_Find(key))
        return "(none)";
    return file.Key_File_Value.trimmed();
}

// The table over a started program (Started_ViretoGAS, Started_Sorvik, Started_Zendar). The change is one step of
// the switch-over RPM, which every program edits; the controller holds 1500 there, apart from the defaults.
template <typename Started> class Table : protected Started
{
protected:
    // Starts the program on `port` (which may not exist yet) with the transmit-now setting off and the dialogs the
    // test does not answer off; `more` adds settings lines.
    virtual void Start(const QByteArray& port, const QByteArray& more = {}) = 0;
    // The fitter loads the car file at `path` while no controller answers.
    virtual void Load_Offline(const QString& path) = 0;
    // The fitter steps the switch-over RPM up by one step in the program's configuration window.
    virtual void Step_RPM() = 0;
    // True when a change made while connected waits for Transmit; false when the program writes it at once, so the
    // change of the unplug roads is made after the unplug.
    virtual bool Changes_Wait_For_Transmit() const = 0;
    // The fitter's Save of the car file `path` (the current one) while the controller answers.
    virtual void Save_While_Connected(const QString& path) = 0;

    void TearDown_Program()
    {
        this->Program.reset();
        this->Controller.reset();
    }
    // A controller of the given firmware plugged in at the program's port, holding the switch-over RPM 1500 and
    // the car name given (none: empty).
    void Plug_At_Port(int firmware, const QByteArray& car_name)
    {
        ASSERT_TRUE(this->Plug(QStringLiteral("Dunmar"), firmware, emulator::Protocol_Class::Scripted))
            << this->Plug_Error.toStdString();
        emulator::Apply_Car_Values(this->Controller->State(), emulator::Parse_Car_Text(Line("PG_RPM", "1500")));
        if (!car_name.isEmpty())
            this->Controller->State().Car_Name = car_name + QByteArray(8 - car_name.size(), char(0xFF));
    }
    int RPM() const { return this->Context.Configuration->PG_RPM; }
    // The configuration and the car and owner data the editors show, as a car file holds them.
    QByteArray Shown_Configuration() const
    {
        Key_File file;
        file.Key_File_Parse(QByteArray());
        this->Context.Car_File->CFG_Write_Keys(file, [](const QString&) { return QByteArray(); });
        return file.Key_File_Text();
    }
    // The controller's parameter bytes of the switch-over RPM.
    std::array<uint8_t, 2> Controller_RPM() const
    {
        return this->Controller->State().Params[Find_Member("PG_RPM")->Code];
    }
    // The bytes a controller holds for the switch-over RPM `rpm`, by the emulator's own reading of a car file.
    std::array<uint8_t, 2> Controller_RPM_Of(int rpm) const { return Controller_Value_Of("PG_RPM", rpm); }
    std::array<uint8_t, 2> Controller_Value_Of(const char* key, int value) const
    {
        emulator::Controller_State state = this->Controller->State();
        emulator::Apply_Car_Values(state, emulator::Parse_Car_Text(Line(key, QByteArray::number(value))));
        return state.Params[Find_Member(QLatin1String(key))->Code];
    }

    // With a picture folder named, the screen as the fitter sees it once the question is on it.
    void Keep_Screen(QMessageBox& box, const Case& c)
    {
        if (!test_support::Screenshots_Wanted())
            return;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        const QSize screen = box.screen()->size();
        const QString name = QStringLiteral("%1_edits_over_read_%2_%3x%4.png")
                                 .arg(this->Name.toLower(), QLatin1String(c.Name))
                                 .arg(screen.width())
                                 .arg(screen.height());
        EXPECT_TRUE(test_support::Keep_Picture(box.screen()->grabWindow(0), name));
    }

    // What a save while connected writes otherwise than the changes shown: the controller's identity and operating
    // times are the connected controller's, and the support pair goes under the keys of its input (checked apart).
    static QList<car_file_round_trip::Derived_Key> Connected_Apart()
    {
        return {
            { "PROGRAM_NAME", "the connected controller's identity" },
            { "PROGRAM_VERSION", "the connected controller's identity" },
            { "PROGRAM_DATE", "the connected controller's identity" },
            { "WORK_GAS", "the connected controller's operating time" },
            { "WORK_PETROL", "the connected controller's operating time" },
            { "SUPP_LAMBDA", "the controller's power input: written as the power pair" },
            { "INFL_LAMBDA", "the controller's power input: written as the power pair" },
        };
    }

    // The car-name frames ('-') and the configuration's writes ('2') the controller received from record `from` on,
    // by their places in its log.
    struct Write_Order {
        int First_Name = -1;
        int First_Configuration = -1;
        int Name_Frames = 0;
    };
    Write_Order Writes_From(size_t from) const
    {
        Write_Order order;
        const auto& records = this->Controller->Records();
        for (size_t i = from; i < records.size(); ++i) {
            const QByteArray& f = records[i].Bytes;
            if (!records[i].Received || f.size() < 4)
                continue;
            if (f[1] == '-') {
                ++order.Name_Frames;
                if (order.First_Name < 0)
                    order.First_Name = int(i);
            } else if (f[1] == '2' && order.First_Configuration < 0) {
                order.First_Configuration = int(i);
            }
        }
        return order;
    }

    void Run_Case(const Case& c)
    {
        const bool other = c.Way == Road::Other_Controller;
        const bool car_file_road = c.Way == Road::Offline_Load || c.Way == Road::Start_Up_File;
        if (car_file_road) {
            QDir(this->Base.path()).mkpath(QStringLiteral("Config"));
            const QByteArray file
                = Line("Inject_Num", QByteArray::number(File_Cylinders)) + Line("PG_RPM", QByteArray::number(File_RPM));
            ASSERT_TRUE(this->Write(QStringLiteral("Config/") + QLatin1String(Loaded_File_Name), file));
            ASSERT_TRUE(this->Write(QStringLiteral("Config/") + QLatin1String(Start_Up_File_Name), file));
        }
        if (c.Way == Road::Connect || c.Way == Road::Start_Up_File) {
            Start(this->Base.filePath(QStringLiteral("ttyUSB0")).toLocal8Bit(),
                c.Way == Road::Start_Up_File ? Line("CFG_File_Name", Start_Up_File_Name) : QByteArray());
            ASSERT_FALSE(this->Context.Link.Link_Connected);
            if (c.Way == Road::Start_Up_File) {
                ASSERT_EQ(RPM(), File_RPM);
            }
            Step_RPM();
        } else if (c.Way == Road::Offline_Load) {
            Start(this->Base.filePath(QStringLiteral("ttyUSB0")).toLocal8Bit());
            ASSERT_FALSE(this->Context.Link.Link_Connected);
            Load_Offline(this->Base.filePath(QStringLiteral("Config/") + QLatin1String(Loaded_File_Name)));
            ASSERT_EQ(RPM(), File_RPM);
            ASSERT_EQ(this->Context.Car_File->Car_File_Name(), QLatin1String(Loaded_File_Name));
        } else {
            Plug_At_Port(448, "AB123");
            Start(this->Port_Name.toLocal8Bit());
            ASSERT_TRUE(test_support::Wait_Until([&] { return this->Context.Link.Link_Connected; }, 20000));
            ASSERT_TRUE(test_support::Wait_Until([&] { return RPM() == 1500; }, 20000));
            ASSERT_TRUE(test_support::Wait_Until(
                [&] { return this->Context.Car_File->Car_File_Name() == QStringLiteral("AB123.cfg"); }, 20000));
            if (Changes_Wait_For_Transmit())
                Step_RPM();
            this->Controller.reset();
            ASSERT_TRUE(test_support::Wait_Until([&] { return !this->Context.Link.Link_Connected; }, 20000));
            if (!Changes_Wait_For_Transmit())
                Step_RPM();
        }
        const int stepped = RPM();
        ASSERT_NE(stepped, 1500);
        // A loaded file is no change of the fitter's, yet the controller has not got it.
        ASSERT_EQ(this->Context.Car_File->Unsent_Edits(), c.Way != Road::Offline_Load);
        ASSERT_TRUE(this->Context.Car_File->Not_In_Controller());
        // The car file the changes are made against: offline the one the program started with or loaded, else the
        // one the first controller's car name names. A Save writes there, whichever controller answers next.
        const QString car_path = this->Context.Car_File->Current_File_Path();
        ASSERT_FALSE(car_path.isEmpty());
        const QByteArray file_rpm = car_file_road ? QByteArray::number(File_RPM) : QByteArray("(none)");
        ASSERT_EQ(File_Value(car_path, "PG_RPM"), file_rpm);
        const QByteArray edits = Shown_Configuration();
        const int cylinders = this->Context.Configuration->Inject_Num;

        int asked = 0;
        int shown_while_asked = 0;
        int written_before_answer = 0;
        QString asked_text;
        QString name_due;
        int shown_cylinders = 0;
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
            // A question asked again: after a Save that did not reach the disk it is answered Discard, so the test
            // ends; the read of a window opened for the Save after Cancel is answered Cancel again.
            if (++asked > 1) {
                box->button(c.Then_Save ? QMessageBox::Cancel : QMessageBox::Discard)->click();
                return;
            }
            shown_while_asked = RPM();
            asked_text = box->text();
            // The car name a Transmit writes first (none when the controller holds it, or without a car number).
            name_due = this->Context.Car_File->Car_Name_Due();
            shown_cylinders = this->Context.Configuration->Inject_Num;
            // Nothing is written before the fitter answers.
            for (const QByteArray& f : this->Controller->Received_Frames())
                if (f.size() > 2 && (f[1] == '2' || f[1] == '-'))
                    ++written_before_answer;
            // Drawn with the program's dialog look (over Sorvik's vector windows too): an opaque face, every text
            // and caption drawn.
            EXPECT_EQ(Dialog_Look_Findings(*box).join(u'\n').toStdString(), "");
            Keep_Screen(*box, c);
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            box->button(c.Answer)->click();
        });
        answerer.start(10);
        // The same controller comes back with its car name; another one holds none.
        Plug_At_Port(other ? 450 : 448, c.Way == Road::Reconnect ? QByteArray("AB123") : QByteArray());
        const auto controller_rpm = Controller_RPM();
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked > 0; }, 20000)) << "no question before the read";
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(choosers, 0);
        EXPECT_EQ(shown_while_asked, stepped) << "the changes stay until the fitter answers";
        EXPECT_EQ(buttons.contains(QStringLiteral("Transmit")), !other) << buttons.join(u' ').toStdString();
        EXPECT_EQ(buttons.contains(QStringLiteral("Cancel")), !other) << buttons.join(u' ').toStdString();
        EXPECT_EQ(written_before_answer, 0) << "a write before the answer";
        // Transmit writes the whole configuration: another engine than the controller's (4 cylinders) is named,
        // both counts; the car files hold 6.
        if (car_file_road) {
            EXPECT_EQ(shown_cylinders, File_Cylinders);
        }
        const QString counts = QStringLiteral("On screen: %1 cylinders, controller: 4.").arg(shown_cylinders);
        EXPECT_EQ(asked_text.contains(counts), shown_cylinders != 4) << asked_text.toStdString();
        EXPECT_EQ(asked_text.contains(
                      QStringLiteral("Transmit writes %1 cylinders into this controller.").arg(shown_cylinders)),
            shown_cylinders != 4 && !other)
            << asked_text.toStdString();
        EXPECT_EQ(asked_text.contains(QStringLiteral("Transmit: write the whole configuration on screen")), !other)
            << asked_text.toStdString();

        const auto stepped_rpm = Controller_RPM_Of(stepped);
        ASSERT_NE(stepped_rpm, controller_rpm);
        switch (c.Answer) {
        case QMessageBox::Apply: {
            ASSERT_TRUE(test_support::Wait_Until([&] { return Controller_RPM() == stepped_rpm; }, 20000))
                << "the controller holds the changed value";
            EXPECT_EQ(RPM(), stepped);
            ASSERT_TRUE(test_support::Wait_Until([&] { return !this->Context.Car_File->Not_In_Controller(); }, 20000));
            // The car name goes first where one is due, as every Transmit of the configuration sends it; the
            // controller reads it back.
            const Write_Order order = Writes_From(0);
            // A car file's number is a name the nameless controller does not hold.
            if (car_file_road) {
                EXPECT_FALSE(name_due.isEmpty());
            }
            if (name_due.isEmpty()) {
                EXPECT_EQ(order.Name_Frames, 0);
            } else {
                EXPECT_GT(order.Name_Frames, 0) << "no car name written before the configuration";
                EXPECT_LT(order.First_Name, order.First_Configuration);
                // The controller keeps 8 characters.
                const QByteArray name = name_due.toLatin1().left(8);
                EXPECT_EQ(this->Controller->State().Car_Name.toHex(' ').toStdString(),
                    (name + QByteArray(8 - name.size(), char(0xFF))).toHex(' ').toStdString());
            }
            // The whole configuration shown went in, the cylinder count with it.
            EXPECT_EQ(this->Controller->State().Params[Find_Member("Inject_Num")->Code],
                Controller_Value_Of("Inject_Num", cylinders));
            break;
        }
        case QMessageBox::Cancel:
            EXPECT_EQ(RPM(), stepped);
            EXPECT_EQ(this->Context.Car_File->Unsent_Edits(), c.Way != Road::Offline_Load);
            EXPECT_TRUE(this->Context.Car_File->Not_In_Controller());
            EXPECT_EQ(File_Value(car_path, "PG_RPM"), file_rpm);
            if (c.Then_Save) {
                // The file holds the changes shown, key by key, not what the controller sent.
                Save_While_Connected(car_path);
                ASSERT_TRUE(test_support::Wait_Until(
                    [&] { return File_Value(car_path, "PG_RPM") != QByteArray("(none)"); }, 20000))
                    << "nothing saved";
                EXPECT_EQ(File_Value(car_path, "PG_RPM"), QByteArray::number(stepped));
                const QByteArray saved = test_support::Read_File(car_path);
                EXPECT_EQ(
                    car_file_round_trip::Lost_Keys(edits, saved, Connected_Apart()).join(u'\n').toStdString(), "");
                // The support pair shown, under the keys of the controller's power input.
                const auto shown = car_file_round_trip::Keys_Of(edits, Key_File_Variant::Standard);
                const auto written = car_file_round_trip::Keys_Of(saved, Key_File_Variant::Standard);
                for (const char* pair : { "SUPP_", "INFL_" }) {
                    const QByteArray lambda = QByteArray(pair) + "LAMBDA";
                    const QByteArray power = QByteArray(pair) + "POWER";
                    EXPECT_EQ(written.value(written.contains(power) ? power : lambda).toStdString(),
                        shown.value(shown.contains(lambda) ? lambda : power).toStdString())
                        << lambda.toStdString();
                }
                EXPECT_EQ(RPM(), stepped);
            }
            break;
        case QMessageBox::Save:
            EXPECT_EQ(File_Value(car_path, "PG_RPM"), QByteArray::number(stepped));
            EXPECT_EQ(RPM(), 1500);
            EXPECT_FALSE(this->Context.Car_File->Unsent_Edits());
            break;
        default:
            EXPECT_EQ(RPM(), 1500);
            EXPECT_FALSE(this->Context.Car_File->Not_In_Controller());
            EXPECT_EQ(File_Value(car_path, "PG_RPM"), file_rpm);
            break;
        }
        if (c.Answer != QMessageBox::Apply) {
            // Nothing the fitter did not ask for was written: a few more replies later the controller holds its
            // own.
            const int replies = this->Controller->Count_Received('#');
            ASSERT_TRUE(
                test_support::Wait_Until([&] { return this->Controller->Count_Received('#') >= replies + 3; }, 20000));
            EXPECT_EQ(Controller_RPM(), controller_rpm);
        }
        answerer.stop();
    }
};

} // namespace edits_over_read
