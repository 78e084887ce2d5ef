#include "zendar/forms/zendar_injector_panel.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "link/live_state.h"
#include "link/request_loop.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/value_slot.h"
#include "platform/forms/wrapped_label.h"
#include "program/program_context.h"
#include "program/program_link.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_texts.h"
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using Zendar_Panel_Parts::Named;
using Zendar_Panel_Parts::Status_Label;

namespace
{
// The gas times while the injectors pre-heat: light green, apart from the panel's lime.
const QColor Preheating_Gas_Colour(0x9B, 0xFF, 0x9B);

QFrame* Framed(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    Zendar_Panel_Parts::Frame_Panel(frame, name);
    return frame;
}
} // namespace

Zendar_Injector_Panel::Zendar_Injector_Panel(Program_Context& context, QWidget* parent)
    : QWidget(parent)
    , Context(context)
{
    setObjectName(QStringLiteral("Panel_Injectors"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel_Petrol = Framed(this, "Panel_Petrol");
    Panel_Gas = Framed(this, "Panel_Gas");
    Panel_GEN_Jets = Framed(this, "Panel_GEN_Jets");
    QWidget* jets = Panel_GEN_Jets;
    Label_Petrol = Named<QLabel>(Panel_Petrol, "Label_Petrol");
    Label_Gas = Named<QLabel>(Panel_Gas, "Label_Gas");
    auto* petrol = new QGridLayout(Panel_Petrol);
    auto* gas = new QGridLayout(Panel_Gas);
    // Tight rows: the quick setup above needs the height in the smallest window.
    for (QGridLayout* grid : { petrol, gas }) {
        grid->setContentsMargins(6, 3, 6, 3);
        grid->setVerticalSpacing(2);
    }
    petrol->addWidget(Label_Petrol, 0, 0, 1, 4);
    gas->addWidget(Label_Gas, 0, 0, 1, 2);
    Label_Preheating = Named<QLabel>(Panel_Gas, "Label_Preheating");
    Label_Preheating->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label_Preheating->setText(QStringLiteral("Preheating"));
    // The caption keeps its place while hidden: the rows do not move when pre-heating starts or ends.
    Keep_Place_When_Hidden(Label_Preheating);
    Label_Preheating->setVisible(false);
    gas->addWidget(Label_Preheating, 0, 2, 1, 2);
    for (int i = 0; i < 8; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        Panel_Petrol_Time[size_t(i)] = Status_Label(Panel_Petrol, ("Panel_Petrol_Time" + n).constData(), 44);
        Panel_Gas_Time[size_t(i)] = Status_Label(Panel_Gas, ("Panel_Gas_Time" + n).constData(), 44);
        Button_Gas_Inject[size_t(i)] = Named<QPushButton>(Panel_Gas, ("Button_Gas_Inject" + n).constData());
        Button_Gas_Inject[size_t(i)]->setCheckable(true);
        Button_Gas_Inject[size_t(i)]->setText(QString::number(i + 1));
        Button_Gas_Inject[size_t(i)]->setMinimumWidth(30);
        // The cells of cylinders beyond the count keep their place: the panels do not change height with the count.
        for (QWidget* cell : std::initializer_list<QWidget*> {
                 Panel_Petrol_Time[size_t(i)], Panel_Gas_Time[size_t(i)], Button_Gas_Inject[size_t(i)] })
            Keep_Place_When_Hidden(cell);
        const int row = 1 + (i / 4) * 2;
        petrol->addWidget(new Value_Slot(Panel_Petrol_Time[size_t(i)]), row, i % 4);
        gas->addWidget(new Value_Slot(Panel_Gas_Time[size_t(i)]), row, i % 4);
        gas->addWidget(Button_Gas_Inject[size_t(i)], row + 1, i % 4);
        connect(Button_Gas_Inject[size_t(i)], &QPushButton::clicked, this, [this] { Zendar_Gas_Injector_Pressed(); });
        // Every way a button goes down or up (a press, a hot key, the check, the link's own state) tells the link
        // which injectors a forcing request names.
        connect(
            Button_Gas_Inject[size_t(i)], &QPushButton::toggled, this, [this] { Zendar_Injector_Buttons_Changed(); });
    }
    // The panels keep their rows together at the top when the window grows.
    petrol->setRowStretch(5, 1);
    gas->setRowStretch(5, 1);
    Button_Gas_Inject_All = Named<QPushButton>(Panel_Gas, "Button_Gas_Inject_All");
    Button_Gas_Inject_All->setCheckable(true);
    Button_Gas_Inject_All->setText(QStringLiteral("A"));
    // Beside the injectors' rows, as tall as they are: its lines never change its height.
    gas->addWidget(Button_Gas_Inject_All, 1, 4, 4, 1);
    Button_Gas_Inject_All->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    // Its text (the injectors on gas, four to a line) never moves the panels: the button's width is that of its
    // widest text, set again when its font changes.
    Button_Gas_Inject_All->installEventFilter(this);
    Fit_All_Injectors_Button();
    connect(Button_Gas_Inject_All, &QPushButton::clicked, this, [this] { Zendar_Toggle_All_Gas_Injectors(); });
    auto* jets_layout = new QVBoxLayout(jets);
    Label_GEN_Jets = Named<Wrapped_Label>(jets, "Label_GEN_Jets");
    Label_GEN_Jets->setWordWrap(true);
    Label_GEN_Jets->setAlignment(Qt::AlignCenter);
    Image_GEN_Jets = Named<QLabel>(jets, "Image_GEN_Jets");
    Image_GEN_Jets->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Image_GEN_Jets->setFixedHeight(24);
    // A hidden bar keeps its place, so the panels beside it do not move.
    Keep_Place_When_Hidden(Image_GEN_Jets);
    Image_GEN_Jets->installEventFilter(this);
    jets_layout->addWidget(Label_GEN_Jets);
    jets_layout->addWidget(Image_GEN_Jets);
    jets_layout->addStretch();
    layout->addWidget(Panel_Petrol, 4);
    layout->addWidget(Panel_Gas, 5);
    layout->addWidget(jets, 2);
    Zendar_Panel_Parts::Colour_Panel(Panel_Petrol, Qt::yellow, Qt::black);
    Zendar_Panel_Parts::Colour_Panel(Panel_Gas, Qt::green, Qt::black);
    // A forced injector must be told from a free one at a glance: down is dark green with white text; the
    // all-injectors button with only some of them down is not down: it stays raised, light green, and names them.
    Panel_Gas->setStyleSheet(QStringLiteral(
        "QPushButton:checked { background: #007000; color: white; font-weight: bold; border: 2px inset #004000; }"
        "QPushButton[partial=\"true\"] { background: #9BFF9B; color: black; font-weight: bold;"
        " border: 2px outset #007000; }"));
    Show_Forced_Injectors();
}

void Zendar_Injector_Panel::Show_Forced_Injectors()
{
    const int count = Injector_Buttons();
    QStringList down;
    for (int i = 0; i < count; ++i)
        if (Button_Gas_Inject[size_t(i)]->isChecked())
            down << QString::number(i + 1);
    const bool partial = !down.isEmpty() && down.size() < count;
    QString text = QStringLiteral("A");
    for (qsizetype i = 0; i < down.size(); i += 4)
        text += QLatin1Char('\n') + down.mid(i, 4).join(QLatin1Char(' '));
    Button_Gas_Inject_All->setText(partial ? text : QStringLiteral("A"));
    if (Button_Gas_Inject_All->property("partial").toBool() != partial) {
        Button_Gas_Inject_All->setProperty("partial", partial);
        // The style sheet reads the property only when the button is polished again.
        Button_Gas_Inject_All->style()->unpolish(Button_Gas_Inject_All);
        Button_Gas_Inject_All->style()->polish(Button_Gas_Inject_All);
    }
}

int Zendar_Injector_Panel::Injector_Buttons() const
{
    return Injector_Buttons_For(Context.Configuration ? Context.Configuration->Inject_Num : 4);
}

void Zendar_Injector_Panel::Show_Live_Data(const Live_State& live, bool no_gas_injection)
{
    const bool preheating = live.Valid && no_gas_injection;
    if (preheating != Preheating_Shown) {
        Preheating_Shown = preheating;
        Label_Preheating->setVisible(preheating);
        const QColor background = preheating ? Preheating_Gas_Colour : Panel_Gas->palette().color(QPalette::Window);
        for (QLabel* value : Panel_Gas_Time)
            Zendar_Panel_Parts::Colour_Panel(value, background, Qt::black);
    }
    Apply_Injector_Buttons();
    const auto text
        = [&live](double value, int decimals) { return live.Valid ? Fixed_Text(value, decimals) : QString(); };
    const int count = Injector_Buttons();
    for (int i = 0; i < 8; ++i) {
        const bool used = i < count;
        Panel_Petrol_Time[size_t(i)]->setVisible(used);
        Panel_Gas_Time[size_t(i)]->setVisible(used);
        Button_Gas_Inject[size_t(i)]->setVisible(used);
        Panel_Petrol_Time[size_t(i)]->setText(text(live.Shown_Petrol_Time[size_t(i)] / 1000.0, 2));
        Panel_Gas_Time[size_t(i)]->setText(text(live.Shown_Gas_Time[size_t(i)] / 1000.0, 2));
    }
    Show_Forced_Injectors();
    Zendar_Jets_Draw();
}

void Zendar_Injector_Panel::Zendar_Jets_Prepare()
{
    int minimum = 0;
    int maximum = 0;
    if (Context.Configuration)
        Injector_Idle_Time_Range(
            Option_Index(Context.Configuration->Inject_Type, Injector_Type_List()), minimum, maximum);
    Jet_Zones = GEN_Jets_Prepare(minimum, maximum, Image_GEN_Jets->width());
    Jets_Drawn = {};
    Image_GEN_Jets->clear();
}

void Zendar_Injector_Panel::Zendar_Jets_Draw()
{
    // Only at idle, and only for a type with a recommended range.
    const Live_State& live = Context.Live;
    if (live.Engine_Speed >= GEN_Jets_Hide_RPM || !Jet_Zones.Valid) {
        Image_GEN_Jets->setVisible(false);
        return;
    }
    // Drawn again only when the marker or the zones moved, not at every reply.
    const std::array<int, 4> drawn
        = { live.Average_Gas_Time, Jet_Zones.Width, Jet_Zones.Base, Image_GEN_Jets->height() };
    if (drawn != Jets_Drawn || Image_GEN_Jets->pixmap().isNull()) {
        Jets_Drawn = drawn;
        Image_GEN_Jets->setPixmap(QPixmap::fromImage(
            Draw_Injector_Size_Bar(Jet_Zones, Image_GEN_Jets->height(), live.Average_Gas_Time, Jet_Colours)));
    }
    Image_GEN_Jets->setVisible(true);
}

void Zendar_Injector_Panel::Zendar_Enable_Gas_Injector_Buttons(bool enabled)
{
    Buttons_Wanted = enabled;
    Apply_Injector_Buttons();
}

void Zendar_Injector_Panel::Apply_Injector_Buttons()
{
    const bool usable = Buttons_Wanted && !(Injectors_Owned && Injectors_Owned());
    Button_Gas_Inject_All->setEnabled(usable);
    for (QPushButton* button : Button_Gas_Inject)
        button->setEnabled(usable);
}

void Zendar_Injector_Panel::Zendar_Set_Gas_Injector_Buttons(bool down)
{
    Button_Gas_Inject_All->setChecked(down);
    const int count = Injector_Buttons();
    for (int i = 0; i < count; ++i)
        Button_Gas_Inject[size_t(i)]->setChecked(down);
}

bool Zendar_Injector_Panel::Zendar_Any_Gas_Injector_On()
{
    const int count = Injector_Buttons();
    bool any = false;
    for (int i = 0; i < count; ++i)
        any = any || Button_Gas_Inject[size_t(i)]->isChecked();
    Button_Gas_Inject_All->setChecked(any);
    return any;
}

void Zendar_Injector_Panel::Zendar_Injector_Buttons_Changed()
{
    Show_Forced_Injectors();
    if (!Context.Link_Owner)
        return;
    const int count = Injector_Buttons();
    Link_Controls& controls = Context.Link_Owner->Controls();
    for (size_t i = 0; i < controls.Gas_Force_Down.size(); ++i)
        controls.Gas_Force_Down[i] = int(i) < count && Button_Gas_Inject[i]->isChecked();
}

void Zendar_Injector_Panel::Zendar_Toggle_All_Gas_Injectors()
{
    if (!Context.Link.Link_Connected)
        return;
    const bool down = Button_Gas_Inject_All->isChecked();
    Zendar_Set_Gas_Injector_Buttons(down);
    Zendar_Panel_Parts::Set_Pending_Request(
        Context, down ? Request_Code::Gas_Forcing : Request_Code::Petrol, Request_Cause::Control);
}

void Zendar_Injector_Panel::Zendar_Gas_Injector_Pressed()
{
    if (!Zendar_Any_Gas_Injector_On())
        Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Petrol, Request_Cause::Control);
    else if (Context.Link.Link_Connected)
        Zendar_Panel_Parts::Set_Pending_Request(Context, Request_Code::Gas_Forcing, Request_Cause::Control);
}

void Zendar_Injector_Panel::Zendar_Injector_Hot_Key(int key)
{
    Apply_Injector_Buttons();
    if (key == Qt::Key_A || key == Qt::Key_Asterisk) {
        if (Button_Gas_Inject_All->isEnabled()) {
            Button_Gas_Inject_All->toggle();
            Zendar_Toggle_All_Gas_Injectors();
        }
        return;
    }
    const int n = Injector_Hot_Key_Button(key);
    if (n == 0)
        return;
    QPushButton* button = Button_Gas_Inject[size_t(n - 1)];
    if (n > Injector_Buttons() || !button->isEnabled())
        return;
    button->toggle();
    Zendar_Gas_Injector_Pressed();
}

void Zendar_Injector_Panel::Apply_Captions(const std::function<QString(const QString&)>& text)
{
    Label_Preheating->setText(text(QStringLiteral("Preheating")));
}

void Zendar_Injector_Panel::Apply_Hints(
    const std::function<QString(const QString&)>& text, const std::function<void(QWidget*, const QString&)>& hint)
{
    hint(Button_Gas_Inject_All, All_Injectors_Hint(text));
    static const char* const Hot_Keys = "ZXCVBN";
    const QString injector = text(QStringLiteral("Button_Gas_Fors_Hint"));
    for (int i = 0; i < 8; ++i) {
        const QString key
            = i < 6 ? QStringLiteral("\"") + QLatin1Char(Hot_Keys[i]) + QStringLiteral("\" - ") : QString();
        hint(Button_Gas_Inject[size_t(i)], key + QString::number(i + 1) + QLatin1Char(' ') + injector);
    }
}

void Zendar_Injector_Panel::Fit_All_Injectors_Button()
{
    QFont bold = Button_Gas_Inject_All->font();
    bold.setBold(true);
    Button_Gas_Inject_All->setFixedWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("1 2 3 4")) + 20);
}

bool Zendar_Injector_Panel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Button_Gas_Inject_All && event->type() == QEvent::FontChange)
        Fit_All_Injectors_Button();
    // The bar's zones are in pixels of its width.
    if (watched == Image_GEN_Jets && event->type() == QEvent::Resize) {
        Zendar_Jets_Prepare();
        Zendar_Jets_Draw();
    }
    return QWidget::eventFilter(watched, event);
}
