// Reactions to current-data replies: status texts in the ring, work and level
// mode, the error list.  The replies are the emulator's '#' frames.
#include "codec_fixture.h"
#include "controller_emulator/controller_protocol.h"
#include "fake_link_timers.h"
#include "link/current_data_reactions.h"
#include "link/link_warnings.h"
#include "link/status_ring.h"
#include "link/transfer_state.h"
#include <gtest/gtest.h>

namespace
{

// Keeps only the latest text and drops the colour, so a test can ask what stands on the display at
// the moment.
struct Null_Display : Status_Display {
    void Show_Status(const Status_Colour&, const QString& text) override { Shown = text; }
    void Hide_Status() override { Shown.clear(); }
    QString Shown;
};
// Starts nothing, so no timeout of the ring's own display timer can interfere between two replies.
struct Null_Timer : Status_Timer {
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

// Stands in for the window. Most members record what the reactions asked for: plain values hold
// the last call, while counters and lists grow with each call and so reveal repeats. Averaging and
// Samples work the other way round; a test sets them and the reactions read them.
struct Recording_View : Current_Data_View {
    void Show_Work_Mode(const QString& key, int background, int) override
    {
        Work_Mode_Key = key;
        Work_Mode_Item = background;
        ++Work_Mode_Shown;
    }
    void Set_Level_LEDs(const Level_LEDs& lit) override { LEDs = lit; }
    void Show_Level_Mode(const QString& key, const QString&) override { Level_Mode_Key = key; }
    void Show_Error_Memo(const QStringList& keys) override
    {
        Memo = keys;
        ++Memos;
    }
    void Enable_Injector_Buttons(bool on) override { Injector_Buttons = on; }
    void Raise_Sound(int event) override { Sounds.push_back(event); }
    void Restart_Averaging() override { ++Averaging_Restarts; }
    void Engine_Stopped() override { ++Engine_Stops; }
    bool Simulator_On() const override { return false; }
    void Show_CPU_Frequency(int mhz, bool quartz_error) override
    {
        CPU_MHz = mhz;
        Quartz_Shown = quartz_error;
    }
    void Enter_Inject_Set_Mode() override { ++Inject_Set_Entered; }
    void Set_Forcing_Buttons(const std::array<bool, Live_Cylinders>& down, int count) override
    {
        // Only the first count entries are copied, so a call for 6 cylinders leaves the last two
        // as they were. Forcing_Counts keeps how many buttons each call covered.
        for (int i = 0; i < count; ++i)
            Forcing[size_t(i)] = down[size_t(i)];
        Forcing_Counts.push_back(count);
    }
    // The answer is fixed; what the tests look at is how often the question was asked.
    bool Any_Injector_Forced() override
    {
        ++Any_Forced_Calls;
        return false;
    }
    bool Averaging_On() const override { return Averaging; }
    int Averaging_Samples() const override { return Samples; }

    QString Work_Mode_Key;
    int Work_Mode_Item = 0;
    int Work_Mode_Shown = 0;
    Level_LEDs LEDs;
    QString Level_Mode_Key;
    QStringList Memo;
    int Memos = 0;
    bool Injector_Buttons = false;
    std::vector<int> Sounds;
    int Averaging_Restarts = 0;
    int Engine_Stops = 0;
    int CPU_MHz = 0;
    bool Quartz_Shown = false;
    int Inject_Set_Entered = 0;
    std::array<bool, Live_Cylinders> Forcing {};
    std::vector<int> Forcing_Counts;
    int Any_Forced_Calls = 0;
    bool Averaging = false;
    int Samples = 20;
};

// The hook holds a reference to the vector, so the vector must outlive the hooks. Sound_ON answers
// true so that no sound is held back by the setting.
Link_Warnings::Hooks Recording_Hooks(std::vector<int>& played)
{
    Link_Warnings::Hooks hooks;
    hooks.Sound_ON = [] { return true; };
    hooks.Play_Sound = [&played](int event) { played.push_back(event); };
    return hooks;
}

// Joins an emulated controller to the codec and the reactions. A test changes Live() or the
// controller state, calls Reply(), then looks at the view, the ring or the decoded values in
// F.Live. The order of the members matters: the ring refers to the display and timer, the
// reactions to the codec, transfer state, ring and view, and the warnings to the ring, clock and
// Played, so each is declared after what it uses.
struct Reaction_Bench {
    explicit Reaction_Bench(int version = 448, bool kr = false)
        : Controller(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), version, emulator::Protocol_Class::Scripted))
        , F(version)
        , Ring(Display, Timer, Program_Variant::ViretoGAS)
        , Reactions(F.Codec, Transfer, Ring, View)
    {
        // Warnings is the last member, so it is handed over here, once it has been constructed.
        Reactions.Set_Warnings(&Warnings);
        // Tests set live values by hand and compare them exactly, so these must not move between
        // replies.
        Controller.State().Live_Frozen = true;
        F.Link.Link_Connected = true;
        // The length is taken from the emulated controller, so the link expects the reply size of
        // whichever version the test chose.
        F.Link.Current_Data_Length = Controller.State().Lengths().Current_Data;
        F.Codec.Set_KR_Model(kr);
    }
    emulator::Live_Data& Live() { return Controller.State().Live; }
    // One '#' reply of the controller as it stands.
    void Reply()
    {
        // The local array keeps the bytes alive until the reply has been processed, as the link is
        // given only a pointer and a length.
        const QByteArray reply = Controller.Current_Data_Reply();
        F.Link.Set_Reply(reinterpret_cast<const uint8_t*>(reply.constData()), int(reply.size()));
        Reactions.Process_Current_Data();
    }
    // Texts come in slot order, so comparing them with a list checks the order as well as the
    // contents.
    QStringList Ring_Texts() const
    {
        QStringList texts;
        for (const auto& slot : Ring.Ring())
            texts.append(slot.Text);
        return texts;
    }

    emulator::Controller_Protocol Controller;
    Codec_Fixture F;
    Null_Display Display;
    Null_Timer Timer;
    ViretoMSG_Class Ring;
    Transfer_State Transfer;
    Recording_View View;
    Current_Data_Reactions Reactions;
    Fake_Timer_Clock Clock;
    std::vector<int> Played;
    Link_Warnings Warnings { Ring, Clock, Recording_Hooks(Played), Program_Variant::ViretoGAS };
};

} // namespace

TEST(Current_Data_Reactions, FirstReplyWithEngineRunningAndNormalPressurePostsNothing)
{
    Reaction_Bench bench;
    bench.Reply();
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
    // An empty ring does not mean that the reply was ignored: both top bits must have reached
    // Last_Status.
    EXPECT_EQ(bench.Ring.Last_Status & 0xC0, 0xC0);
}

TEST(Current_Data_Reactions, StatusSequencesToRingContents)
{
    struct Step {
        bool Engine;
        bool Pressure;
        bool Unsaved;
        QStringList Ring;
    };
    // All rows run on one bench, so each starts from the ring the row before left behind. Row
    // four, for example, brings the engine back and loses pressure in one reply: the engine text
    // has to go as the pressure text arrives.
    const Step steps[] = {
        { true, true, false, {} },
        { false, true, false, { "Error_Engine_off" } },
        { false, true, false, { "Error_Engine_off" } }, // still once
        { true, false, false, { "Error_Low_pressure" } },
        { true, false, true, { "Error_Low_pressure", "Error_Not_Save_Data" } },
        { true, false, true, { "Error_Low_pressure", "Error_Not_Save_Data" } },
        { true, true, false, {} },
    };
    Reaction_Bench bench;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        bench.Live().Engine_Running = s.Engine;
        bench.Live().Gas_Pressure_Normal = s.Pressure;
        bench.Controller.State().Config_Unsaved = s.Unsaved;
        bench.Reply();
        EXPECT_EQ(bench.Ring_Texts(), s.Ring);
    }
    // Both counts cover the whole sequence. The engine is off in two rows in a row, yet its stop
    // is reported once.
    EXPECT_EQ(std::count(bench.View.Sounds.begin(), bench.View.Sounds.end(), 6), 1);
    EXPECT_EQ(bench.View.Engine_Stops, 1);
}

TEST(Current_Data_Reactions, LowPressureKeepsTheInjectorButtonsDisabled)
{
    Reaction_Bench bench;
    bench.Live().Gas_Pressure_Normal = false;
    // Starts from true, because the recorder's default of false would pass without any call.
    // Repeating the reply checks that an unchanged low pressure neither releases the buttons nor
    // posts its text again.
    bench.View.Injector_Buttons = true;
    for (int i = 0; i < 3; ++i)
        bench.Reply();
    EXPECT_FALSE(bench.View.Injector_Buttons);
    EXPECT_EQ(bench.Ring_Texts(), QStringList { "Error_Low_pressure" });
    bench.Live().Gas_Pressure_Normal = true;
    bench.Reply();
    EXPECT_TRUE(bench.View.Injector_Buttons);
    EXPECT_EQ(bench.Display.Shown, "Error_Normal_pressure");
}

TEST(Current_Data_Reactions, ModeTextsFollowTheirBitsOncePerChange)
{
    Reaction_Bench bench(457); // LANOS and blow-off firmware
    // The bit stays set over three replies, but only the first is a change, so one text and one
    // sound are expected.
    for (int i = 0; i < 3; ++i) {
        bench.Live().Lanos_Mode = true;
        bench.Reply();
    }
    EXPECT_EQ(bench.Ring_Texts(), QStringList { "Error_Mode_LANOS" });
    EXPECT_EQ(std::count(bench.View.Sounds.begin(), bench.View.Sounds.end(), 12), 1);
    // One reply ends one mode and starts two others: the LANOS text must leave the ring while the
    // two new ones enter it.
    bench.Live().Lanos_Mode = false;
    bench.Live().Mazda_Mode = true;
    bench.Live().Blow_Off = true;
    bench.Reply();
    EXPECT_EQ(bench.Ring_Texts(), (QStringList { "Error_Mode_MAZDA", "Error_Blow_Off" }));
    // Without the capabilities the same bits post nothing.
    Reaction_Bench old(448);
    old.Live().Lanos_Mode = true;
    old.Live().Blow_Off = true;
    old.Reply();
    EXPECT_TRUE(old.Ring_Texts().isEmpty());
}

TEST(Current_Data_Reactions, SaveConfirmationSetsTheMarksOnItsRisingEdge)
{
    Reaction_Bench bench;
    bench.Controller.State().Config_Saved = true;
    bench.Reply();
    EXPECT_TRUE(bench.Transfer.Save_Mark_Map);
    EXPECT_TRUE(bench.Transfer.Save_Mark_Flags);
    // The marks are cleared by hand while Config_Saved stays set. The next reply brings no new
    // edge, so it must not set them again.
    bench.Transfer.Save_Mark_Map = bench.Transfer.Save_Mark_Flags = false;
    bench.Reply();
    EXPECT_FALSE(bench.Transfer.Save_Mark_Flags);
}

TEST(Current_Data_Reactions, KRModelPostsNoLowPressure)
{
    // The same pressure state posts Error_Low_pressure on the other model, so the empty ring comes
    // from the KR setting.
    Reaction_Bench bench(160, true);
    bench.Live().Gas_Pressure_Normal = false;
    bench.Reply();
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
}

TEST(Current_Data_Reactions, NothingIsPostedWhileNotConnected)
{
    Reaction_Bench bench;
    bench.F.Link.Link_Connected = false;
    // A stopped engine would post its text on a connected link, as the status sequence shows, so
    // only the missing connection keeps the ring empty.
    bench.Live().Engine_Running = false;
    bench.Reply();
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
}

TEST(Current_Data_Reactions, ErrorList)
{
    struct Case {
        int Version;
        bool KR;
        uint8_t E1;
        uint8_t E2;
        QStringList Lines;
    };
    // An empty list is not the same as "Memo_ERR_OK": a byte that is not zero but has no meaning
    // for that version gives no line at all. Bits and lines are not always one to one either, as
    // the three bits of 0x0E give four lines.
    const Case cases[] = {
        { 448, false, 0, 0, { "Memo_ERR_OK" } },
        { 448, false, 0x11, 0x11,
            { "Memo_ERR_TempVap_Current_1", "Memo_ERR_TempGas_Current_1", "Memo_ERR_PressVap_Current_1",
                "Memo_ERR_PressCol_Current_1" } },
        { 448, false, 0, 0x0E,
            { "Memo_ERR_Link_Inject_1", "Memo_ERR_Link_Inject_2", "Memo_ERR_Press_Leakage_Gas",
                "Memo_ERR_Short_Circuit" } },
        // Before the gas-injector link capability those bits say nothing.
        { 250, false, 0, 0x0E, {} },
        // 0x80 counts as no error only with the injection correction.
        { 448, false, 0x80, 0, { "Memo_ERR_OK" } },
        { 440, false, 0x80, 0, {} },
        // The KR model knows only the vaporizer temperature.
        { 160, true, 0x11, 0x11, { "Memo_ERR_TempVap_Current_1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        Reaction_Bench bench(c.Version, c.KR);
        bench.Live().Error_Byte_1 = c.E1;
        bench.Live().Error_Byte_2 = c.E2;
        bench.Transfer.Identification_In_Progress = true; // rebuilt on every reply
        bench.Reply();
        EXPECT_EQ(bench.View.Memo, c.Lines);
    }
}

TEST(Current_Data_Reactions, ErrorListIsRebuiltOnlyOnAChange)
{
    Reaction_Bench bench;
    bench.Reply();
    // The count after the first reply is the baseline, so the checks below measure only what later
    // replies add.
    const int first = bench.View.Memos;
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first);
    bench.Live().Error_Byte_1 = 0x01;
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first + 1);
    // The error bytes stay as they are here, so the extra rebuild can only come from the request.
    bench.Reactions.Request_Memo_Rebuild();
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first + 2);
}

TEST(Current_Data_Reactions, WorkModeAndLamps)
{
    Reaction_Bench bench;
    // With RESERVE the lamps follow the work mode: yellow alone on petrol, all green on gas.
    bench.F.Config.Level_Type = QStringLiteral("RESERVE");
    bench.Controller.State().Work_Mode = 1;
    bench.Reply();
    EXPECT_EQ(bench.View.Work_Mode_Key, "Panel_WorkMode_Petrol");
    EXPECT_EQ(bench.View.Work_Mode_Item, 14);
    Level_LEDs yellow;
    yellow.Yellow = true;
    EXPECT_EQ(bench.View.LEDs, yellow);
    // Taken after the first reply, which already brought a work state of its own; only a further
    // restart would be wrong.
    const int restarts = bench.View.Averaging_Restarts;
    bench.Reply();
    EXPECT_EQ(bench.View.Averaging_Restarts, restarts) << "same work state: no restart";
    bench.Controller.State().Work_Mode = 4;
    bench.Reply();
    EXPECT_EQ(bench.View.Work_Mode_Key, "Panel_WorkMode_Gas");
    Level_LEDs green;
    green.Green.fill(true);
    EXPECT_EQ(bench.View.LEDs, green);
}

TEST(Current_Data_Reactions, SoftwareLevelModeInGas)
{
    Reaction_Bench bench;
    bench.F.Config.Level_Type = QStringLiteral("SOFTWARE");
    bench.Controller.State().Work_Mode = 4;
    // In the same gas state that lights all green lamps for RESERVE, a SOFTWARE sensor lets the
    // level mode decide: 4 gives red alone, 8 lights yellow and shows the level text.
    bench.Live().Level_Mode = 4;
    bench.Reply();
    Level_LEDs red;
    red.Red = true;
    EXPECT_EQ(bench.View.LEDs, red);
    bench.Live().Level_Mode = 8;
    bench.Reply();
    EXPECT_EQ(bench.View.Level_Mode_Key, "Mode_Level_Work");
    EXPECT_TRUE(bench.View.LEDs.Yellow);
}

TEST(Current_Data_Reactions, SoftwareLevelDisplayAtHalfTheReference)
{
    Live_State live;
    live.Work_State = Work_State_Gas;
    live.Level_Sensor_Mode = 8;
    Configuration_Class cfg;
    cfg.Level_Type = QStringLiteral("SOFTWARE");
    cfg.Level_Reference = 600;
    // The level sits in the upper bits of the counter: 300 shifted up by 21 bits is 629145600 and
    // has to come back as 300. Against the reference of 600 that is one half, which lights two of
    // the five green items.
    live.Level_Counter = uint32_t(300) << 21;
    const Level_Display d = Compute_Level_Display(live, cfg);
    // Stops the test here on failure, since the item colours below matter only when the lamps are
    // to be painted.
    ASSERT_TRUE(d.Paint_LEDs);
    EXPECT_EQ(d.Value, 300);
    EXPECT_EQ(d.Green_Items[0], Colour_Level_Green);
    EXPECT_EQ(d.Green_Items[1], Colour_Level_Green);
    EXPECT_EQ(d.Green_Items[2], Colour_Level_Dark);
    EXPECT_EQ(d.Green_Items[3], Colour_Level_Dark);
    EXPECT_EQ(d.Green_Items[4], Colour_Level_Dark);
    EXPECT_EQ(d.Red_Item, Colour_Level_Dark);
    EXPECT_EQ(d.Marker_Maximum, 600);
}

namespace
{

// Petrol times of cylinders 1-4 as the controller sends them.
void Set_Petrol(Reaction_Bench& bench, std::array<uint16_t, 4> times)
{
    // Only the first four entries are written, in microseconds; those of cylinders 5 to 8 keep
    // their values.
    std::copy(times.begin(), times.end(), bench.Live().Petrol_Time_Us.begin());
}

// Puts the length between the two text keys: "0.9" gives "Error_Short_Pulse_ON 0.9 Dim_MS_Short".
QString Pulse_Text(const char* ms)
{
    return QStringLiteral("Error_Short_Pulse_ON %1 Dim_MS_Short").arg(QLatin1String(ms));
}

} // namespace

TEST(Current_Data_Reactions, ShortPetrolPulsesOfCylindersOneToFourPostTheirLongestLength)
{
    // The expected texts use a decimal point, which the system's locale might write as a comma.
    // The default locale is shared by the whole program, so the last line of the test sets it back
    // to the system's.
    QLocale::setDefault(QLocale::c());
    struct Step {
        std::array<uint16_t, 4> Petrol;
        int Wait_Ms; // before the reply
        QStringList Ring;
        int Sounds; // sound event 13 played so far
    };
    // Lengths are cut, not rounded, to a tenth of a millisecond: 950 us reads 0.9 and 1150 us
    // reads 1.1. The text goes 10 s after the last short pulse: 9000 ms after the 1150 it still
    // stands, and 1100 ms later, at 10100 ms, it is gone. The 600 us pulse then posts anew and
    // sounds again, but with the stored 1.1.
    const Step steps[] = {
        { { 50, 3000, 3000, 3000 }, 0, {}, 0 }, // below 0.1 ms: no length to report
        { { 3000, 3000, 3000, 3000 }, 100, {}, 0 }, // no short pulse
        { { 3000, 3000, 950, 3000 }, 100, { Pulse_Text("0.9") }, 1 },
        { { 400, 3000, 3000, 3000 }, 100, { Pulse_Text("0.9") }, 1 }, // shorter: the text stays
        { { 3000, 3000, 3000, 1150 }, 9000, { Pulse_Text("1.1") }, 1 }, // longer: the text is replaced
        { { 3000, 3000, 3000, 3000 }, 9000, { Pulse_Text("1.1") }, 1 },
        { { 3000, 3000, 3000, 3000 }, 1100, {}, 1 }, // 10 s after the last short pulse
        { { 600, 3000, 3000, 3000 }, 100, { Pulse_Text("1.1") }, 2 }, // the longest stays stored
    };
    Reaction_Bench bench;
    bench.F.Config.Inject_Num = 4;
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        bench.Clock.Advance(s.Wait_Ms);
        Set_Petrol(bench, s.Petrol);
        bench.Reply();
        EXPECT_EQ(bench.Ring_Texts(), s.Ring);
        EXPECT_EQ(std::count(bench.Played.begin(), bench.Played.end(), Link_Warnings::Short_Pulse_Sound), s.Sounds);
    }
    QLocale::setDefault(QLocale::system());
}

TEST(Current_Data_Reactions, OnlyTheFirstFourPetrolTimesAreLookedAtForShortPulses)
{
    Reaction_Bench bench(448);
    // The number of cylinders is set on both sides, in the configuration and in the controller's
    // own parameters, so that times 5 and 6 are sent and decoded.
    bench.F.Config.Inject_Num = 6;
    bench.Controller.State().Params['F'][1] = 6;
    bench.Live().Petrol_Time_Us = { 3000, 3000, 3000, 3000, 500, 500, 0, 0 };
    bench.Reply();
    // Shows that the short time of cylinder 5 did arrive, so the empty ring is due to the limit of
    // four and not to a lost value.
    EXPECT_EQ(bench.F.Live.Petrol_Time[4], 500);
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
}

TEST(Current_Data_Reactions, AveragingShowsTheMeanOfTheLastSamplesOneReplyLate)
{
    Reaction_Bench bench;
    bench.View.Averaging = true;
    bench.View.Samples = 3;
    bench.Controller.State().Work_Mode = 1;
    struct Step {
        uint16_t Petrol;
        int Shown;
    };
    // N = 3: the first values show as they come (a zero shows but is not kept), then the mean of the three
    // held before the newest.
    const Step steps[] = { { 3000, 3000 }, { 0, 0 }, { 3100, 3100 }, { 3200, 3200 }, { 3300, 3100 }, { 3400, 3200 } };
    int n = 0;
    // At 3300 the kept values are 3000, 3100 and 3200, so 3100 is shown; at 3400 they are 3100,
    // 3200 and 3300, which gives 3200.
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        Set_Petrol(bench, { s.Petrol, 0, 0, 0 });
        bench.Reply();
        EXPECT_EQ(bench.F.Live.Petrol_Time[0], s.Petrol);
        EXPECT_EQ(bench.F.Live.Shown_Petrol_Time[0], s.Shown);
        // Cylinders 2 to 4 send 0, yet the average must equal the time of cylinder 1 and not a
        // quarter of it.
        EXPECT_EQ(bench.F.Live.Average_Petrol_Time, s.Shown);
        EXPECT_EQ(bench.F.Live.Average_Petrol_Time_10, s.Shown / 10);
    }

    // A change of the work state starts the averages again.
    bench.Controller.State().Work_Mode = 2;
    Set_Petrol(bench, { 5000, 0, 0, 0 });
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Shown_Petrol_Time[0], 5000);
    // Only the 5000 just received is held; the samples from the former work state are gone.
    EXPECT_EQ(bench.Reactions.Averaging.Petrol[0].Count, 1);

    // With the setting off the shown times are the raw ones.
    bench.View.Averaging = false;
    Set_Petrol(bench, { 4000, 0, 0, 0 });
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Shown_Petrol_Time[0], 4000);
    EXPECT_EQ(bench.F.Live.Average_Petrol_Time, 4000);
}

TEST(Current_Data_Reactions, GasTimesAreAveragedInGasModeAndClearedOutsideIt)
{
    Reaction_Bench bench;
    bench.View.Averaging = true;
    bench.View.Samples = 2;
    bench.Controller.State().Work_Mode = 4;
    bench.Live().Gas_Time_Us = { 4000, 4200, 0, 0, 0, 0, 0, 0 };
    Set_Petrol(bench, { 3000, 3200, 0, 0 });
    // With two samples the third reply is the first to show a mean. Both held values are equal, so
    // it is 4000 for cylinder 1, and the average over the cylinders is (4000 + 4200) / 2 = 4100.
    for (int i = 0; i < 3; ++i)
        bench.Reply();
    EXPECT_EQ(bench.F.Live.Shown_Gas_Time[0], 4000);
    EXPECT_EQ(bench.F.Live.Average_Gas_Time, 4100);

    // The controller goes on sending the same gas times, so the zeros below come from the work
    // mode alone.
    bench.Controller.State().Work_Mode = 1;
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Gas_Time[0], 4000) << "the raw time stays as sent";
    EXPECT_EQ(bench.F.Live.Shown_Gas_Time, (std::array<int, 8> {}));
    EXPECT_EQ(bench.F.Live.Average_Gas_Time, 0);
}

TEST(Current_Data_Reactions, PetrolTimesFrozenForMoreThanTwoSecondsAreACutOff)
{
    Reaction_Bench bench(448); // no blow-off capability
    bench.Controller.State().Work_Mode = 4;
    bench.Live().Gas_Time_Us = { 3600, 3600, 3600, 3600, 0, 0, 0, 0 };
    Set_Petrol(bench, { 3000, 3000, 3000, 3000 });
    bench.Reply();
    // Unchanged replies keep the times while the 2 s window runs.
    for (int t = 100; t < 2000; t += 100) {
        bench.Clock.Advance(100);
        bench.Reply();
        EXPECT_EQ(bench.F.Live.Petrol_Time[0], 3000) << t;
    }
    bench.Clock.Advance(200);
    bench.Reply();
    // A cut-off clears the decoded times themselves, not only the shown ones, unlike leaving gas
    // mode, where the raw gas time stays.
    EXPECT_EQ(bench.F.Live.Petrol_Time, (std::array<int, 8> {}));
    EXPECT_EQ(bench.F.Live.Gas_Time, (std::array<int, 8> {}));
    EXPECT_EQ(bench.F.Live.Shown_Gas_Time, (std::array<int, 8> {}));
    EXPECT_EQ(bench.F.Live.Average_Petrol_Time, 0);
    EXPECT_EQ(bench.F.Live.Average_Gas_Time, 0);
    bench.Clock.Advance(5000);
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Average_Petrol_Time, 0) << "zero until the first petrol time changes";

    // A change of another cylinder alone does not end it; a new first petrol time does.
    Set_Petrol(bench, { 3000, 3100, 3000, 3000 });
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Average_Petrol_Time, 0);
    Set_Petrol(bench, { 3100, 3100, 3000, 3000 });
    bench.Reply();
    EXPECT_EQ(bench.F.Live.Petrol_Time[0], 3100);
    // The gas times never changed, so their return shows that the new petrol time ended the
    // cut-off for both fuels.
    EXPECT_EQ(bench.F.Live.Average_Gas_Time, 3600);
}

TEST(Current_Data_Reactions, FirmwareWithBlowOffHasNoCutOffDetection)
{
    Reaction_Bench bench(456);
    Set_Petrol(bench, { 3000, 3000, 3000, 3000 });
    // The same frozen times run for 3 s, well past the 2 s that would count as a cut-off on
    // version 448.
    for (int t = 0; t < 3000; t += 100) {
        bench.Clock.Advance(100);
        bench.Reply();
    }
    EXPECT_EQ(bench.F.Live.Petrol_Time[0], 3000);
    EXPECT_EQ(bench.F.Live.Average_Petrol_Time, 3000);
}

TEST(Current_Data_Reactions, FlagByteAGivesTheClockAndTheInjectorSetMode)
{
    Reaction_Bench bench(448);
    bench.Reply();
    EXPECT_EQ(bench.View.CPU_MHz, 64);
    EXPECT_FALSE(bench.View.Quartz_Shown);
    // The error alone changes the reported clock from 64 to 8 MHz; nothing else in the state is
    // touched.
    bench.Live().Quartz_Error = true;
    bench.Reply();
    EXPECT_EQ(bench.View.CPU_MHz, 8);
    EXPECT_TRUE(bench.View.Quartz_Shown);
    EXPECT_EQ(bench.View.Inject_Set_Entered, 0);

    // The recording view only counts the request and presses no button, so Inject_Set_Down stays
    // false until the test sets it.
    bench.Controller.State().Injector_Set = true;
    bench.Reply();
    EXPECT_EQ(bench.View.Inject_Set_Entered, 1);
    // Once the button is down the reports change nothing.
    bench.F.Controls.Inject_Set_Down = true;
    bench.Reply();
    EXPECT_EQ(bench.View.Inject_Set_Entered, 1);
}

TEST(Current_Data_Reactions, ForcingButtonsFollowTheActiveInjectors)
{
    Reaction_Bench bench(448);
    bench.F.Config.Inject_Num = 6;
    bench.Controller.State().Params['F'][1] = 6;
    // On petrol nothing follows the flags.
    bench.Controller.State().Work_Mode = 1;
    bench.Reply();
    EXPECT_TRUE(bench.View.Forcing_Counts.empty());
    EXPECT_EQ(bench.View.Any_Forced_Calls, 0);

    // On gas the buttons of the existing cylinders follow the flags, then the all-injectors button.
    bench.Controller.State().Work_Mode = 4;
    // Bit n stands for cylinder n + 1: the value is 0x25, with bits 0, 2 and 5 set.
    bench.Controller.State().Forced_Injectors = 0x05 | 0x20; // cylinders 1, 3 and 6
    bench.Reply();
    EXPECT_EQ(bench.View.Forcing_Counts, std::vector<int> { 6 });
    // The last two entries are still false from the start, as a call for six cylinders does not
    // write them.
    EXPECT_EQ(bench.View.Forcing, (std::array<bool, 8> { true, false, true, false, false, true }));
    EXPECT_EQ(bench.View.Any_Forced_Calls, 1);

    // In the injector-set mode all eight follow, on any work state.
    bench.F.Controls.Inject_Set_Down = true;
    bench.Controller.State().Work_Mode = 1;
    // Emptied so that the list holds only the call made in injector-set mode. The configuration
    // still says six cylinders and the work mode is petrol, which gave no call at all before, yet
    // eight are expected.
    bench.View.Forcing_Counts.clear();
    bench.Reply();
    EXPECT_EQ(bench.View.Forcing_Counts, std::vector<int> { 8 });
}
