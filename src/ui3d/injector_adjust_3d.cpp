/*
 * Converts injector factors between stored codes and whole percentages, and delays their
 * transmission while the fitter is still pressing buttons. A press goes from code to percentage,
 * is stepped and limited there, and comes back as a code, so rounding does not pile up over
 * presses. One timer serves both the delay before sending and the rest after it; Interval_Ms tells
 * which of the two is running.
 */
#include "ui3d/injector_adjust_3d.h"
#include "calibration/autocal_engine.h"
#include "calibration/autocal_scripts.h"
#include "ui3d/text_helpers_3d.h"
#include <algorithm>

int ADJ_3D_Percent_Of_Code(int code)
{
    // code / 1.28 rounded half up, in integers: (100 code + 64) / 128.
    return (100 * std::max(code, 0) + 64) / 128;
}

int ADJ_3D_Code_Of_Percent(int percent)
{
    percent = std::clamp(percent, ADJ_3D_Percent_Min, ADJ_3D_Percent_Max);
    // Rounds to the nearest code: 81 gives 10418 / 100 = 104, which reads back as 81.
    int code = (128 * percent + 50) / 100;
    while (ADJ_3D_Percent_Of_Code(code) < percent)
        ++code;
    return code;
}

int ADJ_3D_Step_Percent(int stored, int step)
{
    // The limit applies after the step, so a stored code far out of range comes back to 80 or 120
    // on the first press.
    const int percent = step == 0 ? 100 : ADJ_3D_Percent_Of_Code(stored) + step;
    return std::clamp(percent, ADJ_3D_Percent_Min, ADJ_3D_Percent_Max);
}

QString ADJ_3D_Factor_Text(int code)
{
    return Fixed_Text_3D(code / 128.0, 2);
}

int ADJ_3D_Measured_Code(int percent)
{
    return std::min(ADJ_3D_Code_Of_Percent(percent), 255);
}

QByteArray ADJ_3D_Order(int rows)
{
    return ADJ_Every_Cylinder_Order(rows);
}

int ADJ_3D_Compute_Inject_Factor(long long test_sum, int test_count, long long reference_sum, int reference_count)
{
    long long num = 0;
    long long den = 1;
    if (!Autocal_Engine::ADJ_Factor_Fraction(test_sum, test_count, reference_sum, reference_count, num, den))
        return 100;
    // Rounded half to even, so that equal times (100.5) give 100 and not 101, and 2 % above (108.5) gives 108.
    long long q = num / den;
    long long rem = num % den;
    // C++ division truncates toward zero; this turns it into a floor with a remainder of 0 or
    // more, which the tie test needs. With den 2, -7 becomes q -4 and rem 1.
    if (rem < 0) {
        --q;
        rem += den;
    }
    if (2 * rem > den || (2 * rem == den && q % 2 != 0))
        ++q;
    return int(std::clamp<long long>(q, ADJ_3D_Percent_Min, ADJ_3D_Percent_Max));
}

int ADJ_3D_Progress_Maximum(int groups, int pause_count, int stabil_count, int compare_count)
{
    return 2 * groups * (pause_count + stabil_count) + 3 * compare_count;
}

ADJ_3D_Factor_Editor::ADJ_3D_Factor_Editor(Injector_Factors_Class& factors, Event_Timer& timer, Services services)
    : Factors(factors)
    , Timer(timer)
    , S(std::move(services))
{
}

void ADJ_3D_Factor_Editor::Start(int interval_ms)
{
    Timer.Stop();
    Interval_Ms = interval_ms;
    Timer.Start(interval_ms);
}

bool ADJ_3D_Factor_Editor::ADJ_3D_Step_Factor(int cylinder, int step)
{
    if (cylinder < 1 || cylinder > Injector_Cylinders_Max)
        return false;
    const int code = ADJ_3D_Code_Of_Percent(ADJ_3D_Step_Percent(Factors.Factor(cylinder), step));
    // At a limit nothing changes: 154 shows 120, "+" asks for 121, and the clamp leads back to
    // 154. No delay is started then.
    if (code == Factors.Factor(cylinder))
        return false;
    Factors.Set_Factor(cylinder, code);
    if (S.Show_Factor)
        S.Show_Factor(cylinder);
    // Offline the edit stays in the program; it goes out with the next send.
    if (S.Connected && S.Connected())
        Start(Delay_Ms);
    return true;
}

void ADJ_3D_Factor_Editor::ADJ_3D_Clear_Factors()
{
    Factors.Clear();
    for (int n = 1; n <= Injector_Cylinders_Max; ++n)
        if (S.Show_Factor)
            S.Show_Factor(n);
    if (S.Send)
        S.Send();
}

void ADJ_3D_Factor_Editor::Transmit_Tick()
{
    Timer.Stop();
    // Any interval but the delay means the rest has run out, so the buttons come back and nothing
    // is sent.
    if (Interval_Ms != Delay_Ms) {
        Interval_Ms = 0;
        if (S.Enable_Buttons)
            S.Enable_Buttons(true);
        return;
    }
    Start(Rest_Ms);
    if (S.Enable_Buttons)
        S.Enable_Buttons(false);
    if (S.Send)
        S.Send();
}

void ADJ_3D_Factor_Editor::Cancel()
{
    // Read before the interval is cleared; only a rest has disabled the buttons, a pending delay
    // has not.
    const bool resting = Interval_Ms == Rest_Ms;
    Timer.Stop();
    Interval_Ms = 0;
    if (resting && S.Enable_Buttons)
        S.Enable_Buttons(true);
}
