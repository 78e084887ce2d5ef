#pragma once
#include "program_under_test.h"
#include "ui2d/forms/viretogas_program.h"
#include <QCoreApplication>

// ViretoGAS started as its executable starts it (see Program_Under_Test), with its car-file folder.
class Started_ViretoGAS : public Program_Under_Test<ViretoGAS_Program, Program_Variant::ViretoGAS>
{
public:
    Started_ViretoGAS()
        : Program_Under_Test(QStringLiteral("ViretoGAS"))
    {
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
    }
    // Started without the start panel and without writing the settings at exit; extra settings lines may follow.
    void Start_Program_Plain(const QByteArray& extra = {})
    {
        if (!Write(QStringLiteral("ViretoGAS.ini"),
                "Show_New_Car                 True {}\r\nSave_by_Closed               False {}\r\n" + extra))
            return;
        Start_Program();
        QCoreApplication::processEvents();
    }
};
