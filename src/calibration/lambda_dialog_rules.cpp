/*
 * Keeps a Lambda_Corrector_Setting consistent after one of its values is edited, and works out the
 * step and preview figures the dialog shows. The editing functions change the passed setting in
 * place and hold no state of their own, so each is to be called right after the edit it answers.
 * Zone edits end in Copy_Zone_1, which spreads zone 1 to the others while Same_Factors is on.
 */
#include "calibration/lambda_dialog_rules.h"

#include <algorithm>
#include <cstdlib>

void Lambda_Limit_1_Changed(Lambda_Corrector_Setting& s)
{
    if (s.Limit_1 / 10 >= s.Limit_2)
        s.Limit_2 = s.Limit_1 / 10 + 1;
}

void Lambda_Limit_2_Changed(Lambda_Corrector_Setting& s)
{
    // Limit_1 is compared in whole ms: 45 against a new Limit_2 of 3 becomes 20, which is 2 ms and
    // again below zone 2.
    if (s.Limit_1 / 10 >= s.Limit_2)
        s.Limit_1 = s.Limit_2 * 10 - 10;
}

int Lambda_Zone_Step(int value)
{
    return std::abs(value) < 100 ? 32 : 96;
}

namespace
{
void Copy_Zone_1(Lambda_Corrector_Setting& s)
{
    if (s.Same_Factors)
        s.Zone_Values[1] = s.Zone_Values[2] = s.Zone_Values[0];
}
int Index(int zone)
{
    return std::clamp(zone, 1, 3) - 1;
}
} // namespace

void Lambda_Set_Sign(Lambda_Corrector_Setting& s, int zone, int sign)
{
    int& v = s.Zone_Values[s.Same_Factors ? 0 : Index(zone)];
    v = sign == 0 ? 0 : sign > 0 ? std::abs(v) : -std::abs(v);
    Copy_Zone_1(s);
}

void Lambda_Set_Max(Lambda_Corrector_Setting& s, int zone)
{
    int& v = s.Zone_Values[s.Same_Factors ? 0 : Index(zone)];
    v = v < 0 ? -Lambda_Zone_Value_Max : Lambda_Zone_Value_Max;
    Copy_Zone_1(s);
}

void Lambda_Set_Same_Factors(Lambda_Corrector_Setting& s, bool on)
{
    s.Same_Factors = on;
    Copy_Zone_1(s);
}

void Lambda_Set_Work(Lambda_Corrector_Setting& s, bool gas, bool petrol)
{
    if (!gas && !petrol) {
        // The box just cleared is ticked again.
        gas = s.Gas;
        petrol = s.Petrol;
    }
    s.Gas = gas;
    s.Petrol = petrol;
}

Lambda_Preview Lambda_Preview_Periods(int image_width, int period_ms, int duty_percent)
{
    Lambda_Preview p;
    const int usable = image_width - 10;
    if (usable <= 0 || period_ms <= 0)
        return p;
    int n = 4000 * 4 / period_ms;
    const auto fit = [&] {
        p.Width = n > 0 ? usable / n : 0;
        p.High = p.Width * duty_percent / 100;
    };
    fit();
    // A period needs at least one high and one low pixel. With 400 usable pixels, 500 ms and 5 %
    // duty, n falls from 32 to 20, where Width is 20 and High is 1.
    while (n > 1 && (p.Width == 0 || p.High == 0 || p.Width - p.High == 0)) {
        --n;
        fit();
    }
    if (p.Width == 0)
        return {};
    // Whole-pixel widths can leave a gap at the right, so periods are added until it is covered;
    // the last one may run past the usable width.
    while (n * p.Width < usable)
        ++n;
    p.Periods = n;
    return p;
}
