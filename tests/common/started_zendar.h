#pragma once
#include "config/settings.h"
#include "platform/serial_port_list.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_program.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Zendar started as its executable starts it, in a temporary base folder that the test fills first. The working
// folder is the base folder while it lives.
class Started_Zendar
{
public:
    Started_Zendar()
        : Old_Current(QDir::currentPath())
    {
        QDir::setCurrent(Base.path());
        // Never the user's own remembered passwords.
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
    ~Started_Zendar()
    {
        Program.reset();
        QDir::setCurrent(Old_Current);
    }
    Started_Zendar(const Started_Zendar&) = delete;
    Started_Zendar& operator=(const Started_Zendar&) = delete;

    bool Write(const QString& name, const QByteArray& text)
    {
        QFile file(Base.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    void Start_Program()
    {
        Context.Install_Folder = Base.path();
        Program = std::make_unique<Zendar_Program>(Context, QStringList { Base.filePath(QStringLiteral("Zendar")) });
        Program->Start();
    }

    QTemporaryDir Base;
    QString Old_Current;
    Program_Context Context { Program_Variant::Zendar };
    std::unique_ptr<Zendar_Program> Program;
};
