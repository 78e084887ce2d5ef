#pragma once
#include "config/settings.h"
#include "platform/serial_port_list.h"
#include "program/program_context.h"
#include "test_support.h"
#include "ui3d/forms/sorvik_program.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Sorvik started as its executable starts it, in a temporary base folder that the test fills first. The working
// folder is the base folder while it lives.
class Started_Sorvik
{
public:
    Started_Sorvik()
        : Old_Current(QDir::currentPath())
    {
        QDir::setCurrent(Base.path());
        // Remembered controller passwords stay in the test's folder, never in the user's.
        Context.Password_Store_Path = Base.filePath(QStringLiteral("user_config/controller_passwords.txt"));
        // The machine's own serial ports are no test's to open: the program lists ports as on a machine without
        // any, where a configured pseudo-terminal (an emulated controller's) still counts.
        Context.Serial_Port_List = [this] {
            ++Port_Looks;
            Serial_Port_Roots none;
            none.Sys_Class_Tty = none.Sys_Dev_Char = Base.filePath(QStringLiteral("no_serial_ports"));
            return Enum_Serial_Ports(
                Context.Settings ? QString::fromLocal8Bit(Context.Settings->Port_Name) : QString(), none);
        };
    }
    ~Started_Sorvik()
    {
        Program.reset();
        QDir::setCurrent(Old_Current);
    }
    Started_Sorvik(const Started_Sorvik&) = delete;
    Started_Sorvik& operator=(const Started_Sorvik&) = delete;

    // Waits until the program has looked for its port `times` more times: whatever the program does while its
    // port is missing has happened by then.
    bool Port_Looked_Again(int times = 5, int timeout_ms = 10000)
    {
        const int from = Port_Looks;
        return test_support::Wait_Until([&] { return Port_Looks >= from + times; }, timeout_ms);
    }

    bool Write(const QString& name, const QByteArray& text)
    {
        QFile file(Base.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    void Start_Program()
    {
        Context.Install_Folder = Base.path();
        Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(QStringLiteral("Sorvik")) });
        Program->Start();
    }

    QTemporaryDir Base;
    QString Old_Current;
    Program_Context Context { Program_Variant::Sorvik };
    std::unique_ptr<Sorvik_Program> Program;
    // How often the program asked for the list of ports (also to look for a missing one).
    int Port_Looks = 0;
};
