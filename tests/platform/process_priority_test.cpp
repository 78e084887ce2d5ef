#include "platform/process_priority.h"
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{
// Grants what lies within its limit, as the kernel does for an ordinary user
// who may only raise the nice value.
class Fake_Priority_System final : public Priority_System
{
public:
    int Current = 0;
    int Lowest_Allowed = 0;
    bool Readable = true;
    bool Set_Nice(int nice) override
    {
        if (nice < Lowest_Allowed)
            return false;
        Current = nice;
        Lowest_Allowed = std::max(Lowest_Allowed, nice);
        return true;
    }
    std::optional<int> Nice() const override
    {
        if (!Readable)
            return std::nullopt;
        return Current;
    }
};
} // namespace

TEST(Process_Priority, NamesAndNiceValues)
{
    EXPECT_EQ(Priority_Names(), QStringList({ "RealTime", "High", "Normal", "Idle" }));
    for (const QString& name : Priority_Names()) {
        const std::optional<int> nice = Priority_Nice_Of_Name(name);
        ASSERT_TRUE(nice.has_value()) << name.toStdString();
        EXPECT_EQ(Priority_Name_Of_Nice(*nice), name);
    }
    EXPECT_EQ(Priority_Nice_Of_Name("realtime"), std::nullopt);
    EXPECT_EQ(Priority_Nice_Of_Name("Above normal"), std::nullopt);
    const std::pair<int, const char*> reads[] = {
        { -20, "RealTime" },
        { -13, "RealTime" },
        { -12, "High" },
        { -6, "High" },
        { -5, "Normal" },
        { 5, "Normal" },
        { 9, "Normal" },
        { 10, "Idle" },
        { 19, "Idle" },
    };
    for (const auto& [nice, name] : reads)
        EXPECT_EQ(Priority_Name_Of_Nice(nice), QString(name)) << nice;
}

TEST(Process_Priority, StoresWhatTheSystemGranted)
{
    struct Case {
        int Lowest_Allowed;
        int Start;
        const char* Asked;
        const char* Stored;
        int Nice_After;
    };
    const Case cases[] = {
        { -20, 0, "RealTime", "RealTime", -15 }, // privileged: granted
        { -20, 0, "High", "High", -10 },
        { 0, 0, "High", "Normal", 0 }, // ordinary user: refused, the old class stays
        { 0, 0, "RealTime", "Normal", 0 },
        { 0, 0, "Idle", "Idle", 19 },
        { 19, 19, "Normal", "Idle", 19 }, // once idle, an ordinary user stays idle
        { 0, 0, "Turbo", "Normal", 0 }, // unknown name changes nothing
        { 5, 5, "Turbo", "Normal", 5 },
    };
    for (const Case& c : cases) {
        Fake_Priority_System system;
        system.Lowest_Allowed = c.Lowest_Allowed;
        system.Current = c.Start;
        Process_Priority priority(system);
        EXPECT_EQ(priority.Set_Priority(c.Asked, "High"), QString(c.Stored)) << c.Asked;
        EXPECT_EQ(system.Current, c.Nice_After) << c.Asked;
    }
}

TEST(Process_Priority, UnreadableValueKeepsTheCurrentName)
{
    Fake_Priority_System system;
    system.Readable = false;
    Process_Priority priority(system);
    EXPECT_EQ(priority.Get_Priority("High"), QString("High"));
    EXPECT_EQ(priority.Set_Priority("Idle", "High"), QString("High"));
}

TEST(Process_Priority, RealSystemReportsWhatItGranted)
{
    Linux_Priority_System system;
    const std::optional<int> before = system.Nice();
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before, getpriority(PRIO_PROCESS, 0));
    Process_Priority priority(system);
    // Granted or refused depending on who runs the test: the answer must be
    // the class in effect afterwards, never the one asked for.
    const QString stored = priority.Set_Priority("High", "Normal");
    EXPECT_EQ(stored, Priority_Name_Of_Nice(getpriority(PRIO_PROCESS, 0)));
    system.Set_Nice(*before);
}
