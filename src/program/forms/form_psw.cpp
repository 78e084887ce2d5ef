/*
 * Runs the window for a controller's password as a stack of four panels: set or change, unlock,
 * warning that none is set, and result. FormShow fills the fields from Lock and picks the panel;
 * the buttons then change Lock and, for setting, clearing and factory settings, leave a request
 * with Services. Typed text passes through Field_Edited, which checks it against the code page and
 * the bytes left and puts back the last text in Accepted when it refuses. Lock is not owned and
 * may be null, while Services never is, because Attach falls back on the detached ones.
 */
#include "program/forms/form_psw.h"
#include "link/password_lock.h"
#include "platform/forms/key_gate.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace
{

// The object name matters beyond styling, since FormActivate finds widgets by it and uses the same
// string as text key. The text is set only for types that have setText, which QFrame and
// QPlainTextEdit do not.
template <class T> T* Make(QWidget* parent, const char* name, const QString& text = {})
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    if constexpr (requires { w->setText(text); })
        w->setText(text);
    return w;
}

QFrame* Make_Panel(QWidget* parent, const char* name)
{
    auto* panel = Make<QFrame>(parent, name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

// For Label_PSW_Input the colour is also state: FormActivate reads red as a wrong try whose
// message must stay.
void Set_Colour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

void Set_Pixel_Size(QWidget* w, int pixels, bool bold = true)
{
    QFont font = w->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    w->setFont(font);
}

// Fixed pitch keeps the columns of the info block in line and lets the constructor work out the
// memo's width from a count of characters.
QFont Memo_Font()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    font.setBold(true);
    return font;
}

// The value indexes Accepted, Max_Bytes and the captions in Field_Focused, so the enum has to
// count from 0 in the order password 1, password 2, name, phone, comments.
constexpr int Field_Index(PSW_Field f)
{
    return int(f);
}

// The window's answers while no program has attached it (or after it let go before the link ended): the keys
// as texts, the default code page, today; nothing is asked or sent, so nothing is written.
class Detached_PSW_Services : public PSW_Window_Services
{
public:
    QString Text(const QString& key) override { return key; }
    Code_Page Program_Code_Page() override { return Code_Page(); }
    QDate Today() override { return QDate::currentDate(); }
    // Each question is answered no, so setting, clearing and resetting stop before they change
    // anything.
    bool Ask_Sure(const QPoint&, const QString&) override { return false; }
    void Set_Pending_Request(Request_Code, Request_Cause) override { }
    void Reset_To_Defaults() override { }
    void Set_Check_Password(bool) override { }
    void Refresh_Caption() override { }
    QWidget* Main_Window() override { return nullptr; }
};

} // namespace

TForm_PSW::TForm_PSW(QWidget* parent)
    : QDialog(parent)
    , Services(std::make_unique<Detached_PSW_Services>())
{
    setObjectName(QStringLiteral("Form_PSW"));
    setWindowTitle(QStringLiteral("Setting password and control"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // Not modal (live values keep coming), but while it asks for the password no command key acts.
    Key_Gate::Hold_Keys_While_Shown(this);
    QFont font = this->font();
    font.setPixelSize(13);
    font.setBold(true);
    setFont(font);

    Panels = new QStackedLayout(this);
    Panels->setContentsMargins(8, 8, 8, 8);

    // Set or change.
    Panel_PSW_Set = Make_Panel(this, "Panel_PSW_Set");
    {
        auto* grid = new QGridLayout(Panel_PSW_Set);
        Label_PSW_Cnt = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Cnt");
        Set_Pixel_Size(Label_PSW_Cnt, 19);
        Set_Colour(Label_PSW_Cnt, Qt::blue);
        Label_PSW_Cnt->setMinimumHeight(48);
        Label_PSW_Cnt->setAlignment(Qt::AlignCenter);
        Label_PSW_Cnt->setWordWrap(true);
        Label_PSW_pass1 = Make<QLabel>(Panel_PSW_Set, "Label_PSW_pass1");
        Edit_PSW_pass1 = Make<QLineEdit>(Panel_PSW_Set, "Edit_PSW_pass1");
        Label_PSW_pass2 = Make<QLabel>(Panel_PSW_Set, "Label_PSW_pass2");
        Edit_PSW_pass2 = Make<QLineEdit>(Panel_PSW_Set, "Edit_PSW_pass2");
        for (QLineEdit* e : { Edit_PSW_pass1, Edit_PSW_pass2 }) {
            e->setEchoMode(QLineEdit::Password);
            // This limit counts characters; Field_Edited also counts bytes, which can be more in a
            // multi-byte code page.
            e->setMaxLength(Password_Length);
        }
        Label_PSW_Date = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Date");
        Label_PSW_Date_Set = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Date_Set");
        Label_PSW_Name = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Name");
        Edit_PSW_Name = Make<QLineEdit>(Panel_PSW_Set, "Edit_PSW_Name");
        Label_PSW_Phone = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Phone");
        Edit_PSW_Phone = Make<QLineEdit>(Panel_PSW_Set, "Edit_PSW_Phone");
        Label_PSW_Comm = Make<QLabel>(Panel_PSW_Set, "Label_PSW_Comm");
        Memo_PSW_Comm = Make<QPlainTextEdit>(Panel_PSW_Set, "Memo_PSW_Comm");
        Memo_PSW_Comm->setFont(Memo_Font());
        // Tab moves on to the next control instead of being typed into the comments.
        Memo_PSW_Comm->setTabChangesFocus(true);
        Memo_PSW_Comm->setMinimumHeight(60);
        Button_PSW_Clr = Make<QPushButton>(Panel_PSW_Set, "Button_PSW_Clr");
        Button_PSW_Set = Make<QPushButton>(Panel_PSW_Set, "Button_PSW_Set");
        int row = 0;
        grid->addWidget(Label_PSW_Cnt, row++, 0, 1, 2);
        const std::pair<QLabel*, QWidget*> rows[] = { { Label_PSW_pass1, Edit_PSW_pass1 },
            { Label_PSW_pass2, Edit_PSW_pass2 }, { Label_PSW_Date, Label_PSW_Date_Set },
            { Label_PSW_Name, Edit_PSW_Name }, { Label_PSW_Phone, Edit_PSW_Phone } };
        for (const auto& [label, field] : rows) {
            grid->addWidget(label, row, 0, Qt::AlignRight);
            grid->addWidget(field, row++, 1);
        }
        grid->addWidget(Label_PSW_Comm, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(Memo_PSW_Comm, row++, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(Button_PSW_Clr);
        buttons->addStretch();
        buttons->addWidget(Button_PSW_Set);
        grid->addLayout(buttons, row, 0, 1, 2);
        grid->setColumnStretch(1, 1);
        // The buttons are in row 7, so row - 1 is the comments' row 6, which takes the spare
        // height.
        grid->setRowStretch(row - 1, 1);
    }
    Panels->addWidget(Panel_PSW_Set);

    // Locked controller.
    Panel_PSW_Check = Make_Panel(this, "Panel_PSW_Check");
    {
        auto* layout = new QVBoxLayout(Panel_PSW_Check);
        Label_PSW_Input = Make<QLabel>(Panel_PSW_Check, "Label_PSW_Input");
        Set_Pixel_Size(Label_PSW_Input, 19);
        Label_PSW_Input->setWordWrap(true);
        Label_PSW_Input->setAlignment(Qt::AlignCenter);
        Memo_PSW = Make<QPlainTextEdit>(Panel_PSW_Check, "Memo_PSW");
        Memo_PSW->setReadOnly(true);
        Memo_PSW->setFont(Memo_Font());
        Memo_PSW->setLineWrapMode(QPlainTextEdit::NoWrap);
        // Without focus the read-only memo cannot take the keyboard away from the password field.
        Memo_PSW->setFocusPolicy(Qt::NoFocus);
        // Lines do not wrap, so the width is reckoned for a full info line: PSW_Info_Columns + 2
        // characters, the frame on both sides and 8 pixels more.
        Memo_PSW->setMinimumWidth(QFontMetrics(Memo_Font()).horizontalAdvance(QString(PSW_Info_Columns + 2, 'W'))
            + 2 * Memo_PSW->frameWidth() + 8);
        auto* save = new QHBoxLayout;
        CheckBox_PSW_Save = Make<QCheckBox>(Panel_PSW_Check, "CheckBox_PSW_Save");
        CheckBox_PSW_Save->setChecked(true);
        Label_PSW_Save = Make<QLabel>(Panel_PSW_Check, "Label_PSW_Save");
        save->addWidget(CheckBox_PSW_Save);
        save->addWidget(Label_PSW_Save, 1);
        auto* check = new QHBoxLayout;
        Edit_PSW_Input = Make<QLineEdit>(Panel_PSW_Check, "Edit_PSW_Input");
        Edit_PSW_Input->setMaxLength(Password_Length);
        Edit_PSW_Input->setEchoMode(QLineEdit::Password);
        Button_PSW_Check = Make<QPushButton>(Panel_PSW_Check, "Button_PSW_Check");
        check->addWidget(Edit_PSW_Input, 1);
        check->addWidget(Button_PSW_Check);
        Button_PSW_Default = Make<QPushButton>(Panel_PSW_Check, "Button_PSW_Default");
        layout->addWidget(Label_PSW_Input);
        layout->addWidget(Memo_PSW, 1);
        layout->addLayout(save);
        layout->addLayout(check);
        layout->addWidget(Button_PSW_Default);
    }
    Panels->addWidget(Panel_PSW_Check);

    // No password in the controller.
    Panel_PSW_Warning = Make_Panel(this, "Panel_PSW_Warning");
    {
        auto* layout = new QVBoxLayout(Panel_PSW_Warning);
        Label_PSW_Warning = Make<QLabel>(Panel_PSW_Warning, "Label_PSW_Warning");
        Set_Pixel_Size(Label_PSW_Warning, 32);
        Set_Colour(Label_PSW_Warning, Qt::red);
        Label_PSW_Warning->setWordWrap(true);
        Label_PSW_Warning->setAlignment(Qt::AlignCenter);
        auto* buttons = new QHBoxLayout;
        Button_PSW_Setting = Make<QPushButton>(Panel_PSW_Warning, "Button_PSW_Setting");
        Button_PSW_Cancel = Make<QPushButton>(Panel_PSW_Warning, "Button_PSW_Cancel");
        buttons->addStretch();
        buttons->addWidget(Button_PSW_Setting);
        buttons->addWidget(Button_PSW_Cancel);
        buttons->addStretch();
        auto* not_show = new QHBoxLayout;
        CheckBox_PSW_Not_Show = Make<QCheckBox>(Panel_PSW_Warning, "CheckBox_PSW_Not_Show");
        Label_PSW_Not_Show = Make<QLabel>(Panel_PSW_Warning, "Label_PSW_Not_Show");
        not_show->addWidget(CheckBox_PSW_Not_Show);
        not_show->addWidget(Label_PSW_Not_Show, 1);
        layout->addWidget(Label_PSW_Warning, 1);
        layout->addLayout(buttons);
        layout->addLayout(not_show);
    }
    Panels->addWidget(Panel_PSW_Warning);

    // Result.
    Panel_PSW_Ok = Make_Panel(this, "Panel_PSW_Ok");
    {
        auto* layout = new QVBoxLayout(Panel_PSW_Ok);
        Label_PSW_Ok = Make<QLabel>(Panel_PSW_Ok, "Label_PSW_Ok");
        Set_Pixel_Size(Label_PSW_Ok, 32);
        Set_Colour(Label_PSW_Ok, QColor(0, 128, 0));
        Label_PSW_Ok->setWordWrap(true);
        Label_PSW_Ok->setAlignment(Qt::AlignCenter);
        layout->addWidget(Label_PSW_Ok);
    }
    Panels->addWidget(Panel_PSW_Ok);
    setMinimumSize(401, 329);

    Timer_PSW_OK.setObjectName(QStringLiteral("Timer_PSW_OK"));
    // A result stays for two seconds, then the window closes by itself through closeEvent, as it
    // does for the Cancel button.
    Timer_PSW_OK.setInterval(2000);
    Timer_PSW_OK.setSingleShot(true);
    connect(&Timer_PSW_OK, &QTimer::timeout, this, &QDialog::close);

    connect(Button_PSW_Set, &QPushButton::clicked, this, &TForm_PSW::Button_PSW_SetClick);
    connect(Button_PSW_Clr, &QPushButton::clicked, this, &TForm_PSW::Button_PSW_ClrClick);
    connect(Button_PSW_Check, &QPushButton::clicked, this, &TForm_PSW::Button_PSW_CheckClick);
    connect(Button_PSW_Default, &QPushButton::clicked, this, &TForm_PSW::Button_PSW_DefaultClick);
    connect(Button_PSW_Setting, &QPushButton::clicked, this, &TForm_PSW::Button_PSW_SettingClick);
    connect(Button_PSW_Cancel, &QPushButton::clicked, this, &QDialog::close);
    // Connected to clicked and not to toggled, so that the setChecked(false) in Show_PSW does not
    // write the setting.
    connect(CheckBox_PSW_Not_Show, &QCheckBox::clicked, this, &TForm_PSW::CheckBox_PSW_Not_ShowClick);
    // The line edits use textEdited, which setText does not emit, so texts filled in by the
    // program bypass the checks.
    connect(Edit_PSW_pass1, &QLineEdit::textEdited, this, [this] { Field_Edited(PSW_Field::Password_1); });
    connect(Edit_PSW_pass2, &QLineEdit::textEdited, this, [this] { Field_Edited(PSW_Field::Password_2); });
    connect(Edit_PSW_Name, &QLineEdit::textEdited, this, [this] { Field_Edited(PSW_Field::Name); });
    connect(Edit_PSW_Phone, &QLineEdit::textEdited, this, [this] { Field_Edited(PSW_Field::Phone); });
    // The memo has no textEdited, and textChanged also comes when the program sets the text;
    // Restoring marks those changes so they are not taken for typing.
    connect(Memo_PSW_Comm, &QPlainTextEdit::textChanged, this, [this] {
        if (!Restoring)
            Field_Edited(PSW_Field::Comments);
    });
    // The input fields are watched for focus and keys, the two labels for clicks, which they pass
    // on to the check box beside them.
    for (QWidget* w : { static_cast<QWidget*>(Edit_PSW_pass1), static_cast<QWidget*>(Edit_PSW_pass2),
             static_cast<QWidget*>(Edit_PSW_Name), static_cast<QWidget*>(Edit_PSW_Phone),
             static_cast<QWidget*>(Memo_PSW_Comm), static_cast<QWidget*>(Edit_PSW_Input),
             static_cast<QWidget*>(Label_PSW_Save), static_cast<QWidget*>(Label_PSW_Not_Show) })
        w->installEventFilter(this);
    Show_Panel(Panel_PSW_Set);
}

// Null services bring back the detached ones, so Services may be used untested. The lock stays the
// caller's and has to live until another Attach replaces it.
void TForm_PSW::Attach(Password_Lock* lock, std::unique_ptr<PSW_Window_Services> services)
{
    Lock = lock;
    Services = services ? std::move(services) : std::make_unique<Detached_PSW_Services>();
}

QString TForm_PSW::Text(const QString& key) const
{
    return Services->Text(key);
}

Code_Page TForm_PSW::Page() const
{
    return Services->Program_Code_Page();
}

// The cast holds because the stack is given nothing but frames from Make_Panel; a page of another
// type would break it.
QFrame* TForm_PSW::Current_Panel() const
{
    return static_cast<QFrame*>(Panels->currentWidget());
}

void TForm_PSW::Show_Panel(QFrame* panel)
{
    Panels->setCurrentWidget(panel);
}

void TForm_PSW::Show_PSW(bool not_show_box)
{
    CheckBox_PSW_Not_Show->setVisible(not_show_box);
    Label_PSW_Not_Show->setVisible(not_show_box);
    // The box starts unticked at every opening, whatever was chosen before.
    CheckBox_PSW_Not_Show->setChecked(false);
    // show() on a visible window brings no showEvent, so FormShow is called directly; otherwise
    // showEvent calls it.
    if (isVisible())
        FormShow();
    else
        show();
    raise();
    activateWindow();
}

void TForm_PSW::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred over the main window.
    if (QWidget* main = Services->Main_Window())
        move(main->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    // FormShow has to come first: FormActivate ends by building the info block from the fields
    // FormShow has filled.
    FormShow();
    FormActivate();
}

// Without a lock the fields keep what they hold.
void TForm_PSW::Fill_From_Lock()
{
    if (!Lock)
        return;
    const Code_Page page = Page();
    const bool access = Lock->PSW_Access;
    // While access is closed both password fields are left empty, so the stored password does not
    // get into the window.
    const QString password = access ? page.Decode(Lock->PSW_Password) : QString();
    Edit_PSW_pass1->setText(password);
    Edit_PSW_pass2->setText(password);
    Edit_PSW_Name->setText(page.Decode(Lock->Fields.Name));
    Edit_PSW_Phone->setText(page.Decode(Lock->Fields.Phone));
    QStringList comments;
    for (const QByteArray& line : Lock->Fields.Comments)
        comments << page.Decode(line);
    // Without the flag textChanged would run Field_Edited on text that was not typed.
    Restoring = true;
    Memo_PSW_Comm->setPlainText(comments.join(QLatin1Char('\n')));
    Restoring = false;
    Label_PSW_Date_Set->setText(page.Decode(Lock->Fields.Date));
    // Read back from the widgets once they are filled, so a refused edit returns to exactly the
    // text that was shown.
    for (PSW_Field f :
        { PSW_Field::Password_1, PSW_Field::Password_2, PSW_Field::Name, PSW_Field::Phone, PSW_Field::Comments })
        Accepted[size_t(Field_Index(f))] = Field_Text(f);
}

// Chooses the panel: access with a password opens the set panel, access without one the warning,
// and no access the password check. With no lock access counts as open and the warning appears.
void TForm_PSW::FormShow()
{
    // A result from just before may still be counting down and would close the window that was
    // opened again.
    Timer_PSW_OK.stop();
    Fill_From_Lock();
    Update_Set_Button();
    const bool access = !Lock || Lock->PSW_Access;
    if (access) {
        Label_PSW_Cnt->setText(Text(QStringLiteral("Label_PSW_Input")));
        const bool set = Lock && !Lock->PSW_Password.isEmpty();
        Show_Panel(set ? Panel_PSW_Set : Panel_PSW_Warning);
    } else {
        Edit_PSW_Input->clear();
        // Blue ends the wrong-try state, so FormActivate may write the normal prompt again.
        Set_Colour(Label_PSW_Input, Qt::blue);
        Show_Panel(Panel_PSW_Check);
        Edit_PSW_Input->setFocus();
    }
    setFocus();
}

void TForm_PSW::FormActivate()
{
    setWindowTitle(Text(QStringLiteral("Form_PSW")));
    Label_PSW_pass1->setText(Text(QStringLiteral("Label_PSW_Input")));
    // Each string is both the text key and the object name of the widget to fill, so renaming a
    // widget in the constructor takes its caption away.
    const char* const keys[] = { "Label_PSW_pass2", "Label_PSW_Date", "Label_PSW_Name", "Label_PSW_Phone",
        "Label_PSW_Comm", "Button_PSW_Clr", "Button_PSW_Set", "Label_PSW_Save", "Button_PSW_Check", "Label_PSW_Warning",
        "Button_PSW_Setting", "Button_PSW_Cancel" };
    for (const char* key : keys) {
        QWidget* w = findChild<QWidget*>(QLatin1String(key));
        const QString text = Text(QLatin1String(key));
        // Only labels and push buttons get the text; a name that finds no widget falls through
        // both casts and is skipped.
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(w))
            button->setText(text);
    }
    // The input prompt keeps its colour: red after a wrong try.
    if (Panels->currentWidget() != Panel_PSW_Check || Label_PSW_Input->text().isEmpty()
        || Label_PSW_Input->palette().color(QPalette::WindowText) != QColor(Qt::red))
        Label_PSW_Input->setText(
            Text(QStringLiteral("Label_PSW_Input")) + QLatin1Char(' ') + Text(QStringLiteral("Label_PSW_Recom2")));
    Label_PSW_Not_Show->setText(Text(QStringLiteral("Error_Not_Show_Message")));
    // The long caption wraps within the button.
    const QString text = Text(QStringLiteral("Button_PSW_Default"));
    const QFontMetrics metrics(Button_PSW_Default->font());
    // Before the first layout the button has no width of its own: the panel's is taken then.
    const int width = std::max({ 120, Button_PSW_Default->width(), this->width() - 40 }) - 16;
    QStringList lines;
    QString line;
    // Words are added while the line fits, and a single word that is too wide stays whole. If the
    // dialog is 401 wide and the button no wider, there is room for 401 - 40 - 16 = 345 pixels:
    // words of 200, 100 and 80 with spaces of 5 give 305 on the first line, and the third word
    // starts the next.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The loop stores a line only when the next word overflows it, so the last one is added here.
    if (!line.isEmpty())
        lines << line;
    Button_PSW_Default->setText(lines.join(QLatin1Char('\n')));
    // Runs last because the info block takes its captions from the labels translated above.
    Show_PSW_Info();
}

// Builds the block from the widgets, not from Lock, so it shows the fields as they stand in the
// window, already decoded.
void TForm_PSW::Show_PSW_Info()
{
    PSW_Info_Texts t;
    t.Name_Caption = Label_PSW_Name->text();
    t.Phone_Caption = Label_PSW_Phone->text();
    t.Date_Caption = Label_PSW_Date->text();
    t.Comments_Caption = Label_PSW_Comm->text();
    t.Name = Edit_PSW_Name->text();
    t.Phone = Edit_PSW_Phone->text();
    t.Date = Label_PSW_Date_Set->text();
    t.Comments = Memo_PSW_Comm->toPlainText();
    Memo_PSW->setPlainText(Show_PSW_Info_Lines(t).join(QLatin1Char('\n')));
    if (Lock)
        Lock->Apply();
}

void TForm_PSW::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

void TForm_PSW::FormClose()
{
    Timer_PSW_OK.stop();
    // Closing while access is still refused sends the program to its first page; with access, or
    // with no lock, it stays where it is.
    if (Lock && !Lock->PSW_Access)
        Services->Show_First_Page();
    if (Lock)
        Lock->Apply();
}

bool TForm_PSW::Sure(const QString& question)
{
    const QRect frame = frameGeometry();
    // Puts the question near the middle by allowing for a box of 6 * 12 + 60 = 132 by 115 pixels.
    // In a frame of 401 x 329 it lands 134 from the left and 107 from the top.
    const QPoint at(frame.left() + (frame.width() - 6 * 12 - 60) / 2, frame.top() + (frame.height() - 115) / 2);
    return Services->Ask_Sure(at, question);
}

void TForm_PSW::Show_Result(const QString& key)
{
    Label_PSW_Ok->setText(Text(key));
    Show_Panel(Panel_PSW_Ok);
    // Starting a running timer begins its two seconds anew, so each result gets its full time.
    Timer_PSW_OK.start();
}

// Empties the fields and, through Lock, the password itself, leaving today as the setting date. It
// asks nothing, so any question has to come before the call.
void TForm_PSW::Clear_All()
{
    for (QLineEdit* e : { Edit_PSW_pass1, Edit_PSW_pass2, Edit_PSW_Name, Edit_PSW_Phone })
        e->clear();
    Restoring = true;
    Memo_PSW_Comm->clear();
    Restoring = false;
    // The texts were cleared by the program, not typed, so Accepted would keep the old ones and a
    // later refusal would bring them back.
    Accepted = {};
    const QDate today = Services->Today();
    // Set before the lock is cleared, because the date handed to Clear_Password is read from this
    // label.
    Label_PSW_Date_Set->setText(PSW_Setting_Date(today));
    if (Lock)
        Lock->Clear_Password(Bytes(Label_PSW_Date_Set->text()));
}

void TForm_PSW::Button_PSW_SetClick()
{
    // Every field is checked again: a text may have been pasted or set while another code page was in use.
    for (PSW_Field f : { PSW_Field::Password_1, PSW_Field::Name, PSW_Field::Phone, PSW_Field::Comments }) {
        // Password 2 needs no check of its own, as it must equal password 1 further down. The
        // first fault found ends the click with nothing changed.
        const PSW_Entry_Fault fault = PSW_Check_Entry(Field_Text(f), Page(), f == PSW_Field::Password_1);
        if (fault != PSW_Entry_Fault::None) {
            Refuse(f, fault);
            return;
        }
    }
    // The button is normally disabled in these cases; the test is repeated because setText from
    // the program does not update the button.
    if (Edit_PSW_pass1->text().isEmpty() || Edit_PSW_pass1->text() != Edit_PSW_pass2->text())
        return;
    if (!Sure())
        return;
    // A date of ten characters is kept, so changing the password does not renew it; with any other
    // length, such as an empty label, today is used.
    if (Label_PSW_Date_Set->text().size() != 10) {
        const QDate today = Services->Today();
        Label_PSW_Date_Set->setText(PSW_Setting_Date(today));
    }
    Password_Info_Fields fields;
    fields.Date = Bytes(Label_PSW_Date_Set->text());
    // Trimmed just as Free_Bytes counts it, so the bytes stored match the bytes shown as used.
    fields.Name = Bytes(Edit_PSW_Name->text().trimmed());
    fields.Phone = Bytes(Edit_PSW_Phone->text().trimmed());
    const QByteArray comments = PSW_Comments_Bytes(Memo_PSW_Comm->toPlainText(), Page());
    // Splitting an empty array would give one empty line; the test leaves the list empty instead.
    if (!comments.isEmpty())
        fields.Comments = comments.split('\n');
    // Splitting at the line feed leaves a carriage return where the text had both: "ab\r\ncd"
    // gives "ab\r" and "cd", and the first is cut to "ab".
    for (QByteArray& line : fields.Comments)
        if (line.endsWith('\r'))
            line.chop(1);
    if (Lock)
        Lock->Set_Password(Bytes(Edit_PSW_pass1->text()), fields);
    Services->Set_Check_Password(true);
    Show_Result(QStringLiteral("Label_PSW_Set"));
    Services->Refresh_Caption();
    // The write is asked for last, when Lock already holds the new password and fields.
    Services->Set_Pending_Request(Request_Code::Write_Password, Request_Cause::Control);
}

void TForm_PSW::Button_PSW_ClrClick()
{
    if (!Sure())
        return;
    // Runs before the request so that the lock is already empty when the write is asked for.
    Clear_All();
    Show_Result(QStringLiteral("Label_PSW_Clr"));
    Services->Set_Pending_Request(Request_Code::Write_Password, Request_Cause::Control);
    Services->Refresh_Caption();
}

void TForm_PSW::Button_PSW_CheckClick()
{
    if (!Lock)
        return;
    const QString typed = Edit_PSW_Input->text();
    // A text the code page cannot hold can never be the controller's password.
    const bool encodable = PSW_Check_Entry(typed, Page(), true) == PSW_Entry_Fault::None;
    // The order of the test matters: text the code page cannot hold never gets as far as Bytes and
    // Check_Typed.
    if (!encodable || !Lock->Check_Typed(Bytes(typed), CheckBox_PSW_Save->isChecked())) {
        // Check_Typed was not run for such text, so access is closed here instead.
        if (encodable == false) {
            Lock->PSW_Access = false;
            Lock->Apply();
        }
        Edit_PSW_Input->clear();
        // Red also keeps FormActivate from replacing this message with the normal prompt.
        Set_Colour(Label_PSW_Input, Qt::red);
        Label_PSW_Input->setText(
            Text(QStringLiteral("Label_PSW_Incorrect")) + QLatin1Char(' ') + Text(QStringLiteral("Label_PSW_Recom1")));
        Edit_PSW_Input->setFocus();
        return;
    }
    // Fill_From_Lock left these two fields empty while access was closed; now both get the
    // password that was accepted.
    Edit_PSW_pass1->setText(typed);
    Edit_PSW_pass2->setText(typed);
    Services->Refresh_Caption();
    Show_Result(QStringLiteral("Label_PSW_Ok"));
}

void TForm_PSW::Button_PSW_DefaultClick()
{
    // The factory settings replace the controller's configuration: the question says so.
    if (Sure(Text(QStringLiteral("MSG_PSW_Default_Question")))) {
        Services->Reset_To_Defaults();
        // Clears the fields and the lock too, so the window does not go on showing a password from
        // before the reset.
        Clear_All();
        Show_Result(QStringLiteral("Label_PSW_Def"));
        Services->Set_Pending_Request(Request_Code::Factory_Settings, Request_Cause::Confirmed_Question);
        Services->Refresh_Caption();
    }
    // Runs whatever the answer was, also after a no.
    if (Lock)
        Lock->Apply();
}

void TForm_PSW::Button_PSW_SettingClick()
{
    Show_Panel(Panel_PSW_Set);
    Clear_All();
    Edit_PSW_pass1->setFocus();
    // Called directly so that the prompt and counter are right even if no FocusIn event arrives,
    // for instance while the window is not active.
    Field_Focused(PSW_Field::Password_1);
    // Clear_All does not update the button, and with both passwords empty it has to be off.
    Button_PSW_Set->setEnabled(false);
}

void TForm_PSW::CheckBox_PSW_Not_ShowClick()
{
    // The box says "do not show", the setting says "check", hence the negation.
    Services->Set_Check_Password(!CheckBox_PSW_Not_Show->isChecked());
}

void TForm_PSW::Update_Set_Button()
{
    // Two empty fields are equal as well, so the test for empty text comes first.
    Button_PSW_Set->setEnabled(!Edit_PSW_pass1->text().isEmpty() && Edit_PSW_pass1->text() == Edit_PSW_pass2->text());
}

// Apart from the comments each field is a QLineEdit, and Field_Text, Set_Field_Text and
// Field_Focused cast on the strength of that. A new field needs a case here, or those casts work
// on null.
QWidget* TForm_PSW::Field_Widget(PSW_Field field) const
{
    switch (field) {
    case PSW_Field::Password_1:
        return Edit_PSW_pass1;
    case PSW_Field::Password_2:
        return Edit_PSW_pass2;
    case PSW_Field::Name:
        return Edit_PSW_Name;
    case PSW_Field::Phone:
        return Edit_PSW_Phone;
    case PSW_Field::Comments:
        return Memo_PSW_Comm;
    }
    return nullptr;
}

QString TForm_PSW::Field_Text(PSW_Field field) const
{
    if (field == PSW_Field::Comments)
        return Memo_PSW_Comm->toPlainText();
    return static_cast<QLineEdit*>(Field_Widget(field))->text();
}

// For the comments the flag stops textChanged from leading back into Field_Edited, which may be
// the caller. setPlainText puts the cursor at the start, so it is moved to the end, where typing
// can go on.
void TForm_PSW::Set_Field_Text(PSW_Field field, const QString& text)
{
    if (field == PSW_Field::Comments) {
        Restoring = true;
        Memo_PSW_Comm->setPlainText(text);
        Memo_PSW_Comm->moveCursor(QTextCursor::End);
        Restoring = false;
        return;
    }
    static_cast<QLineEdit*>(Field_Widget(field))->setText(text);
}

// Name, phone and comments share one budget, so bytes used in one leave fewer for the others.
// Sizes are taken after encoding, since a character may need more than one byte.
int TForm_PSW::Free_Bytes() const
{
    const Code_Page page = Page();
    return PSW_Info_Free(int(page.Encode(Edit_PSW_Name->text().trimmed()).size()),
        int(page.Encode(Edit_PSW_Phone->text().trimmed()).size()),
        int(PSW_Comments_Bytes(Memo_PSW_Comm->toPlainText(), page).size()));
}

// Prepares what Field_Edited relies on: the focused field, the prompt before the counter and,
// outside the passwords, the most bytes the field may hold. It has to run again at each change of
// field, as edits elsewhere alter the shared budget.
void TForm_PSW::Field_Focused(PSW_Field field)
{
    Focused = field;
    const QLabel* captions[] = { Label_PSW_pass1, Label_PSW_pass2, Label_PSW_Name, Label_PSW_Phone, Label_PSW_Comm };
    Prompt = PSW_Prompt(captions[Field_Index(field)]->text(), Text(QStringLiteral("Label_PSW_Prompt")));
    // Passwords lie outside the shared budget: three bytes typed leave Password_Length - 3 on the
    // counter.
    if (field == PSW_Field::Password_1 || field == PSW_Field::Password_2) {
        Label_PSW_Cnt->setText(Prompt + QString::number(Password_Length - Bytes(Field_Text(field)).size()));
        return;
    }
    const QString text = Field_Text(field);
    const int length
        = int(field == PSW_Field::Comments ? PSW_Comments_Bytes(text, Page()).size() : Bytes(text.trimmed()).size());
    const PSW_Field_Limit limit = PSW_Focus_Limit(Free_Bytes(), length);
    Max_Bytes[size_t(Field_Index(field))] = limit.Max_Length;
    Label_PSW_Cnt->setText(Prompt + QString::number(limit.Counter));
    // Set both ways at every focus, so a field that was locked opens again once the limit allows
    // it.
    if (field == PSW_Field::Comments)
        Memo_PSW_Comm->setReadOnly(limit.Read_Only());
    else
        static_cast<QLineEdit*>(Field_Widget(field))->setReadOnly(limit.Read_Only());
}

// Puts back the last accepted text and gives the reason in red on the counter line. The red stays
// until Field_Edited accepts an edit and turns the line blue again.
void TForm_PSW::Refuse(PSW_Field field, PSW_Entry_Fault fault)
{
    Set_Field_Text(field, Accepted[size_t(Field_Index(field))]);
    QString why;
    switch (fault) {
    case PSW_Entry_Fault::Slash:
        why = Text(QStringLiteral("PSW_Refused_Slash"));
        break;
    case PSW_Entry_Fault::Padding_Byte:
    case PSW_Entry_Fault::Not_In_Code_Page:
        why = Text(QStringLiteral("PSW_Refused_Character"));
        break;
    case PSW_Entry_Fault::None:
        return;
    }
    Set_Colour(Label_PSW_Cnt, Qt::red);
    Label_PSW_Cnt->setText(why);
    Field_Widget(field)->setFocus();
}

// Handles one edit in three steps: characters the entry check refuses, then the length, then
// taking the text over into Accepted. Each early return after a refusal leaves Accepted as it was.
void TForm_PSW::Field_Edited(PSW_Field field)
{
    const size_t index = size_t(Field_Index(field));
    const bool password = field == PSW_Field::Password_1 || field == PSW_Field::Password_2;
    const QString text = Field_Text(field);
    const PSW_Entry_Fault fault = PSW_Check_Entry(text, Page(), password);
    if (fault != PSW_Entry_Fault::None) {
        Refuse(field, fault);
        return;
    }
    Set_Colour(Label_PSW_Cnt, Qt::blue);
    if (password) {
        const int bytes = int(Bytes(text).size());
        // Too long in bytes is undone without a message; the counter keeps its last value.
        if (bytes > Password_Length) {
            Set_Field_Text(field, Accepted[index]);
            return;
        }
        Accepted[index] = text;
        Update_Set_Button();
        Label_PSW_Cnt->setText(Prompt + QString::number(Password_Length - bytes));
        return;
    }
    // Over the limit only growth is refused, so a text that is already too long can still be
    // shortened. With a limit of 20 and 22 bytes accepted, an edit to 21 passes and one to 23 is
    // put back. Max_Bytes is fresh only for the focused field, so others are not held to it.
    const int bytes
        = int(field == PSW_Field::Comments ? PSW_Comments_Bytes(text, Page()).size() : Bytes(text.trimmed()).size());
    // The budget is counted in the block's bytes.
    if (Focused == field && bytes > Max_Bytes[index] && bytes > int(Bytes(Accepted[index]).size())) {
        Set_Field_Text(field, Accepted[index]);
        return;
    }
    // Stored before the counter is written and after every check, ready for the next refusal.
    Accepted[index] = text;
    Label_PSW_Cnt->setText(Prompt + QString::number(Free_Bytes()));
}

bool TForm_PSW::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_PSW_Save) {
            // toggle() is enough here, as the box is simply read when the password is checked.
            CheckBox_PSW_Save->toggle();
            return true;
        }
        if (watched == Label_PSW_Not_Show) {
            // click() and not toggle(), because the setting is written by a slot on clicked, which
            // toggle() does not emit.
            CheckBox_PSW_Not_Show->click();
            return true;
        }
    }
    const PSW_Field fields[]
        = { PSW_Field::Password_1, PSW_Field::Password_2, PSW_Field::Name, PSW_Field::Phone, PSW_Field::Comments };
    for (PSW_Field f : fields) {
        if (watched != Field_Widget(f))
            continue;
        // The event is only observed and goes on to the field, which still needs it to take the
        // focus.
        if (event->type() == QEvent::FocusIn)
            Field_Focused(f);
        // The comments are left out because Enter and the arrow keys work inside a text of several
        // lines.
        if (event->type() == QEvent::KeyPress && f != PSW_Field::Comments) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
            if (forward || key == Qt::Key_Up) {
                // Whether the two passwords agree goes into the choice of the next field; if that
                // is the same field, the focus stays.
                const bool match = Edit_PSW_pass1->text() == Edit_PSW_pass2->text();
                const PSW_Field next = PSW_Next_Field(f, forward, match);
                if (next != f)
                    Field_Widget(next)->setFocus();
                // Swallowed even when the focus does not move, or Enter would go on to the dialog
                // and press its default button.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Edit_PSW_Input && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter checks the password at once; returning true keeps the dialog from also acting
            // on the key.
            Button_PSW_CheckClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
