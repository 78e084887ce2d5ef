/*
 * Finds the terminal devices of the system through sysfs and stat, without opening a port, and
 * prepares them for display and choice. Port names are first turned into device paths, and the
 * configured name is merged into the list found under the tty class. Labels and stable by-id names
 * are then worked out from such names by following links to the real device. The directories come
 * from the roots passed in, so a whole run can read another tree.
 */
#include "platform/serial_port_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <sys/sysmacros.h>

QString Serial_Device_Path(const QString& Port_Name)
{
    // COM3 gives /dev/ttyS2. COM0, COM01 and COM10000 do not match and are passed on as plain
    // names.
    static const QRegularExpression com(
        QStringLiteral("^COM([1-9][0-9]{0,3})$"), QRegularExpression::CaseInsensitiveOption);
    const auto match = com.match(Port_Name);
    if (match.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(match.captured(1).toInt() - 1);
    return Port_Name;
}

namespace
{

// Unix98 pseudo-terminal slaves (/dev/pts/N) have no sysfs node of their own.
bool Is_Pty_Slave_Major(unsigned major_number)
{
    return major_number >= 136 && major_number <= 143;
}

} // namespace

bool Is_Terminal_Device(const QString& Path, const Serial_Port_Roots& Roots)
{
    if (Path.isEmpty())
        return false;
    struct stat st {
    };
    // stat follows links, so a by-id link is judged by the device it points to, and a dangling one
    // is refused.
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    const unsigned major_number = major(st.st_rdev);
    if (Is_Pty_Slave_Major(major_number))
        return true;
    // Any other character device is a terminal when sysfs files it under the tty class.
    const QString subsystem = QFileInfo(
        QStringLiteral("%1/%2:%3/subsystem").arg(Roots.Sys_Dev_Char).arg(major_number).arg(minor(st.st_rdev)))
                                  .canonicalFilePath();
    // The canonical path is empty when the sysfs entry does not exist, which makes the answer
    // false.
    return subsystem.endsWith(QStringLiteral("/class/tty"));
}

QStringList Enum_Serial_Ports(const QString& Configured_Port, const Serial_Port_Roots& Roots, bool* Ok)
{
    QStringList ports;
    const QDir tty_class(Roots.Sys_Class_Tty);
    if (Ok)
        *Ok = tty_class.exists() && tty_class.isReadable();
    const auto entries = tty_class.entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Consoles, virtual terminals and the like have no bound driver.
        if (!QFileInfo::exists(tty_class.filePath(entry + QStringLiteral("/device/driver"))))
            continue;
        // sysfs spells a "/" inside a device name as "!".
        QString name = entry;
        name.replace(QLatin1Char('!'), QLatin1Char('/'));
        ports << Roots.Dev + QLatin1Char('/') + name;
    }

    // Three cases for a configured name not yet listed: COM1 takes over the entry /dev/ttyS0, so
    // the device is not shown twice; a pseudo-terminal or a by-id link is added; a name without a
    // terminal device is left out. Links are not resolved here, so a by-id name stands beside its
    // /dev/ttyUSB0.
    if (!Configured_Port.isEmpty() && !ports.contains(Configured_Port)) {
        const QString device = Serial_Device_Path(Configured_Port);
        const qsizetype listed = ports.indexOf(device);
        if (listed >= 0)
            ports[listed] = Configured_Port;
        else if (Is_Terminal_Device(device, Roots))
            ports << Configured_Port;
    }
    // Sorted last because the step above may rename or add an entry. The order is by text, so
    // ttyUSB10 comes before ttyUSB2.
    ports.sort(Qt::CaseSensitive);
    return ports;
}

bool Serial_Port_Listed(const QString& Port_Name, const Serial_Port_Roots& Roots)
{
    return !Port_Name.isEmpty() && Enum_Serial_Ports(Port_Name, Roots).contains(Port_Name);
}

namespace
{

QString First_Line(const QString& path)
{
    // A file that cannot be opened gives an empty text, which the label takes as "no product".
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readLine(256)).trimmed();
}

} // namespace

QString Serial_Port_Label(const QString& Port_Name, const Serial_Port_Roots& Roots)
{
    const QString device = Serial_Device_Path(Port_Name);
    const QFileInfo info(device);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : device;
    QString label = Port_Name;
    if (target != Port_Name && !target.isEmpty())
        label += QStringLiteral(" (") + target + QLatin1Char(')');
    // The real place in the device tree is needed, since the ".." steps below must climb from the
    // device and not from the class folder.
    const QString sys_device
        = QFileInfo(Roots.Sys_Class_Tty + QLatin1Char('/') + QFileInfo(target).fileName() + QStringLiteral("/device"))
              .canonicalFilePath();
    if (sys_device.isEmpty())
        return label;
    const QString driver = QFileInfo(QFileInfo(sys_device + QStringLiteral("/driver")).canonicalFilePath()).fileName();
    // A USB adapter's product name sits on its USB device, one or two levels above the tty's device.
    QString product = First_Line(sys_device + QStringLiteral("/../product"));
    // A ttyACM port's device is the USB interface, one level below the USB device; a ttyUSB port
    // has a level of its own under the interface, so it needs the second step.
    if (product.isEmpty())
        product = First_Line(sys_device + QStringLiteral("/../../product"));
    if (!product.isEmpty())
        label += QStringLiteral(" - ") + product + (driver.isEmpty() ? QString() : QStringLiteral(" (") + driver + ')');
    else if (!driver.isEmpty())
        label += QStringLiteral(" - ") + driver;
    return label;
}

QStringList Serial_Port_Choices(const QStringList& Listed, const Serial_Port_Roots& Roots)
{
    QStringList choices = Listed;
    // Compared by canonical path, so a port listed as COM1 or through a link still matches other
    // links to the same device.
    QStringList devices;
    for (const QString& port : Listed)
        devices << QFileInfo(Serial_Device_Path(port)).canonicalFilePath();
    const QDir by_id(Roots.Dev + QStringLiteral("/serial/by-id"));
    // QDir::System is needed because these links lead to character devices, which QDir::Files
    // alone does not list.
    for (const QFileInfo& link : by_id.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (link.isSymLink() && devices.contains(link.canonicalFilePath())
            && !choices.contains(link.absoluteFilePath()))
            choices << link.absoluteFilePath();
    return choices;
}
