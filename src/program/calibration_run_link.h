#pragma once

class Program_Context;

// What the link does differently while an automatic calibration runs: its steps pass the link's gate, the petrol
// injection times are held longer after a change (the run samples them), and the petrol request carries the
// calibration flag.
void Link_Calibration_Run(Program_Context& context, bool running);
// The petrol times' hold-off window of the link, in ms.
void Link_Cut_Off_Interval(Program_Context& context, int ms);
