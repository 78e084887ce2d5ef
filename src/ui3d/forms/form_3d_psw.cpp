/*
 * Keeps the main window disabled until the controller's password is entered or the controller is
 * reset. Attach comes first; each show then disables the main window through PSW_3D_Services, and
 * Check or Clear_Default enables it again before closing. Texts, colours and character codes come
 * from the services, the information on display from Password_Lock; both pointers may be null, and
 * the methods test for that.
 */
#include "ui3d/forms/form_3d_psw.h"
#include "link/password_lock.h"
#include "platform/forms/key_gate.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include <QApplication>
#include <QCloseEvent>

namespace
{
// Kinds of the message window the password window raises.
constexpr int Message_Opened = 5;
constexpr int Message_Ask_Reset = 6;
constexpr int Message_Reset_Done = 9;
} // namespace

TForm_3D_PSW::TForm_3D_PSW(QWidget* parent)
    : Window_3D(QStringLiteral("3D_PSW"), QStringLiteral("Password"), Design_Client, parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // While it asks for the password no command key acts in any window.
    Key_Gate::Hold_Keys_While_Shown(this);
    // The filter sits on the application because the activations to watch for happen in other
    // windows. Qt drops it when this object is destroyed.
    qApp->installEventFilter(this);
    const qreal w = Design_Layout().width();
    const qreal h = Design_Layout().height();
    Panel_Message = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_PSW_Message"));
    Panel_Message->Set_Bounds(2, 2, w - 4, 72);
    Message = new Vector_Label(Panel_Message, QStringLiteral("HudLabel_3D_PSW_Message"));
    Message->Set_Bounds(4, 2, w - 12, 68);
    Message->Set_Alignment(Qt::AlignCenter);
    Message->Set_Word_Wrap(true);
    QFont bold = Message->Font();
    bold.setPixelSize(16);
    bold.setBold(true);
    Message->Set_Font(bold);

    auto* comm = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_PSW_Comm"));
    // The comments take the height that the fixed rows leave: they end at h - 98, 4 pixels above
    // the check panel at h - 94, which itself ends 2 above the last panel at h - 34.
    comm->Set_Bounds(2, 78, w - 4, h - 78 - 98);
    Comments = new Vector_Memo(comm, QStringLiteral("HudMemo_3D_PSW_Comments"));
    Comments->Set_Bounds(4, 4, w - 12, h - 78 - 98 - 8);
    Comments->Set_Read_Only(true);
    Comments->Set_Alignment(Qt::AlignHCenter);

    auto* check = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_PSW_Check"));
    check->Set_Bounds(2, h - 94, w - 4, 58);
    Save = new Vector_Check_Box(check, QStringLiteral("HudCheckBox_3D_PSW_Save"));
    Save->Set_Bounds(4, 4, w - 12, 20);
    Save->Set_Checked(true);
    Password = new Vector_Text_Box(check, QStringLiteral("HudTextBox_3D_PSW_Password"));
    Password->Set_Bounds(4, 28, w - 4 - 4 - 92, 24);
    Password->Set_Password_Mode(true);
    Button_Check = new Vector_Button(check, QStringLiteral("HudButton_3D_PSW_Check"));
    Button_Check->Set_Bounds(w - 4 - 88, 27, 82, 26);

    auto* def = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_PSW_Def"));
    def->Set_Bounds(2, h - 34, w - 4, 32);
    Button_Clear = new Vector_Button(def, QStringLiteral("HudButton_3D_PSW_Clear"));
    Button_Clear->Set_Bounds(4, 3, w - 12, 26);

    connect(Button_Check, &Vector_Item::Clicked, this, [this] { Check(); });
    connect(Password, &Vector_Text_Box::Entered, this, [this] { Check(); });
    connect(Button_Clear, &Vector_Item::Clicked, this, [this] { Clear(); });
    Timer_3D_Color_PSW.setInterval(100);
    // Fires once after each show and gives the message its normal look. A wrong password sets
    // opacity 1 and the error colour without starting it again, so both last until a later show.
    Timer_3D_Color_PSW.setSingleShot(true);
    connect(&Timer_3D_Color_PSW, &QTimer::timeout, this, [this] {
        Panel_Message->setOpacity(0.6);
        Message->Set_Colour(Message_Colour);
    });
}

void TForm_3D_PSW::Attach(Password_Lock* lock, PSW_3D_Services* services)
{
    // Both pointers are kept and not owned, so the objects must live as long as the window uses
    // them.
    Lock = lock;
    Services = services;
}

QString TForm_3D_PSW::Text(const QString& key) const
{
    return Services ? Services->Text(key) : key;
}

QColor TForm_3D_PSW::Colour(const char* key) const
{
    return Services ? Services->Colour(key) : QColor(Qt::white);
}

void TForm_3D_PSW::Show_PSW_3D()
{
    Apply_Texts();
    if (Services) {
        // For an owner of 1000 x 800 at (0, 0) the centre is (499, 399), and the 417 x 318 window
        // lands at (291, 241).
        QRect place(QPoint(), Design_Client);
        place.moveCenter(Services->Owner_Geometry().center());
        Placement().Set_Geometry(place);
    }
    show();
    raise();
}

// Locking here rather than in Show_PSW_3D covers a show by another route too. Message_Colour is
// read again each time, before the timer that uses it starts.
void TForm_3D_PSW::showEvent(QShowEvent* event)
{
    Window_3D::showEvent(event);
    PSW_3D_Open = true;
    Message_Colour = Colour("Color_3D_Txt_Information");
    Timer_3D_Color_PSW.start();
    if (Services)
        Services->Enable_Main(false);
}

// Sees events of the whole application. A filter runs before the other window has handled its
// activation, so the raise waits for the event loop with a timer of 0; by then this window may be
// closed, hence the second visibility test. The event itself is passed on.
bool TForm_3D_PSW::eventFilter(QObject* watched, QEvent* event)
{
    // The other vector windows stay on top too: the one activated last would hide the password window.
    if (event->type() == QEvent::WindowActivate && watched != this && isVisible() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                raise();
        });
    return Window_3D::eventFilter(watched, event);
}

void TForm_3D_PSW::closeEvent(QCloseEvent* event)
{
    // The other windows stay as they are: a controller left locked keeps them disabled.
    PSW_3D_Open = false;
    Window_3D::closeEvent(event);
}

void TForm_3D_PSW::Apply_Texts()
{
    HUD().Set_Title(Text(QStringLiteral("Form_PSW")));
    Message->Set_Text(
        Text(QStringLiteral("Label_PSW_Input")) + QStringLiteral("  ") + Text(QStringLiteral("Label_PSW_Recom2")));
    Save->Set_Text(Text(QStringLiteral("Label_PSW_Save")));
    Button_Check->Set_Text(Text(QStringLiteral("Button_PSW_Check")));
    Button_Clear->Set_Text(Text(QStringLiteral("Button_PSW_Default")));
    QStringList lines;
    if (Lock) {
        const auto decode = [this](const QByteArray& bytes) {
            return Services ? Services->Decode(bytes) : QString::fromLatin1(bytes);
        };
        // An empty value gets no line, so a lock without a phone number shows no bare caption.
        const auto add = [&](const char* caption, const QString& value) {
            if (!value.isEmpty())
                lines << Text(QString::fromLatin1(caption)) + QStringLiteral(" = ") + value;
        };
        add("Label_PSW_Name", decode(Lock->Fields.Name));
        add("Label_PSW_Phone", decode(Lock->Fields.Phone));
        add("Label_PSW_Date", decode(Lock->Fields.Date));
        QStringList comments;
        for (const QByteArray& line : Lock->Fields.Comments)
            comments << decode(line);
        add("Label_PSW_Comm", comments.join(QLatin1Char(' ')));
    }
    Comments->Set_Text(lines.join(QLatin1Char('\n')));
    Password->Set_Text({});
    if (Services)
        Services->Refresh_Font();
}

void TForm_3D_PSW::Check()
{
    if (!Lock)
        return;
    // The lock takes bytes, so the text is first put into the controller's code page; without
    // services Latin-1 has to do, as in the decoding above.
    const QByteArray typed = Services ? Services->Encode(Password->Text()) : Password->Text().toLatin1();
    // A wrong password leaves the window open and the main window disabled, with the box emptied
    // for the next try.
    if (!Lock->Check_Typed(typed, Save->Is_Checked())) {
        Password->Set_Text({});
        Panel_Message->setOpacity(1);
        Message->Set_Colour(Colour("Color_3D_Txt_Error"));
        Message->Set_Text(
            Text(QStringLiteral("Label_PSW_Incorrect")) + QLatin1Char(' ') + Text(QStringLiteral("Label_PSW_Recom1")));
        return;
    }
    // Enabling has to happen here, since closeEvent does not do it: closing alone would leave the
    // main window disabled.
    if (Services) {
        Services->Refresh_Caption();
        Services->Show_Message(Message_Opened);
        Services->Enable_Main(true);
    }
    close();
}

void TForm_3D_PSW::Clear()
{
    if (Services)
        Services->Show_Message(Message_Ask_Reset);
}

// The lock is cleared before `reset` runs, and caption and message follow, so they come after the
// new state is in place. An empty `reset` is skipped; without a lock the rest still runs.
void TForm_3D_PSW::Clear_Default(const std::function<void()>& reset)
{
    if (Lock)
        // No date either: the controller's block becomes empty.
        Lock->Clear_Password({});
    if (reset)
        reset();
    if (Services) {
        Services->Refresh_Caption();
        Services->Enable_Main(true);
        Services->Show_Message(Message_Reset_Done);
    }
    close();
}
