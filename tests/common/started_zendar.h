#pragma once
#include "program_under_test.h"
#include "zendar/forms/zendar_program.h"

// Zendar started as its executable starts it (see Program_Under_Test).
class Started_Zendar : public Program_Under_Test<Zendar_Program, Program_Variant::Zendar>
{
public:
    Started_Zendar()
        : Program_Under_Test(QStringLiteral("Zendar"))
    {
    }
};
