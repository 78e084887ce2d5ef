#pragma once
// Sorvik started in a temporary base folder on the offscreen platform, without a port: the windows as the fitter
// sees them before a controller answers.
#include "program/program_context.h"
#include "ui3d/forms/sorvik_program.h"
#include <QDir>
#include <QTemporaryDir>
#include <memory>

struct Offline_Sorvik {
    Offline_Sorvik()
        : Old(QDir::currentPath())
    {
        QDir::setCurrent(Base.path());
        Context.Install_Folder = Base.path();
        Context.Serial_Port_List = [] { return QStringList {}; };
        Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(QStringLiteral("Sorvik")) });
        Program->Start();
    }
    ~Offline_Sorvik()
    {
        Program.reset();
        QDir::setCurrent(Old);
    }
    QTemporaryDir Base;
    QString Old;
    Program_Context Context { Program_Variant::Sorvik };
    std::unique_ptr<Sorvik_Program> Program;
};
