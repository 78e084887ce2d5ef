/*
 * Shows one message at a time in a small window, with the state of the message held by Service and
 * the visible items built here. A request only starts a short single-shot timer; its tick opens
 * the window if needed, removes the previous message's label and buttons and builds the new ones.
 * A second, repeating timer both updates the countdown and carries out closing, so pressing a
 * button or asking for a close just starts it and the window goes on a later tick. Closing clears
 * the items and may start the first timer again for another message.
 */
#include "ui3d/forms/form_3d_msg.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace
{
// Indices into Captions: Load_Texts fills the slots and Build reads them back for the buttons and
// the countdown label.
enum Caption { Prefix, Unit, Yes, No, Cancel, Setting, Loader };
} // namespace

// Centres the frame on the owner, then keeps it inside the area. The largest x is right() + 1 -
// width because QRect::right() is left + width - 1: an area 1920 wide from 0 and a frame 335 wide
// give 1585. The inner std::max keeps the upper limit from falling below the lower one, which
// std::clamp does not allow; a frame larger than the area therefore lands at its left or top edge.
QPoint MSG_3D_Place(const QRect& owner, const QSize& frame, const QRect& area)
{
    QPoint place = owner.center() - QPoint(frame.width() / 2, frame.height() / 2);
    place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    place.setY(std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    return place;
}

// Creates the items that outlive a single message: the two panels, the tick box and the indicator.
// They are hidden or shown per message, while the label and buttons belong to Build and
// Destroy_Dynamic.
TForm_3D_MSG::TForm_3D_MSG(MSG_3D_Reactions& reactions, QWidget* parent)
    : Window_3D(QStringLiteral("3D_MSG"), QStringLiteral("Message"), Design_Client, parent)
    , Service(reactions)
{
    setWindowTitle(QStringLiteral("Message"));
    HUD().Set_Size_Grip(false);
    Layout().setObjectName(QStringLiteral("Layout_MSG"));
    Text_Panel = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3d_MSG_Txt"));
    Text_Panel->Set_Bounds(3, 3, 329, 133);
    Strip = new Vector_Panel(&Layout(), QStringLiteral("HudPanel_3D_MSG_Buttons"));
    Strip->Set_Bounds(3, 136, 329, 27);
    Box = new Vector_Check_Box(Text_Panel, QStringLiteral("CheckBox_MSG_Not_Show"));
    Box->Set_Bounds(2, 112, 323, 19);
    Box->setVisible(false);
    connect(Box, &Vector_Check_Box::Changed, this, [this](bool ticked) { Service.Not_Show_Box_Changed(ticked); });
    Indicator = new Vector_Circle(Strip, QStringLiteral("AniIndicator_3D_MSG"));
    Indicator->Set_Fill(Qt::transparent);
    Indicator->Set_Stroke(QColor(0xDF, 0xE5, 0x60), 3);
    Indicator->setVisible(false);

    Timer_3D_MSG_run.setSingleShot(true);
    Timer_3D_MSG_run.setInterval(100);
    // Repeats until stopped, unlike the display timer. Its starts pass Service.Interval_Ms, which
    // replaces this interval.
    Timer_3D_MSG.setInterval(100);
    connect(&Timer_3D_MSG_run, &QTimer::timeout, this, [this] { Display_Tick(); });
    connect(&Timer_3D_MSG, &QTimer::timeout, this, [this] { Countdown_Tick(); });
    // A window that shows or grows (the oscilloscope maximised) while a message is open leaves the message on top.
    qApp->installEventFilter(this);
}

bool TForm_3D_MSG::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the events of the whole application, so the message window's own are left
    // out, as are child widgets and modal windows, which may stay above it.
    if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && watched != this && isVisible()) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow() && !widget->isModal())
            QTimer::singleShot(0, this, [this] {
                // The raise waits until the current event has been handled, and the message may
                // have closed by then.
                if (isVisible())
                    raise();
            });
    }
    // The event is only watched, so it still reaches its target.
    return Window_3D::eventFilter(watched, event);
}

void TForm_3D_MSG::Show_MSG_3D(int kind, const QString& text)
{
    if (Service.Show_MSG_3D(kind, text)) {
        // The close or countdown of the message it replaces ends here; the new one starts its own when built.
        Timer_3D_MSG.stop();
        // Starting a timer that is already running restarts its 100 ms, so requests in quick
        // succession lead to one display.
        Timer_3D_MSG_run.start();
    }
}

void TForm_3D_MSG::Close_MSG_3D()
{
    Service.Close_MSG_3D();
    // The window is not closed here: the next tick asks Service whether to close.
    Timer_3D_MSG.start(Service.Interval_Ms);
}

// Opens the window only when nothing is showing yet; a message that replaces another keeps the
// window's place and the texts already loaded.
void TForm_3D_MSG::Display_Tick()
{
    Timer_3D_MSG_run.stop();
    if (!Service.Showing) {
        Load_Texts();
        if (Owner_Frame) {
            const QRect owner = Owner_Frame();
            // Null when the owner's centre lies on no screen, for instance when it is dragged
            // mostly outside; the window's own screen serves then.
            const QScreen* where = QGuiApplication::screenAt(owner.center());
            if (!where)
                where = screen();
            const QSize frame = frameGeometry().size().expandedTo(size());
            if (where && owner.isValid())
                move(MSG_3D_Place(owner, frame, where->availableGeometry()));
        }
        show();
        raise();
    }
    // Must come before Build, which appends to Dynamic_Buttons and overwrites the label pointers.
    Destroy_Dynamic();
    if (!Service.Display()) {
        // Nothing to build: the tick of this timer decides whether the window closes.
        Timer_3D_MSG.start(Service.Interval_Ms);
        return;
    }
    Build();
}

void TForm_3D_MSG::Load_Texts()
{
    // Without a translation function the keys themselves are shown.
    const auto text = [this](const char* key) {
        const QString k = QString::fromLatin1(key);
        return Lang_Text ? Lang_Text(k) : k;
    };
    HUD().Set_Title(text("Window_3D_MSG"));
    Box->Set_Text(text("MSG_Not_Show_Message"));
    Captions[Prefix] = text("URL_Msg_Loader_Close");
    Captions[Unit] = text("Dim_Sec_Long");
    Captions[Yes] = text("Error_Yes");
    Captions[No] = text("Error_No");
    Captions[Cancel] = text("Error_Cancel");
    Captions[Setting] = text("Error_Setting");
    Captions[Loader] = text("MSG_3D_Open_Loader");
    // Service needs these two for the countdown text that Countdown_Tick reads back from it.
    Service.Countdown_Prefix = Captions[Prefix];
    Service.Seconds_Unit = Captions[Unit];
}

void TForm_3D_MSG::Build()
{
    const MSG_3D_Kind_Row* row = MSG_3D_Find_Kind(Service.Kind);
    if (!row)
        return;
    const int n = row->Button_Count();
    const bool countdown = row->Countdown_Ms > 0;
    MSG_3D_Layout l = MSG_3D_Lay_Out(n, countdown, row->Width_Percent);
    const QString text = MSG_3D_Build_Text(Service.Kind, Service.Text,
        Lang_Text ? Lang_Text : std::function<QString(const QString&)>([](const QString& k) { return k; }));
    Message = new Vector_Label(Text_Panel, QStringLiteral("Label_MSG_Text"), text);
    QFont font = Message->Font();
    font.setPixelSize(16);
    // The window grows downwards to hold the whole text (the do-not-show box under it), up to most of the screen;
    // a short text has the window's design size again.
    const qreal below = Service.Not_Show_Box ? 19 + 4 : 4;
    // The text is wrapped at the panel's width with practically unlimited height to measure it.
    // With a panel 133 high, a text of 200 and the tick box, needed is 223 and extra 90; the label
    // then gets 223 - 19 = 204.
    const qreal needed
        = QFontMetricsF(font)
              .boundingRect(QRectF(0, 0, l.Text_Panel.width(), 1e6), Qt::AlignCenter | Qt::TextWordWrap, text)
              .height()
        + below;
    qreal extra = std::max<qreal>(0, std::ceil(needed - l.Text_Panel.height()));
    if (const QScreen* screen = this->screen())
        extra = std::min<qreal>(
            extra, std::max(0, screen->availableGeometry().height() * 9 / 10 - Design_Client.height()));
    Set_Design_Size_3D(Design_Client + QSize(0, int(extra)));
    l.Text_Panel.setHeight(l.Text_Panel.height() + extra);
    l.Strip.translate(0, extra);
    Text_Panel->Set_Bounds(l.Text_Panel.x(), l.Text_Panel.y(), l.Text_Panel.width(), l.Text_Panel.height());
    Strip->Set_Bounds(l.Strip.x(), l.Strip.y(), l.Strip.width(), l.Strip.height());
    Strip->setVisible(l.Strip_Visible);

    Message->Set_Bounds(0, 0, l.Text_Panel.width(), l.Text_Panel.height() - (below - 4));
    Message->Set_Alignment(Qt::AlignCenter);
    Message->Set_Word_Wrap(true);
    Message->Set_Font(font);

    for (int k = 0; k < n; ++k) {
        const MSG_3D_Button type = row->Buttons[size_t(k)];
        // Stays for a button type that none of the branches below names.
        QString caption = QStringLiteral("OK");
        if (type == MSG_3D_Button::Yes)
            caption = Captions[Yes];
        else if (type == MSG_3D_Button::No)
            caption = Captions[No];
        else if (type == MSG_3D_Button::Cancel)
            caption = Captions[Cancel];
        else if (type == MSG_3D_Button::Setting)
            caption = Captions[Setting];
        else if (type == MSG_3D_Button::Loader)
            caption = Captions[Loader];
        auto* button = new Vector_Button(Strip, QStringLiteral("Button_MSG_%1").arg(k + 1), caption);
        const QRectF& r = l.Buttons[size_t(k)];
        button->Set_Bounds(r.x(), r.y(), r.width(), r.height());
        button->setCursor(Qt::PointingHandCursor);
        button->Tag = int(type);
        connect(button, &Vector_Item::Clicked, this, [this, type] {
            // The timer rests while Service handles the press, then runs again so that a tick does
            // the closing. Closing deletes the buttons, which must not happen inside a button's
            // own signal.
            Timer_3D_MSG.stop();
            Indicator->setVisible(false);
            Service.Press(type);
            Timer_3D_MSG.start(Service.Interval_Ms);
        });
        Dynamic_Buttons.push_back(button);
    }
    if (countdown) {
        // Shows the prefix alone until the first tick writes the full text.
        Countdown = new Vector_Label(Strip, QStringLiteral("Label_MSG_Countdown"), Captions[Prefix]);
        Countdown->Set_Bounds(
            l.Countdown_Label.x(), l.Countdown_Label.y(), l.Countdown_Label.width(), l.Countdown_Label.height());
        // Inset by 6 on each side: a slot 24 wide holds a circle 12 wide.
        Indicator->Set_Bounds(
            l.Indicator.x() + 6, l.Indicator.y() + 6, l.Indicator.width() - 12, l.Indicator.height() - 12);
        Indicator->setVisible(true);
        Timer_3D_MSG.start(Service.Interval_Ms);
    } else {
        Indicator->setVisible(false);
    }
    Box->Set_Bounds(2, l.Text_Panel.height() - 19 - 2, l.Text_Panel.width(), 19);
    Box->setVisible(Service.Not_Show_Box);
    // The box is reused, so a tick from the previous message must not carry over.
    Box->Set_Checked(false);
}

void TForm_3D_MSG::Countdown_Tick()
{
    // Asked first, since the same timer serves closing for messages with no countdown.
    if (Service.Countdown_Tick()) {
        Timer_3D_MSG.stop();
        close();
        return;
    }
    // No countdown and no close due: further ticks would have nothing to do.
    if (!Service.Countdown_Running) {
        Timer_3D_MSG.stop();
        return;
    }
    if (Countdown)
        Countdown->Set_Text(Service.Countdown_Text());
}

void TForm_3D_MSG::Destroy_Dynamic()
{
    // Timers call this, never a button of its own: the items can go at once.
    for (Vector_Button* button : Dynamic_Buttons)
        delete button;
    Dynamic_Buttons.clear();
    delete Message;
    delete Countdown;
    // Cleared because Countdown_Tick tests the pointer and the next call deletes both again, which
    // is harmless on null.
    Message = nullptr;
    Countdown = nullptr;
}

void TForm_3D_MSG::closeEvent(QCloseEvent* event)
{
    Window_3D::closeEvent(event);
    Timer_3D_MSG.stop();
    // A message asked for meanwhile is shown by its own start timer, which opens the window again.
    if (!Service.Start_Pending)
        Timer_3D_MSG_run.stop();
    Destroy_Dynamic();
    Box->setVisible(false);
    Indicator->setVisible(false);
    // Closed() is called only for a message that was showing; when it returns true, the display
    // timer opens the window again.
    if (Service.Showing && Service.Closed())
        Timer_3D_MSG_run.start();
}
