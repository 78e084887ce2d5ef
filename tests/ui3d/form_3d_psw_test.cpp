/*
 * Drives the password window against a password lock, with a store in memory, a recording view and
 * quiet services standing in for the program. A test first hands the lock a 64-byte block, as a
 * connection would, and then shows the window and types or clicks in it. The outcome is read back
 * from the lock, the store and the recorded calls, so a check covers both what the user sees and
 * whether access was given. The last test takes the text box alone and compares pictures of it.
 */
#include "link/password_lock.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "quiet_psw_services.h"
#include "ui3d/forms/form_3d_psw.h"
#include <QGraphicsScene>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <gtest/gtest.h>

namespace
{

// Builds a block of 64 bytes: the password filled up to 8 bytes with 0xFF, the information from
// byte 8 on, then 0xFF to the end. "Secret" thus gets two filler bytes before its information. The
// password may have at most 8 bytes and the information at most 56, or the layout no longer holds.
QByteArray Block_Bytes(const QByteArray& password, const QByteArray& info)
{
    QByteArray bytes = password + QByteArray(8 - password.size(), char(0xFF)) + info;
    return bytes + QByteArray(64 - bytes.size(), char(0xFF));
}

// Entries are keyed by the password in upper case, so "Pw" is stored and found as "PW". The map is
// public for the tests to inspect and empty.
class Memory_Store : public Password_Store
{
public:
    bool Knows(const QByteArray& password) const override { return Entries.contains(password.toUpper()); }
    void Remember(const QByteArray& password, const QByteArray& info) override { Entries[password.toUpper()] = info; }
    QMap<QByteArray, QByteArray> Entries;
};

// Records what the window asks of the program; the view of the lock follows the access as the program's does.
class Recording_View : public Password_View
{
public:
    void Show_Password_Window(bool warning) override { Shown.push_back(warning); }
    void Apply_PSW_Lock(bool access) override { Enabled.push_back(access); }
    std::vector<bool> Shown;
    std::vector<bool> Enabled;
};

class Form_3D_PSW_Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With this pattern a caption comes out as its own key in angle brackets, so the expected
        // texts show which key was asked for, independent of a language.
        Services.Text_Pattern = QStringLiteral("<%1>");
        Services.Colours.insert(QStringLiteral("Color_3D_Txt_Error"), QColor(Qt::red));
        Services.Other_Colour = QColor(Qt::cyan);
        Window.Attach(&Lock, &Services);
    }
    void Connect(const QByteArray& block)
    {
        const auto bytes = reinterpret_cast<const uint8_t*>(block.constData());
        // The span only views the block's bytes. The caller's array stays alive for the whole
        // call.
        Lock.Check_On_Connect(std::span<const uint8_t>(bytes, size_t(block.size())));
    }
    void Type_And_Check(const QString& typed)
    {
        // The signal is emitted directly, so the check runs without depending on where the button
        // lies in the window.
        Window.Password_Box()->Type_Text(typed);
        emit Window.Check_Button()->Clicked();
    }

    Memory_Store Store;
    Recording_View View;
    // The lock is given pointers to the store and the view, so both are declared before it and
    // destroyed after it.
    Password_Lock Lock { &Store, &View };
    Quiet_PSW_Services Services;
    TForm_3D_PSW Window;
    // These references are shorthand for the recorders inside Services and must be declared after
    // it.
    std::vector<bool>& Enabled = Services.Enabled;
    std::vector<int>& Messages = Services.Messages;
    int& Captions = Services.Captions;
};

} // namespace

TEST_F(Form_3D_PSW_Test, ShowLocksTheWindowsAndListsTheBlockInformationWithCaptions)
{
    // The expected memo shows how the information is split: date up to "/", name up to "//", phone
    // up to "///", and the rest is the comment, in which a further "///" turns into a space.
    Connect(Block_Bytes("Secret", "05.01.2026/Ivan//555 12 34///Old///customer"));
    ASSERT_EQ(View.Shown, std::vector<bool> { false });
    Window.Show_PSW_3D();
    EXPECT_TRUE(Window.PSW_3D_Open);
    EXPECT_EQ(Enabled, std::vector<bool> { false });
    EXPECT_EQ(Window.Comments_Memo()->Text(),
        "<Label_PSW_Name> = Ivan\n<Label_PSW_Phone> = 555 12 34\n<Label_PSW_Date> = 05.01.2026\n"
        "<Label_PSW_Comm> = Old customer");
    EXPECT_EQ(Window.Message_Label()->Text(), "<Label_PSW_Input>  <Label_PSW_Recom2>");
    EXPECT_TRUE(Window.Save_Box()->Is_Checked());
    EXPECT_TRUE(Window.Password_Box()->Password_Mode());
    // Closing by the user leaves the windows locked.
    Window.close();
    EXPECT_FALSE(Window.PSW_3D_Open);
    // Still the single false from showing the window: closing it has added no call that enables
    // the windows again.
    EXPECT_EQ(Enabled, std::vector<bool> { false });
    EXPECT_TRUE(Lock.Locked());
}

TEST_F(Form_3D_PSW_Test, AWrongPasswordKeepsTheLockAndShowsTheErrorAgainEveryTime)
{
    Connect(Block_Bytes("Secret", "05.01.2026"));
    Window.Show_PSW_3D();
    // Wrong case, a trailing space and no input at all must each fail. The comparison is exact,
    // although the store's keys ignore case.
    for (const QString& typed : { QStringLiteral("secret"), QStringLiteral("Secret "), QStringLiteral("") }) {
        Type_And_Check(typed);
        EXPECT_TRUE(Lock.Locked()) << typed.toStdString();
        // The box is emptied after a failure, so the next attempt is not appended to the last one.
        EXPECT_EQ(Window.Password_Box()->Text(), QString());
        EXPECT_EQ(Window.Message_Label()->Text(), "<Label_PSW_Incorrect> <Label_PSW_Recom1>");
        EXPECT_EQ(Window.Message_Label()->Colour(), QColor(Qt::red));
        EXPECT_DOUBLE_EQ(Window.Message_Panel()->opacity(), 1.0);
    }
    EXPECT_TRUE(Window.isVisible());
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(Store.Entries.isEmpty());
}

TEST_F(Form_3D_PSW_Test, TheRightPasswordOpensAndIsRememberedOnlyWithTheBoxTicked)
{
    for (const bool save : { true, false }) {
        // The window, lock and store serve both passes. An entry left from the first would make
        // the unticked pass find "PW" in the store.
        Store.Entries.clear();
        Enabled.clear();
        Messages.clear();
        Connect(Block_Bytes("Pw", "05.01.2026/Ann"));
        Window.Show_PSW_3D();
        Window.Save_Box()->Set_Checked(save);
        // Enter in the password box checks as the button does.
        Window.Password_Box()->Type_Text(QStringLiteral("Pw\n"));
        EXPECT_FALSE(Lock.Locked()) << save;
        EXPECT_EQ(Store.Entries.contains("PW"), save);
        if (save) {
            EXPECT_EQ(Store.Entries.value("PW"), "05.01.2026/Ann");
        }
        EXPECT_EQ(Messages, std::vector<int> { 5 });
        EXPECT_EQ(Enabled.back(), true);
        EXPECT_FALSE(Window.isVisible());
        EXPECT_FALSE(Window.PSW_3D_Open);
        EXPECT_EQ(View.Enabled.back(), true);
    }
}

TEST_F(Form_3D_PSW_Test, ClearAsksFirstAndItsYesEmptiesTheBlockResetsAndOpens)
{
    Connect(Block_Bytes("Pw", "05.01.2026/Ann//1///x"));
    Window.Show_PSW_3D();
    emit Window.Clear_Button()->Clicked();
    // The click only raises the question. The password stays in force until Clear_Default runs,
    // which the test calls itself in place of the user's yes.
    EXPECT_EQ(Messages, std::vector<int> { 6 });
    EXPECT_TRUE(Lock.Locked());
    int resets = 0;
    Window.Clear_Default([&] {
        // The reset runs after the password is gone, so the factory script writes an empty block.
        EXPECT_FALSE(Lock.Locked());
        ++resets;
    });
    EXPECT_EQ(resets, 1);
    const Password_Block block = Lock.Block_For_Writing();
    // 0xFF is the filler of Block_Bytes, so a block of nothing else holds neither password nor
    // information.
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(Messages, (std::vector<int> { 6, 9 }));
    EXPECT_EQ(Enabled.back(), true);
    EXPECT_FALSE(Window.isVisible());
    EXPECT_GE(Captions, 1);
}

TEST(Vector_Text_Box_Password, KeepsTheTypedTextButPaintsOnlyMasks)
{
    Vector_Text_Box box(nullptr, QStringLiteral("box"));
    box.Set_Bounds(0, 0, 120, 24);
    box.Set_Text_Colour(Qt::white);
    box.Set_Password_Mode(true);
    int entered = 0;
    QObject::connect(&box, &Vector_Text_Box::Entered, [&] { ++entered; });
    box.Type_Text(QStringLiteral("WWWW"));
    EXPECT_EQ(box.Text(), "WWWW");
    // Plain characters do not count as entering. Only the newline below raises the signal, and it
    // is not added to the text.
    EXPECT_EQ(entered, 0);
    box.Type_Text(QStringLiteral("\n"));
    EXPECT_EQ(box.Text(), "WWWW");
    EXPECT_EQ(entered, 1);

    // The same text drawn plainly and masked differs: the masked picture shows the masks, not the letters.
    const auto render = [](Vector_Text_Box& item) {
        QGraphicsScene scene;
        scene.addItem(&item);
        QImage image(120, 24, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, 120, 24), QRectF(0, 0, 120, 24));
        painter.end();
        // The scene deletes the items it still holds when it is destroyed. The box lives on the
        // test's stack, so it has to be taken out first.
        scene.removeItem(&item);
        return image;
    };
    Vector_Text_Box plain(nullptr, QStringLiteral("plain"));
    plain.Set_Bounds(0, 0, 120, 24);
    plain.Set_Text_Colour(Qt::white);
    plain.Set_Text(QStringLiteral("WWWW"));
    const QImage masked_image = render(box);
    EXPECT_NE(masked_image, render(plain));
    box.Set_Password_Mode(false);
    // With the mode off the two pictures match, which shows that the difference above came from
    // the masks and not from size, colour or a changed text.
    EXPECT_EQ(render(box), render(plain));
}
