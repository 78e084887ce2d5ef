#pragma once
#include "started_zendar.h"
#include <QEventLoop>
#include <QTimer>

// Runs the event loop for a while (the benchmarks let the link poll).
inline void Run_Events_For(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Zendar connected to the emulator: the settings name its device as the port.
struct Connected_Zendar : Started_Zendar {
    explicit Connected_Zendar(const QString& device)
    {
        Port_Name = Base.filePath(QStringLiteral("ttyUSB0"));
        QFile::link(device, Port_Name);
        Write(QStringLiteral("Zendar.ini"),
            "Port_Name                    " + Port_Name.toLocal8Bit() + " {}\nFull_Screen    False {}\n");
        Context.Serial_Port_List = [this] { return QStringList { Port_Name }; };
        Start_Program();
    }
    bool Wait_Connected()
    {
        for (int i = 0; i < 100 && !Context.Link.Link_Connected; ++i)
            Run_Events_For(100);
        return Context.Link.Link_Connected;
    }
    QString Port_Name;
};
