#pragma once
// A car file saved after a connection reading that late, lost, repeated or spoiled replies disturbed holds exactly
// what the one saved after an undisturbed reading holds: the program read the controller's memory, not a reply
// that answered another request. Each program connects to an emulated controller, reads it, polls, and saves the
// same car file; the files are compared byte for byte.
#include "config/car_file.h"
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "test_support.h"
#include <QDir>
#include <QStringList>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace car_file_after_faults
{

// A controller set-up the table runs over: the protocol class and firmware of the emulated controller.
struct Set_Up {
    emulator::Protocol_Class Protocol;
    int Version;
};

inline std::string Set_Up_Text(const Set_Up& s)
{
    return std::string(s.Protocol == emulator::Protocol_Class::Chained ? "class 0x35" : "class 0x17") + " at "
        + std::to_string(s.Version);
}

// The set-ups of the link's fault table: class 0x17 at 4.50 and 3.50, class 0x35 at 2.80.
inline const std::vector<Set_Up>& Set_Ups()
{
    static const std::vector<Set_Up> all { { emulator::Protocol_Class::Scripted, 450 },
        { emulator::Protocol_Class::Scripted, 350 }, { emulator::Protocol_Class::Chained, 280 } };
    return all;
}

// The requests of a connection reading: each command the controller received from the first probe to the polls
// after the reading, once.
inline QByteArray Reading_Commands(const QByteArray& received)
{
    QByteArray commands;
    for (const char command : received)
        if (!commands.contains(command))
            commands.append(command);
    return commands;
}

inline std::string Rule_Text(const emulator::Fault_Rule& r)
{
    static const char* const kinds[] = { "no-reply", "second-try", "late", "bad-sum", "wrong-echo", "garbage", "short",
        "vanish", "loader", "duplicate" };
    std::string text = std::string(kinds[int(r.Kind)]) + ":" + std::to_string(r.Count) + "@0x"
        + QByteArray(1, char(r.Command)).toHex().toStdString();
    if (r.Kind == emulator::Fault::Late_Reply)
        text += "+" + std::to_string(r.Delay_Ms);
    if (r.Kind == emulator::Fault::Garbage || r.Kind == emulator::Fault::Short_Reply)
        text += "+" + std::to_string(r.Size) + "B";
    return text;
}

// One to three faults, each on one request of the reading for one to three of its frames.
inline std::vector<emulator::Fault_Rule> Schedule(unsigned seed, const QByteArray& reading_commands)
{
    using emulator::Fault;
    static const Fault kinds[] = { Fault::No_Reply, Fault::Second_Try, Fault::Late_Reply, Fault::Bad_Sum,
        Fault::Wrong_Echo, Fault::Garbage, Fault::Short_Reply, Fault::Duplicate };
    std::mt19937 random(seed);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    std::vector<emulator::Fault_Rule> rules;
    for (int n = pick(1, 3); n > 0; --n) {
        emulator::Fault_Rule rule;
        rule.Kind = kinds[pick(0, int(std::size(kinds)) - 1)];
        rule.Count = pick(1, 3);
        rule.Command = uint8_t(reading_commands[pick(0, int(reading_commands.size()) - 1)]);
        // Late by 0.9 x the reply time-out up to the time-out + 300 ms.
        rule.Delay_Ms = pick(450, 800);
        rule.Size = rule.Kind == Fault::Short_Reply ? pick(1, 3) : pick(1, 8);
        rules.push_back(rule);
    }
    return rules;
}

inline std::string Schedule_Text(const std::vector<emulator::Fault_Rule>& rules)
{
    std::string text;
    for (const emulator::Fault_Rule& r : rules)
        text += (text.empty() ? "" : " ") + Rule_Text(r);
    return text.empty() ? "no fault" : text;
}

// `Started` is a program under test with a controller plugged in (its port named) but not yet started; `start`
// starts it. The controller's replies suffer `rules` from the first frame on; once the program has read the
// controller and polls, the car file AB123.cfg is saved with both its parts. Returns the file's bytes (empty
// after a failure, which the test reports); `received` takes the commands the controller received.
template <typename Started, typename Start>
QByteArray Saved_After_Reading(
    Started& program, const std::vector<emulator::Fault_Rule>& rules, Start start, QByteArray* received = nullptr)
{
    if (!program.Controller) {
        ADD_FAILURE() << "no controller plugged in: " << program.Plug_Error.toStdString();
        return {};
    }
    emulator::Controller_Emulator& controller = *program.Controller;
    // Replies take their time on a 9600-baud line: a late reply and the one after it arrive one after the other.
    controller.Set_Line_Time(true);
    for (const emulator::Fault_Rule& rule : rules)
        controller.Add_Fault(rule);
    start();
    // Read and polling: the faults on the reading's requests are behind it (a fault on a request that polling
    // repeats may still spoil a poll, which changes nothing saved).
    const bool polling = test_support::Wait_Until(
        [&] { return program.Context.Link.Link_Connected && controller.Count_Received('#') >= 40; }, 90000);
    EXPECT_TRUE(polling) << "not polling after the reading; polls " << controller.Count_Received('#') << ", connected "
                         << program.Context.Link.Link_Connected;
    if (received)
        *received = controller.Received_Commands();
    if (!polling)
        return {};
    Car_File_Class& car = *program.Context.Car_File;
    program.Context.Settings->Save_Load_Data = true;
    const QString folder = program.Base.filePath(QStringLiteral("Config"));
    QDir().mkpath(folder);
    EXPECT_TRUE(car.CFG_Set_Current_File(folder, QStringLiteral("AB123.cfg")));
    const Car_File_Result saved = car.CFG_Save_File();
    EXPECT_TRUE(saved.Ok()) << saved.Detail.toStdString();
    return saved.Ok() ? test_support::Read_File(saved.Path) : QByteArray();
}

// The lines in which two car files differ, for the message of a failed comparison.
inline std::string Different_Lines(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    std::string text;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QByteArray x = i < a.size() ? a[i].trimmed() : QByteArray("(none)");
        const QByteArray y = i < b.size() ? b[i].trimmed() : QByteArray("(none)");
        if (x != y)
            text += "\n  clean: " + x.toStdString() + "\n  fault: " + y.toStdString();
    }
    return text;
}

// Whether the car file holds the key (a line that begins with it and a blank).
inline bool Has_Key(const QByteArray& text, const QByteArray& key)
{
    for (const QByteArray& line : text.split('\n'))
        if (line.startsWith(key + ' '))
            return true;
    return false;
}

// The schedules each run over a reading of `reading_commands`: where the reading has the gas MAP table (0x27),
// its reply 650 ms late (the program repeats 0x27, and the late reply and the repeat's reply come back to back while
// the petrol table's request waits) and sent twice; then one schedule per seed of a fixed list and one new seed per
// run (printed, so that a failure can be run again).
inline std::vector<std::vector<emulator::Fault_Rule>> Schedules(
    std::vector<unsigned> seeds, const QByteArray& reading_commands)
{
    using emulator::Fault;
    std::vector<std::vector<emulator::Fault_Rule>> schedules;
    if (reading_commands.contains('\'')) {
        schedules.push_back({ { Fault::Late_Reply, 1, 0x27, 650 } });
        schedules.push_back({ { Fault::Duplicate, 1, 0x27 } });
    }
    seeds.push_back(test_support::Run_Seed("FAULT_SEED", "car file after faults"));
    for (const unsigned seed : seeds)
        schedules.push_back(Schedule(seed, reading_commands));
    return schedules;
}

// For each controller set-up: saves the car file after a clean reading, then after a reading under each schedule
// of the seeds over that reading's requests, and compares. `make` builds a fresh program with a controller of the
// set-up plugged in, `start` starts it.
template <typename Make, typename Start>
void Expect_Same_Car_File_After_Faults(const std::vector<unsigned>& seeds, Make make, Start start)
{
    for (const Set_Up& set_up : Set_Ups()) {
        SCOPED_TRACE(Set_Up_Text(set_up));
        QByteArray clean;
        QByteArray received;
        {
            auto program = make(set_up);
            clean = Saved_After_Reading(
                *program, {}, [&] { start(*program); }, &received);
        }
        ASSERT_FALSE(clean.isEmpty()) << "no car file after a clean reading";
        const QByteArray reading = Reading_Commands(received);
        // The parts the reading filled (Sorvik's class-0x35 reading takes the identification and current data
        // only): configuration, calibration map, both MAP tables, injector factors.
        const std::pair<char, const char*> parts[] = { { '$', "Inject_Num" }, { '%', "Gas_Point_1" },
            { '\'', "MAP_Gas_1" }, { '(', "MAP_Petrol_1" }, { '+', "ACB_Inject_Factor1" } };
        for (const auto& [command, key] : parts) {
            if (reading.contains(command)) {
                ASSERT_TRUE(Has_Key(clean, key)) << "the car file lacks " << key << ":\n" << clean.toStdString();
            }
        }
        std::printf("%s: reading %s\n", Set_Up_Text(set_up).c_str(), reading.toHex(' ').constData());
        // The first set-up runs every seed; the others, whose readings are shorter variants of it, the first two.
        const bool first = &set_up == &Set_Ups().front();
        const std::vector<unsigned> used
            = first ? seeds : std::vector<unsigned>(seeds.begin(), seeds.begin() + std::min<size_t>(2, seeds.size()));
        for (const std::vector<emulator::Fault_Rule>& rules : Schedules(used, reading)) {
            SCOPED_TRACE(Schedule_Text(rules));
            auto program = make(set_up);
            const QByteArray faulted = Saved_After_Reading(*program, rules, [&] { start(*program); });
            EXPECT_TRUE(faulted == clean) << "the car file differs:" << Different_Lines(clean, faulted);
        }
    }
}

} // namespace car_file_after_faults
