#pragma once
#include "controller_emulator/controller_protocol.h"
#include "link/link_codec.h"
#include "link/link_session.h"
#include "link/link_timer.h"
#include "link/link_warnings.h"
#include "link/request_loop.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "started_viretogas.h"

// ViretoGAS started without a port, taking the emulator's current-data frames in process as replies of a
// class-0x17 controller at firmware 4.48.
class ViretoGAS_Live_Replies : protected Started_ViretoGAS
{
protected:
    // `settings` is the text of the settings file the program starts with.
    bool Start_For_Replies(const QByteArray& settings)
    {
        if (!Write(QStringLiteral("ViretoGAS.ini"), settings))
            return false;
        Start_Program();
        if (!Context.Link_Owner || !Context.Link_Owner->Session())
            return false;
        Context.Link_Owner->Loop().Stop_Link_Timers();
        Controller.State().Live_Frozen = true;
        Context.Link_Owner->Codec().Set_Version(448);
        Context.Link.Tx_Sent_Buffer[0] = 0x17;
        Context.Link.Current_Data_Length = Controller.State().Lengths().Current_Data;
        return true;
    }
    Current_Data_Reactions& Reactions() { return Context.Link_Owner->Session()->Reactions(); }
    // One '#' reply of the controller as it stands.
    void Reply()
    {
        const QByteArray reply = Controller.Current_Data_Reply();
        Context.Link.Set_Reply(reinterpret_cast<const uint8_t*>(reply.constData()), int(reply.size()));
        // The replies come at the test's pace, not the link's: the frozen petrol times never outlast the cut-off
        // hold-off window however slowly the test runs, and no watchdog or loss time runs between replies.
        Context.Link_Owner->Warnings().Restart_Cut_Off();
        Reactions().Process_Current_Data();
        Context.Link_Owner->Loop().Stop_Link_Timers();
    }

    emulator::Controller_Protocol Controller { emulator::Controller_State::Defaults(
        QStringLiteral("Dunmar"), 448, emulator::Protocol_Class::Scripted) };
};
