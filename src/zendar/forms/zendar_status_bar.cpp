/*
 * Builds a row of small panels and keeps their texts, colours and visibility in step with the link
 * to the controller. A new link status is stored first and then drawn, so the drawing can run
 * again from the stored copy, combined with the connection flag, live data, settings and
 * configuration read from the shared context. Port results go through the port watch, whose
 * blocked state overrides the port panel's text and colour at the next drawing. Status messages
 * arrive through the display and timer interfaces and take the place of the two working-time
 * panels while they show.
 */
#include "zendar/forms/zendar_status_bar.h"
#include "config/configuration.h"
#include "config/settings.h"
#include "link/link_health.h"
#include "link/live_state.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/value_slot.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_texts.h"
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

using Zendar_Panel_Parts::Colour_Panel;

Zendar_Status_Bar::Zendar_Status_Bar(Program_Context& context, QWidget* parent)
    : QWidget(parent)
    , Context(context)
{
    setObjectName(QStringLiteral("Panel_Status_Bar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    Button_Select_ComPort = Zendar_Panel_Parts::Named<QPushButton>(this, "Button_Select_ComPort");
    Button_Select_ComPort->setText(QStringLiteral("I"));
    Button_Select_ComPort->setFixedWidth(22);
    // The button shows only while no controller is connected; it takes the panels' height, so that the bar, and
    // the window above it, keep their height when it comes and goes.
    Button_Select_ComPort->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // Every panel's text is read whole: on two lines when the window is too narrow for one.
    auto panel = [this](const char* name, int width, Qt::TextElideMode elide = Qt::ElideRight) {
        auto* label = new Zendar_Status_Panel(this, elide);
        label->setObjectName(QLatin1String(name));
        label->setMinimumWidth(width);
        label->Set_Whole_Text(true);
        return label;
    };
    // The status bar's texts are plain (not bold) and grow with the window's; each panel is as wide as its text
    // needs, and the port (a device path) gives way first, keeping the device's name when two lines cannot hold it.
    QFont plain = font();
    plain.setBold(false);
    // Set on the bar itself: Qt hands a widget's font down to its children, so the panels need no
    // font of their own.
    setFont(plain);
    Panel_ProtokolStatus = panel("Panel_ProtokolStatus", 22);
    Panel_ProtokolStatus->setFixedWidth(22);
    Panel_PortStatus = panel("Panel_PortStatus", 60, Qt::ElideLeft);
    Panel_ConnectStatus = panel("Panel_ConnectStatus", 70);
    Panel_ConnectStatus_PerCent = panel("Panel_ConnectStatus_PerCent", 40);
    Panel_ConnectStatus_PerCent->Set_Widest_Text(QStringLiteral("100%"));
    Panel_ProgramVersion = panel("Panel_ProgramVersion", 50);
    Panel_ProgramDate = panel("Panel_ProgramDate", 50);
    Panel_WorkGasStatus = panel("Panel_WorkGasStatus", 50);
    Panel_WorkPetrolStatus = panel("Panel_WorkPetrolStatus", 50);
    Panel_ErrorStatus = panel("Panel_ErrorStatus", 160);
    Panel_ErrorStatus->hide();
    Gauge_Transmit = Zendar_Panel_Parts::Named<QProgressBar>(this, "Gauge_Transmit");
    Gauge_Transmit->setRange(0, 50);
    Gauge_Transmit->setMaximumWidth(80);
    Gauge_Transmit->hide();
    Panel_ModeStatus = panel("Panel_ModeStatus", 50);
    layout->addWidget(Button_Select_ComPort);
    layout->addWidget(Panel_ProtokolStatus);
    // Only the port panel (1) and the error panel (2) have a stretch factor, so width the others
    // do not need goes to these two; while the error panel is hidden, the port gets all of it.
    layout->addWidget(Panel_PortStatus, 1);
    layout->addWidget(Panel_ConnectStatus);
    layout->addWidget(new Value_Slot(Panel_ConnectStatus_PerCent));
    layout->addWidget(Panel_ProgramVersion);
    layout->addWidget(Panel_ProgramDate);
    layout->addWidget(Panel_WorkGasStatus);
    layout->addWidget(Panel_WorkPetrolStatus);
    layout->addWidget(Panel_ErrorStatus, 2);
    layout->addWidget(Gauge_Transmit);
    layout->addWidget(Panel_ModeStatus);
    // The link control is looked up at each click, not once here, so the search goes to the one
    // the context holds at that moment.
    connect(Button_Select_ComPort, &QPushButton::clicked, this,
        [this] { Context.Link_Control_Ptr()->Start_Port_Search(); });
    // Only the pace and the action are set here; the timer stands still until Start_Status_Timer.
    // The ring is checked at each timeout because the context may hold none.
    Timer_Error.setInterval(Status_Rotation_Ms);
    connect(&Timer_Error, &QTimer::timeout, this, [this] {
        if (Context.Status_Ring)
            Context.Status_Ring->Show_Next_Status_Message();
    });
}

QString Zendar_Status_Bar::Text_Of(const QString& key) const
{
    return Context.Lang_Text(key);
}

// A colour item is an index into the language's colours: the ground is at the item, the text
// colour at the item after it. The link's states have fixed pairs that do not need a language;
// with none loaded, other items leave the panel's colours as they were.
void Zendar_Status_Bar::Colour_Field(QWidget* panel, int colour_item)
{
    // The bar's own colours for the link's states; the port warning in its colour item.
    switch (colour_item) {
    case Colour_Port_Open:
    case Colour_Connected:
        Colour_Panel(panel, Qt::green, Qt::blue);
        return;
    case Colour_Port_Closed:
    case Colour_Disconnected:
        Colour_Panel(panel, Qt::red, Qt::white);
        return;
    case Colour_No_Data:
        Colour_Panel(panel, QColor(0xFF, 0xAC, 0x00), Qt::black);
        return;
    default:
        break;
    }
    if (!Context.Language)
        return;
    const Color_Items& colours = Context.Language->Colors();
    const QPalette base = panel->palette();
    Colour_Panel(panel, Colour_To_QColor(colours.Get_Color_Item(colour_item), base),
        Colour_To_QColor(colours.Get_Color_Item(colour_item + 1), base));
}

// The status is copied before drawing because Show_Link_State takes no argument and reads the
// member; a later call redraws from the last status received.
void Zendar_Status_Bar::Show_Link_Status(const Link_Status& status)
{
    Status = status;
    Show_Link_State();
}

// Two sources that can change apart meet here: the stored Status, and Link_Connected as the
// context holds it now. The controller's panels follow the flag, the port and connection panels
// mostly the status.
void Zendar_Status_Bar::Show_Link_State()
{
    const bool connected = Context.Link.Link_Connected;
    // The port and connection panels tell the link's state (Link_Status_Line); the controller's panels follow the
    // connection.
    const Link_Status_Fields fields = Link_Status_Line(Status, [this](const QString& key) { return Text_Of(key); });
    using S = Link_Status::State;
    // A blocked port wins over the link's own state, here in the colour and below in the text:
    // even with No_Controller the panel reads "Block" in white on red.
    Colour_Field(Panel_PortStatus, Port_Watch.Blocked() ? Colour_Port_Closed : fields.Port.Colour_Item);
    if (connected) {
        Colour_Panel(Panel_ProgramVersion, Qt::green, Qt::blue);
        Colour_Panel(Panel_ProgramDate, Qt::green, Qt::blue);
        Colour_Panel(Panel_WorkGasStatus, Qt::green, Qt::black);
        Colour_Panel(Panel_WorkPetrolStatus, Qt::yellow, Qt::black);
    } else {
        // The mode panel is reset here but gets no colour in the connected branch: its colour
        // depends on the work mode, and Show_Work_Mode sets it.
        for (QWidget* panel : std::initializer_list<QWidget*> { Panel_ProgramVersion, Panel_ProgramDate,
                 Panel_WorkGasStatus, Panel_WorkPetrolStatus, Panel_ModeStatus })
            Colour_Panel(panel, QColor(), QColor());
    }
    Status_Panel_Inputs in;
    in.Port_Name = Context.Settings ? Context.Settings->Port() : QString();
    in.Connected = connected;
    in.Work_State = Context.Live.Work_State;
    // Without a configuration the program and working-time inputs keep their defaults, as the port
    // name is empty without settings, so the bar can be drawn before either exists.
    if (const Configuration_Class* cfg = Context.Configuration.get()) {
        in.Program_Name = cfg->Program_Name;
        in.Program_Version = cfg->Program_Version;
        in.Program_Date = cfg->Program_Date;
        in.Work_Gas_Minutes = cfg->Work_Gas;
        in.Work_Petrol_Minutes = cfg->Work_Petrol;
    }
    const Status_Panel_Texts texts = Zendar_Status_Panel_Texts(in, [this](const QString& key) { return Text_Of(key); });
    const QString port_text = Port_Watch.Blocked() ? QStringLiteral("Block")
        : Status.Now == S::No_Controller           ? fields.Port.Text
                                                   : texts.Port;
    Panel_PortStatus->setText(port_text);
    // The panel may cut a long device path on the left, so the tool tip carries the same text in
    // full.
    Panel_PortStatus->setToolTip(port_text);
    // Connected: the controller's program, or that no current data comes with its cause; else not connected, or
    // the loader's label while it owns the link.
    const bool own_words = Status.Now == S::No_Data || Status.Now == S::Loader;
    Panel_ConnectStatus->setText(own_words ? fields.Connection.Text : texts.Connect);
    // This must come before Stop_Link_Quality_Display below, which copies this panel's palette to
    // the percentage panel.
    Colour_Field(Panel_ConnectStatus,
        own_words       ? fields.Connection.Colour_Item
            : connected ? Colour_Connected
                        : Colour_Disconnected);
    // The percentage comes from Status only while no current data arrives. In the other states
    // Stop_Link_Quality_Display writes "0%" if the link is not connected, so the loader's text has
    // to be set after it or it would be overwritten.
    if (Status.Now == S::No_Data)
        Show_Link_Quality(Status.Percent, fields.Percent.Colour_Item);
    else
        Stop_Link_Quality_Display();
    // The loader's window shows the quality of its own exchanges: no figure here says otherwise.
    if (Status.Now == S::Loader)
        Panel_ConnectStatus_PerCent->setText(fields.Percent.Text);
    Panel_ProgramVersion->setText(texts.Version);
    Panel_ProgramDate->setText(texts.Date);
    Panel_WorkGasStatus->setText(texts.Work_Gas);
    Panel_WorkPetrolStatus->setText(texts.Work_Petrol);
    // Keep_Mode leaves the mode panel's present text standing, for example one that Show_Work_Mode
    // wrote.
    if (!texts.Keep_Mode)
        Panel_ModeStatus->setText(texts.Mode);
}

// The connection is tested first, so a work state left in the live data from an earlier connection
// is not shown.
void Zendar_Status_Bar::Show_Work_Mode()
{
    if (!Context.Link.Link_Connected) {
        Panel_ModeStatus->clear();
        Colour_Panel(Panel_ModeStatus, QColor(), QColor());
        return;
    }
    switch (Context.Live.Work_State) {
    case Work_State_Petrol:
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Petrol")));
        Colour_Panel(Panel_ModeStatus, Qt::yellow, Qt::black);
        break;
    case Work_State_Automatic:
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Automat")));
        Colour_Panel(Panel_ModeStatus, Qt::cyan, Qt::black);
        break;
    case Work_State_Gas:
        Panel_ModeStatus->setText(Text_Of(QStringLiteral("Panel_WorkMode_Gas")));
        Colour_Panel(Panel_ModeStatus, Qt::green, Qt::black);
        break;
    // A work state not listed here leaves the last mode's text and colours in place.
    default:
        break;
    }
}

void Zendar_Status_Bar::Show_Connected(bool connected)
{
    Panel_ProtokolStatus->setVisible(connected);
    Button_Select_ComPort->setVisible(!connected);
}

// Only the open and closed colour items reach the port watch; any other gives the event None. The
// event is just returned, so acting on it is the caller's part. No colour is set here:
// Show_Link_State does that from Status and from Port_Watch.Blocked(), which this call may have
// changed. An empty text keeps the one shown.
Zendar_Port_Watch::Event Zendar_Status_Bar::Port_Status(const QString& text, int colour_item)
{
    Zendar_Port_Watch::Event event = Zendar_Port_Watch::Event::None;
    if (colour_item == Colour_Port_Open)
        event = Port_Watch.Port_Opened();
    else if (colour_item == Colour_Port_Closed)
        event = Port_Watch.Port_Failed();
    // The port panel shows the stored port name in the colours of the port's state.
    if (!text.isEmpty())
        Panel_PortStatus->setText(text);
    return event;
}

// A reply turns the lamp green; every other colour item turns it blue.
void Zendar_Status_Bar::Show_Protocol_Activity(int colour_item)
{
    Colour_Panel(Panel_ProtokolStatus, colour_item == Colour_Protocol_Reply ? Qt::green : Qt::blue, Qt::white);
}

// The figure is written before the language is checked, so without one it still shows, in the
// colours the panel has. With percent 42 and colour item n the text is "42%", on the colour at n
// and written in the colour at n + 1.
void Zendar_Status_Bar::Show_Link_Quality(int percent, int colour_item)
{
    Panel_ConnectStatus_PerCent->setText(QString::number(percent) + QLatin1Char('%'));
    if (!Context.Language)
        return;
    const Color_Items& colours = Context.Language->Colors();
    QPalette palette = Panel_ConnectStatus_PerCent->palette();
    palette.setColor(QPalette::Window, Colour_To_QColor(colours.Get_Color_Item(colour_item), palette));
    palette.setColor(QPalette::WindowText, Colour_To_QColor(colours.Get_Color_Item(colour_item + 1), palette));
    Panel_ConnectStatus_PerCent->setPalette(palette);
}

// While connected, the last figure stays and only its colours go back to those of the connection
// panel; the text falls to "0%" only when the link is not connected.
void Zendar_Status_Bar::Stop_Link_Quality_Display()
{
    Panel_ConnectStatus_PerCent->setPalette(Panel_ConnectStatus->palette());
    if (!Context.Link.Link_Connected)
        Panel_ConnectStatus_PerCent->setText(QStringLiteral("0%"));
}

// The panel is written directly and Status is not changed, so the next Show_Link_State replaces
// this text and colour. The protocol lamp keeps its visibility, unlike in Show_Connected.
void Zendar_Status_Bar::Show_No_Port()
{
    Panel_PortStatus->setText(Text_Of(QStringLiteral("No_port")));
    Colour_Panel(Panel_PortStatus, Qt::red, Qt::white);
    Button_Select_ComPort->setVisible(true);
}

// The two working-time panels are hidden to make room and come back only with Hide_Status, so each
// run of messages has to end with that call. Without a language the text still shows, in the
// panel's present colours.
void Zendar_Status_Bar::Show_Status(const Status_Colour& colour, const QString& text)
{
    // Each text in its own colours: a warning is not drawn as good news.
    if (Context.Language) {
        const Color_Items& colours = Context.Language->Colors();
        const QPalette base = Panel_ErrorStatus->palette();
        Colour_Panel(Panel_ErrorStatus, Colour_To_QColor(colours.Get_Color_Item(colour.Item), base),
            Colour_To_QColor(colours.Get_Color_Item(colour.Item + 1), base));
    }
    Panel_ErrorStatus->setText(text);
    Panel_ErrorStatus->setVisible(true);
    Panel_WorkGasStatus->setVisible(false);
    Panel_WorkPetrolStatus->setVisible(false);
}

void Zendar_Status_Bar::Hide_Status()
{
    Panel_ErrorStatus->clear();
    Colour_Panel(Panel_ErrorStatus, QColor(), QColor());
    Panel_ErrorStatus->setVisible(false);
    Panel_WorkGasStatus->setVisible(true);
    Panel_WorkPetrolStatus->setVisible(true);
}
