#pragma once
#include "config/program_variant.h"

// Timer values and rules in which the three programs' request loops differ.
struct Link_Timing {
    // Interval of the send timer before the first request sets the reply delay.
    int Initial_Send_Interval_Ms = 0;
    // The send timer waits this long for a reply after a frame went out.
    int Reply_Time_Out_Ms = 500;
    // After a time-out the line must stay quiet this long before the frame goes again, so that a
    // reply arriving just after its time-out is dropped, not taken for the answer to the next frame.
    int Late_Reply_Guard_Ms = 100;
    // A port that is closed (busy, missing, failed) is looked for and opened again at this interval.
    int Reopen_Ms = 1000;
    // Link watchdog: no handled reply for this long.
    int Watchdog_Ms = 5000;
    // The check timer restarts a stopped send timer or watchdog.
    int Check_Ms = 500;
    // Probes sent on one port during a port search before the next port is tried.
    int Probe_Tries_Per_Port = 2;
    // The link-quality timer's first tick follows a reply by the reply delay plus this.
    int Quality_Extra_Ms = 20;
    // Port search timer: its first interval, the pause after an exhausted list, and the
    // wait before listing again while no port exists.
    int Search_Timer_Ms = 500;
    int Search_Pause_Ms = 1000;
    int Search_Wait_Ms = 100;
    // The send step writes only while the port-open flag is set (else it reopens the port).
    bool Send_Needs_Port_Open = true;
    // Receive events are ignored while the port-error flag is set.
    bool Ignore_Rx_While_Port_Error = false;
    // A lost class-0x35 '%' request is reported as a configuration read (else as a calibration read).
    bool Chained_Percent_Is_Configuration = false;

    static Link_Timing ViretoGAS() { return {}; }
    static Link_Timing Sorvik()
    {
        Link_Timing timing;
        timing.Initial_Send_Interval_Ms = 100;
        timing.Probe_Tries_Per_Port = 4;
        timing.Ignore_Rx_While_Port_Error = true;
        return timing;
    }
    static Link_Timing For(Program_Variant variant)
    {
        switch (variant) {
        case Program_Variant::Sorvik:
            return Sorvik();
        case Program_Variant::Zendar:
            return Zendar();
        case Program_Variant::ViretoGAS:
            break;
        }
        return ViretoGAS();
    }
    static Link_Timing Zendar()
    {
        Link_Timing timing;
        timing.Probe_Tries_Per_Port = 4;
        timing.Send_Needs_Port_Open = false;
        timing.Ignore_Rx_While_Port_Error = true;
        timing.Chained_Percent_Is_Configuration = true;
        return timing;
    }
};
