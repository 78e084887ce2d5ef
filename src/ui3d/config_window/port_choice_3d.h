#pragma once
#include <QString>

class Link_Control;
class Port_Supervision;
class Port_Supervision_Host;

// A port chosen in the port dialog of the ports page goes to the link as the fitter's choice: it is stored (in
// the settings file too) and ends a running search, so the port a search was trying cannot come back in its
// place. A port the system lists is opened at once (the supervision stops, the port error goes); an unlisted one
// waits, for when it appears. A cancelled dialog (empty name) changes nothing. True when the port was opened.
bool Apply_Chosen_Port_3D(
    const QString& chosen, Link_Control& link, Port_Supervision& supervision, Port_Supervision_Host& host);
