/*
 * Gathers quick changes of a parameter into one request and holds the editors while it is on its
 * way. An accepted change goes to Start_Wait, which stores its codes and restarts the first timer.
 * When that timer runs out, the codes go to the host and the second timer starts; its end enables
 * the editors again. Both handlers stop their own timer first, so each start leads to one run.
 */
#include "link/transmit_now.h"

// The timer callbacks capture this, so the object must stay where it was built while its timers
// exist.
Transmit_Now_Class::Transmit_Now_Class(Link_Timer_Factory& timers, Transmit_Now_Host& host)
    : Host(host)
    , Timer_Transmit_Now(timers.Make_Timer(Transmit_Now_Wait_Ms, [this] { Timer_Transmit_NowTimer(); }))
    , Timer_Transmit_Save(timers.Make_Timer(Transmit_Save_Ms, [this] { Timer_Transmit_SaveTimer(); }))
{
}

bool Transmit_Now_Class::Transmit_Item_Now(uint8_t code)
{
    return Transmit_Items_Now({ code });
}

bool Transmit_Now_Class::Transmit_Items_Now(const std::vector<uint8_t>& codes)
{
    // Start_Wait takes the first code without a check, so an empty list has to end here.
    if (codes.empty())
        return false;
    if (Host.MiniCFG_Shown()) {
        if (!Host.CFG_Changes_Enabled() || !Host.Link_Connected())
            return false;
        Start_Wait(codes);
        return true;
    }
    if (!Host.CFG_Changes_Enabled() || !Host.Transmit_Now_Setting() || !Host.Link_Connected()
        || !Host.Main_Window_Enabled())
        return false;
    Start_Wait(codes);
    // The stamp is made with each accepted change, while its codes still wait, not when they are
    // handed over.
    Host.Stamp_Configuration();
    return true;
}

bool Transmit_Now_Class::Transmit_Item_Now_Direct(uint8_t code)
{
    if (!Host.CFG_Changes_Enabled() || !Host.Link_Connected())
        return false;
    Start_Wait({ code });
    return true;
}

bool Transmit_Now_Class::Running() const
{
    return Timer_Transmit_Now->Enabled();
}

bool Transmit_Now_Class::Holding() const
{
    return Timer_Transmit_Save->Enabled();
}

void Transmit_Now_Class::Start_Wait(const std::vector<uint8_t>& codes)
{
    const uint8_t code = codes.front();
    Transmit_Now_Code = code;
    // The new codes replace those still waiting; they are not added to them.
    Transmit_Now_Also.assign(codes.begin() + 1, codes.end());
    // With several codes, the first alone decides which editors stay enabled.
    Host.Enable_One_Param_Controls(code, true, false);
    // Every further change starts the count again.
    Timer_Transmit_Now->Stop();
    // Changes at 0, 300 and 600 ms lead to one handover at 1300 ms.
    Timer_Transmit_Now->Start();
}

void Transmit_Now_Class::Timer_Transmit_NowTimer()
{
    Timer_Transmit_Now->Stop();
    // A save timer still running from the last change keeps its time.
    Timer_Transmit_Save->Start();
    // Every change handed over here is a value the fitter stepped or typed.
    Host.Transmit_Now_Request(Parameter_Request(Transmit_Now_Code), Request_Cause::Value_Step);
    for (const uint8_t code : Transmit_Now_Also)
        Host.Transmit_Now_Request(Parameter_Request(code), Request_Cause::Value_Step);
    // The changed parameter's own editors, left on during the wait, are now held as well until the
    // save timer ends.
    Host.Enable_Param_Controls(Transmit_Now_Code, false);
}

void Transmit_Now_Class::Timer_Transmit_SaveTimer()
{
    Timer_Transmit_Save->Stop();
    Host.Enable_All_Param_Controls(true);
}
