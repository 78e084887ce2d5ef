#pragma once
#include "config/settings.h"
#include "platform/serial_port_list.h"
#include "program/program_context.h"
#include "ui2d/forms/viretogas_program.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// ViretoGAS started as its executable starts it, in a temporary base folder that the test fills first (settings
// file, car files). The working folder is the base folder while it lives.
class Started_ViretoGAS
{
public:
    Started_ViretoGAS()
        : Old_Current(QDir::currentPath())
    {
        QDir::setCurrent(Base.path());
        QDir(Base.path()).mkpath(QStringLiteral("Config"));
        // Remembered controller passwords stay in the test's folder, never in the user's.
        Context.Password_Store_Path = Base.filePath(QStringLiteral("user_config/controller_passwords.txt"));
        // The machine's own serial ports are no test's to open: the program lists ports as on a machine without
        // any, where a configured pseudo-terminal (an emulated controller's) still counts.
        Context.Serial_Port_List = [this] {
            Serial_Port_Roots none;
            none.Sys_Class_Tty = none.Sys_Dev_Char = Base.filePath(QStringLiteral("no_serial_ports"));
            return Enum_Serial_Ports(
                Context.Settings ? QString::fromLocal8Bit(Context.Settings->Port_Name) : QString(), none);
        };
    }
    ~Started_ViretoGAS()
    {
        Program.reset();
        QDir::setCurrent(Old_Current);
    }
    Started_ViretoGAS(const Started_ViretoGAS&) = delete;
    Started_ViretoGAS& operator=(const Started_ViretoGAS&) = delete;

    // A file below the base folder; false when it cannot be written.
    bool Write(const QString& name, const QByteArray& text)
    {
        QFile file(Base.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    void Start_Program()
    {
        Context.Install_Folder = Base.path();
        Program
            = std::make_unique<ViretoGAS_Program>(Context, QStringList { Base.filePath(QStringLiteral("ViretoGAS")) });
        Program->Start();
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

    QTemporaryDir Base;
    QString Old_Current;
    Program_Context Context { Program_Variant::ViretoGAS };
    std::unique_ptr<ViretoGAS_Program> Program;
};
