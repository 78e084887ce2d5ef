// Files a fitter's PC may hold in place of Zendar's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "started_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class Zendar_Hostile_Files : public ::testing::Test, protected Started_Zendar
{
protected:
    QString Path(const QString& name) const { return Base.filePath(name); }
    bool Fifo(const QString& name) const { return ::mkfifo(QFile::encodeName(Path(name)).constData(), 0600) == 0; }
    static bool Is_Fifo(const QString& path)
    {
        struct stat st {
        };
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    }
};

} // namespace

TEST_F(Zendar_Hostile_Files, StartAndExitFinishAndTouchNoOtherFile)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.ini"));
    const QByteArray outside_text = "Position_Top 100 {}\r\n";
    struct Case {
        const char* Name;
        std::function<bool()> Make;
        std::function<bool()> Kept;
    };
    const QByteArray polish = "Language                     Polski {}\r\n";
    const Case cases[] = {
        { "settings file a FIFO", [&] { return Fifo("Zendar.ini"); }, [&] { return Is_Fifo(Path("Zendar.ini")); } },
        { "settings file a link to a file elsewhere",
            [&] { return test_support::Write_File(outside, outside_text) && QFile::link(outside, Path("Zendar.ini")); },
            [&] {
                return test_support::Read_File(outside) == outside_text && QFileInfo(Path("Zendar.ini")).isSymLink();
            } },
        { "settings file of 20 MB",
            [&] { return Write("Zendar.ini", "Port_Name " + QByteArray(20 * 1024 * 1024, 'x') + " {}\r\n"); },
            [&] { return QFileInfo(Path("Zendar.ini")).size() > 20 * 1024 * 1024; } },
        { "settings file binary", [&] { return Write("Zendar.ini", QByteArray("\x00\xff\x01{{}}\r\n\x7f", 10)); },
            [] { return true; } },
        { "language file a FIFO",
            [&] {
                return Write("Zendar.ini", polish) && QDir().mkpath(Path("Language")) && Fifo("Language/Polski.lng");
            },
            [&] { return Is_Fifo(Path("Language/Polski.lng")); } },
        { "language file of 20 MB",
            [&] {
                return Write("Zendar.ini", polish) && QDir().mkpath(Path("Language"))
                    && Write("Language/Polski.lng", "Polski\r\n" + QByteArray(20 * 1024 * 1024, 'k'));
            },
            [] { return true; } },
        { "language file in a code page nobody knows",
            [&] {
                return Write("Zendar.ini", polish) && QDir().mkpath(Path("Language"))
                    && Write("Language/Polski.lng",
                        "Polski\r\nSINGLE_BYTE_CHARACTER 99999\r\nError_Message \xff\xfe\x80\r\n");
            },
            [] { return true; } },
        { "temperature table a FIFO", [&] { return Fifo("Zendar.dat"); }, [&] { return Is_Fifo(Path("Zendar.dat")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Program.reset();
        for (const QString& name : QDir(Base.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (name != QStringLiteral("user_config"))
                QFileInfo(Path(name)).isDir() && !QFileInfo(Path(name)).isSymLink()
                    ? QDir(Path(name)).removeRecursively()
                    : QFile::remove(Path(name));
        ASSERT_TRUE(c.Make());
        QElapsedTimer timer;
        timer.start();
        Context.Serial_Port_List = [] { return QStringList {}; };
        Start_Program();
        EXPECT_TRUE(Program->Windows.Form_Zendar->isVisible());
        Program->Finish();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_TRUE(c.Kept());
    }
}
