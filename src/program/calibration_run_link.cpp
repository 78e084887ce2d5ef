/*
 * Switches the link between normal work and a running automatic calibration, keeping the run flag,
 * the hold-off window and the link's own flag in step.
 */
#include "program/calibration_run_link.h"
#include "link/link_controls.h"
#include "link/link_timer.h"
#include "link/link_warnings.h"
#include "program/program_context.h"
#include "program/program_link.h"

namespace
{
constexpr int Cut_Off_Running_Ms = 5000;
}

void Link_Cut_Off_Interval(Program_Context& context, int ms)
{
    if (context.Link_Owner)
        context.Link_Owner->Warnings().Cut_Off_Timer().Set_Interval(ms);
}

void Link_Calibration_Run(Program_Context& context, bool running)
{
    context.Run.ACB_Run = running;
    // Ending a run puts back the standard window, not one set earlier through
    // Link_Cut_Off_Interval.
    Link_Cut_Off_Interval(context, running ? Cut_Off_Running_Ms : Link_Warnings::Cut_Off_Ms);
    // Without a link only the context's flag changes.
    if (context.Link_Owner)
        context.Link_Owner->Controls().ACB_Running = running;
}
