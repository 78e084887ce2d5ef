/*
 * Shows the car's switch panel and turns clicks on its two buttons into requests to the
 * controller. The LED state lives in the Panel object inside the painted widget; reported work
 * states, level readings and timer ticks change that object, and the widget is then repainted from
 * it. A click only leaves a pending request and does not touch the LEDs, which change when a new
 * work state is reported.
 */
#include "zendar/forms/zendar_switch_panel.h"
#include "link/live_state.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_widgets.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Zendar_Panel_Parts::Named;

namespace
{
} // namespace

Zendar_Switch_Panel::Zendar_Switch_Panel(Program_Context& context, QWidget* parent)
    : QWidget(parent)
    , Context(context)
{
    setObjectName(QStringLiteral("Panel_Control"));
    auto* control = new QVBoxLayout(this);
    control->setContentsMargins(0, 0, 0, 0);
    Panel_Pult = new Zendar_Pult(this);
    Panel_Pult->setObjectName(QStringLiteral("Panel_Pult"));
    Label_Pult_Vireto = Named<QLabel>(Panel_Pult, "Label_Pult_Vireto");
    Label_Pult_Vireto->setAlignment(Qt::AlignCenter);
    auto* pult_layout = new QVBoxLayout(Panel_Pult);
    pult_layout->setContentsMargins(2, 2, 2, 2);
    // The stretch above the name pushes it to the lower edge, clear of the LEDs painted at the
    // top.
    pult_layout->addStretch();
    pult_layout->addWidget(Label_Pult_Vireto);
    auto* pult_buttons = new QHBoxLayout;
    Label_Btn_Pult_Gas = Named<QPushButton>(this, "Label_Btn_Pult_Gas");
    Label_Btn_Pult_Gas->setText(QStringLiteral("G"));
    Label_Btn_Pult_Petrol = Named<QPushButton>(this, "Label_Btn_Pult_Petrol");
    Label_Btn_Pult_Petrol->setText(QStringLiteral("P"));
    pult_buttons->addWidget(Label_Btn_Pult_Gas);
    pult_buttons->addWidget(Label_Btn_Pult_Petrol);
    control->addWidget(Panel_Pult, 1);
    control->addLayout(pult_buttons);
    connect(Label_Btn_Pult_Gas, &QPushButton::clicked, this, [this] { Label_Btn_Pult_GasClick(); });
    connect(Label_Btn_Pult_Petrol, &QPushButton::clicked, this, [this] { Label_Btn_Pult_PetrolClick(); });
    // Each tick gets the current work state, and the pace is read again afterwards, so a tick that
    // changes the pace or ends the blinking takes effect at once.
    connect(&Timer_Pult, &QTimer::timeout, this, [this] {
        Panel_Pult->Panel.Tick(Context.Live.Work_State);
        Pult_Changed();
    });
}

void Zendar_Switch_Panel::Label_Btn_Pult_GasClick()
{
    if (Context.Live.Work_State != Work_State_Gas)
        Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Automatic, Request_Cause::Control);
}

// Unlike the gas button, this one makes its request even when the controller already reports
// petrol.
void Zendar_Switch_Panel::Label_Btn_Pult_PetrolClick()
{
    Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Petrol, Request_Cause::Control);
}

// A running timer is restarted only when the pace differs, because QTimer::start begins the wait
// anew. Show_Work_State comes here at every report: with a pace of 500 ms and reports every 200
// ms, an unconditional start would keep the timer from ever firing.
void Zendar_Switch_Panel::Pult_Changed()
{
    const int interval = Panel_Pult->Panel.Timer_Ms();
    if (interval == 0)
        Timer_Pult.stop();
    else if (!Timer_Pult.isActive() || Timer_Pult.interval() != interval)
        Timer_Pult.start(interval);
    Panel_Pult->update();
}

void Zendar_Switch_Panel::Zendar_Init_Pult(const QString& name)
{
    Label_Pult_Vireto->setText(name);
    // The same dark colour as the ground Zendar_Pult paints, so the name blends into the picture.
    Zendar_Panel_Parts::Colour_Panel(Label_Pult_Vireto, QColor(0x20, 0x20, 0x28), Qt::white);
    for (QPushButton* letter : { Label_Btn_Pult_Gas, Label_Btn_Pult_Petrol }) {
        QPalette palette = letter->palette();
        palette.setColor(QPalette::ButtonText, Qt::black);
        letter->setPalette(palette);
    }
    Off();
}

void Zendar_Switch_Panel::Off()
{
    Panel_Pult->Panel.Off();
    Pult_Changed();
}

// A mode is entered only when it differs from the current one, so repeated reports do not start it
// over. An unlisted work state keeps the mode; the picture is refreshed in every case.
void Zendar_Switch_Panel::Show_Work_State(int work_state)
{
    Switch_Panel& pult = Panel_Pult->Panel;
    switch (work_state) {
    case Work_State_Petrol:
        if (pult.Current_Mode() != Switch_Panel::Mode::Petrol)
            pult.Petrol();
        break;
    case Work_State_Automatic:
        if (pult.Current_Mode() != Switch_Panel::Mode::Automatic)
            pult.Automatic();
        break;
    case Work_State_Gas:
        if (pult.Current_Mode() != Switch_Panel::Mode::Gas)
            pult.Gas();
        break;
    default:
        break;
    }
    Pult_Changed();
}

bool Zendar_Switch_Panel::Follows_Level() const
{
    return Panel_Pult->Panel.Follows_Level();
}

// Readings that arrive outside a level-following mode are dropped, so they cannot overwrite that
// mode's LEDs. The blink timer is not touched, only the picture.
void Zendar_Switch_Panel::Zendar_Show_Level_LEDs(bool red, const std::array<bool, 5>& green)
{
    if (!Panel_Pult->Panel.Follows_Level())
        return;
    Panel_Pult->Panel.Show_Level(red, green);
    Panel_Pult->update();
}
