#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "program/forms/unsent_edits_question.h"

// Apart from the question: a program without the Configuration page (Sorvik) links the question alone.
Unsent_Edits_Close Unsent_Edits_Close_Of(Configuration_Page& page, bool connected, const QString& what)
{
    Unsent_Edits_Close close;
    close.What = what;
    if (connected)
        close.Transmit = [&page] { page.CFG_Transmit(); };
    close.Save = [&page] { page.Client().CFG_Save_Now(); };
    close.Discarded = [&page] { page.Editor().CFG_Show(); };
    return close;
}
