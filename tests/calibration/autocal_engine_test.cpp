#include "calibration/autocal_engine.h"

#include "config/settings.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Records what the run asks of the page and the link, one line per call.
class Fake_Autocal_Host : public Autocal_Host
{
public:
    QString Text(const QByteArray& key) override { return QString::fromLatin1(key); }
    void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) override
    {
        Prompt = text;
        Prompt_Kind = kind;
    }
    void Show_Process(int progress, int maximum) override
    {
        Progress = progress;
        Maximum = maximum;
    }
    void Pending_Request(Request_Code code, Request_Cause cause) override
    {
        EXPECT_EQ(cause, Request_Cause::Run_Step);
        Log.append(QString::number(int(code)));
        if (code == Request_Code::Gas_Forcing)
            Log.last() += QStringLiteral("[%1]").arg(Down_Text());
    }
    void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) override { Buttons = down; }
    void Map_Transmit() override { Log.append(QStringLiteral("map")); }
    void Config_Transmit() override { Log.append(QStringLiteral("cfg")); }
    void Factors_Transmit() override { Log.append(QStringLiteral("15")); }
    bool Transmission_In_Progress() const override { return false; }
    ACB_Influence_Values Influences() const override { return Influence; }
    void Set_Influences(const ACB_Influence_Values& values) override
    {
        Influence = values;
        Influence_Sets.push_back(values);
    }
    void Store_Support_Values(const ACB_Support_Values& values) override { Support = values; }
    void Script_Error(const QString& text) override { Errors.append(text); }
    void Animate() override { }
    void Run_Ended() override { Log.append(QStringLiteral("end")); }
    void Steps_Ended() override { Log.append(QStringLiteral("steps end")); }
    void Start_Button_Released() override { }
    void Set_Idling_Checked(bool checked) override { Idling = checked; }
    Default_Map_Conditions Default_Map() const override { return {}; }
    bool Idle_Pair_Capability() const override { return Pair; }

    QString Down_Text() const
    {
        QString text;
        for (int i = 0; i < Live_Cylinders; ++i)
            if (Buttons[std::size_t(i)])
                text += QChar('1' + i);
        return text;
    }

    QStringList Log;
    QStringList Errors;
    QString Prompt;
    ACB_Prompt_Kind Prompt_Kind = ACB_Prompt_Kind::Information;
    int Progress = 0;
    int Maximum = 0;
    std::array<bool, Live_Cylinders> Buttons {};
    ACB_Influence_Values Influence {};
    std::vector<ACB_Influence_Values> Influence_Sets;
    ACB_Support_Values Support;
    bool Idling = false;
    bool Pair = false;
};

Settings_Class Make_Settings()
{
    Settings_Environment environment;
    environment.Program_Folder = QStringLiteral("/nonexistent");
    Settings_Class settings(environment);
    settings.Reply_Delay = 50;
    settings.Delay_Compensation = 50; // 100 ms per reply
    settings.ACB_Cylinders = 4;
    settings.ACB_Script = "1+2+3+4";
    settings.ACB_SCR_Type = "Fast calibration";
    settings.ACB_Pause_Step = { 1000, 1000, 1000, 1000, 0, 0 };
    settings.ACB_Stabil_Step = { 1000, 1000, 1000, 1000, 0, 0 };
    settings.ACB_Compar_Step = { 300, 300, 200, 150, 0, 0 };
    settings.ACB_Default_CLB = false;
    settings.ACB_Animate = false;
    settings.ADJ_Pause = 1000;
    settings.ADJ_Stabil_Time = 1000;
    return settings;
}

// A nine-point map with its last point below the top border.
void Set_Map(Calibration_Map_Class& map)
{
    map.CLB_Last_Point = 8;
    map.CLB_Petrol_Range = 25000;
    map.CLB_Gas_Range = 32000;
    map.CLB_Petrol_Points = { 0, 2000, 3000, 4000, 5000, 6000, 8000, 10000, 15000 };
    map.CLB_Gas_Points = { 1000, 3000, 4000, 5000, 6000, 7000, 9000, 11000, 16000 };
    map.Last_Point_On_Border = false;
}

Live_State Running_Engine(int petrol_time)
{
    Live_State live;
    live.Petrol_Time.fill(petrol_time);
    live.Average_Petrol_Time = petrol_time;
    live.Average_Gas_Time = 4500;
    live.Engine_Speed = 800;
    return live;
}

struct Fixture {
    Fake_Autocal_Host host;
    Settings_Class settings = Make_Settings();
    Calibration_Map_Class map;
    Injector_Factors_Class factors;
    Autocal_Engine engine { host, settings, map, factors };
    Fixture() { Set_Map(map); }

    // One reply: the samples, then the tick.
    void Reply(const Live_State& live)
    {
        engine.Add_Sample(live);
        engine.ACB_Tick(live);
    }
    // Replies until the run ends; the live values may follow the injector buttons.
    int Run(const std::function<Live_State()>& live, int limit = 20000)
    {
        int replies = 0;
        while (engine.Running() && replies < limit) {
            Reply(live());
            ++replies;
        }
        return replies;
    }
    void Run_Words(std::vector<int> words)
    {
        engine.Load_Program(std::move(words));
        engine.ACB_Run_Steps();
    }
};

} // namespace

// ---- interpreter ----

TEST(Autocal_Interpreter, SupportLoopSamplesThirtyOneTimes)
{
    Fixture f;
    ASSERT_TRUE(f.engine.Start(false));
    f.engine.Stop();
    Live_State live = Running_Engine(3000);
    live.Pressure_Difference = 123;
    live.Manifold_Pressure = 40;
    live.Gas_Temperature = 356;
    live.Lambda_Input = 45;
    int sample_prompts = 0;
    while (f.engine.Running()) {
        f.Reply(live);
        if (f.host.Prompt.startsWith("ACB_Prompt_Support_Sample ("))
            ++sample_prompts;
        live.Pressure_Difference += 1;
    }
    // Every reply of the loop is one sample: 123 .. 153 on the way, whatever came before.
    EXPECT_EQ(f.engine.Support_Count, 31);
    EXPECT_EQ(sample_prompts, 31);
    EXPECT_EQ(f.host.Support.Extended_Manifold_Pressure, 40);
    EXPECT_EQ(f.host.Support.Sup_Coll_Press, 4); // (40 + 5) / 10
    EXPECT_EQ(f.host.Support.Sup_Temp_Gas, 36); // (356 + 5) / 10
    EXPECT_EQ(f.host.Support.Extended_Gas_Temperature, 36);
    EXPECT_EQ(f.host.Support.Extended_Lambda_Input, 45);
}

TEST(Autocal_Interpreter, ConditionOffsetBranches)
{
    Fixture f;
    std::vector<int> words(13, 0);
    words[11] = 212; // word 12: register is 0?
    words[12] = -10;
    f.engine.ACB_Step_Register = 5;
    f.engine.Load_Program(words);
    f.engine.ACB_Step_PC = 11;
    f.engine.ACB_Run_Steps();
    EXPECT_EQ(f.engine.ACB_Step_PC, 3); // false: word 12 - 10 + 1

    f.engine.ACB_Step_Register = 0;
    words.push_back(0);
    f.engine.Load_Program(words);
    f.engine.ACB_Step_PC = 11;
    f.engine.ACB_Run_Steps();
    EXPECT_EQ(f.engine.ACB_Step_PC, 14); // true: word 12 + 2
}

TEST(Autocal_Interpreter, JumpLoopAndRegisterWords)
{
    Fixture f;
    // 2, 4 jumps to word 5; the loop runs action 53 three times in all, then 4 sets the register.
    f.Run_Words({ 2, 4, 0, 0, 53, 3, 1, 2, 0, 4, 7, 0 });
    EXPECT_EQ(f.engine.ACB_Step_PC, 12);
    EXPECT_EQ(f.engine.ACB_Step_Register, 7);
    EXPECT_EQ(f.engine.ACB_Step_Program[8], 0); // the loop counter is back to 0
    EXPECT_EQ(f.engine.ACB_Step_Count, f.engine.Counts.Wait_1s);
    EXPECT_TRUE(f.host.Errors.isEmpty());
}

TEST(Autocal_Interpreter, UnknownWordsReportOncePerRun)
{
    Fixture f;
    ASSERT_TRUE(f.engine.Start(false));
    f.Run_Words({ 19, 57, 0, 255, 0 });
    ASSERT_EQ(f.host.Errors.size(), 1);
    EXPECT_EQ(f.host.Errors[0], "Error In Script\n\rScript number : 1\n\rScript : 19");
    EXPECT_EQ(f.engine.ACB_Step_PC, 3); // went on past the unknown action 57
    f.engine.ACB_Run_Steps();
    EXPECT_EQ(f.host.Errors.size(), 1);
    EXPECT_EQ(f.engine.ACB_Step_PC, 5);
}

TEST(Autocal_Interpreter, BrokenProgramEndsLikeAStop)
{
    struct Case {
        const char* name;
        std::vector<int> words;
    };
    const Case cases[] = {
        { "jump past the end", { 2, 50 } },
        { "jump before the start", { 0, 2, -5 } },
        { "loop outside", { 3, 9, 1, 0 } },
        { "endless jump", { 2, 0 } },
        { "condition without offset", { 212 } },
        { "running off the end", { 53 } },
    };
    for (const Case& c : cases) {
        Fixture f;
        ASSERT_TRUE(f.engine.Start(false));
        f.Run_Words(c.words);
        if (c.words[0] == 0)
            f.engine.ACB_Run_Steps();
        EXPECT_EQ(f.host.Errors.size(), 1) << c.name;
        EXPECT_EQ(f.engine.ACB_Step_Program, ACB_Support_Program()) << c.name;
        EXPECT_FALSE(f.engine.Button_Down()) << c.name;
        EXPECT_TRUE(f.engine.Stop_Request) << c.name;
    }
}

// ---- actions ----

TEST(Autocal_Actions, OffsetFromPetrol)
{
    struct Case {
        int petrol_average;
        int samples;
        int gas_0_after;
    };
    const Case cases[] = {
        { 2500, 4, 1500 }, // moved by 2500 - 1000 - 1000
        { 3500, 4, 2000 }, // above 3000: gas_0 goes to 2000
        { 1800, 4, 800 }, { 1900, 0, 1000 }, // no petrol samples: the map stays
        { 900, 4, 1000 }, // gas_0 would reach 0 or below
    };
    for (const Case& c : cases) {
        Fixture f;
        f.engine.Petrol_Sum = static_cast<long long>(c.petrol_average) * c.samples;
        f.engine.Petrol_Count = c.samples;
        f.Run_Words({ 56 });
        EXPECT_EQ(f.map.CLB_Gas_Points[0], c.gas_0_after) << c.petrol_average;
        EXPECT_EQ(f.map.CLB_Gas_Points[8] - f.map.CLB_Gas_Points[0], 15000) << "the whole map moves";
        EXPECT_EQ(f.host.Log, QStringList { "map" });
    }
}

TEST(Autocal_Actions, CompareAtTheRangeBoundary)
{
    struct Case {
        int petrol;
        int gas;
        int gas_samples;
        bool succeeds;
    };
    const Case cases[] = {
        { 3000, 3300, 5, true }, { 3300, 3000, 5, true }, { 3000, 3301, 5, false },
        { 3000, 3000, 0, false }, // nothing sampled on gas: nothing compared
    };
    for (const Case& c : cases) {
        Fixture f;
        f.engine.Step_Number = 1;
        f.engine.Petrol_Sum = c.petrol * 5LL;
        f.engine.Petrol_Count = 5;
        f.engine.Gas_Sum = static_cast<long long>(c.gas) * c.gas_samples;
        f.engine.Gas_Count = c.gas_samples;
        f.Run_Words({ 200, 3, 0, 53, 0 });
        EXPECT_EQ(f.engine.ACB_Step_PC == 3, c.succeeds) << c.petrol << " " << c.gas;
        EXPECT_EQ(f.engine.Best_Gas_Average, c.succeeds ? c.gas : 0);
    }
}

TEST(Autocal_Actions, IdlePoint)
{
    {
        // The pair capability: always point 2, interpolated on segment 1..2 (truncated toward 0).
        Fixture f;
        f.host.Pair = true;
        EXPECT_TRUE(f.engine.Idle_Point(2500, Running_Engine(3000)));
        EXPECT_EQ(f.map.CLB_Idle_Point, 2);
        EXPECT_EQ(f.engine.Idle_Petrol, 2500);
        EXPECT_EQ(f.engine.Idle_Gas, 3501);
    }
    struct Case {
        int g;
        int point;
        int petrol;
        int gas;
    };
    const Case cases[] = {
        { 3500, 2, 3500, 4500 }, { 7000, 4, 5950, 6950 }, // beyond point 5: 50 us before it
        { 1000, 1, 1000, 2000 }, // point 0 becomes 1
        { 5000, 3, 4950, 5950 }, // reaching the next point: 50 us before it
    };
    for (const Case& c : cases) {
        Fixture f;
        EXPECT_TRUE(f.engine.Idle_Point(c.g, Running_Engine(3000)));
        EXPECT_EQ(f.map.CLB_Idle_Point, c.point) << c.g;
        EXPECT_EQ(f.engine.Idle_Petrol, c.petrol) << c.g;
        EXPECT_EQ(f.engine.Idle_Gas, c.gas) << c.g;
    }
    {
        // Idle gas limited by the neighbours of the final point.
        Fixture f;
        f.map.CLB_Gas_Points[3] = 3500; // free gas order: falling from point 2 to 3
        EXPECT_TRUE(f.engine.Idle_Point(3900, Running_Engine(3000)));
        EXPECT_EQ(f.engine.Idle_Gas, 3500); // 3551 on the segment
    }
    {
        // While running, the live gas time is compared with the injector's idle range.
        Fixture f;
        ASSERT_TRUE(f.engine.Start(false));
        Live_State live = Running_Engine(3000);
        live.Average_Gas_Time = 5600;
        EXPECT_FALSE(f.engine.Idle_Point(3500, live));
        EXPECT_EQ(f.engine.Result_Text, "ACB_Prompt_Recommend_Max");
        live.Average_Gas_Time = 3999;
        EXPECT_FALSE(f.engine.Idle_Point(3500, live));
        EXPECT_EQ(f.engine.Result_Text, "ACB_Prompt_Recommend_Min");
    }
}

TEST(Autocal_Actions, MapCorrectionBranches)
{
    // Petrol 4000 and gas 4400: the car asks 10 % more petrol on gas, the gas grows by 10 %.
    {
        Fixture f;
        f.engine.Pause_Count = 10;
        f.engine.Sample_Count = 20;
        f.engine.Counts.Wait_Half = 5;
        f.engine.Gauge_Progress = 100;
        const auto before = f.map.CLB_Gas_Points;
        EXPECT_TRUE(f.engine.Map_Correction(4000, 4400));
        EXPECT_EQ(
            f.map.CLB_Gas_Points, (std::array<int, 9> { 1000, 3200, 4300, 5400, 6500, 7600, 9800, 12000, 17500 }));
        EXPECT_EQ(f.engine.Previous_Gas, before);
        EXPECT_EQ(f.engine.Best_Last_Gas, 16000);
        EXPECT_EQ(f.engine.Best_Deviation, 400);
        EXPECT_EQ(f.engine.Gauge_Progress, 65);
        EXPECT_TRUE(f.engine.Incomplete);
    }
    // "Progressive" with the last point under the top border: the petrol times shrink by m = (p / g + 2) / 3.
    {
        Fixture f;
        f.settings.ACB_SCR_Type = "Progressive";
        EXPECT_TRUE(f.engine.Map_Correction(4000, 4400));
        EXPECT_EQ(f.map.CLB_Petrol_Points[8], 14545);
        EXPECT_EQ(f.map.CLB_Petrol_Points[1], 1939);
        EXPECT_EQ(f.map.CLB_Gas_Points[8], 16000);
    }
    // ... and when they would pass the petrol range, the last point turns onto the right border.
    {
        Fixture f;
        f.settings.ACB_SCR_Type = "Progressive";
        f.map.CLB_Petrol_Points[8] = 24000;
        EXPECT_TRUE(f.engine.Map_Correction(5000, 4000));
        EXPECT_EQ(f.map.CLB_Petrol_Points[8], 25000);
        EXPECT_EQ(f.map.CLB_Petrol_Points[7], 10416); // 10000 x 25000 / 24000
        EXPECT_TRUE(f.map.Last_Point_On_Border);
    }
    // "Progressive" on the right border with a projection past the gas range: onto the corner.
    {
        Fixture f;
        f.settings.ACB_SCR_Type = "Progressive";
        f.map.CLB_Petrol_Points[8] = 25000;
        f.map.CLB_Gas_Points[8] = 30000;
        f.map.Last_Point_On_Border = true;
        EXPECT_TRUE(f.engine.Map_Correction(4000, 5000));
        EXPECT_EQ(f.map.CLB_Gas_Points[8], 32000);
        EXPECT_EQ(f.map.CLB_Gas_Points[7], 11690); // 1000 + 31000 x 10000 / 29000, rounded
        EXPECT_FALSE(f.map.Last_Point_On_Border);
    }
    // A zero average is no correction.
    {
        Fixture f;
        const auto before = f.map.CLB_Gas_Points;
        EXPECT_FALSE(f.engine.Map_Correction(4000, 0));
        EXPECT_FALSE(f.engine.Map_Correction(0, 4000));
        EXPECT_EQ(f.map.CLB_Gas_Points, before);
    }
}

TEST(Autocal_Actions, WholeMapShiftIsCounted)
{
    // Projection below 12000: the map goes down by 500 while the counter stays at -5 or above.
    for (int counter = -5; counter <= 5; ++counter) {
        Fixture f;
        f.map.CLB_Gas_Points[8] = 11000;
        f.engine.Shift_Counter = counter;
        const bool made = f.engine.Map_Correction(5000, 5000);
        EXPECT_EQ(made, counter >= -4) << counter;
        EXPECT_EQ(f.engine.Shift_Counter, made ? counter - 1 : counter);
        EXPECT_EQ(f.map.CLB_Gas_Points[0], made ? 500 : 1000);
        EXPECT_EQ(f.map.CLB_Gas_Points[8], made ? 10500 : 11000);
        if (made) {
            EXPECT_EQ(f.engine.Previous_Gas, f.map.CLB_Gas_Points);
        }
    }
    // Projection past the gas range (not "Progressive"): up by 500 while the counter stays at 5 or below.
    for (int counter = -5; counter <= 5; ++counter) {
        Fixture f;
        f.map.CLB_Gas_Points[8] = 30000;
        f.engine.Shift_Counter = counter;
        const bool made = f.engine.Map_Correction(4000, 5000);
        EXPECT_EQ(made, counter <= 4) << counter;
        EXPECT_EQ(f.map.CLB_Gas_Points[8], made ? 30500 : 30000);
    }
    // Five steps down in a row, then no more.
    {
        Fixture f;
        f.map.CLB_Gas_Points = { 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 11000 };
        int made = 0;
        while (f.engine.Map_Correction(5000, 5000))
            ++made;
        EXPECT_EQ(made, 5);
        EXPECT_EQ(f.engine.Shift_Counter, -5);
        EXPECT_EQ(f.map.CLB_Gas_Points[0], 500);
    }
    // A shift that would pass the gas range is not made.
    {
        Fixture f;
        f.map.CLB_Gas_Points[8] = 31800;
        const auto before = f.map.CLB_Gas_Points;
        EXPECT_FALSE(f.engine.Map_Correction(4000, 5000));
        EXPECT_EQ(f.map.CLB_Gas_Points, before);
        EXPECT_EQ(f.engine.Shift_Counter, 0);
    }
}

TEST(Autocal_Actions, OffsetCorrection)
{
    Fixture f;
    f.map.CLB_Gas_Points[8] = 16000;
    EXPECT_TRUE(f.engine.Offset_Correction(3000, 3200));
    EXPECT_EQ(f.map.CLB_Gas_Points[0], 1200);
    EXPECT_EQ(f.map.CLB_Gas_Points[8], 16200);
    EXPECT_EQ(f.engine.Best_Deviation, 200);
    EXPECT_EQ(f.engine.Previous_Gas, f.map.CLB_Gas_Points);
    // Below 12000 for the last point, or below 0 for the first: no correction.
    EXPECT_FALSE(f.engine.Offset_Correction(8000, 3000));
    EXPECT_FALSE(f.engine.Offset_Correction(3000, 1500));
    EXPECT_EQ(f.map.CLB_Gas_Points[0], 1200);
}

TEST(Autocal_Actions, IdleReshapeKeepsPetrolRising)
{
    Fixture f;
    ASSERT_TRUE(f.engine.Idle_Reshape(2500));
    // a = 750; no fit at 2000 us, point 7 fits with the spacing 1900.
    EXPECT_EQ(f.map.CLB_Petrol_Points, (std::array<int, 9> { 0, 1750, 3250, 4000, 6475, 8950, 10850, 12750, 15000 }));
    for (int i = 1; i <= 8; ++i) {
        EXPECT_GT(f.map.CLB_Gas_Points[std::size_t(i)], f.map.CLB_Gas_Points[std::size_t(i - 1)]) << i;
    }
    // gas_1 interpolated (1000 + 1750 x 3000 / 3000 = 2750), then lowered by 10 %.
    EXPECT_EQ(f.map.CLB_Gas_Points[1], 2475);

    for (const int g : { 0, 9000 }) {
        Fixture bad;
        const auto petrol = bad.map.CLB_Petrol_Points;
        const auto gas = bad.map.CLB_Gas_Points;
        EXPECT_FALSE(bad.engine.Idle_Reshape(g)) << g;
        EXPECT_EQ(bad.map.CLB_Petrol_Points, petrol) << g;
        EXPECT_EQ(bad.map.CLB_Gas_Points, gas) << g;
    }
}

TEST(Autocal_Actions, StopRestoresInfluencesOnlyWhenTaken)
{
    const ACB_Influence_Values car = { 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13 };
    {
        // Stopped before the influences were cleared: nothing is written back.
        Fixture f;
        f.host.Influence = car;
        ASSERT_TRUE(f.engine.Start(false));
        f.engine.Stop();
        f.Run([] { return Running_Engine(3000); });
        EXPECT_TRUE(f.host.Influence_Sets.empty());
        EXPECT_EQ(f.host.Prompt, "ACB_Prompt_Stoped");
        EXPECT_EQ(f.host.Log.back(), "end");
    }
    {
        Fixture f;
        f.host.Influence = car;
        ASSERT_TRUE(f.engine.Start(false));
        int replies = 0;
        while (f.host.Influence_Sets.empty() && replies++ < 100)
            f.Reply(Running_Engine(3000));
        ASSERT_EQ(f.host.Influence_Sets.size(), 1u);
        EXPECT_EQ(f.host.Influence, ACB_Influence_Values {});
        // A car-file save during the run writes the kept values.
        EXPECT_EQ(f.engine.Influences_For_Save(f.host.Influence), car);
        f.engine.Stop();
        f.Run([] { return Running_Engine(3000); });
        ASSERT_EQ(f.host.Influence_Sets.size(), 2u);
        EXPECT_EQ(f.host.Influence, car);
        EXPECT_EQ(f.engine.Influences_For_Save(f.host.Influence), car);
    }
}

TEST(Autocal_Actions, NoPetrolFailsTheRun)
{
    for (const bool adjustment : { false, true }) {
        Fixture f;
        ASSERT_TRUE(f.engine.Start(adjustment));
        f.Reply(Running_Engine(3000));
        f.Reply(Running_Engine(0));
        EXPECT_FALSE(f.engine.Button_Down());
        const QString expected
            = adjustment ? "ACB_Prompt_Test_Failed ACB_Prompt_Not_Petrol" : "ACB_Prompt_Failed ACB_Prompt_Not_Petrol";
        EXPECT_EQ(f.engine.Result_Text, expected);
        f.Run([] { return Running_Engine(0); });
        EXPECT_EQ(f.host.Prompt, expected); // shown again at the end of the stop program
        EXPECT_FALSE(f.engine.Running());
    }
}

// ---- whole runs ----

TEST(Autocal_Run, FastCalibrationConvergesOnAModelEngine)
{
    Fixture f;
    f.settings.ACB_Script = "1+2";
    const int initial_last = f.map.CLB_Gas_Points[8];
    // The car's control unit lengthens its petrol time by the ratio of the gas needed to the gas the map gives.
    const auto live = [&f, initial_last] {
        const bool on_gas = f.host.Down_Text() != "";
        const double given = double(f.map.CLB_Gas_Points[8] - f.map.CLB_Gas_Points[0]) / (initial_last - 1000);
        return Running_Engine(on_gas ? int(3000 * 1.2 / given) : 3000);
    };
    ASSERT_TRUE(f.engine.Start(false));
    f.Run(live);
    EXPECT_FALSE(f.engine.Running());
    EXPECT_EQ(f.host.Prompt, "ACB_Prompt_Completion") << f.host.Log.join(",").toStdString();
    EXPECT_EQ(f.host.Prompt_Kind, ACB_Prompt_Kind::Completion);
    EXPECT_NEAR(f.map.CLB_Gas_Points[7] - 1000, 1.2 * 10000, 300);
    EXPECT_TRUE(f.host.Idling);
    EXPECT_TRUE(f.host.Log.contains("6[1]"));
    EXPECT_TRUE(f.host.Log.contains("6[2]"));
    EXPECT_EQ(f.host.Log.back(), "end");
    EXPECT_TRUE(f.host.Errors.isEmpty());
}

TEST(Autocal_Run, FiveCylinderAdjustment)
{
    Fixture f;
    f.settings.ACB_Cylinders = 5;
    ASSERT_TRUE(f.engine.Start(true));
    EXPECT_EQ(f.engine.Order, "1+2+3+4+5");
    // 10 pause-and-sample phases of 10 + 10 replies and three 0.5 s waits of 5.
    EXPECT_EQ(f.host.Maximum, 215);
    // Cylinder 3's injector gives 2 % less: the car asks 2 % more petrol while it runs on gas.
    const auto live = [&f] { return Running_Engine(f.host.Down_Text() == "3" ? 3060 : 3000); };
    f.Run(live);
    const QStringList expected = { "7", "15", "7", "6[1]", "7", "6[2]", "7", "6[3]", "7", "6[4]", "7", "6[5]", "7",
        "15", "steps end", "7", "end" };
    EXPECT_EQ(f.host.Log, expected);
    EXPECT_EQ(f.factors.ADJ_Inject_Factors, (std::array<int, 8> { 128, 128, 138, 128, 128, 128, 128, 128 }));
    EXPECT_EQ(f.engine.ADJ_Reference[2], 300);
    EXPECT_EQ(f.engine.ADJ_Test[2], 306);
    EXPECT_EQ(f.host.Prompt, "ACB_Prompt_Test_Completion");
}

TEST(Autocal_Run, EightCylindersCannotStartAnAdjustment)
{
    Fixture f;
    f.settings.ACB_Cylinders = 8;
    EXPECT_FALSE(f.engine.Start(true));
    EXPECT_FALSE(f.engine.Running());
    EXPECT_TRUE(f.host.Log.isEmpty());
    EXPECT_TRUE(f.engine.Start(false));
}

// Sorvik's adjustment tests every built row, one cylinder after the other, whatever the settings' cylinder count.
TEST(Autocal_Run, EveryCylinderAdjustmentTestsTheBuiltRows)
{
    struct Case {
        int rows;
        QByteArray order;
    };
    const Case cases[] = { { 3, "1+2+3" }, { 7, "1+2+3+4+5+6+7" }, { 8, "1+2+3+4+5+6+7+8" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Fake_Autocal_Host host;
        Settings_Class settings = Make_Settings();
        settings.ACB_Cylinders = 4;
        Calibration_Map_Class map;
        Set_Map(map);
        Injector_Factors_Class factors;
        Autocal_Engine engine(host, settings, map, factors, Autocal_Options_For(Program_Variant::Sorvik));
        engine.Adjustment_Rows = c.rows;
        ASSERT_TRUE(engine.Start(true));
        EXPECT_EQ(engine.Order, c.order);
        // 2 x groups x (pause + stabilisation of 10 replies each) + three 0.5 s waits of 5.
        EXPECT_EQ(host.Maximum, 2 * c.rows * (10 + 10) + 3 * 5);
        // The last cylinder's injector gives 2 % less: the car asks 2 % more petrol while it alone runs on gas.
        const QString last = QString::number(c.rows);
        for (int replies = 0; engine.Running() && replies < 20000; ++replies) {
            const Live_State live = Running_Engine(host.Down_Text() == last ? 3060 : 3000);
            engine.Add_Sample(live);
            engine.ACB_Tick(live);
        }
        EXPECT_FALSE(engine.Running());
        QStringList forced;
        for (const QString& entry : host.Log)
            if (entry.startsWith(QLatin1String("6[")))
                forced << entry;
        QStringList expected;
        for (int k = 1; k <= c.rows; ++k)
            expected << QStringLiteral("6[%1]").arg(k);
        EXPECT_EQ(forced, expected);
        EXPECT_EQ(engine.ADJ_Test[size_t(c.rows - 1)], 306);
        EXPECT_GT(factors.Factor(c.rows), 128);
        EXPECT_EQ(factors.Factor(1), 128);
    }
    // No rows: nothing to test.
    Fake_Autocal_Host host;
    Settings_Class settings = Make_Settings();
    Calibration_Map_Class map;
    Injector_Factors_Class factors;
    Autocal_Engine engine(host, settings, map, factors, Autocal_Options_For(Program_Variant::Sorvik));
    EXPECT_FALSE(engine.Start(true));
    EXPECT_TRUE(host.Log.isEmpty());
}

TEST(Autocal_Run, GaugeMaximumCountsTheOrdersGroups)
{
    Fixture f;
    f.settings.ACB_Script = "12+34";
    f.engine.ACB_Prepare_Run();
    EXPECT_EQ(f.host.Maximum, 2 * (10 + 10) * 2 + 3 * 5);
    f.settings.ACB_Cylinders = 8;
    f.settings.ACB_Script = "1+2+3+4+5+6+7+8"; // only six groups run
    f.engine.ACB_Prepare_Run();
    EXPECT_EQ(f.engine.Order, "1+2+3+4+5+6");
    EXPECT_EQ(f.host.Maximum, 2 * (10 + 10) * 4 + 2 * (3 + 3) * 2 + 3 * 5);
}

// ---- factor arithmetic ----

TEST(Autocal_Factors, PercentFromTheTwoAverages)
{
    struct Case {
        long long test_sum;
        int test_count;
        long long reference_sum;
        int reference_count;
        int percent;
    };
    const Case cases[] = {
        { 3000, 1, 3000, 1, 100 }, { 3060, 1, 3000, 1, 108 }, // +2 %
        { 3090, 1, 3000, 1, 112 }, // +3 %
        { 3300, 1, 3000, 1, 120 }, // +10 %: limited
        { 2850, 1, 3000, 1, 80 }, // -5 %
        { 2000, 1, 3000, 1, 80 }, { 3000, 0, 3000, 1, 100 }, // no samples
        { 3000, 1, 3000, 0, 100 }, { 3000, 1, 0, 1, 100 },
        { 9181, 3, 9000, 3, 108 }, // averages taken in whole microseconds first: 3060 and 3000
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            Autocal_Engine::ADJ_Compute_Inject_Factor(c.test_sum, c.test_count, c.reference_sum, c.reference_count),
            c.percent)
            << c.test_sum << "/" << c.reference_sum;
}

TEST(Autocal_Factors, StoredShownAndUpDown)
{
    EXPECT_EQ(Autocal_Engine::Factor_From_Percent(100), 128);
    EXPECT_EQ(Autocal_Engine::Factor_From_Percent(80), 102);
    EXPECT_EQ(Autocal_Engine::Factor_From_Percent(120), 154);
    EXPECT_EQ(Autocal_Engine::Factor_From_Percent(101), 129);
    EXPECT_EQ(Autocal_Engine::Percent_From_Factor(129), 101);
    EXPECT_EQ(Autocal_Engine::Factor_Text(129), "1.01");
    EXPECT_EQ(Autocal_Engine::Factor_Text(128), "1.00");
    // 144 / 128 = 1.125: with doubles (1.125 + 0.005) x 100 truncates to 112.
    EXPECT_EQ(Autocal_Engine::Percent_From_Factor(144), 113);
    EXPECT_EQ(Autocal_Engine::Factor_Text(144), "1.13");
    EXPECT_EQ(Autocal_Engine::Time_Text(306), "3.06");
    // Every position of the up-down survives a round trip through the stored factor.
    for (int percent = 80; percent <= 120; ++percent)
        EXPECT_EQ(Autocal_Engine::Percent_From_Factor(Autocal_Engine::Factor_From_Percent(percent)), percent);
}
