/*
 * Sweeps the RPM sensitivity from its lowest to its highest level, collects one RPM value per
 * chart column and picks a stretch where neighbouring values agree. Start saves the present
 * settings, and Tick counts replies and calls Act, which performs one state and sets the wait for
 * the next. Record stores values only in state 4, the sweep itself. States 4 and 5 put the saved
 * sensitivity and filter setting back at the end, and Stop jumps to that same path.
 * RPM_Auto_Select works on the finished values alone and needs no running scan.
 */
#include "calibration/rpm_scan.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

int RPM_Column_Hundredths(int column)
{
    // Three scales follow one another: columns 1 to 10 step by 1, 11 to 39 run from 20 to 300 in
    // tens, and 40 to 83 from 350 to 2500 in fifties.
    if (column >= 1 && column <= 10)
        return column;
    if (column >= 11 && column <= 39)
        return (column - 9) * 10;
    if (column >= 40 && column <= 83)
        return 300 + (column - 39) * 50;
    return 0;
}

int RPM_Sensitivity_Bin(int hundredths, int current)
{
    // A level outside the scale leaves the caller's column as it was.
    if (hundredths < 1 || hundredths > 2500)
        return current;
    if (hundredths <= 10)
        return hundredths;
    // The search starts at column 10, so a level of 15, half-way to column 11, stays in column 10.
    int best = 10;
    for (int column = 11; column <= 83; ++column) {
        // Strictly nearer only: a value half-way stays with the lower column.
        if (std::abs(RPM_Column_Hundredths(column) - hundredths) < std::abs(RPM_Column_Hundredths(best) - hundredths))
            best = column;
    }
    return best;
}

QString RPM_Level_Text(int hundredths)
{
    // Four significant digits without trailing zeros: 250 becomes "2.5" and 5 becomes "0.05".
    return QString::number(hundredths / 100.0, 'g', 4);
}

int RPM_Sensitivity_Step_Up(int hundredths)
{
    // The limits differ from those of the step down so that both follow the scale: from 10 the
    // next level up is 20 and the next down is 9; from 300 they are 350 and 290.
    return hundredths < 10 ? 1 : hundredths < 300 ? 10 : 50;
}

int RPM_Sensitivity_Step_Down(int hundredths)
{
    return hundredths <= 10 ? 1 : hundredths <= 300 ? 10 : 50;
}

RPM_Step_Counts RPM_Compute_Step_Counts(int period_ms, int change_time_ms, int stage_ms)
{
    const int period = std::max(1, period_ms);
    RPM_Step_Counts c;
    c.Four_Second = std::max(5, stage_ms / period);
    c.Ten_Second = std::max(5, 10000 / period);
    // With a period of 250 ms and a change time of 500 ms this gives 2, raised to 3, so
    // Change_Time below reports the 750 ms really waited.
    c.Change = std::max(3, change_time_ms / period);
    c.Change_Time = period * c.Change;
    // Adds up the waits set by Act: three short ones (states 1, 2 and 5), two long ones (state 3
    // and the end of state 4), and one change for each column after the first. A new wait in Act
    // must be added here too.
    c.Gauge_Max = 3 * c.Four_Second + 2 * c.Ten_Second + (RPM_Scan_Columns - 1) * c.Change;
    return c;
}

RPM_Stretch_Result RPM_Auto_Select(
    const RPM_Chart_Values& values, int first, int last, int tolerance_percent, RPM_Stretch_Rule rule)
{
    // If first is not below last after clamping, the loop does not run and nothing is found.
    first = std::clamp(first, 1, RPM_Scan_Columns);
    last = std::clamp(last, 1, RPM_Scan_Columns);
    RPM_Stretch_Result result;
    QString found_text;
    int results = 0;
    int best_length = 0;
    int best_difference = INT_MAX;
    bool in_stretch = false;
    bool counts = false; // the running stretch may become a result
    int start = 0;
    int length = 0;
    int difference = 0;

    // Ends the running stretch at the given column and keeps it if the rule prefers it. A later
    // stretch of equal length does not replace an earlier one. Each stretch taken adds to the
    // text, so the prompt lists the successive candidates and the last one is the result.
    const auto close_stretch = [&](int end) {
        if (in_stretch && counts) {
            bool take = false;
            if (rule == RPM_Stretch_Rule::Longest && length > best_length) {
                best_length = length;
                take = true;
            } else if (rule == RPM_Stretch_Rule::Smallest_Difference) {
                take = true;
            }
            if (take) {
                result.Found = true;
                result.First = start;
                result.Last = end;
                ++results;
                found_text += " [Min " + RPM_Level_Text(RPM_Column_Hundredths(start))
                    + (rule == RPM_Stretch_Rule::Longest ? " P " + QString::number(length)
                                                         : " Diff " + QString::number(difference))
                    + " Max " + RPM_Level_Text(RPM_Column_Hundredths(end)) + "]";
            }
        }
        in_stretch = false;
        counts = false;
    };

    for (int i = first; i < last; ++i) {
        const int v = values[i];
        const int step = std::abs(v - values[i + 1]);
        // With 5 percent, 800 allows a step of 40, so 840 continues the stretch and 841 ends it.
        // The test for 0 is needed because two empty columns would otherwise count as a perfect
        // match.
        const bool stable = v != 0 && v * tolerance_percent / 100 >= step;
        if (!stable) {
            // Column i was still the right-hand side of the previous stable pair, so it is the
            // last column of the stretch.
            close_stretch(i);
            continue;
        }
        if (!in_stretch) {
            in_stretch = true;
            start = i;
            // The first stable pair already covers two columns; each further pair adds one.
            length = 2;
            if (rule == RPM_Stretch_Rule::Smallest_Difference) {
                // Under this rule only the first step of a stretch is compared; later steps merely
                // extend it.
                counts = step < best_difference;
                if (counts) {
                    best_difference = step;
                    difference = step;
                }
            } else {
                counts = true;
            }
        } else {
            ++length;
        }
    }
    // A stretch that reaches the end of the range has met no unstable pair and is closed here.
    close_stretch(last);

    result.Prompt = "Num " + QString::number(results) + " " + found_text;
    // The middle rounds down: 10 to 15 gives 12.
    if (result.Found)
        result.Cursor = result.First + (result.Last - result.First) / 2;
    return result;
}

void RPM_Scan_Class::Clear_Chart()
{
    values_.fill(0);
    column_ = RPM_Scan_Columns;
}

void RPM_Scan_Class::Start(int sensitivity, bool auto_filter)
{
    Clear_Chart();
    // Kept for the restore, since the sweep overwrites the sensitivity and state 1 switches the
    // filter on.
    saved_sensitivity_ = sensitivity;
    saved_auto_filter_ = auto_filter;
    sensitivity_ = 1;
    host_.Scan_Set_Sensitivity(sensitivity_);
    column_ = 1;
    state_ = 1;
    count_down_ = 1;
    progress_ = 0;
    gauge_max_ = counts_.Gauge_Max;
    stopped_ = false;
    recording_ = true;
    running_ = true;
    host_.Scan_Changed();
}

void RPM_Scan_Class::Stop()
{
    // Past state 4 the restore is already running and must not start again.
    if (!running_ || state_ > 4)
        return;
    // State 4 at the highest level is the point where Act leaves the sweep and restores, so a stop
    // from an earlier state also takes this path once the current wait is over.
    state_ = 4;
    sensitivity_ = RPM_Sensitiv_Max;
    stopped_ = true;
    host_.Scan_Changed();
}

void RPM_Scan_Class::Tick(bool connected)
{
    // Replies without a connection count for nothing, so the waits and the gauge stand still until
    // it returns.
    if (!running_ || !connected)
        return;
    progress_ = std::min(progress_ + 1, gauge_max_);
    if (--count_down_ <= 0)
        Act();
    host_.Scan_Changed();
}

void RPM_Scan_Class::Record(int rpm, int sensitivity)
{
    if (!running_ || !recording_ || state_ != 4)
        return;
    // The column comes from the sensitivity passed in, not from the level last requested, so a
    // late reply lands in the column it was measured at.
    const int column = RPM_Sensitivity_Bin(sensitivity, column_);
    // Only the scanned columns hold values; a level above 20 V is never drawn.
    if (column < 1 || column > RPM_Scan_Columns)
        return;
    column_ = column;
    // Further replies at the same level overwrite the value, and the last one stays.
    values_[column] = std::clamp(rpm, 0, 0xFFFF);
}

void RPM_Scan_Class::Act()
{
    switch (state_) {
    case 1:
        host_.Scan_Set_Auto_Filter(true);
        host_.Scan_Send_Item(92);
        state_ = 2;
        count_down_ = counts_.Four_Second;
        break;
    case 2:
        host_.Scan_Set_Pending(Request_Code::Petrol, Request_Cause::Run_Step);
        state_ = 3;
        count_down_ = counts_.Four_Second;
        break;
    case 3:
        // The controls stay disabled from here until the final state enables them again.
        host_.Scan_Enable_Controls(false);
        state_ = 4;
        count_down_ = counts_.Ten_Second;
        host_.Scan_Set_Pending(Request_Code::RPM_Sensitivity, Request_Cause::Run_Step);
        break;
    case 4:
        // The wait set at the previous step is over here, so the highest level also gets its full
        // wait before the restore begins.
        if (sensitivity_ < RPM_Sensitiv_Max) {
            sensitivity_ = std::min(RPM_Sensitiv_Max, sensitivity_ + RPM_Sensitivity_Step_Up(sensitivity_));
            host_.Scan_Set_Sensitivity(sensitivity_);
            count_down_ = counts_.Change;
            host_.Scan_Set_Pending(Request_Code::RPM_Sensitivity, Request_Cause::Run_Step);
            break;
        }
        state_ = 5;
        host_.Scan_Set_Sensitivity(saved_sensitivity_);
        host_.Scan_Send_Item(128);
        count_down_ = counts_.Ten_Second;
        if (stopped_) {
            // After a stop the gauge starts again and covers only the two waits still to come, for
            // example 16 + 40 = 56 replies.
            gauge_max_ = counts_.Four_Second + counts_.Ten_Second;
            progress_ = 0;
        }
        break;
    case 5:
        host_.Scan_Set_Auto_Filter(saved_auto_filter_);
        host_.Scan_Send_Item(92);
        state_ = 6;
        count_down_ = counts_.Four_Second;
        break;
    default:
        // Fills the gauge whatever number of replies was counted.
        progress_ = gauge_max_;
        state_ = 7;
        running_ = false;
        host_.Scan_Enable_Controls(true);
        break;
    }
}
