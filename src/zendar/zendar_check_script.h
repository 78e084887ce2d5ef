#pragma once
#include "config/request_code.h"
#include "zendar/zendar_quick_setup.h"
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>

// What the installation check reads of the controller's current data.
struct Check_Live_Values {
    int Vaporizer_Temperature = 0; // 1/10 degree C
    int Gas_Temperature = 0;
    int Vaporizer_Pressure = 0; // 1/100 bar
    int Collector_Pressure = 0;
    std::array<int, 8> Petrol_Time {}; // 0 = no petrol pulses on that cylinder
    int Work_State = 1; // 1 petrol, 2 automatic, 4 gas
    bool Engine_Running = false;
    bool KR_Model = false;
    int Pressure_Difference() const
    {
        const int difference = Vaporizer_Pressure - Collector_Pressure;
        return difference < 0 ? 0 : difference;
    }
};

// The controller set-up the check looks at.
struct Check_Setup {
    int Inject_Num = 4;
    bool RPM_Virtual = false;
    bool RPM_Sensitiv_Supported = false;
    bool Inject_Detect_Supported = false;
    QString RPM_Source = QStringLiteral("1:5");
    int RPM_Sensitiv = 250;
    int Reply_Delay = 100;
    Check_Pressure_Windows Windows;
};

// The window, the link and the other engines as the check script sees them; the main window implements it and
// tests fake it.
class Check_Script_Host
{
public:
    virtual ~Check_Script_Host() = default;
    virtual Check_Live_Values Live() const = 0;
    virtual Check_Setup Setup() const = 0;
    virtual bool Connected() const = 0;
    virtual QString Text(const QString& key) const = 0;
    virtual QChar Decimal_Point() const { return QLatin1Char('.'); }

    // The message area: caption, one icon (1 blue, 2 yellow, 3 red, 4 green, other none) and the font colour
    // as 0x00BBGGRR.
    virtual void Set_Message_Caption(const QString& text) = 0;
    virtual QString Message_Caption() const = 0;
    virtual void Show_Message_Icon(int icon) = 0;
    virtual void Set_Message_Colour(uint32_t colour) = 0;
    // A fault of the step tables, shown once in the message window.
    virtual void Show_Script_Error(const QString& text) = 0;

    // The script's wait timer: while it runs, replies do not step the script.
    virtual void Start_Wait(int ms) = 0;
    virtual void Stop_Wait() = 0;
    virtual bool Wait_Running() const = 0;
    virtual void Set_Cut_Off_Interval(int ms) = 0;
    // The check's own steps ask with Run_Step; the link's gate drops a write without a write cause.
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;

    virtual void Show_Data_Panel(bool shown) = 0;
    // Caption and value of one of the two value boxes (1 or 2); colour 0 is the button face with black text.
    virtual void Set_Data_Value(int box, const QString& caption, const QString& value, uint32_t background) = 0;
    virtual void Set_Data_Value_Text(int box, const QString& value) = 0;
    virtual bool Data_Value_Visible(int box) const = 0;
    virtual void Show_Ignore_Button(bool shown) = 0;
    // The Start button: caption, enabled state, and whether its picture shows it pressed.
    virtual void Set_Start_Caption(const QString& text) = 0;
    virtual void Enable_Start(bool enabled) = 0;
    virtual void Show_Start_Pressed(bool pressed) = 0;
    virtual void Show_Spinner(bool shown, bool restart) = 0;
    virtual void Next_Spinner_Frame() = 0;
    virtual bool Demonstration() const { return false; }
    virtual void Start_Demo_Timer() { }

    // Factory configuration and map, sent when connected.
    virtual void Write_Factory_Configuration() = 0;
    virtual void Write_Factory_Map() = 0;
    virtual void Press_First_Gas_Injector() = 0;

    // The engines the script hands over to; each tells the script its end through the engine's calls.
    virtual void Start_Inject_Detect() = 0;
    virtual bool Inject_Detect_Running() const = 0;
    virtual void Stop_Inject_Detect() = 0;
    virtual void Open_Injection_Dialog() = 0;
    virtual void Open_RPM_Dialog() = 0;
    virtual void Start_RPM_Scaler() = 0;
    virtual bool RPM_Scaler_Running() const = 0;
    virtual void Stop_RPM_Scaler() = 0;
    virtual void RPM_Scaler_Step() = 0;
    virtual void Clear_RPM_Scaler_Running() = 0;
    virtual void Start_Auto_Calibration() = 0;
    virtual bool Auto_Calibration_Running() const = 0;
    virtual void Stop_Auto_Calibration() = 0;
    virtual void Auto_Calibration_Step() = 0;
};

// The fitter's guided installation check: a list of steps, each a short program of integer words run one
// data reply at a time.
class Zendar_Check_Script
{
public:
    static constexpr int Max_Steps = 20;
    static constexpr int Max_Words = 100;
    // The petrol times' hold-off window during the check, and the link's own.
    static constexpr int Cut_Off_Check_Ms = 5000;
    static constexpr int Cut_Off_Normal_Ms = 2000;
    // How long the detection step waits for the controller's injection type.
    static constexpr int Inject_Detect_Timeout_Ms = 60000;

    explicit Zendar_Check_Script(Check_Script_Host& host)
        : Host(host)
    {
    }

    // Start and Stop of the main window (after its Yes/No question); stopping is immediate.
    void Start_Stop_Check_Script();
    void Start_Check_Script();
    void Stop_Check_Script();
    void Run_Next_Check_Step();
    void Run_Check_Script();
    void Ignore_Check_Step();
    void Fail_Check_Script();
    void Check_Engine_Off();
    void Check_No_Vacuum();
    void Show_Check_Stopped();
    void Complete_Check_Script();
    // After every data reply; main_enabled is false while a dialog of the script is open.
    void Receive_Reply(bool main_enabled);
    // The link came back while a script ran: it ends.
    void Reconnected();
    // The controller reported its data saved.
    void Data_Saved() { Check_Saved_Flag = true; }
    // Ends of the engines the script handed over to.
    void Inject_Detect_Finished(const QString& type_text);
    void Auto_Calibration_Finished(bool success, const QString& error_text);
    // The RPM dialog's Continue: the script goes on at the step after the scaler's.
    void RPM_Dialog_Continue();

    // Loads words as the current program and runs them at once (the fixed endings, and tests of the words).
    void Run_Fixed(std::initializer_list<int> words);

    void Show_Check_Message(const QString& text, int icon, int colour_code);
    QString Get_Check_Message_Text(int number) const;

    bool Check_Script_Running = false;
    bool Engine_Off_Allowed = false;
    QString Check_Result_Text;
    int Tightness_Pressure = 0;
    bool Check_Saved_Flag = false;
    bool ACB_Check_Success = false;

    // Read-only views for the window and tests.
    int Step_Count() const { return Step_Count_; }
    int Step_At(int position) const { return Check_Steps[position]; }
    int Step_Pos() const { return Check_Step_Pos; }
    int Current_Step() const;
    int PC() const { return Check_PC; }
    int Word_At(int index) const { return Check_Program[index]; }

    // Window tests, also run as actions (their outcome ignored there).
    bool Test_Pvap_Window();
    bool Test_Pcoll_Window();
    bool Test_Pdiff_Window();
    QString Bar_Text(int hundredths) const;

private:
    void Add_Check_Step(int code);
    void Add_Check_Word(int word);
    void Add_Words(std::initializer_list<int> words);
    void Add_Check_OK_Tail(int message);
    void Load_Program_Start();
    void Show_Check_Script_Error();
    void Show_Check_Step_Error();
    void Run_Check_Action();
    void Test_Check_Condition();
    bool Window_Test(int value, int low, int high, int error_message, int advice_message);
    void Show_Window(int box_low, int box_high);
    void Show_Ignore(bool shown);
    void Hide_Check_Data();
    void Request_Mode(int wanted_state, Request_Code request, bool first_injector);
    void Check_Petrol_Injectors();
    void Check_Temperature_Sensors();
    void Check_Pressure_Sensors();
    void Check_Action_Stop();
    void Append_Caption(const QString& text);
    QString Window_Text(int centre, int tolerance) const;

    Check_Script_Host& Host;
    std::array<int, Max_Steps + 1> Check_Steps {};
    int Step_Count_ = 0;
    int Check_Step_Pos = 0;
    std::array<int, Max_Words + 2> Check_Program {};
    int Word_Count = 0;
    int Check_PC = 0;
    bool Check_Run_End = false;
    bool Check_Error_Shown = false;
    bool Check_Step_Error_Shown = false;
    // A table overflowed: the script fails once the current program has been written.
    bool Overflow = false;
};

QString Get_Check_Message_Key(int number);
uint32_t Get_Check_Message_Color(int code, uint32_t fallback);
