#pragma once
#include <QString>
#include <QStringList>

// The system's serial ports, as the programs list them for the port choice and
// the port search.  A port name is a device path (/dev/ttyUSB0) or "COMn",
// which stands for /dev/ttyS(n-1).

// Where the lists are read from; tests point them at a tree of their own.
struct Serial_Port_Roots {
    QString Sys_Class_Tty = QStringLiteral("/sys/class/tty");
    QString Sys_Dev_Char = QStringLiteral("/sys/dev/char");
    QString Dev = QStringLiteral("/dev");
};

// The device path a port name opens: "COMn" (n >= 1, any case) gives
// /dev/ttyS(n-1); any other name is taken as it stands.
QString Serial_Device_Path(const QString& Port_Name);

// True when the path names an existing terminal device (a serial port or a
// pseudo-terminal).  Nothing is opened: opening a serial port raises its DTR line.
bool Is_Terminal_Device(const QString& Path, const Serial_Port_Roots& Roots = {});

// The listed ports, sorted as text: every terminal device of /sys/class/tty that
// has a driver, as /dev/<name>.  The configured port joins the list whenever it
// names an existing terminal device, so a pseudo-terminal counts as listed; a
// listed device that the configured port names by another spelling ("COM1" for
// /dev/ttyS0) is listed under the configured name.  Ok (when given) is set false
// when /sys/class/tty cannot be read.
QStringList Enum_Serial_Ports(
    const QString& Configured_Port = {}, const Serial_Port_Roots& Roots = {}, bool* Ok = nullptr);

// True when the port name is one of the listed ports (exact, case-sensitive).
bool Serial_Port_Listed(const QString& Port_Name, const Serial_Port_Roots& Roots = {});

// How the port choice shows a port: "COMn" with the device it opens ("COM1 (/dev/ttyS0)"), a link such as a
// /dev/serial/by-id name with its device, and the adapter's product and driver where sysfs names them
// ("/dev/ttyUSB0 - FT232R USB UART (ftdi_sio)").
QString Serial_Port_Label(const QString& Port_Name, const Serial_Port_Roots& Roots = {});

// The ports to choose from: the listed ones, then the /dev/serial/by-id names of listed devices (a name that
// stays when the adapter goes into another socket).
QStringList Serial_Port_Choices(const QStringList& Listed, const Serial_Port_Roots& Roots = {});
