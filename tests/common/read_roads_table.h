#pragma once
// The roads that read a car file, one table for the three programs: every file of Read_Road_Files() is read on every
// road a program has, then the fitter's Save, with nothing changed, writes it back as it was read, but for the keys
// listed (each with its reason). Each program's test says which roads it has and how the fitter takes each.
#include "car_file_round_trip.h"
#include "controller_emulator/controller_emulator.h"
#include "test_support.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace read_roads
{

using namespace car_file_round_trip;

enum class Road { Start_Up, Load, Client_Search, Client_Database, Wizard, Connected_Load };

inline const char* Road_Name(Road road)
{
    switch (road) {
    case Road::Start_Up:
        return "start-up";
    case Road::Load:
        return "Load";
    case Road::Client_Search:
        return "client search, then Load";
    case Road::Client_Database:
        return "client database's Load";
    case Road::Wizard:
        return "wizard's Load";
    case Road::Connected_Load:
        return "Load while connected, then Save";
    }
    return "";
}

// What a road gave: the file its Save wrote (empty when the road could not be taken) and, where the road tells the
// fitter after the read, what it told.
struct Saved_File {
    QByteArray Text;
    std::optional<QString> Told;
};

// The controller a connected road loads over: the emulator's 4.48 of the scripted class (a power input, six map
// points), so that the load's values meet a controller that holds others.
inline emulator::Controller_State Connected_Controller()
{
    return emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted);
}

// The link went on to its next replies with nothing pending: a Load or Save it took between two exchanges is done.
inline bool Served(emulator::Controller_Emulator& controller, const uint8_t& pending_request)
{
    const int replies = controller.Count_Received('#');
    return test_support::Wait_Until(
        [&] { return controller.Count_Received('#') >= replies + 2 && pending_request == 0; }, 20000);
}

struct Program_Roads {
    QList<Road> Roads;
    // The road taken over a file holding `text`, ending in the fitter's Save.
    std::function<Saved_File(Road, const QByteArray& text)> Saved_After;
    // Keys that a road of this program writes otherwise than the file, beside Read_Road_Derived().
    std::function<QList<Derived_Key>(Road)> Apart = [](Road) { return QList<Derived_Key> {}; };
    Key_File_Variant Variant = Key_File_Variant::Standard;
};

// Every road over every file: the saved file equals the read one key by key, but for the derived keys; a diagram
// that does not fit is named to the fitter wherever the road tells after the read.
inline void Check_Every_Road(const Program_Roads& program)
{
    for (const Road road : program.Roads) {
        for (const Car_File_Case& c : Read_Road_Files()) {
            SCOPED_TRACE(std::string(Road_Name(road)) + ", " + c.Name);
            const Saved_File saved = program.Saved_After(road, c.Text);
            ASSERT_FALSE(saved.Text.isEmpty());
            const QList<Derived_Key> derived = Read_Road_Derived(c.Name) + program.Apart(road);
            EXPECT_EQ(Lost_Keys(c.Text, saved.Text, derived, program.Variant).join(u'\n').toStdString(), "");
            if (saved.Told && QByteArray(c.Name).startsWith("complete")) {
                EXPECT_TRUE(saved.Told->contains(QStringLiteral("default map"))) << saved.Told->toStdString();
            }
        }
    }
}

} // namespace read_roads
