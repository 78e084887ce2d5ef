// The password window over the lock: its panels, buttons, field rules and what it hands to the link.
#include "fake_ui_settings.h"
#include "link/password_lock.h"
#include "program/forms/form_psw.h"
#include "program/language.h"
#include "quiet_psw_window_services.h"
#include "screenshots.h"
#include "test_support.h"
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// Passwords are kept and looked up in lower case, so "Secret" is found as "secret", although the
// lock itself tells the two apart. Known drops duplicates, while Infos keeps one entry for each
// call in order.
struct Memory_Store : Password_Store {
    bool Knows(const QByteArray& password) const override { return Known.contains(password.toLower()); }
    void Remember(const QByteArray& password, const QByteArray& info) override
    {
        Known.insert(password.toLower());
        Infos << info;
    }
    QSet<QByteArray> Known;
    QList<QByteArray> Infos;
};

// Passes the lock's wish to show the window on to the real one. Window stays null until SetUp
// fills it in, and a request before that is dropped. In Locks, true stands for an open controller
// and false for a locked one.
struct Lock_View : Password_View {
    void Show_Password_Window(bool warning) override
    {
        if (Window)
            Window->Show_PSW(warning);
    }
    void Apply_PSW_Lock(bool access) override { Locks.push_back(access); }
    bool Check_Password_Setting() const override { return Check_Password; }
    TForm_PSW* Window = nullptr;
    std::vector<bool> Locks;
    bool Check_Password = false;
};

// The bytes are copied, so a block taken before a click can be compared with the one after it.
QByteArray Block_Bytes(const Password_Block& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size()));
}

// Builds the expected 64-byte block: 8 bytes of password, then the information, each filled up
// with 0xFF. "Pw/1" gets 4 filler bytes, and the 24 bytes of "15.12.2026/Ann//555///Hi" leave 32
// at the end. The caller must keep the password within 8 bytes and the information within 56.
QByteArray Padded(const QByteArray& password, const QByteArray& info)
{
    QByteArray bytes = password + QByteArray(8 - password.size(), char(0xFF)) + info;
    return bytes + QByteArray(64 - bytes.size(), char(0xFF));
}

// The window's program with the language layer's texts, the "Are you sure" answered Yes.
struct PSW_Language_Texts : Quiet_PSW_Window_Services {
    explicit PSW_Language_Texts(const std::unique_ptr<Language_Layer>& language)
        : Language(language)
    {
        Answer = true;
    }
    QString Text(const QString& key) override { return Language->Get_Lang_Text_Once(key); }
    // A reference to the pointer, not to the layer: the fixture builds these services while the
    // pointer is still empty, and SetUp fills it later. No text may be asked for before that.
    const std::unique_ptr<Language_Layer>& Language;
};

// Moving the unique_ptr into the window does not move the object, so the returned reference stays
// good for as long as the window keeps its services.
PSW_Language_Texts& Attach_PSW_Language_Texts(
    TForm_PSW& window, Password_Lock& lock, const std::unique_ptr<Language_Layer>& language)
{
    auto services = std::make_unique<PSW_Language_Texts>(language);
    PSW_Language_Texts& attached = *services;
    window.Attach(&lock, std::move(services));
    return attached;
}

// The order of the members matters. Lock is built from Store and View, Services attaches the
// window to Lock and Language, and the references below it are bound to fields of Services. In the
// reverse order of destruction the window goes before the lock it points to.
class Password_Window : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No language folder is expected at this path, so the texts do not depend on files of the
        // machine.
        Language = std::make_unique<Language_Layer>(
            Program_Variant::ViretoGAS, QStringLiteral("/nonexistent/Language"), Settings);
        View.Window = &Window;
    }
    void TearDown() override { Window.hide(); }

    void Connect(const QByteArray& password, const QByteArray& info)
    {
        // Hands the lock a block in the form a controller stores it. An empty password stands for
        // a controller without one.
        Lock.Check_On_Connect(Encode_Password_Block(password, info));
    }
    // Adds to what the field already holds. An empty text sends no keys and just moves the focus,
    // which is enough to make the counter describe that field.
    void Type(QWidget* field, const QString& text)
    {
        // The counter follows the focus, which only an active window hands out.
        if (!Window.isActiveWindow()) {
            Window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
        }
        field->setFocus();
        // Key events that carry their text: letters beyond ASCII too.
        for (const QChar c : text) {
            // The key code is 0 because the field takes the character from the event's text.
            // sendEvent delivers at once, so the field has changed when Type returns.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(field, &release);
        }
    }

    Fake_Ui_Settings Settings;
    std::unique_ptr<Language_Layer> Language;
    Memory_Store Store;
    Lock_View View;
    Password_Lock Lock { &Store, &View };
    TForm_PSW Window;
    PSW_Language_Texts& Services = Attach_PSW_Language_Texts(Window, Lock, Language);
    int& Page = Services.Code_Page_Number;
    bool& Answer = Services.Answer;
    QList<QPoint>& Asked_At = Services.Asked_At;
    QList<uint8_t>& Pending = Services.Pending;
    QList<bool>& Check_Password = Services.Check_Password;
    int& Defaults = Services.Defaults;
    int& Captions = Services.Captions;
    int& First_Page = Services.First_Page;
};

} // namespace

TEST_F(Password_Window, LockedControllerAsksShowsItsInformationAndOpensOnTheRightPassword)
{
    // In the information one slash leads in the name, two the phone and three the comments; the
    // date stands first without one.
    Connect("Secret", "05.01.2026/Ivan Petrov//+7 900 123///Short");
    ASSERT_TRUE(Window.isVisible());
    EXPECT_EQ(Window.Current_Panel(), Window.Panel_PSW_Check);
    EXPECT_EQ(View.Locks.back(), false);
    EXPECT_EQ(Window.windowTitle(), "Setting password and control");
    // The spaces put the colons under each other and make the lines equally long: 11 + 10 letters
    // of "By setting" and 16 + 5 of "Phone" both end at column 21, and each line comes to 45
    // characters.
    EXPECT_EQ(Window.Memo_PSW->toPlainText().split('\n'),
        (QStringList { QString(11, ' ') + "By setting : Ivan Petrov" + QString(10, ' '),
            QString(16, ' ') + "Phone : +7 900 123" + QString(11, ' '),
            QString(9, ' ') + "Setting date : 05.01.2026" + QString(11, ' '),
            QString(13, ' ') + "Comments : Short" + QString(16, ' ') }));
    EXPECT_EQ(Window.Label_PSW_Input->text(), "Enter password to gain access to configuration management");
    // The field of the setting panel must stay empty while the controller is locked; it receives
    // the password only after the right one was typed.
    EXPECT_TRUE(Window.Edit_PSW_pass1->text().isEmpty());

    // The other letter case is wrong: the red prompt again, the input emptied, still locked.
    Type(Window.Edit_PSW_Input, QStringLiteral("secret"));
    Window.Button_PSW_CheckClick();
    EXPECT_TRUE(Lock.Locked());
    EXPECT_TRUE(Window.Edit_PSW_Input->text().isEmpty());
    EXPECT_EQ(Window.Label_PSW_Input->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(Window.Label_PSW_Input->text(),
        "Invalid password, try once more (without the right password the configuration of the device stays locked)");
    // A wrong entry must not reach the store, even with the remember box ticked.
    EXPECT_TRUE(Store.Known.isEmpty());

    // Enter in the input runs the check.
    Type(Window.Edit_PSW_Input, QStringLiteral("Secret"));
    QTest::keyClick(Window.Edit_PSW_Input, Qt::Key_Return);
    EXPECT_FALSE(Lock.Locked());
    EXPECT_EQ(View.Locks.back(), true);
    EXPECT_TRUE(Store.Known.contains("secret"));
    EXPECT_EQ(Store.Infos.back(), "05.01.2026/Ivan Petrov//+7 900 123///Short");
    EXPECT_EQ(Window.Current_Panel(), Window.Panel_PSW_Ok);
    EXPECT_EQ(Window.Label_PSW_Ok->text(), "Correct password");
    EXPECT_EQ(Window.Edit_PSW_pass1->text(), "Secret");
    // Opening the lock writes nothing to the controller, so no request is left waiting.
    EXPECT_TRUE(Pending.isEmpty());
    // The result closes the window 2 s later; an open controller leaves the page alone.
    ASSERT_TRUE(Window.Timer_PSW_OK.isActive());
    EXPECT_EQ(Window.Timer_PSW_OK.interval(), 2000);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Window.isVisible(); }, 4000));
    EXPECT_FALSE(Window.isVisible());
    EXPECT_EQ(First_Page, 0);
}

TEST_F(Password_Window, UntickedRememberAndClosingLockedGoBackToTheFirstPage)
{
    Connect("Secret", "05.01.2026");
    // Only a date: no other line.
    EXPECT_EQ(Window.Memo_PSW->toPlainText(), QString(10, ' ') + "Setting date : 05.01.2026" + QString(10, ' '));
    // A click on the label works like one on its box, which starts out ticked.
    QTest::mouseClick(Window.Label_PSW_Save, Qt::LeftButton);
    EXPECT_FALSE(Window.CheckBox_PSW_Save->isChecked());
    Window.close();
    EXPECT_EQ(First_Page, 1);
    EXPECT_TRUE(Lock.Locked());

    Window.Show_PSW(false);
    Window.Edit_PSW_Input->setText(QStringLiteral("Secret"));
    Window.Button_PSW_CheckClick();
    EXPECT_FALSE(Lock.Locked());
    // The right password opens the lock but is not stored: the box keeps its unticked state when
    // the window is closed and shown again.
    EXPECT_TRUE(Store.Known.isEmpty());
}

TEST_F(Password_Window, SetWritesThePasswordAndTheInformationBuiltFromTheFields)
{
    // Set before connecting, because with this setting on a controller without a password brings
    // up the warning by itself.
    View.Check_Password = true;
    Connect({}, {});
    ASSERT_TRUE(Window.isVisible());
    EXPECT_EQ(Window.Current_Panel(), Window.Panel_PSW_Warning);
    // isVisibleTo asks whether the box would be seen with the window shown, so the answer does not
    // hang on the state of the window itself.
    EXPECT_TRUE(Window.CheckBox_PSW_Not_Show->isVisibleTo(&Window));

    Window.Button_PSW_SettingClick();
    EXPECT_EQ(Window.Current_Panel(), Window.Panel_PSW_Set);
    EXPECT_EQ(Window.Label_PSW_Date_Set->text(), "15.12.2026");
    EXPECT_FALSE(Window.Button_PSW_Set->isEnabled());
    Type(Window.Edit_PSW_pass1, QStringLiteral("Pw/1"));
    // 8 bytes less the 4 of "Pw/1". A slash is allowed in the password, since its place in the
    // block is fixed and needs no separator.
    EXPECT_EQ(Window.Label_PSW_Cnt->text(), "Enter password.\nRemaining free symbols : 4");
    Type(Window.Edit_PSW_pass2, QStringLiteral("Pw/"));
    // The repeated password still lacks its last character; the button comes on only when both
    // fields agree.
    EXPECT_FALSE(Window.Button_PSW_Set->isEnabled());
    QTest::keyClick(Window.Edit_PSW_pass2, Qt::Key_1);
    EXPECT_TRUE(Window.Button_PSW_Set->isEnabled());

    // The counter of the information budget, in the block's bytes.
    Type(Window.Edit_PSW_Name, {});
    // The block's 64 bytes less 8 for the password and 10 for the date leave 46. The name's
    // separator takes one, so 45 are free, and 42 after "Ann". The phone then has 46 - 4 - 2 - 3 =
    // 37.
    EXPECT_EQ(Window.Label_PSW_Cnt->text(), "By setting.\nRemaining free symbols : 45");
    QTest::keyClicks(Window.Edit_PSW_Name, QStringLiteral("Ann"));
    EXPECT_EQ(Window.Label_PSW_Cnt->text(), "By setting.\nRemaining free symbols : 42");
    Type(Window.Edit_PSW_Phone, QStringLiteral("555"));
    EXPECT_EQ(Window.Label_PSW_Cnt->text(), "Phone.\nRemaining free symbols : 37");
    Type(Window.Memo_PSW_Comm, QStringLiteral("Hi"));

    Window.Button_PSW_SetClick();
    ASSERT_EQ(Asked_At.size(), 1);
    const QRect frame = Window.frameGeometry();
    // The question, 132 by 115, is centred over the window with its frame; the divisions drop a
    // half pixel.
    EXPECT_EQ(Asked_At[0], QPoint(frame.left() + (frame.width() - 132) / 2, frame.top() + (frame.height() - 115) / 2));
    EXPECT_EQ(Block_Bytes(Lock.Block_For_Writing()), Padded("Pw/1", "15.12.2026/Ann//555///Hi"));
    EXPECT_EQ(Pending, QList<uint8_t> { 26 });
    EXPECT_EQ(Check_Password, QList<bool> { true });
    EXPECT_EQ(Window.Label_PSW_Ok->text(), "Password establish");
    EXPECT_GE(Captions, 1);
    EXPECT_FALSE(Lock.Locked());
}

TEST_F(Password_Window, NoToTheQuestionChangesNothing)
{
    Connect("Secret", "05.01.2026/Ann");
    // Opens the lock without the window, so that Show_PSW goes straight to the setting panel
    // instead of asking for the password.
    Lock.Check_Typed("Secret", false);
    Window.Show_PSW(false);
    EXPECT_EQ(Window.Current_Panel(), Window.Panel_PSW_Set);
    // Taken while the lock is open and before the three refusals, to be compared byte for byte
    // afterwards.
    const QByteArray before = Block_Bytes(Lock.Block_For_Writing());
    Answer = false;
    Window.Button_PSW_SetClick();
    Window.Button_PSW_ClrClick();
    Window.Button_PSW_DefaultClick();
    EXPECT_EQ(Asked_At.size(), 3);
    // The factory reset names what it replaces; the others ask only whether the fitter is sure.
    ASSERT_EQ(Services.Questions.size(), 3);
    EXPECT_TRUE(Services.Questions[0].isEmpty());
    EXPECT_TRUE(Services.Questions[1].isEmpty());
    EXPECT_TRUE(Services.Questions[2].contains(QStringLiteral("configuration with the factory settings")))
        << Services.Questions[2].toStdString();
    EXPECT_TRUE(Pending.isEmpty());
    EXPECT_EQ(Defaults, 0);
    EXPECT_EQ(Block_Bytes(Lock.Block_For_Writing()), before);
    EXPECT_EQ(Window.Edit_PSW_Name->text(), "Ann");
}

TEST_F(Password_Window, DeleteAndDefaultWriteNoPasswordAndTodaysDateOnly)
{
    struct Case {
        const char* Name;
        // A pointer to the handler lets both buttons run through the same steps; they differ in
        // the request code, the count of resets and the result text.
        void (TForm_PSW::*Button)();
        uint8_t Request;
        int Defaults;
        const char* Result;
    };
    const Case cases[] = {
        { "delete", &TForm_PSW::Button_PSW_ClrClick, 26, 0, "Password canceled" },
        { "default", &TForm_PSW::Button_PSW_DefaultClick, 27, 1, "Password canceled and set to factory settings" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list and the counter grow from case to case, so they are emptied before each one.
        Pending.clear();
        Defaults = 0;
        // A controller locked by a password of another workshop.
        Connect("Other", "01.02.2020/Bob//777///old words");
        ASSERT_TRUE(Lock.Locked());
        (Window.*c.Button)();
        EXPECT_FALSE(Lock.Locked());
        EXPECT_EQ(View.Locks.back(), true);
        EXPECT_EQ(Pending, QList<uint8_t> { c.Request });
        EXPECT_EQ(Defaults, c.Defaults);
        // The old information goes as a whole: Bob, 777, the comment and the date of 2020 are
        // gone, and the password's 8 bytes are all filler.
        EXPECT_EQ(Block_Bytes(Lock.Block_For_Writing()), Padded({}, "15.12.2026"));
        EXPECT_TRUE(Window.Edit_PSW_Name->text().isEmpty());
        EXPECT_EQ(Window.Label_PSW_Ok->text(), c.Result);
        // hide sends no close event, so the next case starts with a hidden window and without the
        // effects of closing it.
        Window.hide();
    }
}

TEST_F(Password_Window, DoNotShowSwitchesTheSettingOffAndItsLabelTogglesIt)
{
    View.Check_Password = true;
    Connect({}, {});
    QTest::mouseClick(Window.Label_PSW_Not_Show, Qt::LeftButton);
    EXPECT_TRUE(Window.CheckBox_PSW_Not_Show->isChecked());
    Window.CheckBox_PSW_Not_Show->click();
    // The box says "do not show", so ticking it reports false and unticking it reports true.
    EXPECT_EQ(Check_Password, (QList<bool> { false, true }));
    EXPECT_EQ(Window.Label_PSW_Not_Show->text(), "do not show this message");
    // Opened by the Configuration page's button the box is not offered.
    Window.hide();
    Window.Show_PSW(false);
    // The argument of Show_PSW decides: false, as here, leaves the box and its label out.
    EXPECT_FALSE(Window.CheckBox_PSW_Not_Show->isVisibleTo(&Window));
    EXPECT_FALSE(Window.Label_PSW_Not_Show->isVisibleTo(&Window));
}

TEST_F(Password_Window, RefusedEntriesKeepTheFieldAndSayWhy)
{
    // The code page decides which letters can be kept as one byte: in 1251 the Cyrillic name below
    // has a place, the accented Latin letter in the cases has none.
    Page = 1251;
    Connect({}, {});
    Window.Show_PSW(false);
    Window.Button_PSW_SettingClick();
    Type(Window.Edit_PSW_Name, QString::fromUtf16(u"\u0418\u0432\u0430\u043d"));
    struct Case {
        QLineEdit* Field;
        const char16_t* Typed;
        const char* Why;
    };
    // The last two rows are letters that 1251 does have, but as 0xFF, which is also the block's
    // filler and could not be told from it. The slash is refused in the name because it would
    // split the fields there.
    const Case cases[] = {
        { Window.Edit_PSW_Name, u"/", "\"/\" separates the fields and cannot be typed here" },
        { Window.Edit_PSW_Name, u"\u00e9", "This character cannot be kept in the controller" },
        { Window.Edit_PSW_Name, u"\u044f", "This character cannot be kept in the controller" }, // 0xFF in 1251
        { Window.Edit_PSW_pass1, u"\u044f", "This character cannot be kept in the controller" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        const QString before = c.Field->text();
        Type(c.Field, QString::fromUtf16(c.Typed));
        EXPECT_EQ(c.Field->text(), before);
        EXPECT_EQ(Window.Label_PSW_Cnt->text(), c.Why);
    }
    EXPECT_EQ(Window.Edit_PSW_Name->text(), QString::fromUtf16(u"\u0418\u0432\u0430\u043d"));
}

TEST_F(Password_Window, TheBudgetStopsTypingAtFortySixBytes)
{
    Connect({}, {});
    Window.Show_PSW(false);
    Window.Button_PSW_SettingClick();
    Type(Window.Edit_PSW_pass1, QStringLiteral("12345678"));
    Type(Window.Edit_PSW_pass2, QStringLiteral("12345678"));
    // The name costs 30 bytes and one separator, 31 of the 46; the phone below costs 12 and two
    // separators, 14 more.
    Type(Window.Edit_PSW_Name, QString(30, 'N'));
    Type(Window.Edit_PSW_Phone, QString(12, '5'));
    EXPECT_EQ(Window.Edit_PSW_Phone->text(), QString(12, '5'));
    // 46 - 31 - 14 = 1: one byte is the comments' separator alone, so the memo takes nothing.
    Type(Window.Memo_PSW_Comm, {});
    EXPECT_TRUE(Window.Memo_PSW_Comm->isReadOnly());
    EXPECT_EQ(Window.Label_PSW_Cnt->text(), "Comments.\nRemaining free symbols : 0");
    // The phone takes back one byte; typing beyond its maximum is refused.
    Type(Window.Edit_PSW_Phone, QStringLiteral("99"));
    EXPECT_EQ(Window.Edit_PSW_Phone->text(), QString(12, '5') + "9");
    Window.Button_PSW_SetClick();
    const QByteArray block = Block_Bytes(Lock.Block_For_Writing());
    // The block is full to the last byte: 8 for the password, 10 for the date, 31 for the name and
    // 15 for the phone make 64, so no filler is left.
    EXPECT_EQ(block.toStdString(),
        Padded("12345678", "15.12.2026/" + QByteArray(30, 'N') + "//" + QByteArray(12, '5') + "9").toStdString());
    EXPECT_EQ(block.count(char(0xFF)), 0) << block.toHex().constData();
}

TEST_F(Password_Window, PanelsLookRight)
{
    // Looked at on the offscreen platform: the four panels at their design size.
    Connect("Secret", "05.01.2026/Ivan Petrov//+7 900 123///Short comment");
    test_support::Keep_Picture(Window, QStringLiteral("psw_check.png"));
    // The lock must be open here, or Show_PSW would bring the check panel a second time.
    Lock.Check_Typed("Secret", false);
    Window.Show_PSW(false);
    test_support::Keep_Picture(Window, QStringLiteral("psw_set.png"));
    Connect({}, {});
    Window.Show_PSW(true);
    test_support::Keep_Picture(Window, QStringLiteral("psw_warning.png"));
    Window.Button_PSW_ClrClick();
    test_support::Keep_Picture(Window, QStringLiteral("psw_ok.png"));
    // The pictures are for the eye; the test itself checks only that the size stays within a
    // range.
    EXPECT_GE(Window.width(), 401);
    EXPECT_GE(Window.height(), 329);
    EXPECT_LE(Window.width(), 700);
    EXPECT_LE(Window.height(), 560);
}

// Once the program has let the window go (the link ends first), Set, Delete and Default ask nothing and claim
// nothing: no result panel says a password was set or the controller reset.
TEST_F(Password_Window, ADetachedWindowClaimsNoResult)
{
    Window.Show_PSW(false);
    // From here on the fixture's Services and the references into it must not be used, as the
    // window no longer keeps them; the test reads the window's own fields alone.
    Window.Attach(nullptr, nullptr);
    Window.Button_PSW_SettingClick();
    // Both fields get the same password, so that Set is not held back by a mismatch and the absent
    // lock is what counts.
    Window.Edit_PSW_pass1->setText(QStringLiteral("Pw1"));
    Window.Edit_PSW_pass2->setText(QStringLiteral("Pw1"));
    const struct {
        const char* Name;
        void (TForm_PSW::*Click)();
    } buttons[] = { { "Set", &TForm_PSW::Button_PSW_SetClick }, { "Delete", &TForm_PSW::Button_PSW_ClrClick },
        { "Default", &TForm_PSW::Button_PSW_DefaultClick } };
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.Name);
        (Window.*button.Click)();
        EXPECT_NE(Window.Current_Panel(), Window.Panel_PSW_Ok);
    }
}
