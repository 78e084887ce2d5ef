#include "program/forms/car_file_save_question.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/configuration_page.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <QPointer>
#include <QTimer>

void Ask_Car_File_Save_Later(Program_Context& context, Configuration_Page* page)
{
    if (!page)
        return;
    QPointer<Configuration_Page> asked = page;
    QTimer::singleShot(0, page, [&context, asked] {
        if (!asked || !asked->Client().CFG_Ask_Save_File())
            return;
        // The question ran its own event loop: the link may have gone meanwhile, and then the file is saved alone.
        if (context.Link_Owner && context.Link_Owner->Car_File_Save_Answered())
            return;
        asked->Client().CFG_Save_File();
    });
}
