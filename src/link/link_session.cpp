/*
 * Builds the handlers of both protocols around one shared transfer state, joins them to each other
 * and then to the request loop, and takes them off the loop again on destruction.
 */
#include "link/link_session.h"
#include "link/request_loop.h"

// Members are built in declaration order, so Transfer_ exists before the handlers that take it.
Link_Session::Link_Session(Link_Codec& codec, Request_Loop& loop, Link_Script_Host& host, Current_Data_View& view,
    ViretoMSG_Class& ring, Link_Timer_Factory& timers, Password_Store* store, Password_View* password_view)
    : Loop(loop)
    , Lock_(store, password_view)
    , Reactions_(codec, Transfer_, ring, view)
    , Script_(codec, loop, Transfer_, host, timers)
    , Chain_(codec, loop, Transfer_, host)
{
    Script_.Set_Status_Ring(&ring);
    Script_.Set_Current_Data(&Reactions_);
    Script_.Set_Password_Lock(&Lock_);
    Chain_.Set_Current_Data(&Reactions_);
    // The hook keeps this session's address, which holds because copying is deleted.
    Reactions_.Set_Decoded_Hook([this] { Loop.Current_Data_Decoded(); });
    Chain_.Set_Password_Lock(&Lock_);
    Chain_.Set_Connect_Program_Writer([this] { Script_.Write_Connect_Program(); });
    Loop.Set_Scripted_Protocol(&Script_);
    Loop.Set_Chained_Protocol(&Chain_);
}

Link_Session::~Link_Session()
{
    // The loop outlives the session in some owners: it must not call into handlers that are gone.
    Loop.Set_Scripted_Protocol(nullptr);
    Loop.Set_Chained_Protocol(nullptr);
}
