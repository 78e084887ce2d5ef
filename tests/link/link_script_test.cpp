// The request-sequence interpreter's elements, its store and its pending codes,
// on a fake port: each request the interpreter builds is answered by hand.
#include "link/password_lock.h"
#include "script_bench.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

struct Element_Case {
    const char* Name;
    Script_Program Program;
    int Steps;
    std::string Expected; // commands sent, in order
};

} // namespace

TEST(Link_Script, ElementSemantics)
{
    const Element_Case cases[] = {
        // goto n continues at element n - 1
        { "goto", { 61, Element_Goto, 1 }, 3, "&&&" },
        // jump d continues at i + d
        { "jump", { Element_Jump, 3, 31, 61, 29, 0 }, 5, "&," },
        // loop d/limit/counter: the body runs limit more times, then i + 4
        { "loop", { 61, Element_Loop, 1, 2, 0, 29, 0 }, 8, "&&&," },
        // a condition that holds continues after its operand
        { "condition holds", { 203, 3, 61, 0, 29, 0 }, 5, "&" },
        // load n starts program n at its element 0; program 16 ends in the monitoring
        { "load", { Element_Load, 16 }, 3, "&##" },
        // a parameter element builds the write request of its code
        { "parameter", { Element_Parameter, 0x43, 29, 0 }, 4, "C," },
        // end stops without sending
        { "end", { 0, 61 }, 3, "" },
    };
    for (const Element_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Script_Bench bench;
        EXPECT_EQ(bench.Commands(c.Program, c.Steps), c.Expected);
        EXPECT_FALSE(bench.Script.Error_Shown());
    }
}

TEST(Link_Script, ConditionThatDoesNotHoldTakesItsOffset)
{
    Script_Bench bench;
    bench.F.Controls.ACB_Running = true;
    EXPECT_EQ(bench.Commands({ 203, 3, 61, 0, 29, 0 }, 5), ",");
}

TEST(Link_Script, LoopCounterStartsAgainAfterItsLastRound)
{
    Script_Bench bench;
    // An outer goto runs the loop twice: both times the body runs three times.
    EXPECT_EQ(bench.Commands({ 61, Element_Loop, 1, 2, 0, 29, Element_Goto, 1 }, 8), "&&&,&&&,");
    EXPECT_EQ(bench.Script.Element(4), 0);
}

TEST(Link_Script, WaitStartsTheWaitTimerThatStopsItself)
{
    Script_Bench bench;
    EXPECT_EQ(bench.Commands({ Element_Wait, 300, 205, 3, 61, 0, 29, 0 }, 1), ",");
    EXPECT_TRUE(bench.Script.Wait_Running());
    bench.Clock.Advance(301);
    EXPECT_FALSE(bench.Script.Wait_Running());
}

TEST(Link_Script, UnknownElementShowsTheErrorOnceAndRunsTheMonitoringProgram)
{
    struct Fault_Case {
        const char* Name;
        Script_Program Program;
    };
    const Fault_Case faults[] = {
        { "element between the kinds", { 7, 61 } },
        { "negative element", { -3, 61 } },
        { "element above the conditions", { 300, 61 } },
        { "action without an entry", { 76, 61 } },
        { "condition without an entry", { 230, 0, 61 } },
        { "load without a program", { Element_Load, 3 } },
        { "goto outside the store", { Element_Goto, 500 } },
        { "jump before the store", { Element_Jump, -5 } },
        { "control element reached by a control element", { Element_Goto, 3, Element_Load, 0 } },
        { "operand beyond the store", {} },
        { "run without a sending step", { 27, Element_Jump, -1 } },
    };
    for (const Fault_Case& f : faults) {
        SCOPED_TRACE(f.Name);
        Script_Bench bench;
        Script_Program program = f.Program;
        if (program.empty()) {
            // The last element of the store is a goto whose operand would lie beyond it.
            program.assign(Script_Store_Size, 0);
            program[0] = Element_Jump;
            program[1] = Script_Store_Size - 1;
            program[Script_Store_Size - 1] = Element_Goto;
        }
        EXPECT_EQ(bench.Commands(program, 2), "##");
        EXPECT_TRUE(bench.Script.Error_Shown());
        ASSERT_EQ(bench.Host.Messages.size(), 1);
        EXPECT_EQ(bench.Host.Message_Types[0], 4);
        EXPECT_TRUE(bench.Host.Messages[0].startsWith("Error In Script\n\rScript number : "));
        // A second fault in the same run of the application shows nothing.
        bench.Commands({ 7 }, 1);
        EXPECT_EQ(bench.Host.Messages.size(), 1);
    }
}

TEST(Link_Script, ScriptErrorNamesThePositionAndTheElement)
{
    Script_Bench bench;
    bench.Commands({ 61, 9 }, 2);
    ASSERT_EQ(bench.Host.Messages.size(), 1);
    EXPECT_EQ(bench.Host.Messages[0], "Error In Script\n\rScript number : 2\n\rScript : 9");
}

// A step the program has no action for, in the program of a request the fitter asked for: the error names that
// request (in words where the program has a name for it).
TEST(Link_Script, ScriptErrorNamesTheRequestItCameFrom)
{
    for (const bool named : { true, false }) {
        SCOPED_TRACE(named);
        Script_Bench bench(350, Program_Variant::Sorvik);
        if (named)
            bench.Host.Action_Names.insert(13, QStringLiteral("Clear MAP points -> Petrol"));
        // The petrol MAP points: Sorvik's program keeps them by a step it has no action for.
        bench.F.Link.Pending_Request = 13;
        EXPECT_EQ(bench.Commands({ 61, Element_Goto, 1 }, 1), "*");
        ASSERT_EQ(bench.Host.Messages.size(), 1);
        EXPECT_EQ(bench.Host.Message_Types[0], 4);
        EXPECT_TRUE(bench.Host.Messages[0].startsWith(QStringLiteral("Error In Script\n\rScript number : ")));
        EXPECT_TRUE(bench.Host.Messages[0].endsWith(
            named ? QStringLiteral("\n\rRequest : Clear MAP points -> Petrol") : QStringLiteral("\n\rRequest : 13")))
            << bench.Host.Messages[0].toStdString();
    }
    // Outside a request the error names none.
    Script_Bench bench;
    bench.Commands({ 61, 9 }, 2);
    ASSERT_EQ(bench.Host.Messages.size(), 1);
    EXPECT_FALSE(bench.Host.Messages[0].contains(QStringLiteral("Request")));
}

TEST(Link_Script, StoreRefusesAProgramLongerThanItself)
{
    Script_Bench bench;
    bench.Script.Write_Program({ 61, Element_Goto, 1 });
    EXPECT_FALSE(bench.Script.Write_Program(Script_Program(Script_Store_Size + 1, 61)));
    EXPECT_EQ(bench.Script.Element(0), 61);
    EXPECT_EQ(bench.Script.Element(1), Element_Goto);
    EXPECT_TRUE(bench.Script.Write_Program(Script_Program(Script_Store_Size, 61)));
    // Appending stops at the end of the store.
    bench.Script.Set_Position(Script_Store_Size - 1);
    EXPECT_TRUE(bench.Script.Add_Link_Script_Step(29));
    EXPECT_FALSE(bench.Script.Add_Link_Script_Step(29));
}

TEST(Link_Script, ProgramWrittenOverALongerOneLeavesItsTail)
{
    Script_Bench bench;
    bench.Script.Write_Program({ 61, 61, 61, 29 });
    bench.Script.Write_Program({ 31 });
    EXPECT_EQ(bench.Script.Element(0), 31);
    EXPECT_EQ(bench.Script.Element(3), 29);
}

TEST(Link_Script, PendingCodeLoadsItsProgramAtTheNextStep)
{
    Script_Bench bench;
    EXPECT_EQ(bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 2), "##");
    bench.F.Link.Pending_Request = 14;
    EXPECT_EQ(bench.Answer(), '&');
    EXPECT_EQ(bench.F.Link.Pending_Request, 0);
    EXPECT_EQ(bench.Answer(), '#');
}

TEST(Link_Script, PendingCodeWithoutProgramRepeatsTheLastStep)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    // The monitoring program stands after its '#' request.
    bench.F.Link.Pending_Request = 19;
    EXPECT_EQ(bench.Answer(), '#');
    EXPECT_EQ(bench.F.Link.Pending_Request, 0);
    EXPECT_EQ(bench.Script.Position(), 2);
}

TEST(Link_Script, PendingCodeWithoutProgramAtElementZeroStaysInTheStore)
{
    Script_Bench bench;
    bench.Script.Write_Program({ 61, 0 });
    bench.F.Link.Pending_Request = 19;
    bench.Script.Run_Link_Script();
    EXPECT_EQ(bench.Built(), '&');
    EXPECT_FALSE(bench.Script.Error_Shown());
}

TEST(Link_Script, CarFileCodesLeaveTheProgramRunning)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Link.Pending_Request = 9;
    bench.Answer();
    bench.F.Link.Pending_Request = 10;
    bench.Answer();
    EXPECT_EQ(bench.Host.Car_File_Loads, 1);
    EXPECT_EQ(bench.Host.Car_File_Saves, 1);
    EXPECT_EQ(bench.Built(), '#');
}

TEST(Link_Script, PendingCodeDuringAWriteRunsWhenTheWriteHasEnded)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Link.Pending_Request = 15; // write the injector factors: 46 47 51 54, load 0
    EXPECT_EQ(bench.Answer(), '1');
    EXPECT_TRUE(bench.Script.Writing());
    bench.F.Link.Pending_Request = 14;
    EXPECT_EQ(bench.Answer(), '4');
    EXPECT_EQ(bench.F.Link.Pending_Request, 14) << "waits while the write runs";
    // The write ends with the reply to '4': the monitoring '#' goes out, then the code runs.
    EXPECT_EQ(bench.Answer(), '#');
    EXPECT_FALSE(bench.Script.Writing());
    EXPECT_EQ(bench.Answer(), '&');
    EXPECT_EQ(bench.Host.Transmissions_Ended, 1);
}

TEST(Link_Script, ReadingProgramsStayInterruptible)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Link.Pending_Request = 16; // read the injector factors
    EXPECT_EQ(bench.Answer(), '+');
    bench.F.Link.Pending_Request = 14;
    EXPECT_EQ(bench.Answer(), '&');
}

TEST(Link_Script, LockedControllerIsNeverWrittenTo)
{
    Script_Bench bench;
    Password_Lock lock(nullptr, nullptr);
    lock.PSW_Access = false;
    bench.Script.Set_Password_Lock(&lock);
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    for (uint8_t code : { 2, 4, 15, 17, 25, 29, 69, 128 }) {
        SCOPED_TRACE(int(code));
        bench.F.Link.Pending_Request = code;
        EXPECT_EQ(bench.Answer(), '#');
        EXPECT_EQ(bench.F.Link.Pending_Request, 0);
    }
    EXPECT_EQ(bench.Host.Dropped.size(), 8u);
    // Reading stays possible.
    bench.F.Link.Pending_Request = 3;
    EXPECT_EQ(bench.Answer(), ',');
}

TEST(Link_Script, OneParameterWritesItsCommandListInOneBulkFrame)
{
    Script_Bench bench(448);
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Config.PG_RPM = 1500;
    bench.F.Link.Pending_Request = 67; // 'C'
    EXPECT_EQ(bench.Answer(), '1');
    // 'C' travels alone with the closing 0x5F: 3 x 2 + 3 bytes.
    EXPECT_EQ(bench.F.Link.Tx_Buffer[3], 9);
    EXPECT_EQ(bench.Answer(), '2');
    EXPECT_EQ(bench.F.Link.Tx_Length, 9);
    EXPECT_EQ(bench.F.Link.Tx_Buffer[2], 'C');
    EXPECT_EQ(bench.Answer(), '#');
}

TEST(Link_Script, AnnouncementCarriesTheLengthOfThePackedFrame)
{
    // Without a temperature table the temperature codes build nothing: they
    // are left out of the frame and of its announced length alike.
    Script_Bench bench(448);
    bench.F.Remove_Temperature_Table();
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Link.Pending_Request = 2;
    EXPECT_EQ(bench.Answer(), '1');
    const int announced = bench.F.Link.Tx_Buffer[3];
    EXPECT_EQ(bench.Answer(), '2');
    EXPECT_EQ(bench.F.Link.Tx_Length, announced);
    EXPECT_LT(announced, int(3 * Build_Block_List(448, Program_Variant::ViretoGAS).size() + 3));
}

TEST(Link_Script, ProgramTablesOfTheOtherPrograms)
{
    // Zendar reads the injector factors without the receive texts and keeps no MAP points.
    EXPECT_EQ(*Numbered_Program(4, Program_Variant::Zendar), (Script_Program { 39, 40, Element_Load, 0 }));
    EXPECT_EQ(*Numbered_Program(13, Program_Variant::Zendar), (Script_Program { 35, 36, 37, 38, Element_Load, 0 }));
    EXPECT_FALSE(Script_Has_Action(84, Program_Variant::Zendar));
    EXPECT_TRUE(Numbered_Program(21, Program_Variant::Zendar).has_value());
    EXPECT_FALSE(Numbered_Program(21, Program_Variant::ViretoGAS).has_value());
    // Zendar's writes test no automatic calibration.
    for (int n : { 6, 7, 21 }) {
        const Script_Program p = *Numbered_Program(n, Program_Variant::Zendar);
        EXPECT_EQ(std::count(p.begin(), p.end(), 203), 0) << n;
    }
    // Sorvik: the password check is its condition 210, the service time 211.
    EXPECT_EQ(Script_Condition_Of(210, Program_Variant::Sorvik), Script_Condition::Password_Check_Available);
    EXPECT_EQ(Script_Condition_Of(211, Program_Variant::Sorvik), Script_Condition::Service_Time_Block);
    EXPECT_EQ(Script_Condition_Of(202, Program_Variant::Sorvik), Script_Condition::Always);
    EXPECT_EQ(Script_Condition_Of(201, Program_Variant::Sorvik), Script_Condition::None);
    const Script_Program sorvik = Connection_Program(Program_Variant::Sorvik);
    EXPECT_EQ(sorvik[8], 84);
    EXPECT_EQ(std::count(sorvik.begin(), sorvik.end(), 75), 0);
    // Pending codes of Sorvik's own.
    EXPECT_EQ(Pending_Program(29, Program_Variant::Sorvik).Kind, Pending_Kind::Restore_Defaults);
    EXPECT_EQ(Pending_Program(240, Program_Variant::Sorvik).Kind, Pending_Kind::Marked_Parameters);
    EXPECT_EQ(Pending_Program(241, Program_Variant::ViretoGAS).Kind, Pending_Kind::None);
    // Every program fits the store and every condition's target lies inside its program.
    for (Program_Variant v : { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar }) {
        std::vector<Script_Program> programs { Connection_Program(v) };
        for (int n = 0; n < 30; ++n)
            if (auto p = Numbered_Program(n, v))
                programs.push_back(*p);
        for (int code = 1; code < 256; ++code)
            if (!Pending_Program(code, v).Program.empty())
                programs.push_back(Pending_Program(code, v).Program);
        for (const Script_Program& p : programs) {
            EXPECT_LE(p.size(), size_t(46));
            for (size_t i = 0; i + 1 < p.size(); ++i)
                if (p[i] >= 200 && p[i] <= 254) {
                    const int target = int(i) + 1 + p[i + 1];
                    EXPECT_GE(target, 0);
                    EXPECT_LT(target, int(p.size()));
                    ++i;
                } else if (p[i] >= Element_Goto && p[i] <= Element_Parameter) {
                    ++i;
                }
        }
    }
}

TEST(Link_Script, SorvikRestoreDefaultsProgramFollowsTheDialog)
{
    EXPECT_EQ(Restore_Defaults_Program(true, false, true, false),
        (Script_Program { 44, 47, 49, 46, 47, 51, 54, Element_Load, 0 }));
    const Script_Program with_map = Restore_Defaults_Program(false, false, false, true);
    EXPECT_EQ(with_map, (Script_Program { 100, 101, 47, 102, 212, -4, 54, Element_Load, 0 }));
}

// A name queued ahead of the map takes the map's kind only when its program starts, so a write that ends
// meanwhile cannot take the map away; after it the map program runs: '1' '3' map, '1' '4' factors.
TEST(Link_Script, CarNameAheadOfTheMapGoesOnWithTheMap)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.Transfer.Name_Leads_Kind = 4;
    bench.F.Link.Pending_Request = 17;
    std::string sent;
    for (int i = 0; i < 7; ++i)
        sent += char(bench.Answer());
    EXPECT_EQ(sent, "1-1314#");
    EXPECT_EQ(bench.Transfer.Transmission_Kind, 0);
    EXPECT_EQ(bench.Transfer.Name_Leads_Kind, 0);
}

TEST(Link_Script, CarNameWriteContinuesByTheKindOfTheWriteItStarts)
{
    Script_Bench bench;
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    // The configuration transmit: car name, then the configuration.
    bench.Transfer.Transmission_Kind = 2;
    bench.F.Link.Pending_Request = 17;
    std::string sent;
    for (int i = 0; i < 5; ++i)
        sent += char(bench.Answer());
    EXPECT_EQ(sent, "1-12#");
    EXPECT_EQ(bench.Transfer.Transmission_Kind, 0);
    // A car name alone afterwards goes back to the monitoring.
    bench.F.Link.Pending_Request = 17;
    sent.clear();
    for (int i = 0; i < 3; ++i)
        sent += char(bench.Answer());
    EXPECT_EQ(sent, "1-#");
}

// The connection program's first run starts the watchdog; a step repeated after a time-out leaves it counting from
// the last handled reply, so a controller that went silent is still found lost 5 s later.
TEST(Link_Script, EveryRunHasTheWatchdogRunningAndARepeatedStepDoesNotRestartIt)
{
    Script_Bench bench;
    bench.Port.Is_Connected = true;
    bench.F.Link.Port_Open = true;
    ASSERT_FALSE(bench.Loop.Connect_Timer().Enabled());
    bench.Script.Start_Connect_Script();
    EXPECT_TRUE(bench.Loop.Connect_Timer().Enabled());
    EXPECT_FALSE(bench.Loop.Watchdog_Latch());

    bench.Clock.Advance(3000);
    bench.Script.Step_Back_And_Run(1);
    bench.Clock.Advance(2000);
    EXPECT_TRUE(bench.Loop.Watchdog_Latch());
}

TEST(Link_Script, ARunWithThePortClosedLeavesTheWatchdogToTheSendStep)
{
    // The send step reopens a failed port only while the watchdog is stopped.
    Script_Bench bench;
    bench.F.Link.Port_Open = false;
    bench.Script.Start_Connect_Script();
    EXPECT_FALSE(bench.Loop.Connect_Timer().Enabled());
    bench.F.Link.Port_Open = true;
    bench.Port.Error = 1;
    bench.Script.Start_Connect_Script();
    EXPECT_FALSE(bench.Loop.Connect_Timer().Enabled());
}

TEST(Link_Script, SaveAfterAWriteAsksFirstWhenItCouldOverwriteAnotherCarsFile)
{
    for (const bool question : { false, true }) {
        SCOPED_TRACE(question);
        Script_Bench bench;
        bench.Host.File_Set = true;
        bench.Host.Needs_Question = question;
        bench.F.Link.CFG_Sent_Mark = true;
        bench.Script.Write_Program({ 25, 0 });
        bench.Script.Run_Link_Script();
        EXPECT_EQ(bench.Built(), '#');
        EXPECT_EQ(bench.Host.Car_File_Saves, question ? 0 : 1);
        EXPECT_EQ(bench.Host.Save_Questions, question ? 1 : 0);
    }
}

namespace
{

// A current-data reply whose flag byte B (reply offset 6) is `flags`. The byte stands twice, so the byte-pair
// swap of firmware 400 and above leaves it at its offset.
std::vector<uint8_t> Current_Data_With_Flags(uint8_t flags)
{
    std::vector<uint8_t> data(20, 0);
    data[4] = flags;
    data[5] = flags;
    return data;
}

struct Detection_Case {
    const char* Name;
    std::vector<uint8_t> Flags; // flag byte B of the '#' replies after the '5' that starts the detection
    int Polls; // '#' replies until the detection ends
};

// Runs the detection program (pending code 24) from the monitoring loop, answering the '#' requests with the given
// flags (the last one repeated) every `ms_per_poll`, until the program is back in the monitoring loop; returns the
// commands sent and checks the command byte of each '5'.
std::string Run_Detection(Script_Bench& bench, const std::vector<uint8_t>& flags, int64_t ms_per_poll)
{
    bench.Commands(*Numbered_Program(0, Program_Variant::ViretoGAS), 1);
    bench.F.Link.Special_Command = 0x01;
    bench.F.Link.Pending_Request = 24;
    std::string sent;
    size_t poll = 0;
    uint8_t built = bench.Answer();
    while (built != 0 && sent.size() < 300) {
        sent += char(built);
        if (sent.size() > 2 && sent.substr(sent.size() - 2) == "%#")
            break;
        if (built == '5') {
            const bool first = std::count(sent.begin(), sent.end(), '5') == 1;
            EXPECT_EQ(bench.F.Link.Tx_Buffer[3], first ? 0x01 : 0x00)
                << "the first '5' starts the detection, the second ends it";
        }
        if (built == '#') {
            bench.Clock.Advance(ms_per_poll);
            built = bench.Answer(Current_Data_With_Flags(flags[std::min(poll++, flags.size() - 1)]));
        } else {
            built = bench.Answer();
        }
    }
    return sent;
}

} // namespace

TEST(Link_Script, InjectionDetectionEndsOnASaveReportedAfterTheDataShowedUnsaved)
{
    // The first replies after the '5' may still carry the controller's old "saved" bit: only a saved report after
    // one showing the data unsaved ends the detection.
    const Detection_Case cases[] = {
        { "unsaved, then saved", { 0x20, 0x20, 0x10 }, 3 },
        { "the old bit, then clear, then saved", { 0x10, 0x10, 0x00, 0x00, 0x10 }, 5 },
        { "saved with the engine running", { 0xC0, 0xD0 }, 2 },
        { "clear at once, then saved", { 0x00, 0x10 }, 2 },
    };
    for (const Detection_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Script_Bench bench;
        const std::string sent = Run_Detection(bench, c.Flags, 100);
        // Mode, configuration write, the command, the polls, the command again, configuration and map read.
        EXPECT_EQ(sent, "\"125" + std::string(size_t(c.Polls), '#') + "5$%#");
        EXPECT_EQ(bench.Host.Detections, 1);
        EXPECT_EQ(bench.Host.Detection_Time_Outs, 0);
        EXPECT_TRUE(bench.Host.Messages.isEmpty());
        EXPECT_EQ(bench.F.Link.Special_Command & 0x01, 0);
        EXPECT_FALSE(bench.Script.Detection_Limit_Running());
    }
}

TEST(Link_Script, InjectionDetectionWithoutASaveEndsAfterItsLimitWithAMessage)
{
    // Never saved, or the old "saved" bit never going off: one poll every 500 ms, the limit runs from the first
    // poll that did not end the wait, and the poll after it has passed ends the detection.
    for (const uint8_t flags : { uint8_t(0x20), uint8_t(0x10) }) {
        SCOPED_TRACE(int(flags));
        Script_Bench bench;
        const std::string sent = Run_Detection(bench, { flags }, 500);
        const int polls = Link_Script_Interpreter::Inject_Detect_Limit_Ms / 500 + 1;
        EXPECT_EQ(sent, "\"125" + std::string(size_t(polls), '#') + "5$%#");
        EXPECT_EQ(bench.Host.Detections, 0) << "no type is reported as detected";
        EXPECT_EQ(bench.Host.Detection_Time_Outs, 1);
        EXPECT_EQ(bench.Host.Messages, QStringList { "Error_Inject_Detect_Timeout" });
        EXPECT_EQ(bench.Host.Message_Types, std::vector<int> { 7 });
        EXPECT_EQ(bench.F.Link.Special_Command & 0x01, 0);
        EXPECT_FALSE(bench.Transfer.Detection_Timed_Out) << "the next detection starts afresh";
    }
}

TEST(Link_Script, ANewConnectionClearsTheDetectionCommandBit)
{
    Script_Bench bench;
    bench.F.Link.Special_Command = 0x03; // a detection cut off by the link, and a counter clear
    bench.Script.Start_Connect_Script();
    EXPECT_EQ(bench.F.Link.Special_Command, 0x02);
}
