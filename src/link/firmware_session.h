#pragma once
#include "link/exchange_log.h"
#include "link/firmware_loader.h"
#include "link/firmware_update_check.h"
#include "link/link_view.h"

struct Link_State;
class Link_Timer_Factory;
class Request_Loop;

// The firmware side of one running program, wired to the request loop: the
// loader (class 0xF1), the firmware check at connection and the exchange log
// of the errors mode.  The program's context object owns it beside the loop
// and the link session; the windows attach to its parts (TForm_Loader to the
// loader, TForm_QG_Error to the log).
//
// Wiring left to the owner: the main window's loader button calls
// Loader().Button_HEX_LoaderClick(); the connected state (unlocked
// controller) calls Check().Check_HEX_Update(); the message window's Yes on
// the new-version notice calls Loader().Open_Loader(); the interpreter's
// action 65 calls Loader().Show(); Link_View::Log_Exchange goes to
// Log_Exchange() below; the link quality goes to the loader window while
// Loader().Owns_Link().
class Firmware_Session
{
public:
    struct Services {
        Loader_Services Loader;
        Firmware_Update_Check::Services Check;
        // base folder + "/QG_TxRx.err"
        QString Error_Log_Path;
    };

    Firmware_Session(Link_State& link, Request_Loop& loop, Link_Timer_Factory& timers, Services services);
    ~Firmware_Session();
    Firmware_Session(const Firmware_Session&) = delete;
    Firmware_Session& operator=(const Firmware_Session&) = delete;

    Firmware_Loader& Loader() { return Loader_; }
    Firmware_Update_Check& Check() { return Check_; }
    Exchange_Log& Log() { return Log_; }

    // The errors mode of this run: only then are exchanges logged.
    void Set_Errors_Mode(bool on) { Errors_Mode = on; }
    bool Errors_Mode_On() const { return Errors_Mode; }
    // Link_View::Log_Exchange of the main window forwards here.
    void Log_Exchange(Exchange_Event event, int sum, int last_byte, int count, int expected);

private:
    Request_Loop& Loop;
    Firmware_Loader Loader_;
    Firmware_Update_Check Check_;
    Exchange_Log Log_;
    bool Errors_Mode = false;
};
