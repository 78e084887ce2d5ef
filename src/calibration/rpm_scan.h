#pragma once
#include "config/request_code.h"
#include <QString>

#include <array>

// The sensitivity scan of the RPM settings window: the controller's trigger level steps through 73 levels from
// 0.01 V to 20 V, one scan step per data reply, and the RPM the controller reports at each level is recorded, so
// that the fitter can pick a level in the middle of the widest stable stretch. All levels are whole hundredths of
// a volt, so columns and bins are exact.

inline constexpr int RPM_Scan_Columns = 73;
inline constexpr int RPM_Sensitiv_Max = 2000;

// Level of a chart column in 1/100 V (columns 1..83); 0 for any other column.
int RPM_Column_Hundredths(int column);
// The column whose level is nearest to a sensitivity in 1/100 V, half-way going to the lower column; values
// outside 1..2500 give `current`.
int RPM_Sensitivity_Bin(int hundredths, int current);
// The level as the fitter reads it ("0.3", "3.5", "20").
QString RPM_Level_Text(int hundredths);

// The sensitivity editor's steps: 1 below 0.10 V, 0.10 V up to 3.00 V, 0.50 V above; going up from 0.01 V it
// visits exactly the levels of the columns.
int RPM_Sensitivity_Step_Up(int hundredths);
int RPM_Sensitivity_Step_Down(int hundredths);

// Step counts in data replies, from the poll period (reply delay + delay compensation, ms).
struct RPM_Step_Counts {
    int Four_Second = 5;
    int Ten_Second = 5;
    int Change = 3;
    int Change_Time = 0; // the change time the counts stand for: period x change steps
    int Gauge_Max = 0;
};
// stage_ms is 4000 in ViretoGAS and 5000 in Zendar.
RPM_Step_Counts RPM_Compute_Step_Counts(int period_ms, int change_time_ms, int stage_ms = 4000);

// The stretch search over the chart values.
enum class RPM_Stretch_Rule { Longest, Smallest_Difference };
struct RPM_Stretch_Result {
    bool Found = false;
    int First = 0;
    int Last = 0;
    int Cursor = 0;
    QString Prompt; // "Num n [Min .. P .. Max ..]..."
};
using RPM_Chart_Values = std::array<int, RPM_Scan_Columns + 1>; // index 1..73; 0 unused

RPM_Stretch_Result RPM_Auto_Select(
    const RPM_Chart_Values& values, int first, int last, int tolerance_percent, RPM_Stretch_Rule rule);

// What the scan asks of the program around it.
class RPM_Scan_Host
{
public:
    virtual ~RPM_Scan_Host() = default;
    virtual void Scan_Send_Item(int item) = 0; // 92 auto filter, 128 sensitivity: sent at once
    // A step of the scan (petrol work, the sensitivity sent) with the scan's cause.
    virtual void Scan_Set_Pending(Request_Code code, Request_Cause cause) = 0;
    virtual void Scan_Set_Sensitivity(int hundredths) = 0; // RPM_Sensitiv and the editors that show it
    virtual void Scan_Set_Auto_Filter(bool on) = 0; // RPM_AutoFilter and its boxes
    virtual void Scan_Enable_Controls(bool enabled) = 0;
    virtual void Scan_Changed() { } // gauge, state or chart moved on
};

class RPM_Scan_Class
{
public:
    explicit RPM_Scan_Class(RPM_Scan_Host& host)
        : host_(host)
    {
    }

    void Set_Step_Counts(const RPM_Step_Counts& counts) { counts_ = counts; }
    const RPM_Step_Counts& Step_Counts() const { return counts_; }

    // The fitter pressed Start: the current sensitivity and auto filter are kept for the restore.
    void Start(int sensitivity, bool auto_filter);
    // The fitter pressed Stop: the next end of the count-down restores and finishes.
    void Stop();
    // The window closed: the scan steps on to its end without recording, then restores.
    void Window_Closed() { recording_ = false; }
    void Window_Opened() { recording_ = true; }
    // One data reply; nothing moves while no controller is connected.
    void Tick(bool connected);
    // A current-data reply during the scan: the RPM at the level the controller has now.
    void Record(int rpm, int sensitivity);
    void Clear_Chart();

    bool Running() const { return running_; }
    bool Stopped_By_Fitter() const { return stopped_; }
    int State() const { return state_; }
    int Count_Down() const { return count_down_; }
    int Gauge_Max() const { return gauge_max_; }
    int Gauge_Progress() const { return progress_; }
    int Remaining() const { return gauge_max_ - progress_; }
    int Sensitivity() const { return sensitivity_; }
    int Current_Column() const { return column_; }
    const RPM_Chart_Values& Values() const { return values_; }
    // What a car-file save writes while a scan runs: the values the scan will restore.
    int Saved_Sensitivity() const { return saved_sensitivity_; }
    bool Saved_Auto_Filter() const { return saved_auto_filter_; }

private:
    void Act();

    RPM_Scan_Host& host_;
    RPM_Step_Counts counts_;
    RPM_Chart_Values values_ {};
    bool running_ = false;
    bool stopped_ = false;
    bool recording_ = true;
    int state_ = 0;
    int count_down_ = 0;
    int gauge_max_ = 0;
    int progress_ = 0;
    int sensitivity_ = 1;
    int column_ = 0;
    int saved_sensitivity_ = 0;
    bool saved_auto_filter_ = false;
};
