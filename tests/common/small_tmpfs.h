#pragma once
#include <QFile>
#include <QString>
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

// A small tmpfs mounted over a test folder, so that a write can meet a really full
// file system.  Mounting needs the right to mount; a test skips without it.
class Small_Tmpfs
{
public:
    Small_Tmpfs(const QString& folder, int kib)
        : Folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        Mounted = ::mount("tmpfs", Folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~Small_Tmpfs()
    {
        if (Mounted)
            ::umount2(Folder.constData(), MNT_DETACH);
    }
    Small_Tmpfs(const Small_Tmpfs&) = delete;
    Small_Tmpfs& operator=(const Small_Tmpfs&) = delete;

    bool Is_Mounted() const { return Mounted; }

    // Takes every free byte with a filler file; true when the file system is then full.
    bool Fill() const
    {
        const QByteArray path = Folder + "/filler";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const char byte[512] = {};
        ssize_t written = 0;
        for (size_t chunk = sizeof byte; chunk > 0; chunk /= 2)
            while ((written = ::write(fd, byte, chunk)) > 0) { }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QByteArray Folder;
    bool Mounted = false;
};
