// Reactions to current-data replies: status texts in the ring, work and level
// mode, the error list.  The replies are the emulator's '#' frames.
#include "codec_fixture.h"
#include "controller_emulator/controller_protocol.h"
#include "link/current_data_reactions.h"
#include "link/status_ring.h"
#include "link/transfer_state.h"
#include <gtest/gtest.h>

namespace
{

struct Null_Display : Status_Display {
    void Show_Status(const Status_Colour&, const QString& text) override { Shown = text; }
    void Hide_Status() override { Shown.clear(); }
    QString Shown;
};
struct Null_Timer : Status_Timer {
    void Start_Status_Timer() override { }
    void Stop_Status_Timer() override { }
};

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
};

struct Reaction_Bench {
    explicit Reaction_Bench(int version = 448, bool kr = false)
        : Controller(
            emulator::Controller_State::Defaults(QStringLiteral("Dunmar"), version, emulator::Protocol_Class::Scripted))
        , F(version)
        , Ring(Display, Timer)
        , Reactions(F.Codec, Transfer, Ring, View)
    {
        Controller.State().Live_Frozen = true;
        F.Link.Link_Connected = true;
        F.Link.Current_Data_Length = Controller.State().Lengths().Current_Data;
        F.Codec.Set_KR_Model(kr);
    }
    emulator::Live_Data& Live() { return Controller.State().Live; }
    // One '#' reply of the controller as it stands.
    void Reply()
    {
        const QByteArray reply = Controller.Current_Data_Reply();
        F.Link.Set_Reply(reinterpret_cast<const uint8_t*>(reply.constData()), int(reply.size()));
        Reactions.Process_Current_Data();
    }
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
};

} // namespace

TEST(Current_Data_Reactions, FirstReplyWithEngineRunningAndNormalPressurePostsNothing)
{
    Reaction_Bench bench;
    bench.Reply();
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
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
    EXPECT_EQ(std::count(bench.View.Sounds.begin(), bench.View.Sounds.end(), 6), 1);
    EXPECT_EQ(bench.View.Engine_Stops, 1);
}

TEST(Current_Data_Reactions, LowPressureKeepsTheInjectorButtonsDisabled)
{
    Reaction_Bench bench;
    bench.Live().Gas_Pressure_Normal = false;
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
    for (int i = 0; i < 3; ++i) {
        bench.Live().Lanos_Mode = true;
        bench.Reply();
    }
    EXPECT_EQ(bench.Ring_Texts(), QStringList { "Error_Mode_LANOS" });
    EXPECT_EQ(std::count(bench.View.Sounds.begin(), bench.View.Sounds.end(), 12), 1);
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
    bench.Transfer.Save_Mark_Map = bench.Transfer.Save_Mark_Flags = false;
    bench.Reply();
    EXPECT_FALSE(bench.Transfer.Save_Mark_Flags);
}

TEST(Current_Data_Reactions, KRModelPostsNoLowPressure)
{
    Reaction_Bench bench(160, true);
    bench.Live().Gas_Pressure_Normal = false;
    bench.Reply();
    EXPECT_TRUE(bench.Ring_Texts().isEmpty());
}

TEST(Current_Data_Reactions, NothingIsPostedWhileNotConnected)
{
    Reaction_Bench bench;
    bench.F.Link.Link_Connected = false;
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
    const int first = bench.View.Memos;
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first);
    bench.Live().Error_Byte_1 = 0x01;
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first + 1);
    bench.Reactions.Request_Memo_Rebuild();
    bench.Reply();
    EXPECT_EQ(bench.View.Memos, first + 2);
}

TEST(Current_Data_Reactions, WorkModeAndLamps)
{
    Reaction_Bench bench;
    bench.F.Config.Level_Type = QStringLiteral("RESERVE");
    bench.Controller.State().Work_Mode = 1;
    bench.Reply();
    EXPECT_EQ(bench.View.Work_Mode_Key, "Panel_WorkMode_Petrol");
    EXPECT_EQ(bench.View.Work_Mode_Item, 14);
    Level_LEDs yellow;
    yellow.Yellow = true;
    EXPECT_EQ(bench.View.LEDs, yellow);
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
    live.Level_Counter = uint32_t(300) << 21;
    const Level_Display d = Compute_Level_Display(live, cfg);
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
