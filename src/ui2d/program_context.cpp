/*
 * Makes Default_Starter the Starter of each newly built context.
 */
#include "ui2d/program_context.h"

Program_Context::Program_Context()
{
    Starter = &Default_Starter;
}

Program_Context::~Program_Context() = default;
