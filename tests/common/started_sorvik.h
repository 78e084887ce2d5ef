#pragma once
#include "program_under_test.h"
#include "ui3d/forms/sorvik_program.h"

// Sorvik started as its executable starts it (see Program_Under_Test).
class Started_Sorvik : public Program_Under_Test<Sorvik_Program, Program_Variant::Sorvik>
{
public:
    Started_Sorvik()
        : Program_Under_Test(QStringLiteral("Sorvik"))
    {
    }
};
