#pragma once
#include <QString>

class Settings_Class;
class Port_Supervision;
class Port_Supervision_Host;

// A port chosen in the port dialog of the ports page: it becomes the setting. A port the system lists is opened
// at once (the supervision stops, the port error goes, the port closes and opens again); an unlisted one is
// only stored, for when it appears. A cancelled dialog (empty name) changes nothing. True when the port was opened.
bool Apply_Chosen_Port_3D(
    const QString& chosen, Settings_Class& settings, Port_Supervision& supervision, Port_Supervision_Host& host);
