#pragma once
#include "calibration/autocal_scripts.h"
#include "calibration/calibration_map.h"
#include "calibration/injector_factors.h"
#include "config/request_code.h"
#include "link/live_state.h"

#include <QString>

#include <array>
#include <vector>

class Settings_Class;

// The automatic calibration and injector adjustment run: a step program built
// from a script, executed a few words per burst of current-data replies.
// Everything the run touches outside its own state goes through the host.

enum class ACB_Prompt_Kind { Information, Error, Completion };

inline constexpr int ACB_Influence_Count = 18; // five of the configuration, thirteen of the extended set
using ACB_Influence_Values = std::array<int, ACB_Influence_Count>;

// Support values measured at the end of a run, before the host limits them to its editors' ranges.
struct ACB_Support_Values {
    int Sup_Diff_Press = 0; // tenths of the pressure unit
    int Sup_Coll_Press = 0;
    int Sup_Temp_Gas = 0;
    int Extended_Pressure_Difference = 0;
    int Extended_Manifold_Pressure = 0;
    int Extended_Gas_Temperature = 0;
    int Extended_Lambda_Input = 0;
};

class Autocal_Host
{
public:
    virtual ~Autocal_Host() = default;
    virtual QString Text(const QByteArray& key) = 0;
    virtual void Show_Prompt(const QString& text, ACB_Prompt_Kind kind) = 0;
    // Gauge_ACB_Process and the steps left (maximum less progress).
    virtual void Show_Process(int progress, int maximum) = 0;
    // A step of the run: the code goes to the link with the run's cause.
    virtual void Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // Button_Gas_Fors1..8: down forces that cylinder to gas with pending code 6.
    virtual void Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down) = 0;
    virtual void Map_Transmit() = 0;
    virtual void Config_Transmit() = 0;
    virtual void Factors_Transmit() = 0;
    virtual bool Transmission_In_Progress() const = 0;
    virtual ACB_Influence_Values Influences() const = 0;
    // The configuration and its editors take the values.
    virtual void Set_Influences(const ACB_Influence_Values& values) = 0;
    virtual void Store_Support_Values(const ACB_Support_Values& values) = 0;
    virtual void Script_Error(const QString& text) = 0;
    // Shows the Calibration page while the map changes (ACB_Animate).
    virtual void Animate() = 0;
    // End of a run: Timer_Cut_Off back to 2000 ms, the status ring's flag, controls enabled, caption "start".
    virtual void Run_Ended() = 0;
    // End of the steps: Gauge_Transmit hidden, Button_Input shown, Button_ACB_StartStop released.
    virtual void Steps_Ended() = 0;
    // Button_ACB_StartStop up (a failed or stopped run); the page keeps its caption until the run ends.
    virtual void Start_Button_Released() = 0;
    virtual void Set_Idling_Checked(bool checked) = 0;
    virtual void Map_Changed() { }
    virtual void Adjustment_Changed() { }
    // Title marks of the adjustment column of a cylinder.
    virtual void Mark_Adjustment(int /*cylinder*/, bool /*reference*/, bool /*test*/) { }
    virtual void Show_Samples(int /*petrol_average*/, int /*gas_average*/) { }
    virtual Default_Map_Conditions Default_Map() const = 0;
    virtual bool Idle_Pair_Capability() const = 0;
    virtual bool Service_Mode() const { return false; }
    // Recommended idle gas time of the configuration's injector type, us.
    virtual std::pair<int, int> Recommended_Idle_Gas() const { return { 4000, 5500 }; }
};

class Autocal_Engine
{
public:
    Autocal_Engine(Autocal_Host& host, Settings_Class& settings, Calibration_Map_Class& map,
        Injector_Factors_Class& factors, Autocal_Options options = {});

    // Run control (the page's Button_ACB_StartStop).
    // False when the run cannot start (an adjustment without an order: 8 cylinders).
    bool Can_Start(bool adjustment) const;
    // Its first step asks the link at once: the run is marked on before (Can_Start tells whether it will start).
    bool Start(bool adjustment);
    void Stop();
    // Ends a run that can no longer reach the controller: the map and the influence values taken back here.
    void Abandon();
    bool Running() const { return Run_Flag; }
    bool Button_Down() const { return Start_Button; }
    bool Adjustment() const { return Adjustment_Tab; }

    // After every valid reply: the samples (current-data decoding) and the tick (display refresh).
    void Add_Sample(const Live_State& live);
    void ACB_Tick(const Live_State& live);
    // A transmission of the map, the configuration or the factors has completed.
    void Transmission_Completed();

    // Programs and preparation.
    void ACB_Build_Script();
    void ACB_Build_Support_Script();
    void ADJ_Build_Script();
    void ADJ_Build_Stop_Script();
    void ACB_Prepare_Run();
    void ADJ_Page_Init();
    void Load_Program(std::vector<int> words)
    {
        ACB_Step_Program = std::move(words);
        ACB_Step_PC = 0;
    }
    void ACB_Run_Steps();

    // The influence values a car-file save should write: the kept ones while they are cleared for a run.
    ACB_Influence_Values Influences_For_Save(const ACB_Influence_Values& current) const;

    // Order of the settings for the current cylinder count, made safe.
    QByteArray Current_Order() const;
    // The order an adjustment runs: one group per cylinder.
    QByteArray Adjustment_Order() const;
    // The injector rows an every-cylinder adjustment tests (set by its host before Start).
    int Adjustment_Rows = 0;

    // Injector adjustment arithmetic, exact in integers.
    // (1 - 4 (1 - t / r) + 0.005) x 100 of the whole averages t (test) and r (reference) as num / den, den > 0;
    // false when nothing was measured (the factor is then 100 %).
    static bool ADJ_Factor_Fraction(long long test_sum, int test_count, long long reference_sum, int reference_count,
        long long& num, long long& den);
    static int ADJ_Compute_Inject_Factor(
        long long test_sum, int test_count, long long reference_sum, int reference_count);
    static int Factor_From_Percent(int percent) { return (128 * percent + 50) / 100; }
    static int Percent_From_Factor(int stored) { return (200 * stored + 128) / 256; }
    static QString Factor_Text(int stored);
    static QString Time_Text(int tens_of_us);
    void ADJ_Set_Reference_Time(int cylinder, long long sum, int count);
    void ADJ_Set_Test_Time(int cylinder, long long sum, int count);
    void ADJ_Set_Inject_Factor(int cylinder, int percent);
    std::array<int, Live_Cylinders> ADJ_Reference {};
    std::array<int, Live_Cylinders> ADJ_Test {};

    // Map arithmetic of the steps.
    void Rescale_Gas(double ratio);
    bool Map_Correction(int p, int g);
    bool Offset_Correction(int p, int g);
    // Condition 206: true when no recommendation was made.
    bool Idle_Point(int g, const Live_State& live);
    // Reshaping around the idle gas average; false (map untouched) when no shape fits.
    bool Idle_Reshape(int g);
    bool Offset_From_Petrol();

    // Run state, public for the page and the tests.
    std::vector<int> ACB_Step_Program;
    int ACB_Step_PC = 0;
    int ACB_Step_Register = 0;
    int ACB_Step_Count = 0;
    ACB_Step_Counts Counts;
    QByteArray Order;
    int Order_Cursor = 0;
    int Step_Number = 0;
    QByteArray Active_Group;
    int Pause_Count = 3;
    int Sample_Count = 3;
    int Gauge_Progress = 0;
    int Gauge_Maximum = 0;
    bool Gauge_Freeze = false;
    bool Sampling_Paused = true;
    bool Petrol_Phase = true;
    long long Petrol_Sum = 0;
    int Petrol_Count = 0;
    long long Gas_Sum = 0;
    int Gas_Count = 0;
    int Best_Deviation = 0;
    int Best_Gas_Average = 0;
    int Best_Last_Gas = 0;
    double Correction_Ratio = 1.0;
    int Shift_Counter = 0;
    bool Incomplete = false;
    int Idle_Petrol = 0;
    int Idle_Gas = 0;
    QString Result_Text;
    ACB_Prompt_Kind Result_Kind = ACB_Prompt_Kind::Information;
    Live_State Last_Live;
    bool Reference_Marked = false;
    bool Test_Marked = false;
    QString Prompt_Text;
    std::array<int, CLB_Points_Max> Saved_Petrol {};
    std::array<int, CLB_Points_Max> Saved_Gas {};
    std::array<int, CLB_Points_Max> Previous_Gas {};
    bool Stop_Request = false;
    bool Copies_Taken = false;
    ACB_Influence_Values Influence_Copies {};
    std::array<long long, 4> Support_Sums {};
    int Support_Count = 0;
    bool Error_Reported = false;
    // Words one call may run before the program is taken for broken.
    static constexpr int Word_Budget = 1000;

private:
    int Average(long long sum, int count) const { return count > 0 ? int(sum / count) : 0; }
    int Petrol_Average() const { return Average(Petrol_Sum, Petrol_Count); }
    int Gas_Average() const { return Average(Gas_Sum, Gas_Count); }
    void Action(int word);
    bool Condition(int word);
    void Wait(int count);
    void Prompt(const QString& text, ACB_Prompt_Kind kind = ACB_Prompt_Kind::Information);
    QString T(const char* key) { return Host.Text(key); }
    void Show_Process() { Host.Show_Process(Gauge_Progress, Gauge_Maximum); }
    void Gauge_Back();
    void Set_Phase(bool petrol);
    bool Take_Next_Group(bool set_counts);
    void Report_Error(int position, int word);
    void Load_Stop_Program();
    void Save_Running_Map();
    void Send_Map();
    void Restore_Influences();
    void Start_Map(bool rescale);
    void Set_Border_Flag();
    void Turn_To_Right_Border();
    void Turn_To_Corner();
    bool Map_Shape_Valid() const;
    int Active_Cylinder() const;

    Autocal_Host& Host;
    Settings_Class& Settings;
    Calibration_Map_Class& Map;
    Injector_Factors_Class& Factors;
    Autocal_Options Options;
    bool Run_Flag = false;
    bool Start_Button = false;
    bool Adjustment_Tab = false;
    bool Stop_Flag = false;
    int Last_Wait = 3;
};
