#pragma once
#include <QString>

// The RPM scaler: on an idling engine it tries settings of the controller's RPM input one after the other (the
// prescaler, and where the firmware supports it the threshold sensitivity), lets each settle for some data
// replies and accepts one under which the controller measures 600..950 RPM. Without a result, or when stopped,
// the factory setting "1:5" (and 2.50 V) is put back. One tick per data reply; the search stands still while
// no replies come.

inline constexpr int RPM_Scaler_Accept_Min = 600;
inline constexpr int RPM_Scaler_Accept_Max = 950;
inline constexpr int RPM_Scaler_Repeat_Tolerance = 100;
inline constexpr int RPM_Scaler_Factory_Threshold = 250;
inline constexpr const char* RPM_Scaler_Factory_Prescaler = "1:5";

// Threshold sensitivities in 1/100 V: rows 1..4, sub-steps nominal, lower, upper.
int RPM_Threshold(int row, int sub_step);
bool RPM_Scaler_Accepts(int rpm);
// The threshold is searched only where the connected controller can take it: the firmware has the sensitivity
// and the link writes it (the chained protocol has no exchange for it, so its controllers get the prescaler
// search alone and never show a threshold they did not receive).
bool RPM_Scaler_Threshold_Writable(int firmware_version, int protocol_class);

struct RPM_Scaler_Options {
    int Ratios = 7; // ViretoGAS "1:1".."1:7", Zendar "1:1".."1:6"
    int Stage_Ms = 4000; // ViretoGAS 4000, Zendar 5000
    bool Script_Mode = false; // Zendar's check script: starts checking the settings the controller has
};

struct RPM_Scaler_Counts {
    int Stage = 5; // replies per stage, at least 5
    int Settle = 3; // replies after a threshold change, at least 3
    // Script mode: replies after the factory prescaler goes back, so that the controller has it before the
    // check script goes on (3 s at the reply delay alone), at least 1.
    int Script_Restore = 1;
};
// change_time_ms: the RPM window's change time while it is open, else the stage time. reply_delay_ms: the
// setting Reply_Delay alone (without the compensation), for the script mode's restore wait.
RPM_Scaler_Counts RPM_Scaler_Compute_Counts(int period_ms, int stage_ms, int change_time_ms, int reply_delay_ms = 0);

class RPM_Scaler_Host
{
public:
    virtual ~RPM_Scaler_Host() = default;
    virtual void Scaler_Petrol() = 0; // pending request 7
    virtual void Scaler_Set_Prescaler(const QString& ratio) = 0; // RPM_Source := ratio, item 69 sent
    virtual void Scaler_Set_Threshold(int hundredths) = 0; // RPM_Sensitiv := value, pending request 20
    virtual void Scaler_Changed() { }
};

class RPM_Scaler_Class
{
public:
    // Colour of the panels as 0x00BBGGRR.
    enum Colour : unsigned {
        Red_Tint = 0xBBCEFF,
        Yellow_Tint = 0x9BFFFF,
        Green_1 = 0xD2FFD2,
        Green_2 = 0x97FF97,
        Lime = 0x00FF00,
    };

    RPM_Scaler_Class(RPM_Scaler_Host& host, const RPM_Scaler_Options& options)
        : host_(host)
        , options_(options)
    {
    }

    void Set_Counts(const RPM_Scaler_Counts& counts) { counts_ = counts; }
    const RPM_Scaler_Counts& Counts() const { return counts_; }

    void Start(bool with_threshold);
    // The fitter stopped, or closed the window: the restore stages run on the next replies.
    void Stop();
    // One data reply with the RPM the controller measures now.
    void Tick(int rpm);

    bool Running() const { return running_; }
    bool Found() const { return found_; }
    bool Stopped() const { return stopped_; }
    bool With_Threshold() const { return with_threshold_; }
    int State() const { return state_; }
    int Count_Down() const { return count_down_; }
    int Prescaler_Index() const { return p_; }
    int Row() const { return r_; }
    int Sub_Step() const { return s_; }
    int First_Rpm() const { return first_rpm_; }
    int Last_Rpm() const { return last_rpm_; }
    // Language key of the comment the window shows.
    const char* Comment_Key() const { return comment_; }
    unsigned Rpm_Colour() const { return rpm_colour_; }
    unsigned Scaler_Colour() const { return scaler_colour_; }
    unsigned Sensitiv_Colour() const { return sensitiv_colour_; }

private:
    void Stage_Prescaler_Only(int rpm);
    void Stage_With_Threshold(int rpm);
    bool Check(int rpm);
    void Set_Prescaler(const QString& ratio);
    void Set_Threshold(int hundredths);
    void End();
    void Set_Colour(unsigned colour);
    QString Ratio(int index) const { return "1:" + QString::number(index); }

    RPM_Scaler_Host& host_;
    RPM_Scaler_Options options_;
    RPM_Scaler_Counts counts_;
    bool running_ = false;
    bool found_ = false;
    bool stopped_ = false;
    bool with_threshold_ = false;
    int state_ = 0;
    int count_down_ = 0;
    int p_ = 0;
    int r_ = 0;
    int s_ = 0;
    int first_rpm_ = 0;
    int last_rpm_ = 0;
    const char* comment_ = "Label_RPM_Comment_Set_PreStart";
    const char* end_comment_ = "";
    unsigned rpm_colour_ = Red_Tint;
    unsigned scaler_colour_ = Red_Tint;
    unsigned sensitiv_colour_ = Red_Tint;
};
