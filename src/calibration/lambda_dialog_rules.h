#pragma once
#include "calibration/lambda_corrector.h"

// The editing rules of the corrector dialog, apart from its widgets.

// Zone limits stay ordered: zone 1 (0.1 ms) below zone 2 (ms).
void Lambda_Limit_1_Changed(Lambda_Corrector_Setting& s);
void Lambda_Limit_2_Changed(Lambda_Corrector_Setting& s);
// The up-down step of a zone value.
int Lambda_Zone_Step(int value);
// The sign buttons on zone 1..3: +1 rich, -1 lean, 0 no correction. With "Same factors" zone 1 acts for all.
void Lambda_Set_Sign(Lambda_Corrector_Setting& s, int zone, int sign);
// Button MAX: the value to its extreme in its direction.
void Lambda_Set_Max(Lambda_Corrector_Setting& s, int zone);
// "Same factors" on copies zone 1 to the others.
void Lambda_Set_Same_Factors(Lambda_Corrector_Setting& s, bool on);
// Clearing the last work-on box ticks it again.
void Lambda_Set_Work(Lambda_Corrector_Setting& s, bool gas, bool petrol);

// The preview of the emulated signal: how many periods of which width (pixels) and high time fit the image.
struct Lambda_Preview {
    int Periods = 0;
    int Width = 0;
    int High = 0;
};
Lambda_Preview Lambda_Preview_Periods(int image_width, int period_ms, int duty_percent);
