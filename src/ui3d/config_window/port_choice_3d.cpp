#include "ui3d/config_window/port_choice_3d.h"
#include "config/settings.h"
#include "ui3d/port_supervision.h"

bool Apply_Chosen_Port_3D(
    const QString& chosen, Settings_Class& settings, Port_Supervision& supervision, Port_Supervision_Host& host)
{
    if (chosen.isEmpty())
        return false;
    settings.Port_Name = chosen.toLocal8Bit();
    if (!host.Saved_Port_Listed())
        return false;
    supervision.Stop();
    host.Close_Saved_Port();
    host.Clear_Port_Error();
    host.Open_Saved_Port();
    return true;
}
