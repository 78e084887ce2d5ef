// Files a fitter's PC may hold in place of Sorvik's own: each start and exit finishes at once, touches no other
// file and leaves the hostile file as it was.
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_clb_3d.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

class Sorvik_Hostile_Files : public ::testing::Test, protected Started_Sorvik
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

TEST_F(Sorvik_Hostile_Files, StartAndExitFinishAndTouchNoOtherFile)
{
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("outside.ini"));
    const QByteArray outside_text = "Form_3D_Gen_Pos_X 100 {}\r\n";
    struct Case {
        const char* Name;
        std::function<bool()> Make;
        std::function<bool()> Kept;
    };
    const QByteArray polish = "Language                          Polski {}\r\n";
    const Case cases[] = {
        { "settings file a FIFO", [&] { return Fifo("Sorvik.ini"); }, [&] { return Is_Fifo(Path("Sorvik.ini")); } },
        { "settings file a link to a file elsewhere",
            [&] { return test_support::Write_File(outside, outside_text) && QFile::link(outside, Path("Sorvik.ini")); },
            [&] {
                return test_support::Read_File(outside) == outside_text && QFileInfo(Path("Sorvik.ini")).isSymLink();
            } },
        { "settings file of 20 MB",
            [&] { return Write("Sorvik.ini", "Port_Name " + QByteArray(20 * 1024 * 1024, 'x') + " {}\r\n"); },
            [&] { return QFileInfo(Path("Sorvik.ini")).size() > 20 * 1024 * 1024; } },
        { "settings file binary", [&] { return Write("Sorvik.ini", QByteArray("\x00\xff\x01{{}}\r\n\x7f", 10)); },
            [] { return true; } },
        { "language file a FIFO",
            [&] {
                return Write("Sorvik.ini", polish) && QDir().mkpath(Path("Language")) && Fifo("Language/Polski.lng");
            },
            [&] { return Is_Fifo(Path("Language/Polski.lng")); } },
        { "language file of 20 MB",
            [&] {
                return Write("Sorvik.ini", polish) && QDir().mkpath(Path("Language"))
                    && Write("Language/Polski.lng", "Polski\r\n" + QByteArray(20 * 1024 * 1024, 'k'));
            },
            [] { return true; } },
        { "language file in a code page nobody knows",
            [&] {
                return Write("Sorvik.ini", polish) && QDir().mkpath(Path("Language"))
                    && Write(
                        "Language/Polski.lng", "Polski\r\nSINGLE_BYTE_CHARACTER 99999\r\nForm_CLB_3D \xff\xfe\x80\r\n");
            },
            [] { return true; } },
        { "temperature table a FIFO", [&] { return Fifo("Sorvik.dat"); }, [&] { return Is_Fifo(Path("Sorvik.dat")); } },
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
        Start_Program();
        EXPECT_TRUE(Program->Form_CLB_3D->isVisible());
        Program->Finish();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_TRUE(c.Kept());
    }
}
