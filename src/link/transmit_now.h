#pragma once
#include "config/request_code.h"
#include "link/link_timer.h"

#include <cstdint>
#include <memory>
#include <vector>

// Sending a changed parameter at once. The editors never write to the port:
// they name the parameter code that carries the change, and once the fitter
// has paused for 700 ms that code becomes the link's pending request. While a
// change waits and for a second after it was handed over, the editors of every
// other parameter are disabled, so one change at a time is in flight.

// What the immediate transmission needs of the windows and the link.
class Transmit_Now_Host
{
public:
    virtual ~Transmit_Now_Host() = default;
    // The page is not being filled from the configuration.
    virtual bool CFG_Changes_Enabled() const { return true; }
    // The setting Transmit_Now.
    virtual bool Transmit_Now_Setting() const { return false; }
    virtual bool Link_Connected() const { return false; }
    virtual bool Main_Window_Enabled() const { return true; }
    // The mini configuration window sends every change at once.
    virtual bool MiniCFG_Shown() const { return false; }
    // Date_Save and a new configuration ID for a change sent from the page.
    virtual void Stamp_Configuration() { }
    // The change's code goes to the link as a pending request with the fitter's action behind it.
    virtual void Transmit_Now_Request(Request_Code code, Request_Cause cause) = 0;
    // The editor sets of the parameter codes 65..173.
    virtual void Enable_One_Param_Controls(int /*code*/, bool /*on*/, bool /*others*/) { }
    virtual void Enable_Param_Controls(int /*code*/, bool /*on*/) { }
    virtual void Enable_All_Param_Controls(bool /*on*/) { }
};

inline constexpr int Transmit_Now_Wait_Ms = 700;
inline constexpr int Transmit_Save_Ms = 1000;
// The code of the RPM-dependence grid (it has no editors of its own).
inline constexpr uint8_t Transmit_Code_RPM_Grid = 25;

class Transmit_Now_Class
{
public:
    Transmit_Now_Class(Link_Timer_Factory& timers, Transmit_Now_Host& host);

    // A change handler stored a new value: with the mini configuration window
    // open it goes as Transmit_Item_Now_Direct; otherwise only while the page
    // is not being filled, the setting is on, a controller is connected and
    // the main window is enabled. Then the wait restarts and the configuration
    // is stamped. Nothing happens otherwise: the value waits for the next full
    // transmission. True when the change goes out.
    bool Transmit_Item_Now(uint8_t code);
    // The same without the setting, the main window and the stamp.
    bool Transmit_Item_Now_Direct(uint8_t code);
    // A change carried by several codes (the lambda corrector's three words): the same rule as
    // Transmit_Item_Now, and every code becomes a pending request in order. True when the change goes out.
    bool Transmit_Items_Now(const std::vector<uint8_t>& codes);

    // Timer_Transmit_Now runs: a change is about to become the pending request.
    bool Running() const;
    // Timer_Transmit_Save runs: the editors are still held.
    bool Holding() const;

    // The code of the change that waits, and the codes that go with it.
    uint8_t Transmit_Now_Code = 0;
    std::vector<uint8_t> Transmit_Now_Also;

private:
    void Start_Wait(const std::vector<uint8_t>& codes);
    void Timer_Transmit_NowTimer();
    void Timer_Transmit_SaveTimer();

    Transmit_Now_Host& Host;
    std::unique_ptr<Link_Timer> Timer_Transmit_Now;
    std::unique_ptr<Link_Timer> Timer_Transmit_Save;
};
