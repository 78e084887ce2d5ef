/*
 * Checks how serial ports are named, listed and labelled, using a small sysfs-like tree in a
 * temporary directory in place of the machine's own. Fake_Sys builds the tree and holds the roots
 * that the tests hand to the listing and label functions. Where a real terminal device is needed,
 * a test opens a pseudo-terminal, whose device node exists only while its master stays open.
 */
#include "platform/serial_port_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

// A /sys/class/tty of our own: each entry with or without a bound driver.
class Fake_Sys
{
public:
    Fake_Sys()
    {
        Roots.Sys_Class_Tty = Dir.filePath("class/tty");
        Roots.Sys_Dev_Char = Dir.filePath("dev/char");
        Roots.Dev = QStringLiteral("/dev");
        QDir().mkpath(Roots.Sys_Class_Tty);
    }
    // The driver is a plain folder here, which is enough for the port to be listed; a label that
    // names the driver needs a link instead.
    void Add(const QString& name, bool driver)
    {
        const QString device = Roots.Sys_Class_Tty + "/" + name + "/device";
        QDir().mkpath(device);
        if (driver)
            QDir().mkpath(device + "/driver");
    }
    // Deletes the tree when it is destroyed, so the paths in Roots are good only as long as this
    // object lives.
    QTemporaryDir Dir;
    Serial_Port_Roots Roots;
};

TEST(Serial_Port_List, ComNamesMapToTtyS)
{
    // COM numbers start at 1 and ttyS numbers at 0, so COM12 gives ttyS11. COM0 would give -1 and
    // comes back unchanged, as does any text that is not COM and a number.
    const std::pair<const char*, const char*> cases[] = {
        { "COM1", "/dev/ttyS0" },
        { "com12", "/dev/ttyS11" },
        { "COM0", "COM0" },
        { "COM", "COM" },
        { "COM1x", "COM1x" },
        { "/dev/ttyUSB0", "/dev/ttyUSB0" },
        { "/dev/pts/4", "/dev/pts/4" },
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(Serial_Device_Path(name), QString(path)) << name;
}

TEST(Serial_Port_List, ListsDevicesWithADriverSortedAsText)
{
    Fake_Sys sys;
    ASSERT_TRUE(sys.Dir.isValid());
    // Text order puts ttyS10 before ttyS2, since 1 sorts before 2. COM3 below means ttyS2, so it
    // takes that entry's place instead of adding a fifth.
    sys.Add("ttyS2", true);
    sys.Add("ttyS10", true);
    sys.Add("ttyS3", false);
    sys.Add("ttyUSB0", true);
    sys.Add("tty1", false);
    // Sysfs writes a slash in a device name as an exclamation mark, so this entry is listed as
    // /dev/serial/port0.
    sys.Add("serial!port0", true);
    QDir().mkpath(sys.Roots.Sys_Class_Tty + "/console");

    bool ok = false;
    EXPECT_EQ(Enum_Serial_Ports({}, sys.Roots, &ok),
        QStringList({ "/dev/serial/port0", "/dev/ttyS10", "/dev/ttyS2", "/dev/ttyUSB0" }));
    EXPECT_TRUE(ok);
    // The configured port by another spelling is listed under that spelling.
    EXPECT_EQ(Enum_Serial_Ports("COM3", sys.Roots),
        QStringList({ "/dev/serial/port0", "/dev/ttyS10", "/dev/ttyUSB0", "COM3" }));
    // A configured port that is no terminal device is not listed.
    EXPECT_EQ(Enum_Serial_Ports("/dev/ttyGone9", sys.Roots).size(), 4);
    EXPECT_EQ(Enum_Serial_Ports("/dev/null", sys.Roots).size(), 4);
    EXPECT_TRUE(Serial_Port_Listed("/dev/ttyUSB0", sys.Roots));
    EXPECT_FALSE(Serial_Port_Listed("/dev/ttyusb0", sys.Roots));
    EXPECT_FALSE(Serial_Port_Listed("", sys.Roots));
}

TEST(Serial_Port_List, AConfiguredPseudoTerminalCountsAsListed)
{
    Fake_Sys sys;
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. The fake tree has
    // no entries, so the slave can be listed only because it is the configured port.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(ptsname(master));
    EXPECT_TRUE(Is_Terminal_Device(slave));
    EXPECT_EQ(Enum_Serial_Ports(slave, sys.Roots), QStringList({ slave }));
    EXPECT_TRUE(Serial_Port_Listed(slave, sys.Roots));
    ::close(master);
    // Gone with its master.
    EXPECT_FALSE(Serial_Port_Listed(slave, sys.Roots));
}

TEST(Serial_Port_List, TerminalDevicesAreToldFromOtherFiles)
{
    // A character device that is no terminal, an ordinary path, a folder and an empty name are all
    // refused.
    EXPECT_FALSE(Is_Terminal_Device("/dev/null"));
    EXPECT_FALSE(Is_Terminal_Device("/etc/hostname"));
    EXPECT_FALSE(Is_Terminal_Device("/dev"));
    EXPECT_FALSE(Is_Terminal_Device(""));
    // The real sysfs files the tty class; a real ttyS device exists on most machines.
    if (QFile::exists("/dev/ttyS0") && QFile::exists("/sys/dev/char")) {
        EXPECT_TRUE(Is_Terminal_Device("/dev/ttyS0"));
    }
}

TEST(Serial_Port_List, AnUnreadableClassFolderIsReported)
{
    Serial_Port_Roots roots;
    roots.Sys_Class_Tty = "/nonexistent/class/tty";
    // Starts as true so that the false below must come from the call; an empty list alone could
    // also mean a machine without ports.
    bool ok = true;
    EXPECT_TRUE(Enum_Serial_Ports({}, roots, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace

TEST(Serial_Port_List, LabelsNameTheDeviceAndTheAdapterSysfsKnows)
{
    Fake_Sys sys;
    ASSERT_TRUE(sys.Dir.isValid());
    // A USB adapter: its product one level above the tty's device, its driver a link to the driver's folder.
    sys.Add("ttyACM0", false);
    const QString acm = sys.Roots.Sys_Class_Tty + "/ttyACM0";
    QDir().mkpath(sys.Dir.filePath("drivers/cdc_acm"));
    // The label takes the driver's name from the link's target. That is why the port was added
    // without a driver: a folder of that name would block the link.
    ASSERT_TRUE(QFile::link(sys.Dir.filePath("drivers/cdc_acm"), acm + "/device/driver"));
    QFile product(acm + "/product");
    ASSERT_TRUE(product.open(QIODevice::WriteOnly));
    // The trailing newline, as sysfs attributes have it, must not reach the label.
    product.write("Gas Interface\n");
    product.close();
    sys.Add("ttyS3", false);
    QDir().mkpath(sys.Dir.filePath("drivers/serial8250"));
    ASSERT_TRUE(QFile::link(sys.Dir.filePath("drivers/serial8250"), sys.Roots.Sys_Class_Tty + "/ttyS3/device/driver"));

    EXPECT_EQ(Serial_Port_Label("/dev/ttyACM0", sys.Roots), "/dev/ttyACM0 - Gas Interface (cdc_acm)");
    EXPECT_EQ(Serial_Port_Label("COM4", sys.Roots), "COM4 (/dev/ttyS3) - serial8250");
    EXPECT_EQ(Serial_Port_Label("COM1", sys.Roots), "COM1 (/dev/ttyS0)") << "nothing more known";
    EXPECT_EQ(Serial_Port_Label("/dev/ttyUSB7", sys.Roots), "/dev/ttyUSB7");

    // A by-id link to a listed device joins the choices, named with its device.
    QTemporaryDir dev;
    QDir(dev.path()).mkpath("serial/by-id");
    sys.Roots.Dev = dev.path();
    // The master stays open until the last check, because the by-id link needs an existing device
    // to lead to.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    const QString pty = QString::fromLocal8Bit(ptsname(master));
    ASSERT_FALSE(pty.isEmpty());
    ASSERT_TRUE(QFile::link(pty, dev.path() + "/serial/by-id/usb-Maker_Gas_Interface-if00"));
    const QStringList choices = Serial_Port_Choices({ pty, "/dev/ttyS9" }, sys.Roots);
    EXPECT_EQ(choices, QStringList({ pty, "/dev/ttyS9", dev.path() + "/serial/by-id/usb-Maker_Gas_Interface-if00" }));
    EXPECT_EQ(Serial_Port_Label(choices.last(), sys.Roots), choices.last() + " (" + pty + ")");
    ::close(master);
}
