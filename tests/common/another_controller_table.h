#pragma once
// Another controller answers at the port while the configuration holds changes made on the one before: the question
// comes once, with Save and Discard only. Save writes the car file as the controller before and the changes left it
// (its identity, map, grid and factors, never what the newcomer's reads brought); Discard leaves it byte for byte.
// One table for the three programs: each program's test names how the fitter starts it, saves and makes a change.
#include "car_file_round_trip.h"
#include "config/config_members.h"
#include "config/key_file.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "screenshots.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace another_controller
{

// A controller as the emulator builds it.
struct Controller {
    const char* Model;
    int Firmware;
    emulator::Protocol_Class Class;
};

struct Case {
    const char* Name;
    Controller First;
    Controller Second;
    QMessageBox::StandardButton Answer;
};

inline void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.Name;
}

inline std::string Case_Name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.Name;
}

inline constexpr Controller Scripted_448 { "Dunmar", 448, emulator::Protocol_Class::Scripted };
inline constexpr Controller Scripted_6_448 { "Dunmar6", 448, emulator::Protocol_Class::Scripted };
// Nine map points, no RPM grid.
inline constexpr Controller Scripted_420 { "Dunmar", 420, emulator::Protocol_Class::Scripted };
inline constexpr Controller Scripted_450 { "Dunmar", 450, emulator::Protocol_Class::Scripted };
// Six map points.
inline constexpr Controller Chained_6_450 { "Dunmar6", 450, emulator::Protocol_Class::Chained };

inline QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// Every key whose value differs between two car files (or that only one holds), but for `apart`.
inline QStringList Changed_Keys(
    const QByteArray& before, const QByteArray& after, Key_File_Variant variant, const QList<QByteArray>& apart)
{
    const auto in = car_file_round_trip::Keys_Of(before, variant);
    const auto out = car_file_round_trip::Keys_Of(after, variant);
    QStringList changed;
    QList<QByteArray> keys = in.keys() + out.keys();
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    for (const QByteArray& key : std::as_const(keys)) {
        if (apart.contains(key) || in.value(key, "(none)") == out.value(key, "(none)"))
            continue;
        changed << QStringLiteral("%1: %2 -> %3")
                       .arg(QString::fromLatin1(key), QString::fromLatin1(in.value(key, "(none)")),
                           QString::fromLatin1(out.value(key, "(none)")));
    }
    return changed;
}

// The table over a started program (Started_ViretoGAS, Started_Sorvik, Started_Zendar).
template <typename Started> class Table : protected Started
{
protected:
    // Starts the program on `port` with the transmit-now setting off and the dialogs the test does not answer off.
    virtual void Start(const QByteArray& port) = 0;
    // The fitter steps the switch-over RPM up by one step in the program's configuration window.
    virtual void Step_RPM() = 0;
    // True when a change made while connected waits for Transmit; false when the program writes it at once, so the
    // change is made after the unplug.
    virtual bool Changes_Wait_For_Transmit() const = 0;
    // The fitter's Save of the car file `path` (the current one) while the controller answers.
    virtual void Save_While_Connected(const QString& path) = 0;
    virtual Key_File_Variant File_Variant() const { return Key_File_Variant::Standard; }

    void TearDown_Program()
    {
        this->Program.reset();
        this->Controller.reset();
    }
    int RPM() const { return this->Context.Configuration->PG_RPM; }

    // A controller at the program's port holding the switch-over RPM 1500 and the car name given. The newcomer's
    // map, grid, factors and MAP tables differ from the first one's, so that each shows where it goes.
    void Plug_At_Port(const Controller& c, const QByteArray& car_name, bool newcomer)
    {
        emulator::Controller_State state
            = emulator::Controller_State::Defaults(QString::fromLatin1(c.Model), c.Firmware, c.Class);
        emulator::Apply_Car_Values(state, emulator::Parse_Car_Text(Line("PG_RPM", "1500")));
        if (!car_name.isEmpty())
            state.Car_Name = car_name + QByteArray(8 - car_name.size(), char(0xFF));
        if (newcomer) {
            for (emulator::Map_Point& point : state.Map)
                point.Gas = uint16_t((point.Petrol & 0x7FFF) * 13 / 10);
            if (const qsizetype cells = qsizetype(state.Grid.Cols) * state.Grid.Rows; cells <= state.Grid.Data.size())
                state.Grid.Data.replace(state.Grid.Data.size() - cells, cells, QByteArray(cells, char(140)));
            state.Injector_Factors.fill(140);
            state.Map_Gas.fill(60);
            state.Map_Petrol.fill(70);
        }
        ASSERT_TRUE(this->Plug(std::move(state))) << this->Plug_Error.toStdString();
    }

    void Run_Case(const Case& c)
    {
        Plug_At_Port(c.First, "TT1", false);
        if (::testing::Test::HasFatalFailure())
            return;
        Start(this->Port_Name.toLocal8Bit());
        ASSERT_TRUE(test_support::Wait_Until([&] { return this->Context.Link.Link_Connected; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until([&] { return RPM() == 1500; }, 20000));
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return this->Context.Car_File->Car_File_Name() == QStringLiteral("TT1.cfg"); }, 20000));
        // The first controller's reads are over: its map, factors and grid are in memory.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return this->Controller->Count_Received('#') >= 3 && this->Context.Link.Pending_Request == 0; },
            20000));
        // The first controller's car file, as the fitter saved it.
        const QString path = this->Context.Car_File->Current_File_Path();
        ASSERT_FALSE(path.isEmpty());
        Save_While_Connected(path);
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFileInfo::exists(path); }, 20000)) << "nothing saved";
        ASSERT_TRUE(test_support::Wait_Until([&] { return !this->Context.Car_File->Unsent_Edits(); }, 20000));
        const QByteArray before = test_support::Read_File(path);
        ASSERT_EQ(car_file_round_trip::Keys_Of(before, File_Variant()).value("PG_RPM"), QByteArray("1500"));

        if (Changes_Wait_For_Transmit())
            Step_RPM();
        this->Controller.reset();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !this->Context.Link.Link_Connected; }, 20000));
        if (!Changes_Wait_For_Transmit())
            Step_RPM();
        const int stepped = RPM();
        ASSERT_NE(stepped, 1500);
        ASSERT_TRUE(this->Context.Car_File->Unsent_Edits());

        int asked = 0;
        QStringList buttons;
        QTimer answerer;
        bool looking = false;
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (looking || !box || !box->isVisible() || !box->button(c.Answer))
                return;
            if (++asked == 1) {
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                // With a picture folder named, the question as the fitter sees it.
                looking = true;
                test_support::Keep_Screen(c.Name);
                looking = false;
            }
            box->button(c.Answer)->click();
        });
        answerer.start(10);
        Plug_At_Port(c.Second, {}, true);
        if (::testing::Test::HasFatalFailure())
            return;
        ASSERT_TRUE(test_support::Wait_Until([&] { return asked > 0; }, 20000)) << "no question";
        EXPECT_FALSE(buttons.contains(QStringLiteral("Transmit"))) << buttons.join(u' ').toStdString();
        EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel"))) << buttons.join(u' ').toStdString();
        if (c.Answer == QMessageBox::Save) {
            ASSERT_TRUE(test_support::Wait_Until(
                [&] {
                    return car_file_round_trip::Keys_Of(test_support::Read_File(path), File_Variant()).value("PG_RPM")
                        == QByteArray::number(stepped);
                },
                20000))
                << "the change was not saved";
        }
        // The newcomer's reads are over, and a few replies more have come.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return this->Context.Link.Link_Connected && this->Context.Link.Pending_Request == 0; }, 20000));
        const int replies = this->Controller->Count_Received('#');
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return this->Controller->Count_Received('#') >= replies + 3; }, 20000));
        answerer.stop();
        EXPECT_EQ(asked, 1) << "asked once";
        EXPECT_FALSE(this->Context.Car_File->Unsent_Edits());
        const QByteArray after = test_support::Read_File(path);
        if (c.Answer == QMessageBox::Save)
            EXPECT_EQ(Changed_Keys(before, after, File_Variant(), { "PG_RPM" }).join(u'\n').toStdString(), "");
        else
            EXPECT_EQ(after, before) << "the car file changed";
    }
};

} // namespace another_controller
