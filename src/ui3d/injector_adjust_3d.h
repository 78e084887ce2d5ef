#pragma once
#include "calibration/injector_factors.h"
#include "program/delayed_event_queue.h"
#include <QByteArray>
#include <QString>
#include <functional>

// The injector factors as the fitter edits them on the Control window: whole percentages 80..120, each stored as
// the smallest code (1/128) that shows that percentage again.

inline constexpr int ADJ_3D_Percent_Min = 80;
inline constexpr int ADJ_3D_Percent_Max = 120;

// The code of a percentage (limited to 80..120 first): 80 gives 102, 100 gives 128, 120 gives 154.
int ADJ_3D_Code_Of_Percent(int percent);
// The percentage a code shows (code / 1.28, rounded half up).
int ADJ_3D_Percent_Of_Code(int code);
// What a "-" (-1), "+" (+1) or "C" (0) press asks for: 100 for "C", else the stored code's percentage plus the
// step, limited to 80..120.
int ADJ_3D_Step_Percent(int stored, int step);
// A factor as the rows show it: code / 128 with two decimals ("1.00").
QString ADJ_3D_Factor_Text(int code);
// A measured percentage stored as a code: above 254 stays 255 (the wire byte).
int ADJ_3D_Measured_Code(int percent);
// The percentage a run measured from the petrol times of the cylinder under test: with the whole averages t (test)
// and r (reference), (1 - 4 (1 - t / r) + 0.005) x 100 rounded, limited to 80..120; 100 when nothing was measured.
int ADJ_3D_Compute_Inject_Factor(long long test_sum, int test_count, long long reference_sum, int reference_count);
// The adjustment order: every cylinder its own group, "1+2+...+n" for n rows (at most 8, none below 1).
QByteArray ADJ_3D_Order(int rows);
// The progress maximum of an adjustment run: 2 x groups x (pause + stabilisation) + 3 x comparison counts.
int ADJ_3D_Progress_Maximum(int groups, int pause_count, int stabil_count, int compare_count);

// The factor edits and their transmission: an edit restarts a one-second delay; when it runs out the factors go
// to the controller and the factor, run and clear buttons rest for two seconds.
class ADJ_3D_Factor_Editor
{
public:
    struct Services {
        std::function<bool()> Connected;
        // Sends the factors (pending request 15).
        std::function<void()> Send;
        // The factor, run and clear buttons enabled or resting.
        std::function<void(bool enabled)> Enable_Buttons;
        // A factor changed: the row shows the new value.
        std::function<void(int cylinder)> Show_Factor;
    };
    static constexpr int Delay_Ms = 1000;
    static constexpr int Rest_Ms = 2000;

    ADJ_3D_Factor_Editor(Injector_Factors_Class& factors, Event_Timer& timer, Services services);

    // A row's "-", "+" or "C" (step -1, +1, 0). False when nothing changed.
    bool ADJ_3D_Step_Factor(int cylinder, int step);
    // Every factor back to 1.00 and sent at once.
    void ADJ_3D_Clear_Factors();
    // The body of the transmission timer's tick.
    void Transmit_Tick();
    // Ends a pending delay or rest (the mode is left): the buttons come back.
    void Cancel();
    // The interval the timer was last started with (0: never).
    int Interval() const { return Interval_Ms; }

private:
    void Start(int interval_ms);

    Injector_Factors_Class& Factors;
    Event_Timer& Timer;
    Services S;
    int Interval_Ms = 0;
};
