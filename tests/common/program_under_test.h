#pragma once
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#ifndef VIRETO_WITHOUT_GTEST
#include "link_liveness.h"
#endif
#include "platform/serial_port_list.h"
#include "program/forms/form_ny.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <utility>

// A program of the family started as its executable starts it, in a temporary base folder that the test fills
// first (settings file, car files). The working folder is the base folder while it lives. An emulated controller
// can be plugged in before the start: its device is then named by a link in the base folder, as a USB adapter's
// port is, and the settings can name that port.
template <typename Program_Type, Program_Variant Variant> class Program_Under_Test
{
public:
    explicit Program_Under_Test(QString name)
        : Name(std::move(name))
        , Old_Current(QDir::currentPath())
    {
        QDir::setCurrent(Base.path());
        // The installation's temperature table, as the emulator converts: a test of the program without it removes
        // it.
        Write(Name + QStringLiteral(".dat"), emulator::Temperature_Table());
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
    ~Program_Under_Test()
    {
        // Over an emulated controller, whatever the test did, the link was never left idle with its port open.
#ifndef VIRETO_WITHOUT_GTEST
        if (Program && Controller && Context.Link_Owner)
            Expect_Link_Never_Idle(Context.Link_Owner->Loop());
#endif
        Program.reset();
        QDir::setCurrent(Old_Current);
    }
    Program_Under_Test(const Program_Under_Test&) = delete;
    Program_Under_Test& operator=(const Program_Under_Test&) = delete;

    // A file below the base folder; false when it cannot be written.
    bool Write(const QString& name, const QByteArray& text)
    {
        QFile file(Base.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }
    // `before_start` sees the program with its windows created, before the first show.
    void Start_Program(const std::function<void(Program_Type&)>& before_start = {})
    {
        Context.Install_Folder = Base.path();
        Program = std::make_unique<Program_Type>(Context, QStringList { Base.filePath(Name) });
        // The new-year greeting would come up over the windows on some days of the year: the program lives on a
        // day outside every greeting period unless the test gives the greeting a date of its own.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* greeting = qobject_cast<TForm_NY*>(window))
                greeting->Use_Clock_And_Timer([] { return QDate(2026, 6, 15); }, nullptr);
        if (before_start)
            before_start(*Program);
        Program->Start();
    }

    // An emulated controller plugged in at ttyUSB0 in the base folder; the program's port list holds that port
    // while its link exists. False (and why in Plug_Error) when the emulator cannot open its terminal.
    [[nodiscard]] bool Plug(emulator::Controller_State state)
    {
        Controller = std::make_unique<emulator::Controller_Emulator>(std::move(state));
        if (!Controller->Open(&Plug_Error))
            return false;
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        QFile::remove(Port_Name);
        if (!QFile::link(Controller->Device_Path(), Port_Name)) {
            Plug_Error = QStringLiteral("no link ") + Port_Name;
            return false;
        }
        Context.Serial_Port_List = [this] {
            ++Port_Looks;
            return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {};
        };
        return true;
    }
    [[nodiscard]] bool Plug(const QString& model, int firmware_version, emulator::Protocol_Class protocol)
    {
        return Plug(emulator::Controller_State::Defaults(model, firmware_version, protocol));
    }
    // The program's settings file naming the plugged port, further lines after it.
    bool Name_Port(const QByteArray& more_lines = {})
    {
        return Write(Name + QStringLiteral(".ini"), "Port_Name  " + Port_Name.toLocal8Bit() + " {}\n" + more_lines);
    }

    // Waits until the program has looked for its port `times` more times: whatever the program does while its
    // port is missing has happened by then (a look comes every second and nothing counts them: two looks hold a
    // whole round between them).
    bool Port_Looked_Again(int times = 2, int timeout_ms = 10000)
    {
        const int from = Port_Looks;
        QElapsedTimer waited;
        waited.start();
        while (Port_Looks < from + times) {
            if (waited.elapsed() > timeout_ms)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(5);
        }
        return true;
    }

    const QString Name;
    QTemporaryDir Base;
    QString Old_Current;
    Program_Context Context { Variant };
    std::unique_ptr<emulator::Controller_Emulator> Controller;
    QString Port_Name;
    QString Plug_Error;
    std::unique_ptr<Program_Type> Program;
    // How often the program asked for the list of ports (also to look for a missing one).
    int Port_Looks = 0;
};
