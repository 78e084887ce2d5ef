// The controller's password block and the lock it decides.
#include "config/key_file.h"
#include "config/password_store.h"
#include "link/password_lock.h"
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace
{

struct Memory_Store : Password_Store {
    bool Knows(const QByteArray& password) const override { return Known.contains(password.toLower()); }
    void Remember(const QByteArray& password, const QByteArray& info) override
    {
        Known.insert(password.toLower());
        Last_Info = info;
    }
    QSet<QByteArray> Known;
    QByteArray Last_Info;
};

struct Recording_Password_View : Password_View {
    void Show_Password_Window(bool warning) override { Windows.push_back(warning); }
    void Apply_PSW_Lock(bool access) override { Locks.push_back(access); }
    bool Check_Password_Setting() const override { return Check_Password; }
    std::vector<bool> Windows;
    std::vector<bool> Locks;
    bool Check_Password = false;
};

} // namespace

TEST(Password_Block, EncodeAndDecode)
{
    const Password_Block block = Encode_Password_Block("secret", "2024.01.02/Ann//555///Hi");
    EXPECT_EQ(block[6], 0xFF);
    EXPECT_EQ(block[7], 0xFF);
    EXPECT_EQ(block[8], '2');
    EXPECT_EQ(block[63], 0xFF);
    const Password_Block_Content content = Decode_Password_Block(block);
    EXPECT_EQ(content.Password, "secret");
    EXPECT_EQ(content.Info, "2024.01.02/Ann//555///Hi");

    // Eight characters fill the password bytes; anything beyond 64 bytes is cut.
    const Password_Block full = Encode_Password_Block("12345678", QByteArray(60, 'x'));
    EXPECT_EQ(full[7], '8');
    EXPECT_EQ(full[8], 'x');
    EXPECT_EQ(full[63], 'x');

    Password_Block empty;
    empty.fill(0xFF);
    EXPECT_TRUE(Decode_Password_Block(empty).Password.isEmpty());
    EXPECT_TRUE(Decode_Password_Block(empty).Info.isEmpty());
    // A short block reads only what is there.
    const uint8_t shorter[3] = { 'a', 0xFF, 'b' };
    EXPECT_EQ(Decode_Password_Block(shorter).Password, "ab");
}

TEST(Password_Block, InformationFields)
{
    const Password_Info_Fields f = Split_Password_Info("2024.01.02/Ann//555///line one///x");
    EXPECT_EQ(f.Date, "2024.01.02");
    EXPECT_EQ(f.Name, "Ann");
    EXPECT_EQ(f.Phone, "555");
    EXPECT_EQ(f.Comments, (QList<QByteArray> { "line one", "x" }));
    // Only a date.
    const Password_Info_Fields d = Split_Password_Info("2024.01.02");
    EXPECT_TRUE(d.Name.isEmpty() && d.Phone.isEmpty() && d.Comments.isEmpty());
    // Four slashes open no field.
    EXPECT_TRUE(Split_Password_Info("2024.01.02////gone").Comments.isEmpty());
    EXPECT_EQ(Build_Password_Info(f), "2024.01.02/Ann//555///line one\r\nx");
}

TEST(Password_Lock, CheckOnConnect)
{
    Memory_Store store;
    Recording_Password_View view;
    Password_Lock lock(&store, &view);

    // A password this PC does not know locks the pages and shows the window.
    lock.Check_On_Connect(Encode_Password_Block("Secret", "2024.01.02/Ann"));
    EXPECT_TRUE(lock.Locked());
    EXPECT_EQ(view.Windows, std::vector<bool> { false });
    EXPECT_EQ(view.Locks.back(), false);
    EXPECT_EQ(lock.Fields.Name, "Ann");

    // Typed in another letter case it stays locked; typed right it opens and is remembered.
    EXPECT_FALSE(lock.Check_Typed("secret", true));
    EXPECT_TRUE(lock.Check_Typed("Secret", true));
    EXPECT_FALSE(lock.Locked());
    EXPECT_TRUE(store.Known.contains("secret"));

    // Remembered (in any case): open without a question.
    lock.Check_On_Connect(Encode_Password_Block("SECRET", "2024.01.02"));
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(view.Windows.size(), 1u);

    // No password: the warning only while the setting asks for it.
    lock.Check_On_Connect(Encode_Password_Block({}, {}));
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(view.Windows.size(), 1u);
    view.Check_Password = true;
    lock.Check_On_Connect(Encode_Password_Block({}, {}));
    EXPECT_EQ(view.Windows.back(), true);
}

TEST(Password_Lock, AControllerWithoutTheCheckOpensThePagesALockedOneLeftClosed)
{
    Memory_Store store;
    Recording_Password_View view;
    Password_Lock lock(&store, &view);
    lock.Check_On_Connect(Encode_Password_Block("Secret", "2024.01.02"));
    ASSERT_EQ(view.Locks.back(), false);
    // The next controller has the check: its own block decides, nothing opens before.
    const size_t applied = view.Locks.size();
    lock.Set_Capability(true);
    EXPECT_EQ(view.Locks.size(), applied);
    // One without it is never checked: the pages open at its identification.
    lock.Set_Capability(false);
    EXPECT_FALSE(lock.Locked());
    EXPECT_EQ(view.Locks.back(), true);
}

TEST(Password_Lock, ClearedBlockHasNoPasswordBytes)
{
    Password_Lock lock(nullptr, nullptr);
    Password_Info_Fields fields;
    fields.Date = "2024.01.02";
    fields.Name = "Ann";
    lock.Set_Password("pw", fields);
    EXPECT_EQ(lock.Block_For_Writing()[0], 'p');
    lock.Clear_Password("15.12.2026");
    const Password_Block block = lock.Block_For_Writing();
    for (int i = 0; i < Password_Length; ++i)
        EXPECT_EQ(block[size_t(i)], 0xFF);
    // The information is rebuilt: today's date alone, the old name gone.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(block.data()) + 8, 10), "15.12.2026");
    for (size_t i = 18; i < block.size(); ++i)
        EXPECT_EQ(block[i], 0xFF) << i;
}

TEST(Password_Block, FullBudgetAndEightCharacterPasswordLeaveNoPadding)
{
    Password_Info_Fields fields;
    fields.Date = "05.01.2026";
    fields.Name = QByteArray(20, 'N');
    fields.Phone = QByteArray(10, '5');
    fields.Comments = { QByteArray(10, 'c') };
    const QByteArray info = Build_Password_Info(fields);
    EXPECT_EQ(info.size(), Password_Info_Length);
    const Password_Block block = Encode_Password_Block("12345678", info);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0xFF), 0);
    const Password_Block_Content content = Decode_Password_Block(block);
    EXPECT_EQ(content.Password, "12345678");
    const Password_Info_Fields back = Split_Password_Info(content.Info);
    EXPECT_EQ(back.Date, fields.Date);
    EXPECT_EQ(back.Name, fields.Name);
    EXPECT_EQ(back.Phone, fields.Phone);
    EXPECT_EQ(back.Comments, fields.Comments);
}

namespace
{
// The user's remembered passwords in a file, as the programs keep them.
struct File_Store : Password_Store {
    explicit File_Store(const QString& path)
        : Passwords(path, QString(), 3)
    {
    }
    bool Knows(const QByteArray& password) const override { return Passwords.Knows(password); }
    void Remember(const QByteArray& password, const QByteArray& info) override
    {
        EXPECT_TRUE(Passwords.Remember(password, info, QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7))))
            << Passwords.Error.toStdString();
    }
    mutable Remembered_Passwords Passwords;
};
} // namespace

// A controller's comments on two lines are remembered on the entry's one line, and the next controller remembered
// leaves that entry whole: one line per entry, no entry made up of a comment's second line.
TEST(Password_Lock, CommentsOnTwoLinesAreRememberedOnOneLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("controller_passwords.txt"));
    File_Store store(path);
    Password_Lock lock(&store, nullptr);
    lock.Check_On_Connect(Encode_Password_Block("Secret", "2024.01.02/Ann//555///line one\r\nLINE  two}"));
    ASSERT_TRUE(lock.Check_Typed("Secret", true));
    lock.Check_On_Connect(Encode_Password_Block("Other", "2024.01.03/Bob///only\nline"));
    ASSERT_TRUE(lock.Check_Typed("Other", true));

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.count("\r\n"), 4) << "salt, rounds and two entries:\n" << text.toStdString();
    EXPECT_EQ(text.count('\n'), 4);
    EXPECT_EQ(text.count('\r'), 4);
    Key_File read;
    ASSERT_TRUE(read.Key_File_Load(path));
    ASSERT_EQ(read.Key_File_Keys.size(), 4);
    EXPECT_EQ(read.Key_File_Comments[2], "2024.01.02/Ann//555///line one LINE  two)");
    EXPECT_EQ(read.Key_File_Comments[3], "2024.01.03/Bob///only line");
    EXPECT_TRUE(store.Knows("secret"));
    EXPECT_TRUE(store.Knows("other"));
}
