/*
 * Hands a chosen port name to the link, first stopping the supervision and clearing the port error
 * if the link finds the port listed.
 */
#include "ui3d/config_window/port_choice_3d.h"
#include "link/link_control.h"
#include "ui3d/port_supervision.h"

bool Apply_Chosen_Port_3D(
    const QString& chosen, Link_Control& link, Port_Supervision& supervision, Port_Supervision_Host& host)
{
    if (chosen.isEmpty())
        return false;
    const bool listed = link.Port_In_Registry(chosen);
    if (listed) {
        supervision.Stop();
        host.Clear_Port_Error();
    }
    link.Use_Port(chosen);
    return listed;
}
