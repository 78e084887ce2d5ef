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
    void Add(const QString& name, bool driver)
    {
        const QString device = Roots.Sys_Class_Tty + "/" + name + "/device";
        QDir().mkpath(device);
        if (driver)
            QDir().mkpath(device + "/driver");
    }
    QTemporaryDir Dir;
    Serial_Port_Roots Roots;
};

TEST(Serial_Port_List, ComNamesMapToTtyS)
{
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
    sys.Add("ttyS2", true);
    sys.Add("ttyS10", true);
    sys.Add("ttyS3", false);
    sys.Add("ttyUSB0", true);
    sys.Add("tty1", false);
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
    bool ok = true;
    EXPECT_TRUE(Enum_Serial_Ports({}, roots, &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace
