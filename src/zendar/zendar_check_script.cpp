/*
 * Runs a check as a small word-coded program. Start_Check_Script builds a list of step codes from
 * the live values and the setup; Run_Next_Check_Step turns the next code into words in
 * Check_Program, and Run_Check_Script executes them until one starts a wait, opens a dialog or
 * stops the check. Receive_Reply resumes from the saved Check_PC with a later reply, once no wait
 * or host task is running. Actions leave their findings in Check_Result_Text for later words to
 * test or to append to the caption. Step and word positions both count from 1.
 */
#include "zendar/zendar_check_script.h"
#include "zendar/zendar_display_rules.h"
#include <cstdlib>

namespace
{

// The icon and colour codes are operands of word 8 in the tables. Get_Check_Message_Color turns
// the colour codes into values; icons go to the host as they are.
constexpr int Icon_Start = 1;
constexpr int Icon_Busy = 2;
constexpr int Icon_Failed = 3;
constexpr int Icon_Done = 4;
constexpr int White = 51;
constexpr int Blue = 52;
constexpr int Yellow = 53;
constexpr int Blue_Result = 54;

// A run that never reaches a word ending it would hang the window; no table comes near this many words.
constexpr int Max_Passes = 10000;

// Words 1 to 19 steer the program, and of these 1, 2, 3, 5, 7 and 8 have a case in
// Run_Check_Script; the rest are listed here. A new control word needs its case there and its
// number taken out here.
bool Reserved_Word(int word)
{
    return word == 4 || word == 6 || (word >= 9 && word <= 19);
}

QString Degree_Text(int degrees)
{
    return QString::number(degrees) + QStringLiteral(" \u00B0C");
}

} // namespace

// Message numbers fall into four ranges, each with its own table: 24 becomes Steps[4],
// MSG_Press_Vap. Numbers between the ranges, and 0, give an empty key and so an empty text. Steps
// 32 and 45 pass 0 to start from an empty caption, which word 24 then fills with the reason.
QString Get_Check_Message_Key(int number)
{
    static const char* const Low[] = { "MSG_Start", "MSG_Rep_Start", "MSG_Engine_OFF", "MSG_Failed", "MSG_Stopped",
        "MSG_Completion", "MSG_Engine_PressColl_OFF", "MSG_Suspended", "MSG_Continue" };
    static const char* const Steps[] = { "MSG_Default", "MSG_Petrol_Inject", "MSG_Temp_Sensor", "MSG_Press_Sensor",
        "MSG_Press_Vap", "MSG_Press_Coll", "MSG_Press_Diff", "MSG_Tightness", "MSG_Injection", "MSG_Injection_Set",
        "MSG_Temp_Vap", "MSG_RPM_Scaler", "MSG_RPM_Scaler_Only", "MSG_AutoCalibr" };
    static const char* const Errors[] = { "MSG_ERR_Default", "MSG_ERR_Petrol_Inject", "MSG_ERR_TempVap",
        "MSG_ERR_TempGas", "MSG_ERR_PressVap", "MSG_ERR_PressCol", "MSG_ERR_Press_Vap", "MSG_ERR_Press_Vap_Recom",
        "MSG_ERR_Press_Coll", "MSG_ERR_Press_Coll_Recom", "MSG_ERR_Press_Diff", "MSG_ERR_Press_Diff_Recom",
        "MSG_ERR_Tightness", "MSG_ERR_RPM_Scaler", "MSG_ERR_RPM_Scaler_Only", "MSG_ERR_RPM_Scaler_Recom",
        "MSG_ERR_AutoCalibr", "MSG_ERR_Connect" };
    static const char* const Done[] = { "MSG_OK_Default", "MSG_OK_Petrol_Inject", "MSG_OK_Temp_Sensor",
        "MSG_OK_Press_Sensor", "MSG_OK_Press_Vap", "MSG_OK_Press_Coll", "MSG_OK_Press_Diff", "MSG_OK_Tightness",
        "MSG_OK_Injection", "MSG_OK_Temp_Vap", "MSG_OK_RPM_Scaler", "MSG_OK_RPM_Scaler_Only", "MSG_OK_AutoCalibr" };
    // The index test matters when a range below is widened without its table: the lookup then
    // gives an empty key instead of reading past the end.
    const auto pick = [number](const auto& table, int first) -> QString {
        const int index = number - first;
        if (index < 0 || index >= int(std::size(table)))
            return {};
        return QLatin1String(table[index]);
    };
    if (number >= 1 && number <= 9)
        return pick(Low, 1);
    if (number >= 20 && number <= 33)
        return pick(Steps, 20);
    if (number >= 50 && number <= 67)
        return pick(Errors, 50);
    if (number >= 100 && number <= 112)
        return pick(Done, 100);
    return {};
}

// Colours carry blue in the high byte and red in the low one, so yellow, red plus green, is
// 0x00FFFF.
uint32_t Get_Check_Message_Color(int code, uint32_t fallback)
{
    switch (code) {
    case White:
        return 0xFFFFFF;
    case Blue:
    case Blue_Result:
        return 0xFF0000;
    case Yellow:
        return 0x00FFFF;
    default:
        return fallback;
    }
}

QString Zendar_Check_Script::Get_Check_Message_Text(int number) const
{
    const QString key = Get_Check_Message_Key(number);
    return key.isEmpty() ? QString() : Host.Text(key);
}

// Replaces the whole caption, so a result text has to be appended after this, as word 24 does in
// the tables.
void Zendar_Check_Script::Show_Check_Message(const QString& text, int icon, int colour_code)
{
    Host.Show_Message_Icon(icon);
    Host.Set_Message_Colour(Get_Check_Message_Color(colour_code, 0xFFFFFF));
    Host.Set_Message_Caption(text);
}

// Gives 0 for a position outside 1 to Max_Steps. No step has code 0, so Run_Next_Check_Step
// reports it as a step error.
int Zendar_Check_Script::Current_Step() const
{
    if (Check_Step_Pos < 1 || Check_Step_Pos > Max_Steps)
        return 0;
    return Check_Steps[Check_Step_Pos];
}

// Writes hundredths of a bar with the shortest fraction: 200 gives 2, 120 gives 1.2, 105 gives
// 1.05 and -5 gives -0.05, with the host's decimal point. The sign is written apart because -5 /
// 100 is 0 and would lose it.
QString Zendar_Check_Script::Bar_Text(int hundredths) const
{
    const int magnitude = std::abs(hundredths);
    QString text = hundredths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    const int fraction = magnitude % 100;
    if (fraction == 0)
        return text;
    text += Host.Decimal_Point();
    if (fraction % 10 == 0)
        return text + QString::number(fraction / 10);
    // Without the padding 105 would read as 1.5.
    return text + QString::number(fraction).rightJustified(2, QLatin1Char('0'));
}

QString Zendar_Check_Script::Window_Text(int centre, int tolerance) const
{
    return QLatin1Char(' ') + Bar_Text(centre) + QLatin1Char(' ') + Host.Text(QStringLiteral("Dim_Bar_Long"))
        + QStringLiteral(" +/- ") + Bar_Text(tolerance) + QLatin1Char('.');
}

// ---- Tables ----

void Zendar_Check_Script::Add_Check_Step(int code)
{
    // Steps are stored from slot 1, so Max_Steps is the last index used. A code that does not fit
    // is dropped and only marked in Overflow; Run_Next_Check_Step looks at the mark after loading
    // a step.
    if (Step_Count_ >= Max_Steps) {
        Overflow = true;
        return;
    }
    Check_Steps[++Step_Count_] = code;
}

void Zendar_Check_Script::Add_Check_Word(int word)
{
    if (Word_Count >= Max_Words) {
        Overflow = true;
        return;
    }
    Check_Program[++Word_Count] = word;
}

void Zendar_Check_Script::Add_Words(std::initializer_list<int> words)
{
    for (int word : words)
        Add_Check_Word(word);
}

// The success ending shared by the steps from 31 on: hide the data panel and Ignore, show the done
// message with the result text, wait 3 seconds, load the next step. It stands directly behind a
// step's own words, so a step passes by running on into word 27.
void Zendar_Check_Script::Add_Check_OK_Tail(int message)
{
    Add_Words({ 27, 8, message, Icon_Done, Blue_Result, 24, 7, 3000, 5 });
}

void Zendar_Check_Script::Load_Program_Start()
{
    // The old words stay in Check_Program behind the new ones, so each table has to end in a word
    // that leaves it, such as 5, 48 or 100.
    Word_Count = 0;
    Check_PC = 0;
}

// Replaces the loaded program and runs it at once. Often the caller is itself inside a running
// program, whose loop must not go on in the replaced words; so each list passed here has to reach
// a word that leaves Check_Run_End set: 7, 48 or 100.
void Zendar_Check_Script::Run_Fixed(std::initializer_list<int> words)
{
    Load_Program_Start();
    Overflow = false;
    Add_Words(words);
    if (Overflow) {
        // Too long for the program table: the script fails rather than run a cut program.
        Show_Check_Script_Error();
        Load_Program_Start();
        Add_Words({ 8, 4, Icon_Failed, Yellow, 24, 100 });
    }
    Run_Check_Script();
}

// ---- Start, steps, stop ----

void Zendar_Check_Script::Start_Stop_Check_Script()
{
    Hide_Check_Data();
    Host.Show_Start_Pressed(true);
    if (Check_Script_Running) {
        // The check stays on until its stop step has asked for petrol; that step ends it.
        Stop_Check_Script();
    } else {
        Check_Script_Running = true;
        Start_Check_Script();
    }
}

void Zendar_Check_Script::Start_Check_Script()
{
    const Check_Live_Values live = Host.Live();
    const Check_Setup setup = Host.Setup();
    // Check_Action_Stop sets the interval back, so a program that ends the check has to go through
    // word 100.
    Host.Set_Cut_Off_Interval(Cut_Off_Check_Ms);
    Step_Count_ = 0;
    Overflow = false;
    // These open each check: take over the Start button, go to petrol, then write the factory
    // configuration and map.
    for (int code : { 21, 22, 31 })
        Add_Check_Step(code);
    // With KR_Model set, only 32, 33 and 35 remain of the eight; the pressure and tightness steps
    // drop out. Step 40 lets the controller detect the injection type, 41 asks for it in the
    // dialog, and 42 waits for 50 degrees.
    const auto sensor_steps = [&] {
        for (int code : { 32, 33, 34, 35, 37, 36, 38, 39 })
            if (!live.KR_Model || (code != 34 && code != 37 && code != 36 && code != 38 && code != 39))
                Add_Check_Step(code);
        Add_Check_Step(setup.Inject_Detect_Supported ? 40 : 41);
        Add_Check_Step(42);
    };
    // The scaler searches the threshold too only with the sensitivity and without virtual RPM; the step's
    // message names what it searches, engine running or not.
    const int scaler_step = setup.RPM_Sensitiv_Supported && !setup.RPM_Virtual ? 43 : 44;
    bool full = true;
    // With the engine running, the sensors come first and the scaler after them. With it stopped,
    // the scaler goes first because it may run that way, while the sensor steps may not. A stopped
    // engine with KR_Model or without collector pressure gets 102 or 103 instead, which fail the
    // check with their reason.
    if (live.Engine_Running) {
        sensor_steps();
        Add_Check_Step(scaler_step);
    } else if (live.KR_Model) {
        Add_Check_Step(102);
        full = false;
    } else if (live.Collector_Pressure == 0) {
        Add_Check_Step(103);
        full = false;
    } else {
        Add_Check_Step(scaler_step);
        sensor_steps();
    }
    if (full) {
        Add_Check_Step(45);
        Add_Check_Step(100);
    }
    Check_Step_Pos = 0;
    // The first step is 21, so this only loads its words; they run when Receive_Reply next calls
    // the interpreter.
    Run_Next_Check_Step();
}

// Codes 21, 22 and 31 to 45 only fill Check_Program and leave Check_PC at 0, for word 5 or the
// next reply to go on from. Codes 100 to 103 run a closing program at once and return with the
// check over.
void Zendar_Check_Script::Run_Next_Check_Step()
{
    ++Check_Step_Pos;
    const int code = Current_Step();
    const Check_Setup setup = Host.Setup();
    switch (code) {
    case 100:
        Complete_Check_Script();
        return;
    case 101:
        Show_Check_Stopped();
        return;
    case 102:
        Check_Engine_Off();
        return;
    case 103:
        Check_No_Vacuum();
        return;
    default:
        break;
    }
    if (code != 21 && code != 22 && (code < 31 || code > 45)) {
        Show_Check_Step_Error();
        return;
    }
    Load_Program_Start();
    // Word 24 and condition 201 read this text, so one left by the step before would show in the
    // new caption or make step 32 fail. For step 21, action 20 does the clearing.
    if (code != 21)
        Check_Result_Text.clear();
    // While this is false, Receive_Reply fails the check as soon as the engine stops. Steps 22 and
    // 31 keep the true that action 20 has set.
    if (code >= 32 && code <= 42)
        Engine_Off_Allowed = false;
    switch (code) {
    case 21:
        Add_Words({ 20, 5 });
        break;
    case 22:
        Add_Words({ 21, 5 });
        break;
    // Action 28 at word 5 writes the configuration; after 300 ms condition 202 at word 8 tests it.
    // Unsaved, word 3 at 10 goes back to the wait five times, then word 2 at 14 jumps to the
    // failure message at 25. Saved, the run goes on at word 16 with the map, whose own test at 19
    // leads to 25 or to 30 in the same way. Only the waits repeat, not the writes. A word added
    // inside shifts these distances.
    case 31:
        Add_Words({ 8, 20, Icon_Busy, Blue, 28, 7, 300, 202, 7, 3, 4, 5, 0, 2, 11, 29, 7, 300, 202, 10, 3, 4, 5, 0, 8,
            50, Icon_Failed, Yellow, 100, 25 });
        Add_Check_OK_Tail(100);
        break;
    // Condition 201 at word 6 is true when action 31 left a text: words 8 to 13 then show it and
    // stop the check. Otherwise its operand 7 leads on to word 14 and the tail.
    case 32:
        Add_Words({ 8, 21, Icon_Busy, Blue, 31, 201, 7, 8, 0, Icon_Failed, Yellow, 24, 100, 25 });
        Add_Check_OK_Tail(101);
        break;
    case 33:
        // No condition follows action 32, nor 33 in the next step: on a fault they replace the
        // program themselves, so reaching the tail means the readings were in range.
        Add_Words({ 8, 22, Icon_Busy, Blue, 7, 2000, 32 });
        Add_Check_OK_Tail(102);
        break;
    case 34:
        Add_Words({ 23, 8, 23, Icon_Busy, Blue, 7, 2000, 33 });
        Add_Check_OK_Tail(103);
        break;
    // The operand -3 leads back to the wait: 9 - 3 is 6, and the loop moves on to word 7 before it
    // reads. The temperature is so tested every 300 ms with no limit in the table; Ignore or a
    // stop ends it early.
    case 35:
    case 42:
        Check_Result_Text = Degree_Text(code == 35 ? 21 : 50);
        Add_Words({ 21, 8, 30, Icon_Busy, Blue, 24, 7, 300, code == 35 ? 203 : 204, -3 });
        Add_Check_OK_Tail(109);
        break;
    // Steps 36 to 38 share one shape: force gas, show the window, then test the live value after
    // each 300 ms wait until it lies inside.
    case 36:
        Check_Result_Text = Window_Text(setup.Windows.Vaporizer_Centre, setup.Windows.Vaporizer_Tolerance);
        Add_Words({ 23, 8, 24, Icon_Busy, Blue, 24, 35, 7, 300, 205, -3 });
        Add_Check_OK_Tail(104);
        break;
    case 37:
        Check_Result_Text = Window_Text(40, 20);
        Add_Words({ 23, 8, 25, Icon_Busy, Blue, 24, 37, 7, 300, 206, -3 });
        Add_Check_OK_Tail(105);
        break;
    case 38:
        Check_Result_Text = Window_Text(setup.Windows.Difference_Centre, setup.Windows.Difference_Tolerance);
        Add_Words({ 23, 8, 26, Icon_Busy, Blue, 24, 39, 7, 300, 207, -3 });
        Add_Check_OK_Tail(106);
        break;
    // Action 41 stores the pressure after a second on gas; 42 compares it after ten seconds on
    // petrol, so the two must keep this order.
    case 39:
        Add_Words({ 8, 27, Icon_Busy, Blue, 23, 7, 1000, 41, 21, 7, 10000, 42 });
        Add_Check_OK_Tail(107);
        break;
    case 40:
    case 41:
        Add_Words({ 21, 8, code == 40 ? 28 : 29, Icon_Busy, Blue, code == 40 ? 43 : 44 });
        Add_Check_OK_Tail(108);
        break;
    case 43:
    case 44:
        Engine_Off_Allowed = true;
        Add_Words({ 21, 8, code == 43 ? 31 : 32, Icon_Busy, Blue, 46 });
        Add_Check_OK_Tail(code == 43 ? 110 : 111);
        break;
    case 45:
        Engine_Off_Allowed = false;
        // Condition 200 at word 7 is true after an unsuccessful calibration and leads into the
        // failure from word 9; false leads to the tail at word 15. Action 47 ends the run before
        // it, so the test comes with a later reply, when the calibration no longer runs.
        Add_Words({ 21, 8, 33, Icon_Busy, Blue, 47, 200, 7, 8, 0, Icon_Failed, Yellow, 24, 100 });
        Add_Check_OK_Tail(112);
        break;
    default:
        break;
    }
    // Catches a step list that was too long as well: Start_Check_Script leaves the mark set, and
    // loading a program does not clear it.
    if (Overflow) {
        Show_Check_Script_Error();
        Fail_Check_Script();
    }
}

void Zendar_Check_Script::Stop_Check_Script()
{
    Host.Set_Start_Caption(Host.Text(QStringLiteral("Start")));
    Host.Enable_Start(false);
    if (Host.RPM_Scaler_Running() || Host.Auto_Calibration_Running()) {
        // Their restore runs first; their endings close the script.
        Check_Script_Running = true;
        Host.Show_Start_Pressed(true);
        if (Host.RPM_Scaler_Running())
            Host.Stop_RPM_Scaler();
        if (Host.Auto_Calibration_Running())
            Host.Stop_Auto_Calibration();
        // The closing program has not run yet, so the check still counts as running and
        // Receive_Reply keeps giving the scaler or the calibration their steps.
        return;
    }
    Host.Stop_Inject_Detect();
    Show_Check_Stopped();
    // With the engine stopped the end leaves Start as it is; a stop by hand must not leave it locked.
    if (Host.Connected())
        Host.Enable_Start(true);
}

void Zendar_Check_Script::Reconnected()
{
    if (Check_Script_Running)
        Stop_Check_Script();
}

// Word 24 appends Check_Result_Text to the failure message, so callers put the reason there first.
void Zendar_Check_Script::Fail_Check_Script()
{
    Run_Fixed({ 8, 4, Icon_Failed, Yellow, 24, 100 });
}

void Zendar_Check_Script::Check_Engine_Off()
{
    Check_Result_Text = Get_Check_Message_Text(3);
    Fail_Check_Script();
}

void Zendar_Check_Script::Check_No_Vacuum()
{
    Check_Result_Text = Get_Check_Message_Text(7);
    Fail_Check_Script();
}

void Zendar_Check_Script::Show_Check_Stopped()
{
    Run_Fixed({ 8, 5, Icon_Failed, Yellow, 100 });
}

void Zendar_Check_Script::Complete_Check_Script()
{
    Run_Fixed({ 8, 6, Icon_Done, Blue_Result, 100 });
}

// Leaves the current step by replacing its program: message 9 is shown and the next step loads
// after 3 seconds. On the scaler steps 43 and 44 action 48 opens the RPM dialog instead, and
// RPM_Dialog_Continue goes on from there.
void Zendar_Check_Script::Ignore_Check_Step()
{
    // Left running, the detection would meet the end of the 3-second wait in Receive_Reply as its
    // own time-out and open the injection dialog for a skipped step.
    if (Host.Inject_Detect_Running()) {
        Host.Stop_Inject_Detect();
        Host.Stop_Wait();
    }
    Check_Result_Text.clear();
    Host.Set_Message_Caption(QString());
    const int step = Current_Step();
    if (step == 43 || step == 44)
        Run_Fixed({ 27, 8, 9, Icon_Start, White, 24, 48 });
    else
        Run_Fixed({ 27, 8, 9, Icon_Start, White, 24, 7, 3000, 5 });
}

// Clocks the whole check: a reply advances the spinner, gives a running scaler or calibration one
// step, and resumes the program when neither they, the detection nor a wait is active.
void Zendar_Check_Script::Receive_Reply(bool main_enabled)
{
    if (!Check_Script_Running || !Host.Connected() || !main_enabled)
        return;
    Host.Next_Spinner_Frame();
    // Both are read before the step calls, so the reply that ends the scaler or the calibration
    // does not also resume the program; a later one does.
    const bool scaler = Host.RPM_Scaler_Running();
    const bool calibration = Host.Auto_Calibration_Running();
    if (scaler)
        Host.RPM_Scaler_Step();
    if (calibration)
        Host.Auto_Calibration_Step();
    if (Host.Inject_Detect_Running() && !Host.Wait_Running()) {
        // No answer within the time: the type is chosen by hand, as on firmware without detection.
        Host.Stop_Inject_Detect();
        Show_Ignore(false);
        Check_Run_End = true;
        Host.Open_Injection_Dialog();
    } else if (!scaler && !calibration && !Host.Inject_Detect_Running() && !Host.Wait_Running()) {
        Run_Check_Script();
    }
    // Check_Script_Running is tested again because the program may just have ended the check; a
    // stopped engine would then put its failure over the closing message.
    if (Check_Script_Running && !Host.Live().Engine_Running && !Host.RPM_Scaler_Running()
        && !Host.Auto_Calibration_Running() && !Engine_Off_Allowed)
        Check_Engine_Off();
}

void Zendar_Check_Script::Inject_Detect_Finished(const QString& type_text)
{
    // The detection's time-out is over with it.
    if (Current_Step() == 40) {
        // With the wait gone the next reply goes on with the step's tail, where word 24 shows the
        // type added below.
        Host.Stop_Wait();
        Show_Ignore(false);
    }
    Check_Result_Text += QStringLiteral("<<") + type_text + QStringLiteral(">>");
}

void Zendar_Check_Script::Auto_Calibration_Finished(bool success, const QString& error_text)
{
    // Condition 200 in step 45 reads this flag. The text is emptied on success because action 47
    // has put the caption there, and the tail would append it to the done message.
    ACB_Check_Success = success;
    Check_Result_Text = success ? QString() : error_text;
}

// Takes the check up again after the RPM dialog that action 48 opened. The scaler step counts as
// done: its tail is skipped and the next step is loaded, to run with a later reply.
void Zendar_Check_Script::RPM_Dialog_Continue()
{
    Host.Show_Data_Panel(false);
    Host.Enable_Start(true);
    Host.Set_Start_Caption(Host.Text(QStringLiteral("Stop")));
    Check_Script_Running = true;
    Host.Show_Start_Pressed(true);
    Run_Next_Check_Step();
}

// ---- Interpreter ----

void Zendar_Check_Script::Run_Check_Script()
{
    const auto word = [this](int index) { return index >= 1 && index <= Max_Words ? Check_Program[index] : 0; };
    int passes = 0;
    // A pass moves Check_PC on, executes a control word found there, then looks at the word
    // Check_PC now stands on. An action or condition runs in the same pass; a control word is left
    // to the next. With 8, 21, 2, 52, 31 the first pass shows the message, moves from 1 to 5 and
    // runs action 31.
    do {
        if (++passes > Max_Passes) {
            Show_Check_Script_Error();
            return;
        }
        Check_Run_End = false;
        // Past the table's end every word reads 0, which ends the run where it stands.
        if (Check_PC <= Max_Words)
            ++Check_PC;
        const int w = word(Check_PC);
        switch (w) {
        case 1:
            Check_PC = word(Check_PC + 1);
            break;
        case 2:
            // The distance counts from word 2 itself, while word 1 takes an absolute position.
            Check_PC += word(Check_PC + 1);
            break;
        case 3: {
            // A counted loop with its counter kept in the program: 3, 4, 5, 0 goes back four words
            // five times, then resets the counter and passes over its own four words. Loading a
            // table writes the 0 anew, so a loop left early starts afresh.
            const int back = word(Check_PC + 1);
            const int limit = word(Check_PC + 2);
            const int counter_index = Check_PC + 3;
            const int counter = word(counter_index);
            if (counter < limit) {
                if (counter_index <= Max_Words)
                    Check_Program[counter_index] = counter + 1;
                Check_PC -= back;
            } else {
                if (counter_index <= Max_Words)
                    Check_Program[counter_index] = 0;
                Check_PC += 4;
            }
            break;
        }
        case 5:
            // This replaces the program being run. A loaded step leaves Check_PC at 0, so it is
            // moved to word 1 before the look at the next word; a closing program has already
            // ended the run and must not be read on.
            Run_Next_Check_Step();
            if (Check_Run_End)
                return;
            ++Check_PC;
            break;
        case 7:
            // Check_PC stays on the time, so the next run moves on to the word behind it.
            ++Check_PC;
            Host.Start_Wait(word(Check_PC));
            Check_Run_End = true;
            break;
        case 8:
            Show_Check_Message(Get_Check_Message_Text(word(Check_PC + 1)), word(Check_PC + 2), word(Check_PC + 3));
            Check_PC += 4;
            break;
        default:
            break;
        }
        if (Check_Run_End)
            break;
        const int next = word(Check_PC);
        if (next == 0) {
            Check_Run_End = true;
        } else if (Reserved_Word(next)) {
            // No table holds them: shown once and passed over, so the run cannot stand still on one.
            Show_Check_Script_Error();
        } else if (next >= 1 && next <= 19) {
            // The next pass moves on before it reads, so stepping back makes it land on this word
            // and execute it.
            --Check_PC;
        } else if (next >= 20 && next <= 199) {
            Run_Check_Action();
        } else if (next >= 200 && next <= 254) {
            Test_Check_Condition();
        } else {
            Show_Check_Script_Error();
        }
    } while (!Check_Run_End);
}

void Zendar_Check_Script::Show_Check_Script_Error()
{
    // Later errors stay silent while the flag is set, so a bad word met again and again does not
    // raise a message each time.
    if (Check_Error_Shown)
        return;
    Check_Error_Shown = true;
    const int w = Check_PC >= 1 && Check_PC <= Max_Words ? Check_Program[Check_PC] : 0;
    Host.Show_Script_Error(QStringLiteral("Error In Script\n\rScript number : ") + QString::number(Check_PC)
        + QStringLiteral("\n\rScript : ") + QString::number(w));
}

void Zendar_Check_Script::Show_Check_Step_Error()
{
    if (Check_Step_Error_Shown)
        return;
    Check_Step_Error_Shown = true;
    Host.Show_Script_Error(QStringLiteral("Error In Script\n\rScript number : ") + QString::number(Check_Step_Pos)
        + QStringLiteral("\n\rScript : ") + QString::number(Current_Step()));
}

// ---- Actions and conditions ----

void Zendar_Check_Script::Append_Caption(const QString& text)
{
    Host.Set_Message_Caption(Host.Message_Caption() + QLatin1Char(' ') + text);
}

void Zendar_Check_Script::Show_Ignore(bool shown)
{
    Host.Show_Ignore_Button(shown);
}

void Zendar_Check_Script::Hide_Check_Data()
{
    Host.Show_Data_Panel(false);
    Show_Ignore(false);
}

// When the wanted state is already there, the program goes on in the same run without a wait.
// Otherwise the request is posted and the run ends for the reply delay plus 500 ms; the word
// behind comes with a later reply.
void Zendar_Check_Script::Request_Mode(int wanted_state, Request_Code request, bool first_injector)
{
    if (Host.Live().Work_State == wanted_state)
        return;
    if (first_injector)
        Host.Press_First_Gas_Injector();
    Host.Set_Pending_Request(request, Request_Cause::Run_Step);
    Host.Start_Wait(Host.Setup().Reply_Delay + 500);
    Check_Run_End = true;
}

void Zendar_Check_Script::Show_Window(int low, int high)
{
    const QString bar = QStringLiteral(" (") + Host.Text(QStringLiteral("Dim_Bar_Long")) + QLatin1Char(')');
    Host.Show_Data_Panel(true);
    Host.Set_Data_Value(1, Host.Text(QStringLiteral("From")) + bar, Bar_Text(low), 0);
    Host.Set_Data_Value(2, Host.Text(QStringLiteral("To")) + bar, Bar_Text(high), 0);
}

// Both ends count as inside. Inside, the result text is the value alone, for the tail to show;
// outside, Ignore is offered and the value stands between the error and the advice. The steps call
// this after each wait, so the caption follows the live value.
bool Zendar_Check_Script::Window_Test(int value, int low, int high, int error_message, int advice_message)
{
    const QString value_text = QStringLiteral(" <<") + Bar_Text(value) + QStringLiteral(" (")
        + Host.Text(QStringLiteral("Dim_Bar_Long")) + QStringLiteral(")>> ");
    const bool inside = low <= value && value <= high;
    if (inside) {
        Check_Result_Text = value_text;
    } else {
        Show_Ignore(true);
        Show_Check_Message(Get_Check_Message_Text(8), Icon_Failed, Yellow);
        Check_Result_Text = Get_Check_Message_Text(error_message) + value_text + Get_Check_Message_Text(advice_message);
    }
    Append_Caption(Check_Result_Text);
    return inside;
}

bool Zendar_Check_Script::Test_Pvap_Window()
{
    const Check_Pressure_Windows w = Host.Setup().Windows;
    return Window_Test(Host.Live().Vaporizer_Pressure, w.Vaporizer_Centre - w.Vaporizer_Tolerance,
        w.Vaporizer_Centre + w.Vaporizer_Tolerance, 56, 57);
}

bool Zendar_Check_Script::Test_Pcoll_Window()
{
    // These are the ends of the window that action 37 shows and that step 37 writes as 40 and 20;
    // the three have to change together.
    return Window_Test(Host.Live().Collector_Pressure, 20, 60, 58, 59);
}

bool Zendar_Check_Script::Test_Pdiff_Window()
{
    const Check_Pressure_Windows w = Host.Setup().Windows;
    return Window_Test(Host.Live().Pressure_Difference(), w.Difference_Centre - w.Difference_Tolerance,
        w.Difference_Centre + w.Difference_Tolerance, 60, 61);
}

// Lists the cylinders whose petrol time is 0 behind message 51, as in ": N2 N4", and leaves the
// text empty when there are none. It does not stop the check itself: condition 201 in step 32
// does.
void Zendar_Check_Script::Check_Petrol_Injectors()
{
    const Check_Live_Values live = Host.Live();
    const int count = Host.Setup().Inject_Num;
    const QString missing = Get_Check_Message_Text(51);
    Check_Result_Text.clear();
    if (live.Petrol_Time[0] == 0 || live.Petrol_Time[1] == 0 || live.Petrol_Time[2] == 0 || live.Petrol_Time[3] == 0) {
        Check_Result_Text = missing + QLatin1Char(':');
        for (int cylinder = 1; cylinder <= 4; ++cylinder)
            if (live.Petrol_Time[cylinder - 1] == 0)
                Check_Result_Text += QStringLiteral(" N") + QString::number(cylinder);
    }
    // Starts the list when the first four cylinders left it empty, so cylinder 5 alone reads ":
    // N5"; otherwise it adds to it.
    const auto more = [&](int cylinder) {
        if (live.Petrol_Time[cylinder - 1] != 0)
            return;
        if (Check_Result_Text.isEmpty())
            Check_Result_Text = missing + QStringLiteral(": N") + QString::number(cylinder);
        else
            Check_Result_Text += QStringLiteral(" N") + QString::number(cylinder);
    };
    if (count >= 5)
        more(5);
    if (count >= 6)
        more(6);
    if (count == 8) {
        more(7);
        more(8);
    }
}

void Zendar_Check_Script::Check_Temperature_Sensors()
{
    const Check_Live_Values live = Host.Live();
    // Values are tenths of a degree, so -50 to 150 degrees passes, both ends included.
    const auto outside = [](int value) { return value > 1500 || value < -500; };
    if (outside(live.Vaporizer_Temperature))
        Check_Result_Text = Get_Check_Message_Text(52);
    else if (!live.KR_Model && outside(live.Gas_Temperature))
        Check_Result_Text = Get_Check_Message_Text(53);
    // The text was emptied when the step was loaded, so any text here is a fault just found.
    if (!Check_Result_Text.isEmpty())
        Fail_Check_Script();
}

void Zendar_Check_Script::Check_Pressure_Sensors()
{
    const Check_Live_Values live = Host.Live();
    // Values are hundredths of a bar, so 0.10 to 3.00 bar passes, both ends included.
    const auto outside = [](int value) { return value > 300 || value < 10; };
    if (outside(live.Vaporizer_Pressure))
        Check_Result_Text = Get_Check_Message_Text(54);
    else if (outside(live.Collector_Pressure))
        Check_Result_Text = Get_Check_Message_Text(55);
    if (!Check_Result_Text.isEmpty())
        Fail_Check_Script();
}

void Zendar_Check_Script::Check_Action_Stop()
{
    Host.Stop_Wait();
    Host.Show_Spinner(false, false);
    // Back to petrol as the check's last step, then the check is over.
    const Check_Live_Values live = Host.Live();
    if (live.Engine_Running && live.Work_State == 4)
        Host.Set_Pending_Request(Request_Code::Petrol, Request_Cause::Run_Step);
    Check_Script_Running = false;
    Host.Show_Start_Pressed(false);
    Host.Set_Start_Caption(Host.Text(QStringLiteral("Start")));
    if (live.Engine_Running)
        Host.Enable_Start(true);
    // Ends the interpreter loop that led here, and also an outer one whose program was replaced by
    // a closing program.
    Check_Run_End = true;
    // The longer hold of the petrol times belongs to the check: a run that ends before the calibration gives
    // the link its own window back.
    Host.Set_Cut_Off_Interval(Cut_Off_Normal_Ms);
    if (Host.Demonstration())
        Host.Start_Demo_Timer();
}

void Zendar_Check_Script::Run_Check_Action()
{
    // Check_PC stands on the action word, and actions take no operands. One that starts a wait, a
    // dialog or a host task sets Check_Run_End, or the words behind it would run at once.
    const int action = Check_Program[Check_PC];
    switch (action) {
    case 20:
        Check_Run_End = false;
        Engine_Off_Allowed = true;
        Host.Enable_Start(true);
        Host.Set_Start_Caption(Host.Text(QStringLiteral("Stop")));
        Check_Result_Text.clear();
        Host.Show_Data_Panel(false);
        Host.Show_Spinner(true, true);
        break;
    case 21:
        Request_Mode(1, Request_Code::Petrol, false);
        break;
    case 22:
        Request_Mode(4, Request_Code::Gas_Forcing, false);
        break;
    case 23:
        Request_Mode(4, Request_Code::Gas_Forcing, true);
        break;
    case 24:
        Append_Caption(Check_Result_Text);
        break;
    case 25:
        Check_Result_Text.clear();
        break;
    case 26:
        Host.Show_Data_Panel(true);
        break;
    case 27:
        Hide_Check_Data();
        break;
    case 28:
        // Cleared before the write, so a mark left from earlier cannot pass condition 202 for this
        // one.
        Check_Saved_Flag = false;
        Host.Write_Factory_Configuration();
        break;
    case 29:
        Check_Saved_Flag = false;
        Host.Write_Factory_Map();
        break;
    case 31:
        Check_Petrol_Injectors();
        break;
    case 32:
        Check_Temperature_Sensors();
        break;
    case 33:
        Check_Pressure_Sensors();
        break;
    case 35: {
        const Check_Pressure_Windows w = Host.Setup().Windows;
        Show_Window(w.Vaporizer_Centre - w.Vaporizer_Tolerance, w.Vaporizer_Centre + w.Vaporizer_Tolerance);
        break;
    }
    case 36:
        Test_Pvap_Window();
        break;
    case 37:
        Show_Window(20, 60);
        break;
    case 38:
        Test_Pcoll_Window();
        break;
    case 39: {
        const Check_Pressure_Windows w = Host.Setup().Windows;
        Show_Window(w.Difference_Centre - w.Difference_Tolerance, w.Difference_Centre + w.Difference_Tolerance);
        break;
    }
    case 40:
        Test_Pdiff_Window();
        break;
    case 41:
        Tightness_Pressure = Host.Live().Vaporizer_Pressure;
        Check_Run_End = false;
        break;
    case 42:
        // A rise counts like a fall, and the limit itself passes: 120 then 110 is accepted, 120
        // then 109 fails.
        if (const int now = Host.Live().Vaporizer_Pressure; std::abs(now - Tightness_Pressure) > 10) {
            // The fitter sees what was measured: the pressure on gas and after the wait on petrol.
            Check_Result_Text = Host.Text(QStringLiteral("MSG_ERR_Tightness")) + QStringLiteral(" <<")
                + Bar_Text(Tightness_Pressure) + QStringLiteral(" -> ") + Bar_Text(now) + QStringLiteral(" (")
                + Host.Text(QStringLiteral("Dim_Bar_Long")) + QStringLiteral(")>>");
            Fail_Check_Script();
        }
        break;
    case 43:
        Check_Run_End = true;
        // The controller may never answer: Ignore skips the step, and the time-out leaves the type to the fitter.
        Show_Ignore(true);
        Host.Start_Inject_Detect();
        // This wait is the detection's time-out: Receive_Reply takes a detection still running
        // after it as no answer.
        Host.Start_Wait(Inject_Detect_Timeout_Ms);
        break;
    case 44:
        Check_Run_End = true;
        Host.Show_Data_Panel(false);
        Host.Open_Injection_Dialog();
        break;
    case 46: {
        const Check_Setup setup = Host.Setup();
        Show_Ignore(true);
        Host.Set_Data_Value_Text(1, setup.RPM_Source);
        if (Host.Data_Value_Visible(2))
            Host.Set_Data_Value_Text(2, Bar_Text(setup.RPM_Sensitiv));
        Check_Run_End = true;
        Host.Start_RPM_Scaler();
        break;
    }
    case 47: {
        Check_Run_End = true;
        const auto caption = [this](const char* kind) {
            return Host.Text(QLatin1String(kind) + QStringLiteral("_Char")) + QLatin1Char('/')
                + Host.Text(QLatin1String(kind)) + QStringLiteral(" (") + Host.Text(QStringLiteral("Dim_MS_Short"))
                + QLatin1Char(')');
        };
        Host.Show_Data_Panel(true);
        Host.Set_Data_Value(1, caption("Petrol"), QString(), 0x00FFFF);
        Host.Set_Data_Value(2, caption("Gas"), QString(), 0x00FF00);
        Check_Result_Text = Host.Message_Caption();
        // Stays false until Auto_Calibration_Finished reports success, so a calibration that ends
        // without a report fails condition 200.
        ACB_Check_Success = false;
        Host.Start_Auto_Calibration();
        break;
    }
    case 48:
        // With the mark cleared, Receive_Reply gives the scaler no further steps.
        Host.Clear_RPM_Scaler_Running();
        Check_Run_End = true;
        Show_Ignore(false);
        Host.Show_Data_Panel(false);
        Host.Stop_Wait();
        Host.Open_RPM_Dialog();
        break;
    case 100:
        Check_Action_Stop();
        break;
    default:
        Show_Check_Script_Error();
        break;
    }
}

void Zendar_Check_Script::Test_Check_Condition()
{
    const int index = Check_PC;
    const int condition = Check_Program[index];
    const Check_Live_Values live = Host.Live();
    // Conditions 200 to 202 are true in the bad case, so the words for failure or retry stand
    // right behind them; 203 to 207 are true in the good case, with the tail behind them.
    bool outcome = false;
    switch (condition) {
    case 200:
        outcome = !ACB_Check_Success;
        break;
    case 201:
        outcome = !Check_Result_Text.isEmpty();
        break;
    case 202:
        outcome = !Check_Saved_Flag;
        Check_Saved_Flag = false;
        break;
    case 203:
    case 204:
        // Tenths of a degree: 210 and 500 are the 21 and 50 degrees named in the texts of steps 35
        // and 42.
        outcome = live.Vaporizer_Temperature >= (condition == 203 ? 210 : 500);
        if (!outcome)
            Show_Ignore(true);
        else
            // The message says the temperature reached, as the dial shows it, and the mark it had to pass.
            Check_Result_Text = Fixed_Text(live.Vaporizer_Temperature / 10.0, 1) + QStringLiteral(" \u00B0C (\u2265 ")
                + Degree_Text(condition == 203 ? 21 : 50) + QLatin1Char(')');
        break;
    case 205:
        outcome = Test_Pvap_Window();
        break;
    case 206:
        outcome = Test_Pcoll_Window();
        break;
    case 207:
        outcome = Test_Pdiff_Window();
        break;
    default:
        // A condition the tables never hold: the script cannot judge the step, so it fails safely.
        Show_Check_Script_Error();
        Fail_Check_Script();
        // The failure program has replaced the words and ended the run; going on would move
        // Check_PC inside it and start the loop again.
        return;
    }
    // True passes over the operand, false jumps by it. For 202, 7 at position 8, true leaves 9 and
    // the loop goes on at 10; false gives 15 and goes on at 16.
    ++Check_PC;
    if (!outcome)
        Check_PC = index + (index + 1 <= Max_Words ? Check_Program[index + 1] : 0);
    Check_Run_End = false;
}
