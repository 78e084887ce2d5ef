/*
 * Drives the check script of a gas-system controller against a simulated controller and window,
 * and pins down its steps, messages, limits and endings. The host records what the script shows
 * and requests, while the fixture's Reply stands for one data reply: it ends the running wait,
 * confirms writes and hands control back to the script. Whole checks go through
 * Start_Stop_Check_Script and Run; single script words go through Run_Fixed, which executes a
 * short program until it ends or has to wait. No clock is involved, so time passes when a test
 * sets Wait to 0.
 */
#include "zendar/zendar_check_script.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A controller and a window as the script sees them. Texts come back as their keys, so messages read as keys;
// mode requests switch the controller at once, and the engines the script hands over to finish on the next reply.
class Fake_Check_Host : public Check_Script_Host
{
public:
    // Shared by test and host: the tests set engine, temperatures and pressures here, and
    // Set_Pending_Request changes Work_State in the same object, so a mode switch is visible to
    // the script's next read of Live.
    Check_Live_Values Live_Values;
    Check_Setup Setup_Values;
    // Way back into the script for results that the scaler and calibration steps deliver
    // themselves. The fixture constructor sets it; the tests that build their own host leave it
    // null, so they must not run into those steps.
    Zendar_Check_Script* Script = nullptr;
    bool Link = true;
    bool Saves = true; // the controller reports saved data after a write
    bool Scaler_Finds = true;
    // Counted down by RPM_Scaler_Step and not reset between searches. Tests that need a search
    // still running put 1000 here, far more than the replies they send.
    int Scaler_Replies = 1; // replies the scaler takes
    bool Calibration_Succeeds = true;

    QString Caption;
    QStringList Captions;
    int Icon = 0;
    uint32_t Colour = 0;
    QStringList Errors;
    int Wait = 0; // 0 = off
    // History of the intervals started. Stop_Wait and Reply clear Wait but leave this list, so a
    // test can still count or find waits that are long over.
    std::vector<int> Waits;
    std::vector<int> Requests;
    bool Data_Shown = false;
    bool Ignore_Shown = false;
    QString Start_Caption;
    bool Start_Enabled = true;
    bool Start_Pressed = false;
    bool Spinner = false;
    int Factory_Configurations = 0;
    int Factory_Maps = 0;
    bool Detecting = false;
    bool Injection_Dialog = false;
    bool RPM_Dialog = false;
    bool Scaler = false;
    int Scaler_Stops = 0;
    bool Calibrating = false;
    // Set by the two factory writes and consumed by the fixture's Reply, so a confirmation arrives
    // one reply after the write and not inside the write call.
    bool Save_Pending = false;
    // Filled by the fixture's Reply, not by the host. A step is added when it differs from the
    // last one, so steps that begin and end within one reply do not appear.
    std::vector<int> Steps_Seen;
    std::vector<int> Cut_Offs;

    Check_Live_Values Live() const override { return Live_Values; }
    Check_Setup Setup() const override { return Setup_Values; }
    bool Connected() const override { return Link; }
    QString Text(const QString& key) const override { return key; }
    void Set_Message_Caption(const QString& text) override
    {
        // Caption holds the present text, which the script may extend or replace; Captions keeps
        // each text set, so a message that was overwritten within the same reply can still be
        // found.
        Caption = text;
        Captions << text;
    }
    QString Message_Caption() const override { return Caption; }
    void Show_Message_Icon(int icon) override { Icon = icon; }
    void Set_Message_Colour(uint32_t colour) override { Colour = colour; }
    void Show_Script_Error(const QString& text) override { Errors << text; }
    void Start_Wait(int ms) override
    {
        // The interval doubles as the running flag: Wait_Running is true while this is not 0.
        // Nothing counts it down, so the wait lasts until Stop_Wait, Reply or the test itself
        // clears it.
        Wait = ms;
        Waits.push_back(ms);
    }
    void Stop_Wait() override { Wait = 0; }
    bool Wait_Running() const override { return Wait != 0; }
    void Set_Cut_Off_Interval(int ms) override { Cut_Offs.push_back(ms); }
    // Request 6 puts Work_State to 4 and request 7 puts it to 1; other codes are just recorded.
    // The switch happens inside this call, so a wait the script starts afterwards is its own rule
    // and not caused by a slow controller.
    void Set_Pending_Request(Request_Code request, Request_Cause) override
    {
        const int code = int(request);
        Requests.push_back(code);
        if (code == 6)
            Live_Values.Work_State = 4;
        if (code == 7)
            Live_Values.Work_State = 1;
    }
    void Show_Data_Panel(bool shown) override { Data_Shown = shown; }
    void Set_Data_Value(int, const QString&, const QString&, uint32_t) override { }
    void Set_Data_Value_Text(int, const QString&) override { }
    bool Data_Value_Visible(int) const override { return true; }
    void Show_Ignore_Button(bool shown) override { Ignore_Shown = shown; }
    void Set_Start_Caption(const QString& text) override { Start_Caption = text; }
    void Enable_Start(bool enabled) override { Start_Enabled = enabled; }
    void Show_Start_Pressed(bool pressed) override { Start_Pressed = pressed; }
    void Show_Spinner(bool shown, bool) override { Spinner = shown; }
    void Next_Spinner_Frame() override { }
    void Write_Factory_Configuration() override
    {
        ++Factory_Configurations;
        // With Saves false the write is still counted but no confirmation follows, which is how
        // the tests bring about a controller that does not report its data as saved.
        Save_Pending = Saves;
    }
    void Write_Factory_Map() override
    {
        ++Factory_Maps;
        Save_Pending = Saves;
    }
    void Press_First_Gas_Injector() override { }
    void Start_Inject_Detect() override { Detecting = true; }
    bool Inject_Detect_Running() const override { return Detecting; }
    void Stop_Inject_Detect() override { Detecting = false; }
    void Open_Injection_Dialog() override { Injection_Dialog = true; }
    void Open_RPM_Dialog() override { RPM_Dialog = true; }
    void Start_RPM_Scaler() override { Scaler = true; }
    bool RPM_Scaler_Running() const override { return Scaler; }
    // Counts the request and leaves Scaler true, so the script still finds the search running
    // after asking it to stop. The stop test needs this to see the script waiting for the search
    // to wind up.
    void Stop_RPM_Scaler() override { ++Scaler_Stops; }
    void RPM_Scaler_Step() override
    {
        // The count is lowered before the test: with 1 the first step ends the search, with 3 the
        // first two return early and the third ends it.
        if (--Scaler_Replies > 0)
            return;
        // Cleared before the failure is reported, so the script does not find a search still
        // running while it ends. The result text has to be set before Fail_Check_Script, because
        // the failed caption is expected to contain it.
        Scaler = false;
        if (!Scaler_Finds) {
            Script->Check_Result_Text = QStringLiteral("MSG_ERR_RPM_Scaler");
            Script->Fail_Check_Script();
        }
    }
    void Clear_RPM_Scaler_Running() override { Scaler = false; }
    void Start_Auto_Calibration() override { Calibrating = true; }
    bool Auto_Calibration_Running() const override { return Calibrating; }
    void Stop_Auto_Calibration() override { Calibrating = false; }
    void Auto_Calibration_Step() override
    {
        // The calibration ends on its first step. The running flag goes down before the callback,
        // so the script sees a finished calibration when it handles the result; an error text goes
        // along on failure only.
        Calibrating = false;
        Script->Auto_Calibration_Finished(
            Calibration_Succeeds, Calibration_Succeeds ? QString() : QStringLiteral("ACB_Error"));
    }
};

// An idling LPG car whose values sit inside every window.
struct Check_Fixture : ::testing::Test {
    // Host must stay declared before Script: members are built in this order and destroyed in
    // reverse, so the host exists for the script's whole life.
    Fake_Check_Host Host;
    Zendar_Check_Script Script { Host };

    Check_Fixture()
    {
        Host.Script = &Script;
        // Temperatures are in tenths of a degree and pressures in hundredths of a bar: 600 is 60.0
        // °C, 140 is 1.40 bar. The pressure difference is 140 - 40 = 100, or 1.00 bar. The first
        // four cylinders have petrol pulses, so a test with more injectors must fill in the
        // others.
        Host.Live_Values.Engine_Running = true;
        Host.Live_Values.Vaporizer_Temperature = 600;
        Host.Live_Values.Gas_Temperature = 300;
        Host.Live_Values.Vaporizer_Pressure = 140;
        Host.Live_Values.Collector_Pressure = 40;
        Host.Live_Values.Petrol_Time = { 3000, 3000, 3000, 3000, 0, 0, 0, 0 };
        Host.Live_Values.Work_State = 1;
    }

    // One data reply: a running wait is over by then, a write is confirmed, a detection has ended.
    void Reply()
    {
        // The order matters: the wait ends first, then a pending save or detection is reported,
        // and Receive_Reply comes last so the script can act on these in the same reply. Each flag
        // is cleared before its callback, so anything the callback starts is kept for the next
        // reply. Tests that need a wait or detection to stay running call Receive_Reply directly.
        Host.Wait = 0;
        if (Host.Save_Pending) {
            Host.Save_Pending = false;
            Script.Data_Saved();
        }
        if (Host.Detecting) {
            Host.Detecting = false;
            Script.Inject_Detect_Finished(QStringLiteral("SequentInjection"));
        }
        Script.Receive_Reply(true);
        if (Host.Steps_Seen.empty() || Host.Steps_Seen.back() != Script.Current_Step())
            Host.Steps_Seen.push_back(Script.Current_Step());
    }
    // Replies until the script ends or the step is reached.
    void Run(int until_step = -1, int limit = 400)
    {
        // The step is tested before the reply, so on return the wanted step is current but its
        // program has not yet run; one more Reply starts it. The limit keeps a check that waits
        // for ever from hanging the test, and reaching it raises no error, so callers must check
        // the step or the running flag.
        for (int i = 0; i < limit && Script.Check_Script_Running; ++i) {
            if (Script.Current_Step() == until_step)
                return;
            Reply();
        }
    }
    std::vector<int> Steps() const
    {
        // Step_At counts from 1, hence the loop from 1 up to and including Step_Count.
        std::vector<int> steps;
        for (int i = 1; i <= Script.Step_Count(); ++i)
            steps.push_back(Script.Step_At(i));
        return steps;
    }
    // Compares whole captions, not parts of them, so the double and trailing spaces in the
    // expected texts are significant.
    bool Shown(const QString& caption) const { return Host.Captions.contains(caption); }
};

} // namespace

TEST(Zendar_Check_Messages, TableAndColours)
{
    // Samples both ends of the filled ranges and the gaps next to them: 9 has a key and 10 has
    // none, 67 has one and 68 has none. Number 0 also gives an empty key.
    EXPECT_EQ(Get_Check_Message_Key(1), "MSG_Start");
    EXPECT_EQ(Get_Check_Message_Key(9), "MSG_Continue");
    EXPECT_EQ(Get_Check_Message_Key(10), "");
    EXPECT_EQ(Get_Check_Message_Key(33), "MSG_AutoCalibr");
    EXPECT_EQ(Get_Check_Message_Key(50), "MSG_ERR_Default");
    EXPECT_EQ(Get_Check_Message_Key(65), "MSG_ERR_RPM_Scaler_Recom");
    EXPECT_EQ(Get_Check_Message_Key(67), "MSG_ERR_Connect");
    EXPECT_EQ(Get_Check_Message_Key(68), "");
    EXPECT_EQ(Get_Check_Message_Key(112), "MSG_OK_AutoCalibr");
    EXPECT_EQ(Get_Check_Message_Key(0), "");
    EXPECT_EQ(Get_Check_Message_Color(51, 7), 0xFFFFFFu);
    EXPECT_EQ(Get_Check_Message_Color(52, 7), 0xFF0000u);
    EXPECT_EQ(Get_Check_Message_Color(53, 7), 0x00FFFFu);
    EXPECT_EQ(Get_Check_Message_Color(54, 7), 0xFF0000u);
    // A colour code outside the table returns the second argument, so 55 with 7 gives 7, while 51
    // to 54 ignore it.
    EXPECT_EQ(Get_Check_Message_Color(55, 7), 7u);
}

// One engine state and the step list it must produce. Collector is in hundredths of a bar;
// Sensitivity, Virtual and Detection go into the setup's supported features before the start.
struct Step_List_Case {
    const char* Name;
    bool Running, KR;
    int Collector;
    bool Sensitivity, Virtual, Detection;
    std::vector<int> Steps;
};

TEST_F(Check_Fixture, StepListFollowsEngineModelAndCapabilities)
{
    // The plain running list is the base. Detection puts 40 in place of 41, and a supported
    // threshold puts 43 in place of 44 unless RPM is virtual. KR drops 34 and 36 to 39. With the
    // engine off the scaler step moves up behind 31 and is not repeated near the end; KR or
    // missing vacuum cuts the list short with 102 or 103.
    const Step_List_Case cases[] = {
        { "running", true, false, 40, false, false, false,
            { 21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 44, 45, 100 } },
        { "running, threshold and detection", true, false, 40, true, false, true,
            { 21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 40, 42, 43, 45, 100 } },
        { "running, virtual RPM", true, false, 40, true, true, false,
            { 21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 44, 45, 100 } },
        { "running KR", true, true, 40, false, false, false, { 21, 22, 31, 32, 33, 35, 41, 42, 44, 45, 100 } },
        { "off", false, false, 100, true, false, false,
            { 21, 22, 31, 43, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 45, 100 } },
        // The scaler step names what it searches: virtual RPM searches no threshold, engine off or not.
        { "off, virtual RPM", false, false, 100, true, true, false,
            { 21, 22, 31, 44, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 45, 100 } },
        { "off KR", false, true, 100, true, false, false, { 21, 22, 31, 102 } },
        { "off, no vacuum", false, false, 0, true, false, false, { 21, 22, 31, 103 } },
    };
    for (const Step_List_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Live_Values.Engine_Running = c.Running;
        Host.Live_Values.KR_Model = c.KR;
        Host.Live_Values.Collector_Pressure = c.Collector;
        Host.Setup_Values.RPM_Sensitiv_Supported = c.Sensitivity;
        Host.Setup_Values.RPM_Virtual = c.Virtual;
        Host.Setup_Values.Inject_Detect_Supported = c.Detection;
        // The same script object is started again for each case without running to an end, so a
        // list left over from the case before would show up as a difference.
        Script.Start_Check_Script();
        EXPECT_EQ(Steps(), c.Steps);
        EXPECT_EQ(Script.Current_Step(), 21);
        EXPECT_EQ(Script.PC(), 0); // the first step's program runs at the next reply
    }
}

TEST_F(Check_Fixture, PassingRunWalksEveryStepAndEndsGreenOnPetrol)
{
    Host.Setup_Values.Inject_Detect_Supported = true;
    Script.Start_Stop_Check_Script();
    EXPECT_TRUE(Script.Check_Script_Running);
    Run();
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_TRUE(Host.Errors.isEmpty()) << Host.Errors.join(QLatin1Char('|')).toStdString();
    // The first reply runs the two opening steps through to the factory step.
    const std::vector<int> order { 31, 32, 33, 34, 35, 37, 36, 38, 39, 40, 42, 44, 45, 100 };
    std::vector<int> seen;
    for (int step : Host.Steps_Seen)
        if (seen.empty() || seen.back() != step)
            seen.push_back(step);
    EXPECT_EQ(seen, order);
    // The figures follow from the fixture's values: collector 40 reads 0.4, vaporizer 140 reads
    // 1.4, and their difference of 100 reads 1 without decimals. The detected type is the text
    // that Reply passes to Inject_Detect_Finished.
    for (const char* message :
        { "MSG_OK_Default", "MSG_OK_Petrol_Inject", "MSG_OK_Temp_Sensor", "MSG_OK_Press_Sensor", "MSG_OK_Temp_Vap",
            "MSG_OK_Press_Coll  <<0.4 (Dim_Bar_Long)>> ", "MSG_OK_Press_Vap  <<1.4 (Dim_Bar_Long)>> ",
            "MSG_OK_Press_Diff  <<1 (Dim_Bar_Long)>> ", "MSG_OK_Tightness ", "MSG_OK_Injection <<SequentInjection>>",
            "MSG_OK_RPM_Scaler_Only ", "MSG_OK_AutoCalibr " })
        EXPECT_TRUE(Shown(QLatin1String(message))) << message;
    EXPECT_EQ(Host.Caption, "MSG_Completion");
    EXPECT_EQ(Host.Icon, 4);
    EXPECT_EQ(Host.Colour, 0xFF0000u);
    EXPECT_EQ(Host.Factory_Configurations, 1);
    EXPECT_EQ(Host.Factory_Maps, 1);
    EXPECT_EQ(Host.Live_Values.Work_State, 1); // back on petrol
    EXPECT_EQ(Host.Start_Caption, "Start");
    EXPECT_TRUE(Host.Start_Enabled);
    EXPECT_FALSE(Host.Start_Pressed);
    EXPECT_FALSE(Host.Spinner);
    // Each step's success waits 3 s before the next; mode changes wait the reply delay and half a second.
    EXPECT_NE(std::find(Host.Waits.begin(), Host.Waits.end(), 3000), Host.Waits.end());
    // 600 is a reply delay of 100 plus 500 ms. The mode request test below shows the same sum with
    // a delay of 250.
    EXPECT_NE(std::find(Host.Waits.begin(), Host.Waits.end(), 600), Host.Waits.end());
    // The petrol times are held 5 s while the check runs, and the link's 2 s window is back at its end.
    EXPECT_EQ(Host.Cut_Offs, (std::vector<int> { 5000, 2000 }));
}

TEST_F(Check_Fixture, StepMessagesShowWhatIsTestedBeforeTheResult)
{
    Script.Start_Stop_Check_Script();
    // Run stops as step 36 becomes current, before its message exists; the extra Reply brings it
    // up. Step 37 comes before 36 in the list, so the collector message is already in the history
    // by then.
    Run(36);
    Reply();
    // The window under test is named after the step's message, in the locale's decimal form.
    EXPECT_TRUE(Shown(QStringLiteral("MSG_Press_Vap  1.4 Dim_Bar_Long +/- 0.2.")))
        << Host.Captions.join('|').toStdString();
    EXPECT_TRUE(Shown(QStringLiteral("MSG_Temp_Vap 21 \u00B0C")));
    EXPECT_TRUE(Shown(QStringLiteral("MSG_Press_Coll  0.4 Dim_Bar_Long +/- 0.2.")));
}

TEST_F(Check_Fixture, FactoryStepGivesUpAfterSixChecksWithoutSaved)
{
    Host.Saves = false;
    Script.Start_Stop_Check_Script();
    Run();
    EXPECT_FALSE(Script.Check_Script_Running);
    // The configuration is written once and not retried, and the map is not written at all,
    // because it waits for the configuration to be confirmed.
    EXPECT_EQ(Host.Factory_Configurations, 1);
    EXPECT_EQ(Host.Factory_Maps, 0);
    EXPECT_EQ(std::count(Host.Waits.begin(), Host.Waits.end(), 300), 6);
    EXPECT_EQ(Host.Caption, "MSG_ERR_Default");
    EXPECT_EQ(Host.Icon, 3);
    EXPECT_EQ(Host.Colour, 0x00FFFFu);
}

TEST_F(Check_Fixture, FactoryStepGoesOnWhenSavedAtTheThirdCheck)
{
    Host.Saves = false;
    Script.Start_Stop_Check_Script();
    int checks = 0;
    // The check starts in step 21 and passes 22 on the way to 31, so the loop has to accept all
    // three or it would end before the factory step.
    while (Script.Current_Step() == 31 || Script.Current_Step() == 21 || Script.Current_Step() == 22) {
        // Counts a turn only while the 300 ms wait is running, and confirms the first write by
        // hand at the third one. The equality with 3 holds once, so later waits do not confirm
        // again.
        if (Host.Wait == 300 && ++checks == 3)
            Script.Data_Saved();
        // Once the map is written, the pending flag is raised so that the Reply below confirms it
        // at once. Without this the map would stay unconfirmed, since Saves was false when it was
        // written.
        if (Host.Factory_Maps == 1 && checks >= 3)
            Host.Saves = true, Host.Save_Pending = true;
        Reply();
        ASSERT_TRUE(Script.Check_Script_Running);
    }
    EXPECT_EQ(Host.Factory_Maps, 1);
    EXPECT_EQ(Script.Current_Step(), 32);
    EXPECT_TRUE(Shown(QStringLiteral("MSG_OK_Default ")));
}

TEST_F(Check_Fixture, TemperatureBelowTheMarkKeepsTheStepWaiting)
{
    // 209 is 20.9 °C, one tenth below the mark of 21 °C, so the step has to keep waiting however
    // many replies arrive.
    Host.Live_Values.Vaporizer_Temperature = 209;
    Script.Start_Stop_Check_Script();
    Run(35);
    for (int i = 0; i < 20; ++i)
        Reply();
    EXPECT_EQ(Script.Current_Step(), 35);
    EXPECT_TRUE(Host.Ignore_Shown);
    // Reply cleared the wait before the script ran, so finding 300 here means the script started a
    // new one during that same reply.
    EXPECT_EQ(Host.Wait, 300); // a new round after every test
    // Reached: the message names the temperature the dial shows, with the mark it passed.
    Host.Live_Values.Vaporizer_Temperature = 653;
    Reply();
    EXPECT_TRUE(Shown(QStringLiteral("MSG_OK_Temp_Vap 65.3 \u00B0C (\u2265 21 \u00B0C)")))
        << Host.Captions.join('|').toStdString();
    EXPECT_FALSE(Shown(QStringLiteral("MSG_OK_Temp_Vap 21 \u00B0C")));
}

TEST_F(Check_Fixture, ConditionFalseResumesAtTheWaitBeforeIt)
{
    // Words are counted from 1. Word 1 starts a wait of 300, word 3 is the condition and word 4
    // its offset. When the condition is false, -3 counted from word 4 leads back to word 1; when
    // it is true, the run goes on at word 5 with message 9, icon 1 and colour 51. The final 0 ends
    // the program.
    Script.Run_Fixed({ 7, 300, 203, -3, 8, 9, 1, 51, 0 });
    EXPECT_EQ(Host.Waits, (std::vector<int> { 300 }));
    Host.Live_Values.Vaporizer_Temperature = 100;
    // Stands for the wait running out. Run_Check_Script then carries on from the place where the
    // program stopped, not from its beginning.
    Host.Wait = 0;
    Script.Run_Check_Script();
    EXPECT_EQ(Host.Waits.size(), 2u); // back to the wait
    EXPECT_TRUE(Host.Captions.isEmpty());
    Host.Live_Values.Vaporizer_Temperature = 210;
    Host.Wait = 0;
    Script.Run_Check_Script();
    EXPECT_EQ(Host.Caption, "MSG_Continue"); // after the offset word
    EXPECT_EQ(Host.Icon, 1);
    EXPECT_EQ(Host.Colour, 0xFFFFFFu);
}

TEST_F(Check_Fixture, JumpsAndLoopCounters)
{
    // 1 jumps to an index, 2 by an offset; the loop runs its body limit times more, then resets its counter.
    Script.Run_Fixed({ 1, 7, 8, 4, 3, 53, 8, 1, 1, 51, 0 });
    EXPECT_EQ(Host.Captions, (QStringList { QStringLiteral("MSG_Start") }));
    Host.Captions.clear();
    // The offset 6 is counted from the jump word itself: 1 + 6 = 7, where message 5 begins.
    // Message 4 is skipped again.
    Script.Run_Fixed({ 2, 6, 8, 4, 3, 53, 8, 5, 3, 53, 0 });
    EXPECT_EQ(Host.Captions, (QStringList { QStringLiteral("MSG_Stopped") }));
    Host.Captions.clear();
    // The loop word is word 5, followed by the distance back, the limit and the counter. 5 - 4 = 1
    // returns to the message; with a limit of 2 it is shown once and then twice more, which gives
    // three captions. Word 8 is the counter, and it must be 0 again so the loop can be entered
    // afresh.
    Script.Run_Fixed({ 8, 9, 1, 51, 3, 4, 2, 0, 0 });
    EXPECT_EQ(Host.Captions.size(), 3);
    EXPECT_EQ(Script.Word_At(8), 0);
}

TEST_F(Check_Fixture, ScriptErrorsShownOnceAndSkipped)
{
    // Reserved words and missing actions are passed over; the run goes on and ends normally.
    Script.Run_Fixed({ 4, 6, 30, 19, 300, -1, 8, 9, 1, 51, 0 });
    EXPECT_EQ(Host.Captions, (QStringList { QStringLiteral("MSG_Continue") }));
    // The program holds several faulty words but one error is shown, and it names the first of
    // them, word 4.
    ASSERT_EQ(Host.Errors.size(), 1);
    EXPECT_EQ(Host.Errors[0], "Error In Script\n\rScript number : 1\n\rScript : 4");
    // A new program on the same script object adds no second error, so the shown-once rule
    // outlasts a single program.
    Script.Run_Fixed({ 45, 0 });
    EXPECT_EQ(Host.Errors.size(), 1);
}

TEST_F(Check_Fixture, UnknownConditionFailsAndReturnsARunningEngineToPetrol)
{
    Host.Live_Values.Work_State = 4;
    // Run_Fixed is used here without starting a check, so the running flag is raised by hand;
    // otherwise the test could not see the failure clear it.
    Script.Check_Script_Running = true;
    Script.Run_Fixed({ 230, 2, 8, 9, 1, 51, 0 });
    EXPECT_EQ(Host.Errors.size(), 1);
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Failed ");
    // The engine runs and Work_State is 4, so ending the script has to request 7, the return to
    // petrol. With the engine stopped no such request is expected, as the engine-off test shows.
    EXPECT_EQ(Host.Requests, (std::vector<int> { 7 }));
    EXPECT_FALSE(Host.Captions.contains(QStringLiteral("MSG_Continue")));
}

TEST_F(Check_Fixture, OverlongProgramFailsTheScript)
{
    Script.Check_Script_Running = true;
    std::vector<int> words(101, 25);
    // Built by hand: an initializer list cannot be made from a vector.
    Script.Run_Fixed({ 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,
        25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,
        25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25,
        25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 25, 0 });
    // Ends as an unknown condition does: one error for the whole program, the running flag cleared
    // and the failed caption shown.
    EXPECT_EQ(Host.Errors.size(), 1);
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Failed ");
}

// Live pressures in hundredths of a bar and the window test to call. Which selects the method;
// Inside is the result it must return.
struct Window_Case {
    const char* Name;
    bool LPG;
    int Vaporizer, Collector;
    int Which; // 0 vaporizer, 1 collector, 2 difference
    bool Inside;
};

TEST_F(Check_Fixture, PressureWindowBoundaries)
{
    // Limits belong to the window: for LPG 120 and 160 pass while 119 and 161 fail. The difference
    // is vaporizer minus collector, so 119 against 40 gives 79, just below the lower limit of 80,
    // and 161 gives 121, just above 120.
    const Window_Case cases[] = {
        { "LPG 1.20", true, 120, 40, 0, true },
        { "LPG 1.19", true, 119, 40, 0, false },
        { "LPG 1.60", true, 160, 40, 0, true },
        { "LPG 1.61", true, 161, 40, 0, false },
        { "CNG 1.90", false, 190, 40, 0, true },
        { "CNG 1.89", false, 189, 40, 0, false },
        { "CNG 2.60", false, 260, 40, 0, true },
        { "CNG 2.61", false, 261, 40, 0, false },
        { "collector 0.60", true, 140, 60, 1, true },
        { "collector 0.61", true, 140, 61, 1, false },
        { "collector 0.20", true, 140, 20, 1, true },
        { "collector 0.19", true, 140, 19, 1, false },
        { "difference 0.80", true, 120, 40, 2, true },
        { "difference 0.79", true, 119, 40, 2, false },
        { "difference 1.20", true, 160, 40, 2, true },
        { "difference 1.21", true, 161, 40, 2, false },
        { "CNG difference 1.50", false, 190, 40, 2, true },
        { "CNG difference 2.21", false, 261, 40, 2, false },
    };
    for (const Window_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Setup_Values.Windows = Set_Check_Pressure_Windows(c.LPG);
        Host.Live_Values.Vaporizer_Pressure = c.Vaporizer;
        Host.Live_Values.Collector_Pressure = c.Collector;
        // A test outside its window raises the Ignore button on the shared host, so it is lowered
        // before each case; the last expectation would otherwise read the state of the case
        // before.
        Host.Ignore_Shown = false;
        Host.Caption = QStringLiteral("Step");
        const bool inside = c.Which == 0 ? Script.Test_Pvap_Window()
            : c.Which == 1               ? Script.Test_Pcoll_Window()
                                         : Script.Test_Pdiff_Window();
        EXPECT_EQ(inside, c.Inside);
        EXPECT_EQ(Host.Ignore_Shown, !c.Inside);
    }
}

TEST_F(Check_Fixture, PressureOutsideItsWindowShowsSuspendedValueAndAdvice)
{
    Host.Live_Values.Vaporizer_Pressure = 119;
    Host.Caption = QStringLiteral("MSG_Press_Vap");
    EXPECT_FALSE(Script.Test_Pvap_Window());
    // Outside the window the step's own caption is replaced by the suspended form with measured
    // value and advice. Inside it, the value is appended to the caption already there, and
    // Check_Result_Text keeps just the appended part.
    EXPECT_EQ(Host.Caption, "MSG_Suspended MSG_ERR_Press_Vap <<1.19 (Dim_Bar_Long)>> MSG_ERR_Press_Vap_Recom");
    EXPECT_EQ(Host.Icon, 3);
    EXPECT_EQ(Host.Colour, 0x00FFFFu);
    Host.Live_Values.Vaporizer_Pressure = 150;
    Host.Caption = QStringLiteral("MSG_Press_Vap");
    EXPECT_TRUE(Script.Test_Pvap_Window());
    EXPECT_EQ(Host.Caption, "MSG_Press_Vap  <<1.5 (Dim_Bar_Long)>> ");
    EXPECT_EQ(Script.Check_Result_Text, " <<1.5 (Dim_Bar_Long)>> ");
}

TEST_F(Check_Fixture, DecimalFormIsShortestWithTheLocaleSeparator)
{
    // Overrides only the separator, and a separate script is built on this host because the
    // fixture's script is bound to its own. The other tests use the default, which gives a point.
    struct Decimal_Host : Fake_Check_Host {
        QChar Decimal_Point() const override { return QLatin1Char(','); }
    } host;
    Zendar_Check_Script script(host);
    EXPECT_EQ(script.Bar_Text(140), "1,4");
    EXPECT_EQ(script.Bar_Text(100), "1");
    EXPECT_EQ(script.Bar_Text(119), "1,19");
    // Values below one bar keep their leading zeros: 5 gives 0,05 and -35 gives -0,35. Trailing
    // zeros go, so 100 becomes 1 with no separator.
    EXPECT_EQ(script.Bar_Text(5), "0,05");
    EXPECT_EQ(script.Bar_Text(-35), "-0,35");
}

// Silent lists cylinder numbers from 1, the way the message names them; an empty Text means the
// test finds nothing wrong.
struct Petrol_Case {
    int Count;
    std::vector<int> Silent;
    const char* Text;
};

TEST_F(Check_Fixture, MissingPetrolPulsesNameTheirCylinders)
{
    // Cylinders beyond the injector count are ignored, so 5 and 6 may be silent on a four-cylinder
    // engine. With a count of 7, a silent 7 is left out of the list as well.
    const Petrol_Case cases[] = {
        { 6, { 2, 6 }, "MSG_ERR_Petrol_Inject: N2 N6" },
        { 6, { 5 }, "MSG_ERR_Petrol_Inject: N5" },
        { 4, { 1, 3, 4 }, "MSG_ERR_Petrol_Inject: N1 N3 N4" },
        { 4, { 5, 6 }, "" },
        { 7, { 7 }, "" }, // the seventh is looked at only with eight
        { 7, { 5, 6, 7 }, "MSG_ERR_Petrol_Inject: N5 N6" },
        { 8, { 7, 8 }, "MSG_ERR_Petrol_Inject: N7 N8" },
        { 8, {}, "" },
    };
    for (const Petrol_Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Host.Setup_Values.Inject_Num = c.Count;
        // All eight cylinders get a pulse before the silent ones are set to 0, so no zero is
        // carried over from an earlier case. Cylinder numbers start at 1 and the array at 0, hence
        // the subtraction.
        Host.Live_Values.Petrol_Time.fill(2500);
        for (int cylinder : c.Silent)
            Host.Live_Values.Petrol_Time[cylinder - 1] = 0;
        // The result text is not cleared between cases, so those that expect an empty text after a
        // failing one also require this word to reset it.
        Script.Run_Fixed({ 31, 0 });
        EXPECT_EQ(Script.Check_Result_Text, QLatin1String(c.Text));
    }
}

TEST_F(Check_Fixture, PetrolStepFailsWithTheList)
{
    Host.Setup_Values.Inject_Num = 6;
    // Even a time of 1 counts as a pulse; only 0 is silent. Cylinders 7 and 8 are 0 too but lie
    // beyond the six injectors, so the message names 2 and 6.
    Host.Live_Values.Petrol_Time = { 1, 0, 1, 1, 1, 0, 0, 0 };
    Script.Start_Stop_Check_Script();
    Run();
    EXPECT_EQ(Host.Caption, " MSG_ERR_Petrol_Inject: N2 N6");
    EXPECT_EQ(Host.Icon, 3);
    EXPECT_FALSE(Script.Check_Script_Running);
}

struct Sensor_Case {
    const char* Name;
    int Vap_T, Gas_T, Vap_P, Coll_P;
    bool KR;
    const char* Result; // empty: passes
};

TEST_F(Check_Fixture, SensorLimits)
{
    // The limits themselves pass: 1500 and -500 are 150.0 and -50.0 °C, 10 and 300 are 0.10 and
    // 3.00 bar. Each failing case goes beyond one of them, mostly by a single unit, and the
    // expected key tells which sensor was blamed.
    const Sensor_Case cases[] = {
        { "all at the limits", 1500, -500, 300, 10, false, "" },
        { "vaporizer hot", 1501, 0, 100, 40, false, "MSG_ERR_TempVap" },
        { "vaporizer cold", -501, 0, 100, 40, false, "MSG_ERR_TempVap" },
        { "gas temperature broken", 200, 1501, 100, 40, false, "MSG_ERR_TempGas" },
        { "KR has no gas-temperature test", 200, 1501, 100, 40, true, "" },
        { "vaporizer pressure high", 200, 200, 301, 40, false, "MSG_ERR_PressVap" },
        { "vaporizer pressure low", 200, 200, 9, 40, false, "MSG_ERR_PressVap" },
        { "collector pressure low", 200, 200, 100, 9, false, "MSG_ERR_PressCol" },
        { "collector pressure high", 200, 200, 100, 301, false, "MSG_ERR_PressCol" },
    };
    for (const Sensor_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Host.Live_Values.Vaporizer_Temperature = c.Vap_T;
        Host.Live_Values.Gas_Temperature = c.Gas_T;
        Host.Live_Values.Vaporizer_Pressure = c.Vap_P;
        Host.Live_Values.Collector_Pressure = c.Coll_P;
        Host.Live_Values.KR_Model = c.KR;
        Script.Check_Result_Text.clear();
        Host.Caption = QStringLiteral("Step");
        // A failing case ends the script and lowers this flag, so it is raised again for each
        // case. The result text is emptied for the same reason, as it would otherwise carry over.
        Script.Check_Script_Running = true;
        Script.Run_Fixed({ 32, 33, 8, 9, 1, 51, 0 });
        // The first character of an empty string is 0, so this branch is taken for the cases that
        // must fail; the others have to reach message 9 behind the two sensor words.
        if (*c.Result) {
            EXPECT_EQ(Host.Caption, QStringLiteral("MSG_Failed ") + QLatin1String(c.Result));
            EXPECT_FALSE(Script.Check_Script_Running);
        } else {
            EXPECT_EQ(Host.Caption, "MSG_Continue");
        }
    }
}

TEST_F(Check_Fixture, TightnessAllowsATenthOfABar)
{
    // A failure names both pressures: on gas, and after the wait on petrol.
    const std::tuple<int, const char*> cases[]
        = { { 10, "MSG_Continue" }, { 11, "MSG_Failed MSG_ERR_Tightness <<1.4 -> 1.29 (Dim_Bar_Long)>>" },
              { -11, "MSG_Failed MSG_ERR_Tightness <<1.4 -> 1.51 (Dim_Bar_Long)>>" } };
    for (const auto& [drop, caption] : cases) {
        SCOPED_TRACE(drop);
        Host.Live_Values.Vaporizer_Pressure = 140;
        Script.Check_Script_Running = true;
        // Word 41 notes the pressure and 42 compares with it after a wait of 10 s. Run_Fixed
        // returns at the wait, so the pressure changed below is seen by 42 but not by 41. From
        // 140, a drop of 10 to 130 passes and 11 to 129 fails; a rise to 151 fails as well, so the
        // limit holds in both directions.
        Script.Run_Fixed({ 41, 7, 10000, 42, 8, 9, 1, 51, 0 });
        Host.Live_Values.Vaporizer_Pressure = 140 - drop;
        Host.Wait = 0;
        Script.Run_Check_Script();
        EXPECT_EQ(Host.Caption, QLatin1String(caption));
    }
}

TEST_F(Check_Fixture, ModeRequestWaitsOnlyWhenTheModeMustChange)
{
    Host.Live_Values.Work_State = 1;
    Script.Run_Fixed({ 21, 8, 9, 1, 51, 0 });
    // Already in state 1, the script sends no request and starts no wait, so the message appears
    // within the same call.
    EXPECT_EQ(Host.Caption, "MSG_Continue");
    EXPECT_TRUE(Host.Requests.empty());
    Host.Captions.clear();
    Host.Live_Values.Work_State = 4;
    Host.Setup_Values.Reply_Delay = 250;
    Script.Run_Fixed({ 21, 8, 9, 1, 51, 0 });
    // The host has already switched the mode, yet the message is held back: after a request the
    // script waits out the reply delay plus half a second, 250 + 500 = 750, before going on.
    EXPECT_TRUE(Host.Captions.isEmpty());
    EXPECT_EQ(Host.Requests, (std::vector<int> { 7 }));
    EXPECT_EQ(Host.Wait, 750);
}

TEST_F(Check_Fixture, EngineOffAtStartFailsAfterTheFactorySettings)
{
    for (const auto& [kr, collector, reason] :
        { std::tuple { true, 40, "MSG_Engine_OFF" }, std::tuple { false, 0, "MSG_Engine_PressColl_OFF" } }) {
        SCOPED_TRACE(reason);
        // Host and script are reused for the second case, so the write counters start again from
        // 0. The first run must have ended by then, because Start_Stop_Check_Script would stop a
        // running check instead of starting one.
        Host.Factory_Configurations = Host.Factory_Maps = 0;
        Host.Live_Values.Engine_Running = false;
        Host.Live_Values.KR_Model = kr;
        Host.Live_Values.Collector_Pressure = collector;
        Script.Start_Stop_Check_Script();
        Run();
        EXPECT_FALSE(Script.Check_Script_Running);
        EXPECT_EQ(Host.Factory_Configurations, 1);
        EXPECT_EQ(Host.Factory_Maps, 1);
        EXPECT_EQ(Host.Caption, QStringLiteral("MSG_Failed ") + QLatin1String(reason));
        // With the engine stopped the end queues no mode change and leaves Start alone.
        EXPECT_TRUE(std::find(Host.Requests.begin(), Host.Requests.end(), 7) == Host.Requests.end());
    }
}

TEST_F(Check_Fixture, EngineStalledInASensorStepFailsTheScript)
{
    Script.Start_Stop_Check_Script();
    // Step 33 is current but has not run yet, so the engine is already off when its program starts
    // on the next reply.
    Run(33);
    Host.Live_Values.Engine_Running = false;
    Reply();
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Failed MSG_Engine_OFF");
}

TEST_F(Check_Fixture, EngineOffDuringTheScalerStepIsAllowed)
{
    // Keeps the search alive through the replies below. With the engine off, a collector pressure
    // of 100 and threshold support, step 43 comes directly after the factory step, before any
    // sensor step.
    Host.Scaler_Replies = 1000;
    Host.Live_Values.Engine_Running = false;
    Host.Live_Values.Collector_Pressure = 100;
    Host.Setup_Values.RPM_Sensitiv_Supported = true;
    Script.Start_Stop_Check_Script();
    Run(43);
    Reply();
    ASSERT_TRUE(Host.Scaler);
    // These replies reach the script during the search with the engine off, which would fail a
    // sensor step; here the check has to stay in step 43.
    Script.Receive_Reply(true);
    Script.Receive_Reply(true);
    EXPECT_TRUE(Script.Check_Script_Running);
    EXPECT_EQ(Script.Current_Step(), 43);
}

TEST_F(Check_Fixture, IgnoreSkipsAWaitingPressureStep)
{
    Host.Live_Values.Vaporizer_Pressure = 100; // LPG window 1.20..1.60
    Host.Live_Values.Collector_Pressure = 40;
    Script.Start_Stop_Check_Script();
    Run(36);
    for (int i = 0; i < 10; ++i)
        Reply();
    ASSERT_EQ(Script.Current_Step(), 36);
    EXPECT_TRUE(Host.Ignore_Shown);
    EXPECT_TRUE(Host.Caption.startsWith(QStringLiteral("MSG_Suspended")));
    Host.Live_Values.Vaporizer_Pressure = 140;
    // Both pressures are good again before Ignore, so the next step is not judged by the old
    // value: 100 - 40 = 60 would lie below the lower difference limit of 80.
    Host.Live_Values.Collector_Pressure = 40;
    Script.Ignore_Check_Step();
    EXPECT_EQ(Host.Caption, "MSG_Continue ");
    EXPECT_EQ(Host.Icon, 1);
    EXPECT_EQ(Host.Colour, 0xFFFFFFu);
    EXPECT_FALSE(Host.Ignore_Shown);
    // Ignoring a step holds its message for the same 3 s as a passed step, and the next reply then
    // moves on to step 38.
    EXPECT_EQ(Host.Wait, 3000);
    Reply();
    EXPECT_EQ(Script.Current_Step(), 38);
}

TEST_F(Check_Fixture, IgnoreDuringTheScalerOpensTheRPMDialogAndContinueGoesOn)
{
    Host.Scaler_Replies = 1000;
    Script.Start_Stop_Check_Script();
    Run(44);
    Reply();
    ASSERT_TRUE(Host.Scaler);
    Script.Ignore_Check_Step();
    EXPECT_TRUE(Host.RPM_Dialog);
    // The search is dropped and no wait is left, so the check rests until the dialog answers.
    // RPM_Dialog_Continue then moves to step 45 at once, without needing a reply.
    EXPECT_FALSE(Host.Scaler);
    EXPECT_EQ(Host.Wait, 0);
    Script.RPM_Dialog_Continue();
    EXPECT_EQ(Script.Current_Step(), 45);
    EXPECT_EQ(Host.Start_Caption, "Stop");
}

TEST_F(Check_Fixture, ContinueAfterAFailedScalerSearchRestartsAtTheNextStep)
{
    Host.Scaler_Finds = false;
    Script.Start_Stop_Check_Script();
    Run(44);
    Run();
    ASSERT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Failed MSG_ERR_RPM_Scaler");
    // The script has already ended here, so Continue has to raise the running flag again as well
    // as move on.
    Script.RPM_Dialog_Continue();
    EXPECT_TRUE(Script.Check_Script_Running);
    EXPECT_TRUE(Host.Start_Enabled);
    EXPECT_EQ(Host.Start_Caption, "Stop");
    // Scaler_Finds is still false, so reaching the completion message shows that the search was
    // not repeated.
    Run();
    EXPECT_EQ(Host.Caption, "MSG_Completion");
}

TEST_F(Check_Fixture, FailedCalibrationFailsWithItsText)
{
    Host.Calibration_Succeeds = false;
    Script.Start_Stop_Check_Script();
    Run();
    // The calibration's own text forms the whole caption after a space, without the failed prefix
    // that other failures carry.
    EXPECT_EQ(Host.Caption, " ACB_Error");
    EXPECT_EQ(Host.Icon, 3);
}

TEST_F(Check_Fixture, StopEndsAtOnceAndReturnsToPetrol)
{
    Script.Start_Stop_Check_Script();
    Run(36);
    Reply();
    ASSERT_EQ(Host.Live_Values.Work_State, 4);
    // Drops the requests made on the way to step 36, so the list compared below holds just what
    // stopping adds.
    Host.Requests.clear();
    // The same call that started the check stops it while it is running.
    Script.Start_Stop_Check_Script();
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Stopped");
    EXPECT_EQ(Host.Icon, 3);
    EXPECT_EQ(Host.Requests, (std::vector<int> { 7 }));
    EXPECT_TRUE(Host.Start_Enabled);
    EXPECT_EQ(Host.Start_Caption, "Start");
    // A check that ends before its calibration does not leave the longer hold behind.
    EXPECT_EQ(Host.Cut_Offs, (std::vector<int> { 5000, 2000 }));
    // A reply that arrives after the stop must not wake the script, so the number of captions has
    // to stay as it was.
    const int captions = Host.Captions.size();
    Reply();
    EXPECT_EQ(Host.Captions.size(), captions);
}

TEST_F(Check_Fixture, StopDuringTheScalerWaitsForItsRestore)
{
    Host.Scaler_Replies = 1000;
    Script.Start_Stop_Check_Script();
    Run(44);
    Reply();
    ASSERT_TRUE(Host.Scaler);
    Script.Start_Stop_Check_Script();
    // The search is asked once to stop and the check stays alive, because the host still reports
    // the search as running. Start is disabled but drawn pressed until that is over.
    EXPECT_EQ(Host.Scaler_Stops, 1);
    EXPECT_TRUE(Script.Check_Script_Running);
    EXPECT_FALSE(Host.Start_Enabled);
    EXPECT_TRUE(Host.Start_Pressed);
}

TEST_F(Check_Fixture, ReconnectionEndsAScriptTheLostLinkInterrupted)
{
    Script.Start_Stop_Check_Script();
    Run(33);
    Host.Link = false;
    // Losing the link freezes the check rather than ending it: the reply adds no caption, and it
    // is Reconnected that stops the script and says so.
    const int captions = Host.Captions.size();
    Reply();
    EXPECT_EQ(Host.Captions.size(), captions); // nothing runs without the link
    Host.Link = true;
    Script.Reconnected();
    EXPECT_FALSE(Script.Check_Script_Running);
    EXPECT_EQ(Host.Caption, "MSG_Stopped");
}

TEST_F(Check_Fixture, DisabledMainWindowPausesTheScript)
{
    Script.Start_Stop_Check_Script();
    // The argument tells whether the main window is enabled. With false the program counter stays
    // at 0, and the next reply with true starts the first step's program.
    Script.Receive_Reply(false);
    EXPECT_EQ(Script.PC(), 0);
    Script.Receive_Reply(true);
    EXPECT_GT(Script.PC(), 0);
}

TEST_F(Check_Fixture, DemonstrationRestartsAfterTheEnd)
{
    struct Demo_Host : Fake_Check_Host {
        int Demo_Starts = 0;
        bool Demonstration() const override { return true; }
        void Start_Demo_Timer() override { ++Demo_Starts; }
    } host;
    Zendar_Check_Script script(host);
    // No check is started here; raising the flag by hand is enough for Complete_Check_Script to
    // end one and ask for the next demonstration once.
    script.Check_Script_Running = true;
    script.Complete_Check_Script();
    EXPECT_EQ(host.Demo_Starts, 1);
}

// The detection step never waits for ever: Ignore skips it, and a controller that does not answer within the time
// leaves the type to the fitter's dialog; an answer in time ends the wait and hides Ignore.
TEST_F(Check_Fixture, TheDetectionStepHasIgnoreAndATimeOut)
{
    enum class End { Answer, Ignore, Time_Out };
    for (const End end : { End::Answer, End::Ignore, End::Time_Out }) {
        SCOPED_TRACE(int(end));
        Host.Setup_Values.Inject_Detect_Supported = true;
        Host.Injection_Dialog = false;
        Script.Start_Stop_Check_Script();
        Run(40);
        ASSERT_EQ(Script.Current_Step(), 40);
        // Reply cannot be used here: it ends a running detection straight away, and this test
        // needs one that stays open. Clearing the wait and calling Receive_Reply starts the
        // detection and leaves it running.
        if (!Host.Detecting) {
            Host.Wait = 0;
            Script.Receive_Reply(true); // the step's words up to the detection
        }
        ASSERT_TRUE(Host.Detecting);
        EXPECT_TRUE(Host.Ignore_Shown);
        EXPECT_EQ(Host.Wait, Zendar_Check_Script::Inject_Detect_Timeout_Ms);
        // Replies while the time runs change nothing.
        Script.Receive_Reply(true);
        EXPECT_TRUE(Host.Detecting);
        switch (end) {
        case End::Answer:
            // Does by hand what Reply does for a detection, with the flag lowered before the
            // result is handed over, so the script finds the detection finished.
            Host.Detecting = false;
            Script.Inject_Detect_Finished(QStringLiteral("SequentInjection"));
            EXPECT_EQ(Host.Wait, 0);
            EXPECT_FALSE(Host.Ignore_Shown);
            Run(42);
            EXPECT_TRUE(Shown(QStringLiteral("MSG_OK_Injection <<SequentInjection>>")));
            EXPECT_EQ(Script.Current_Step(), 42);
            break;
        case End::Ignore:
            Script.Ignore_Check_Step();
            EXPECT_FALSE(Host.Detecting);
            EXPECT_FALSE(Host.Ignore_Shown);
            EXPECT_EQ(Host.Caption, "MSG_Continue ");
            Run(42);
            // Ignore goes on without a type, so the dialog must stay closed. The flag is reset at
            // the top of each round so that this reads the present one.
            EXPECT_FALSE(Host.Injection_Dialog);
            EXPECT_EQ(Script.Current_Step(), 42);
            break;
        case End::Time_Out:
            // The time runs out while the detection is still marked as running, and the next reply
            // has to stop it and open the dialog. The check itself stays alive.
            Host.Wait = 0;
            Script.Receive_Reply(true);
            EXPECT_FALSE(Host.Detecting);
            EXPECT_FALSE(Host.Ignore_Shown);
            EXPECT_TRUE(Host.Injection_Dialog);
            EXPECT_TRUE(Script.Check_Script_Running);
            break;
        }
        // The rounds leave the check running, and Start_Stop_Check_Script would then stop it;
        // lowering the flag makes the next round begin with a start.
        Script.Check_Script_Running = false;
    }
}
