#pragma once
#include "link/chain_dispatcher.h"
#include "link/current_data_reactions.h"
#include "link/link_script.h"
#include "link/password_lock.h"
#include "link/transfer_state.h"

class Link_Codec;
class Link_Script_Host;
class Link_Timer_Factory;
class Request_Loop;
class ViretoMSG_Class;

// The protocol handlers of one running program, wired to each other and to
// the request loop: the request-sequence interpreter (class 0x17), the reply
// dispatcher (class 0x35), the current-data reactions both of them run, the
// password lock and the state they share.  The program's context object owns
// it beside the loop; the windows come in through the host and view seams.
class Link_Session
{
public:
    Link_Session(Link_Codec& codec, Request_Loop& loop, Link_Script_Host& host, Current_Data_View& view,
        ViretoMSG_Class& ring, Link_Timer_Factory& timers, Password_Store* store = nullptr,
        Password_View* password_view = nullptr);
    ~Link_Session();
    Link_Session(const Link_Session&) = delete;
    Link_Session& operator=(const Link_Session&) = delete;

    Transfer_State& Transfer() { return Transfer_; }
    Link_Script_Interpreter& Script() { return Script_; }
    Chain_Dispatcher& Chain() { return Chain_; }
    Current_Data_Reactions& Reactions() { return Reactions_; }
    Password_Lock& Lock() { return Lock_; }

private:
    Request_Loop& Loop;
    Transfer_State Transfer_;
    Password_Lock Lock_;
    Current_Data_Reactions Reactions_;
    Link_Script_Interpreter Script_;
    Chain_Dispatcher Chain_;
};
