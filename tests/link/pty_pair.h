#pragma once
#include "test_support.h"
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal for the tests: the test holds the controller's end (the
// master); the program opens the slave path like a serial port.
class Pty_Pair
{
public:
    Pty_Pair()
    {
        Master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0)
            return;
        Slave_Path = QString::fromLocal8Bit(ptsname(Master));
        // A new slave is in cooked mode with echo at 38400 baud: the port under
        // test must change all of that.
    }
    ~Pty_Pair() { Close_Master(); }
    Pty_Pair(const Pty_Pair&) = delete;
    Pty_Pair& operator=(const Pty_Pair&) = delete;

    bool Ok() const { return Master >= 0 && !Slave_Path.isEmpty(); }
    void Close_Master()
    {
        if (Master >= 0)
            ::close(Master);
        Master = -1;
    }

    bool Write(const QByteArray& bytes) const
    {
        return ::write(Master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

    // Reads what arrives within the time given, scaled (stops early once count bytes are in).
    QByteArray Read(int count, int timeout_ms = 500) const
    {
        QByteArray bytes;
        char buffer[256];
        while (bytes.size() < count) {
            pollfd pfd { Master, POLLIN, 0 };
            if (::poll(&pfd, 1, test_support::Test_Time(timeout_ms)) <= 0 || !(pfd.revents & POLLIN))
                break;
            const ssize_t n = ::read(Master, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, int(n));
        }
        return bytes;
    }

    // The slave's line settings as the port under test left them.
    struct termios Slave_Settings() const
    {
        struct termios tio {
        };
        tcgetattr(Master, &tio);
        return tio;
    }

    int Master = -1;
    QString Slave_Path;
};
