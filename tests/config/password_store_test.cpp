// The remembered controller passwords of this user.
#include "config/key_file.h"
#include "config/password_store.h"
#include "small_tmpfs.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Few rounds: the tests look at the rules, not at the cost.
constexpr int Quick = 3;
// A fixed time makes the stored text predictable: Moment is written as "2026.12.15 09:05:07", and
// Moment plus 60 seconds as "2026.12.15 09:06:07".
const QDateTime Moment(QDate(2026, 12, 15), QTime(9, 5, 7));

// Gives each test its own empty folder, with the new store in a subfolder and the old plain file
// beside that subfolder. Make builds a new object on the same two paths, so a test can tell what
// reached the disk from what an object still holds in memory.
class Password_Store_Folder : public ::testing::Test
{
protected:
    // The fixture does not create the config folder, so a first Remember has to succeed without
    // it.
    QString Store_Path() const { return Dir.filePath(QStringLiteral("config/passwords.txt")); }
    QString Old_Path() const { return Dir.filePath(QStringLiteral("Passwords.txt")); }
    Remembered_Passwords Make() const { return Remembered_Passwords(Store_Path(), Old_Path(), Quick); }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(Password_Store_Folder, RemembersAndFindsIgnoringCaseWithBlanksAndEquals)
{
    Remembered_Passwords store = Make();
    const QByteArray passwords[] = { "Secret", "a b c", "x=y", "  lead", "12345678" };
    // All are looked up before the first is stored, so a hit further down can come from Remember
    // alone.
    for (const QByteArray& password : passwords)
        EXPECT_FALSE(store.Knows(password)) << password.constData();
    for (const QByteArray& password : passwords)
        ASSERT_TRUE(store.Remember(password, "05.01.2026/Ann", Moment)) << store.Error.toStdString();
    // A fresh object reads what the file holds.
    Remembered_Passwords again = Make();
    for (const QByteArray& password : passwords) {
        SCOPED_TRACE(password.constData());
        EXPECT_TRUE(again.Knows(password));
        EXPECT_TRUE(again.Knows(password.toLower()));
        EXPECT_TRUE(again.Knows(password.toUpper()));
    }
    // Near misses: "a b" is the beginning of the stored "a b c" and must not match it, and an
    // empty password is not known either.
    EXPECT_FALSE(again.Knows("Secret2"));
    EXPECT_FALSE(again.Knows("a b"));
    EXPECT_FALSE(again.Knows({}));
}

TEST_F(Password_Store_Folder, FileIsPrivateHoldsNoPasswordAndReplacesAnEntryInPlace)
{
    Remembered_Passwords store = Make();
    ASSERT_TRUE(store.Remember("Secret", "05.01.2026/Ann", Moment));
    ASSERT_TRUE(store.Remember("other", "06.01.2026/Bob", Moment));
    // Differs from the first call in letter case, comment and time, so the checks below can tell a
    // replaced entry from a kept or added one.
    ASSERT_TRUE(store.Remember("SECRET", "07.01.2026/Ann//555", Moment.addSecs(60)));

    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(Store_Path()).constData(), &st), 0);
    // The mask drops the file type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const QByteArray text = test_support::Read_File(Store_Path());
    // The upper-case and lower-case forms are searched too, since a case-blind store could
    // otherwise leak the folded password unnoticed.
    for (const char* clear : { "Secret", "SECRET", "secret", "other", "OTHER" })
        EXPECT_FALSE(text.contains(clear)) << clear;

    // The salt, the rounds and one line per password; the same password in another case replaced its entry.
    Key_File file;
    ASSERT_TRUE(file.Key_File_Load(Store_Path()));
    ASSERT_EQ(file.Key_File_Keys.size(), 4);
    EXPECT_EQ(file.Key_File_Keys[0], "SALT");
    EXPECT_EQ(file.Key_File_Keys[1], "ITERATIONS");
    EXPECT_EQ(file.Key_File_Values[1], "3");
    // The file holds the salt as hexadecimal text, so the 16 bytes take 32 characters there.
    const QByteArray salt = QByteArray::fromHex(file.Key_File_Values[0]);
    EXPECT_EQ(salt.size(), 16);
    // The entry was last written for "SECRET", yet its key equals the one computed from "secret".
    // It also kept position 2, ahead of the entry for "other".
    EXPECT_EQ(file.Key_File_Keys[2], Remembered_Passwords::Key_Of("secret", salt, Quick));
    EXPECT_EQ(file.Key_File_Values[2], "2026.12.15 09:06:07");
    EXPECT_EQ(file.Key_File_Comments[2], "07.01.2026/Ann//555");
    EXPECT_EQ(file.Key_File_Comments[3], "06.01.2026/Bob");
    // The key is the hash of the password: another salt, another key.
    EXPECT_NE(Remembered_Passwords::Key_Of("secret", salt, Quick),
        Remembered_Passwords::Key_Of("secret", "another salt", Quick));
    // A 28-character key and one blank fill the 29 columns that stand before the value in the old
    // file's lines.
    EXPECT_EQ(file.Key_File_Keys[2].size(), 28);

    // A store that another tool left readable by others is private again from the next write on, and never
    // shows its new contents to others on the way (the replacement is private before any byte goes in).
    ASSERT_EQ(::chmod(QFile::encodeName(Store_Path()).constData(), 0644), 0);
    ASSERT_TRUE(store.Remember("third", "x", Moment));
    ASSERT_EQ(::stat(QFile::encodeName(Store_Path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Password_Store_Folder, AFullDiskKeepsTheStoreAndTheOldFileAndSaysSo)
{
    QDir().mkpath(Dir.filePath(QStringLiteral("config")));
    // Local to the test, so it is destroyed before the fixture's Dir, which removes the folder
    // this is mounted on.
    Small_Tmpfs disk(Dir.path(), 64);
    if (!disk.Is_Mounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    // The mount hides the config folder made before it, so the folder is needed again on the new
    // file system.
    QDir().mkpath(Dir.filePath(QStringLiteral("config")));
    Remembered_Passwords store = Make();
    ASSERT_TRUE(store.Remember("first", "x", Moment));
    const QByteArray before = test_support::Read_File(Store_Path());
    const QByteArray old = "OldOne                       2013.02.03 10:00:00 {x}\r\n";
    // Has to be written before Fill, while there is still room for it.
    ASSERT_TRUE(test_support::Write_File(Old_Path(), old));
    ASSERT_TRUE(disk.Fill());
    // The comment of 20000 bytes makes the new contents far longer than the one-entry store, so a
    // little space left over cannot let the write through.
    EXPECT_FALSE(store.Remember("second", QByteArray(20000, 'c'), Moment));
    EXPECT_TRUE(store.Error.contains(Store_Path())) << store.Error.toStdString();
    EXPECT_FALSE(store.Take_Report().isEmpty());
    EXPECT_EQ(test_support::Read_File(Store_Path()), before);
    EXPECT_EQ(test_support::Read_File(Old_Path()), old);
    // A new object still finds the password in the old file, which the failed takeover left whole.
    EXPECT_TRUE(Make().Knows("OldOne"));
}

TEST_F(Password_Store_Folder, OldPlainFileIsSearchedTakenOverAndDeletedOnlyOnceWritten)
{
    ASSERT_TRUE(test_support::Write_File(Old_Path(),
        "OldOne                       2013.02.03 10:00:00 {01.02.2013/Old}\r\n"
        "Shared                       2013.02.03 10:00:00 {old comment}\r\n"));
    Remembered_Passwords store = Make();
    // Read with the old rules: the key column, letter case ignored.
    EXPECT_TRUE(store.Knows("oldone"));
    // No store exists yet, so both hits come from the old file.
    EXPECT_TRUE(store.Knows("SHARED"));

    // One call does two things: it stores "Shared" and takes over "OldOne". After that nothing is
    // left that needs the old file, so it goes.
    ASSERT_TRUE(store.Remember("Shared", "05.01.2026/New", Moment));
    EXPECT_FALSE(QFile::exists(Old_Path()));
    Remembered_Passwords again = Make();
    EXPECT_TRUE(again.Knows("OldOne"));
    EXPECT_TRUE(again.Knows("shared"));
    const QByteArray text = test_support::Read_File(Store_Path());
    EXPECT_FALSE(text.contains("OldOne")) << text.constData();
    EXPECT_FALSE(text.contains("OLDONE"));
    // The comment of an entry taken over comes along in clear text; its password does not.
    EXPECT_TRUE(text.contains("{01.02.2013/Old}"));
    // The entry remembered now wins over the old file's.
    EXPECT_TRUE(text.contains("{05.01.2026/New}"));
    // "Shared" stood in both places. The old entry is dropped, neither added a second time nor
    // allowed to overwrite the new comment.
    EXPECT_FALSE(text.contains("old comment"));
}

TEST_F(Password_Store_Folder, ALongOldFileIsTakenOverAFewEntriesAtEachRemember)
{
    // Each entry taken over costs a slow hash: a long old file comes over in steps, and every password stays
    // known on the way.
    QByteArray old;
    // Sixty entries need three calls at 25 per call: 25, 25 and the last 10.
    for (int n = 0; n < 60; ++n)
        old += "Old" + QByteArray::number(n) + "                       2013.02.03 10:00:00 {c" + QByteArray::number(n)
            + "}\r\n";
    ASSERT_TRUE(test_support::Write_File(Old_Path(), old));
    Remembered_Passwords store = Make();
    // Loads the file anew at each call, so it counts what is on disk; a store that cannot be
    // loaded counts as 0.
    const auto stored_entries = [this] {
        Key_File file;
        return file.Key_File_Load(Store_Path()) ? int(file.Key_File_Keys.size()) - 2 : 0; // less SALT, ITERATIONS
    };
    // Returns -1 for a file that cannot be loaded, which keeps a deleted file apart from an empty
    // one (0).
    const auto old_entries = [this] {
        Key_File file;
        return file.Key_File_Load(Old_Path()) ? int(file.Key_File_Keys.size()) : -1;
    };
    ASSERT_TRUE(store.Remember("New", "x", Moment));
    // The new password plus 25 taken over; 60 - 25 leaves 35 in the old file.
    EXPECT_EQ(stored_entries(), 26);
    EXPECT_EQ(old_entries(), 35);
    // The first, a middle and the last old entry: with 25 of 60 moved, some are found in the store
    // and some still in the old file.
    for (const char* password : { "old0", "OLD30", "old59", "new" })
        EXPECT_TRUE(Make().Knows(password)) << password;
    // Remembering the same password again replaces its own entry, so the store grows just by what
    // is taken over.
    ASSERT_TRUE(store.Remember("New", "x", Moment));
    EXPECT_EQ(old_entries(), 10);
    ASSERT_TRUE(store.Remember("New", "x", Moment));
    EXPECT_EQ(old_entries(), -1) << "deleted once every entry is in the store";
    EXPECT_EQ(stored_entries(), 61);
    for (const char* password : { "old0", "OLD30", "old59", "new" })
        EXPECT_TRUE(Make().Knows(password)) << password;
    EXPECT_TRUE(store.Take_Report().isEmpty());
}

TEST_F(Password_Store_Folder, AStoreThatCannotBeWrittenLeavesTheOldFile)
{
    const QByteArray old = "OldOne                       2013.02.03 10:00:00 {x}\r\n";
    ASSERT_TRUE(test_support::Write_File(Old_Path(), old));
    // The store's folder is a plain file: nothing can be written below it.
    ASSERT_TRUE(test_support::Write_File(Dir.filePath(QStringLiteral("config")), "not a folder"));
    Remembered_Passwords store = Make();
    EXPECT_FALSE(store.Remember("Secret", "05.01.2026", Moment));
    EXPECT_FALSE(store.Error.isEmpty());
    EXPECT_FALSE(store.Take_Report().isEmpty());
    EXPECT_EQ(test_support::Read_File(Old_Path()), old);
    // The lookup in the old file still works in the object whose write has just failed.
    EXPECT_TRUE(store.Knows("OldOne"));
}

TEST_F(Password_Store_Folder, UnreadableStoreIsMovedAsideReportedOnceAndNeverOverwritten)
{
    QDir().mkpath(Dir.filePath(QStringLiteral("config")));
    struct Case {
        const char* Name;
        QByteArray Text;
    };
    // Each text breaks one thing a store needs. The binary row gives its length (3 control bytes
    // and 7 letters) because the leading zero byte would otherwise end the string at once.
    const Case cases[] = {
        { "no salt", "0123456789ABCDEF0123456789AB 2026.01.01 10:00:00 {x}\r\n" },
        { "salt not hexadecimal", "SALT                         zz {x}\r\nITERATIONS  3 {x}\r\n" },
        { "rounds not a number", "SALT                         00FF {x}\r\nITERATIONS  many {x}\r\n" },
        { "binary", QByteArray("\x00\x01\x02garbage", 10) },
        // Every lookup would hash a hundred thousand rounds on the window's thread.
        { "too many rounds", "SALT                         00FF {x}\r\nITERATIONS  100000 {x}\r\n" },
        { "larger than any store", "SALT 00FF {x}\r\nITERATIONS 3 {x}\r\n" + QByteArray(9 * 1024 * 1024, 'k') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the store and the ".unreadable" copy of the previous case, so that each case
        // starts without either.
        for (const QString& name : QDir(Dir.filePath(QStringLiteral("config"))).entryList(QDir::Files))
            QFile::remove(Dir.filePath(QStringLiteral("config/") + name));
        ASSERT_TRUE(test_support::Write_File(Store_Path(), c.Text));
        Remembered_Passwords store = Make();
        EXPECT_FALSE(store.Knows("Secret"));
        const QString report = store.Take_Report();
        EXPECT_TRUE(report.contains(Store_Path())) << report.toStdString();
        // Taking the report also empties it, so the user is told once.
        EXPECT_TRUE(store.Take_Report().isEmpty());
        const QString aside = Store_Path() + QStringLiteral(".unreadable");
        EXPECT_EQ(test_support::Read_File(aside), c.Text);
        // A new store starts beside it; the kept file is not touched.
        ASSERT_TRUE(store.Remember("Secret", "05.01.2026", Moment));
        // A new object reads the store that was started after the bad one was moved away.
        EXPECT_TRUE(Make().Knows("secret"));
        EXPECT_EQ(test_support::Read_File(aside), c.Text);
        EXPECT_TRUE(store.Take_Report().isEmpty());
    }
}
