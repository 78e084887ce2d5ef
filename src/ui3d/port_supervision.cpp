/*
 * Brings the saved serial port up step by step, one step per tick, until the port is open or the
 * search takes over. The start call picks the entry: a zero countdown goes straight to the open
 * attempt, ten first watches the port. Success is read from the host's error flag, since the
 * opening call returns nothing.
 */
#include "ui3d/port_supervision.h"

void Port_Supervision::Start()
{
    Countdown_ = 0;
    Running = true;
}

void Port_Supervision::Start_After_Error()
{
    if (Running)
        return;
    Countdown_ = 10;
    Running = true;
}

void Port_Supervision::Tick(Port_Supervision_Host& host)
{
    if (!Running)
        return;
    if (Countdown_ > 0) {
        --Countdown_;
        if (host.Saved_Port_Listed()) {
            host.Port_Failure();
            if (host.Port_Error())
                host.Show_Port_Blocked();
            else
                Countdown_ = 0;
        } else {
            // Unplugged in the first second: the closing and the message follow below, in this tick, so the
            // fitter sees which port went away.
            Countdown_ = 0;
        }
        // Running is tested again because the search may take over from Port_Failure. While the
        // error flag stays set, the tenth tick brings the countdown to 0 and falls through.
        if (Countdown_ > 0 || !Running) {
            host.Enable_Search_Button(Choice_Enabled);
            return;
        }
    }
    host.Stop_Sending();
    if (host.Saved_Port_Listed()) {
        if (!host.Port_Error()) {
            host.Open_Saved_Port();
            Blocked_Once = false;
        }
        if (host.Port_Error()) {
            if (!Blocked_Once) {
                Blocked_Once = true;
                Choice_Enabled = false;
                host.Show_Port_Blocked();
                host.Show_Message(19);
            }
        } else {
            host.Close_Port_Message();
            Choice_Enabled = true;
            Running = false;
        }
    } else {
        if (host.Port_Error()) {
            host.Close_Saved_Port();
            host.Show_Saved_Port_Name();
            host.Show_Message(20);
        }
        // With the flag cleared, a later tick that finds the port listed tries to open it again.
        host.Clear_Port_Error();
        Choice_Enabled = true;
        if (host.Search_Port_On() && !host.Port_Window_Shown()) {
            Running = false;
            host.Start_Search();
        }
    }
    host.Enable_Search_Button(Choice_Enabled);
}
