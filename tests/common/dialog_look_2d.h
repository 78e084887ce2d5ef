#pragma once
#include "config/car_file.h"
#include "dialog_look.h"
#include "link/forms/com_setup_form.h"
#include "program/forms/message_window.h"
#include "program/forms/unsent_edits_question.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "test_support.h"
#include <QList>

// The common dialogs of the 2D programs: the port set-up, the unsent-changes question (Transmit / Save / Discard /
// Cancel), a Yes/No question (Default, Clear, F10 and the loader's questions ask through it) and every kind of
// the message window.
inline QList<Dialog_Look_Case> Dialog_Look_2D_Cases(
    Program_Context& context, TForm_MSG& message, const QList<uint8_t>& kinds)
{
    QList<Dialog_Look_Case> cases = {
        { "port set-up",
            [&context](QWidget* over) -> QWidget* {
                QString chosen;
                Choose_Port_Setup(context.Link_Owner->Com_Port(), chosen, over);
                return nullptr;
            } },
        { "unsent changes",
            [&context](QWidget* over) -> QWidget* {
                context.Car_File->Mark_Unsent_Edit();
                Unsent_Edits_Close close;
                close.What = QStringLiteral("the program");
                close.Transmit = [] {};
                close.Save = [] {};
                close.Discarded = [] {};
                Close_With_Unsent_Edits(over, *context.Car_File, close);
                return nullptr;
            } },
        { "yes/no question (Default, Clear, F10, the loader's questions)",
            [](QWidget* over) -> QWidget* {
                Ask_Yes_No_Box(over, QStringLiteral("Clear the gas MAP points held in the controller?"));
                return nullptr;
            } },
    };
    for (const uint8_t kind : kinds) {
        cases.append({ "message window", [&message, kind](QWidget*) -> QWidget* {
                          message.Show_MSG_Window(kind, QStringLiteral("Error_Transmission"), 255);
                          if (!test_support::Wait_Until([&message] { return message.isVisible(); }, 3000))
                              return nullptr;
                          return &message;
                      } });
    }
    return cases;
}
