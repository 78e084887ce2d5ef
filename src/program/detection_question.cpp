/*
 * Lets the detection open unasked while offline; when connected, the user's answer decides.
 */
#include "program/detection_question.h"
#include "program/program_context.h"

bool Inject_Detect_Confirmed(Program_Context& context)
{
    return !context.Link.Link_Connected
        || context.Ask_Yes_No(context.Lang_Text(QStringLiteral("MSG_Detect_Writes_Configuration")));
}
