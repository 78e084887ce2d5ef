// The bottom bar of the main window: work mode, the injector buttons, their hints and the status fields.
#include "ui2d/forms/viretogas_bar.h"
#include "config/cfg_page_rules.h"
#include "link/link_session.h"
#include "link/request_loop.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/status_field.h"
#include "platform/forms/value_slot.h"
#include "program/language_services.h"
#include "program/program_context.h"
#include "ui2d/forms/main_window_colours.h"
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>

namespace
{
// A bevelled panel of the bottom bar that holds one status label.
QFrame* Status_Panel(QWidget* parent, const QString& name)
{
    // Its label changes with the link's state at every reply: the bevel is not drawn again for it.
    QFrame* panel = new Cached_Look<QFrame>(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(1, 1, 1, 1);
    return panel;
}

// The hot key of each injector button, shown before its hint.
const char* const Injector_Keys[6] = { "Z", "X", "C", "V", "B", "N" };

// The bar's hints go to the help line when the mouse comes over a button.
class Bar_Hints : public QObject
{
public:
    Bar_Hints(ViretoGAS_Bar& bar, QObject* parent)
        : QObject(parent)
        , Bar(bar)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The hint is sent on moves as well as on entry, so it comes back if another text has
        // replaced it while the mouse stayed over the button.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
            if (auto* widget = qobject_cast<QWidget*>(watched))
                Bar.Bar_Hint(widget);
        // The event is only observed: returning false lets the button handle it as usual.
        return false;
    }

private:
    // Held by reference, so the bar object must outlive this filter, whose parent is Panel_Bar.
    ViretoGAS_Bar& Bar;
};

// The bar's texts keep the main window's translation context.
QString Bar_Tr(const char* text)
{
    return QCoreApplication::translate("TForm_ViretoGAS", text);
}
} // namespace

ViretoGAS_Bar::ViretoGAS_Bar(Program_Context& context)
    : Bar_Context(context)
{
}

// Creates the controls from left to right, in the order they are added to the layout. The status,
// link and injector methods use these pointers without a check, so this has to run before them.
void ViretoGAS_Bar::Build_Bottom_Bar(QWidget* parent)
{
    Panel_Bar = Named<QFrame>(parent, QStringLiteral("Panel_Bar"));
    Panel_Bar->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(Panel_Bar);
    bar->setContentsMargins(4, 2, 4, 2);
    Button_Select_ComPort = Named<QPushButton>(Panel_Bar, QStringLiteral("Button_Select_ComPort"), QStringLiteral("I"));
    Button_Select_ComPort->setFixedWidth(22);
    bar->addWidget(Button_Select_ComPort);
    Button_WorkMode = Named<QPushButton>(Panel_Bar, QStringLiteral("Button_WorkMode"), Bar_Tr("&Mode"));
    bar->addWidget(Button_WorkMode);
    Panel_WorkMode = Status_Panel(Panel_Bar, QStringLiteral("Panel_WorkMode"));
    Label_WorkMode = Named<QLabel>(Panel_WorkMode, QStringLiteral("Label_WorkMode"), QStringLiteral(" "));
    Label_WorkMode->setMinimumWidth(100);
    Label_WorkMode->setAlignment(Qt::AlignCenter);
    Label_WorkMode->setAutoFillBackground(true);
    Panel_WorkMode->layout()->addWidget(new Value_Slot(Label_WorkMode));
    bar->addWidget(Panel_WorkMode);
    bar->addSpacing(12);
    for (int i = 0; i < 8; ++i) {
        // Array indexes start at 0, while names and captions start at 1: index 0 is
        // Button_Gas_Fors1 with the caption "1".
        Button_Gas_Fors[i]
            = Named<QPushButton>(Panel_Bar, QStringLiteral("Button_Gas_Fors%1").arg(i + 1), QString::number(i + 1));
        // The checked state is the forcing choice itself: Any_Injector_Forced and
        // Injector_Buttons_Changed read it from the button, and no separate copy is kept in the
        // bar.
        Button_Gas_Fors[i]->setCheckable(true);
        Button_Gas_Fors[i]->setFixedWidth(34);
        bar->addWidget(Button_Gas_Fors[i]);
    }
    Button_Gas_Fors_All = Named<QPushButton>(Panel_Bar, QStringLiteral("Button_Gas_Fors_All"), Bar_Tr("All"));
    Button_Gas_Fors_All->setCheckable(true);
    Button_Gas_Fors_All->setFixedWidth(44);
    bar->addWidget(Button_Gas_Fors_All);
    bar->addSpacing(12);
    Button_Input = Named<QPushButton>(Panel_Bar, QStringLiteral("Button_Input"), Bar_Tr("Step by step"));
    bar->addWidget(Button_Input);
    bar->addStretch();
    Label_Status = Named<QLabel>(Panel_Bar, QStringLiteral("Label_Status"), QStringLiteral(" "));
    // A long text (a car file's warning) is cut at the bar's end rather than widen the window past the screen.
    Label_Status->setMinimumWidth(1);
    // Takes no room in the bar until Show_Status has a text for it; Hide_Status returns it to this
    // state.
    Label_Status->setVisible(false);
    bar->addWidget(Label_Status);
    Gauge_Transmit = Named<QProgressBar>(Panel_Bar, QStringLiteral("Gauge_Transmit"));
    Gauge_Transmit->setFixedWidth(120);
    Gauge_Transmit->setVisible(false);
    bar->addWidget(Gauge_Transmit);
    Panel_ProtokolStatus = Named<QFrame>(Panel_Bar, QStringLiteral("Panel_ProtokolStatus"));
    auto* lamp_layout = new QHBoxLayout(Panel_ProtokolStatus);
    lamp_layout->setContentsMargins(0, 0, 0, 0);
    Label_ProtokolStatus = Named<QLabel>(Panel_ProtokolStatus, QStringLiteral("Label_ProtokolStatus"));
    // A lamp: its colour is all it shows.
    Label_ProtokolStatus->clear();
    // With its text cleared the label has no useful size of its own, so the lamp's size is fixed
    // here.
    Label_ProtokolStatus->setFixedSize(14, 14);
    Label_ProtokolStatus->setAutoFillBackground(true);
    lamp_layout->addWidget(Label_ProtokolStatus);
    Panel_ProtokolStatus->setVisible(false);
    bar->addWidget(Panel_ProtokolStatus);
    // Each status label lies on a panel of its own, which takes the presses.
    Panel_ConnectStatus = Status_Panel(Panel_Bar, QStringLiteral("Panel_ConnectStatus"));
    // The connection's and the port's states are read whole: on two lines when the bar is too narrow for one.
    auto* connection
        = Named<Status_Field>(Panel_ConnectStatus, QStringLiteral("Label_ConnectStatus"), QStringLiteral(" "));
    connection->setMinimumWidth(140);
    connection->Set_Whole_Text(true);
    connection->Set_Side_Margin(2);
    Label_ConnectStatus = connection;
    Label_ConnectStatus->setAlignment(Qt::AlignCenter);
    Label_ConnectStatus->setAutoFillBackground(true);
    Panel_ConnectStatus->layout()->addWidget(new Value_Slot(Label_ConnectStatus));
    bar->addWidget(Panel_ConnectStatus);
    Panel_ConnectStatus_PerCent = Status_Panel(Panel_Bar, QStringLiteral("Panel_ConnectStatus_PerCent"));
    Label_ConnectStatus_PerCent = Named<QLabel>(
        Panel_ConnectStatus_PerCent, QStringLiteral("Label_ConnectStatus_PerCent"), QStringLiteral("0%"));
    Label_ConnectStatus_PerCent->setFixedWidth(44);
    Label_ConnectStatus_PerCent->setAlignment(Qt::AlignCenter);
    Label_ConnectStatus_PerCent->setAutoFillBackground(true);
    Panel_ConnectStatus_PerCent->layout()->addWidget(new Value_Slot(Label_ConnectStatus_PerCent));
    bar->addWidget(Panel_ConnectStatus_PerCent);
    Panel_PortStatus = Status_Panel(Panel_Bar, QStringLiteral("Panel_PortStatus"));
    auto* port = Named<Status_Field>(Panel_PortStatus, QStringLiteral("Label_PortStatus"), QStringLiteral(" "));
    port->setAutoFillBackground(true);
    port->setMinimumWidth(120);
    port->Set_Whole_Text(true);
    port->Set_Side_Margin(2);
    Label_PortStatus = port;
    Label_PortStatus->setAlignment(Qt::AlignCenter);
    Panel_PortStatus->layout()->addWidget(new Value_Slot(Label_PortStatus));
    bar->addWidget(Panel_PortStatus);
}

QString ViretoGAS_Bar::Text_Of(const QString& key) const
{
    return Bar_Context.Lang_Text(key);
}

// Colour items are read in pairs: the given item and the one after it, so item 10 also uses 11.
// Callers pass the first of the pair.
void ViretoGAS_Bar::Colour_Label(QWidget* label, int colour_item)
{
    // The colour table belongs to the language services; until they exist the label keeps the
    // colours it has.
    if (!Bar_Context.Language)
        return;
    const Color_Items& colours = Bar_Context.Language->Colors();
    const QPalette palette = label->palette();
    Put_Status_Colours(label, Colour_To_QColor(colours.Get_Color_Item(colour_item), palette),
        Colour_To_QColor(colours.Get_Color_Item(colour_item + 1), palette), Over_Skin());
}

void ViretoGAS_Bar::Show_Status(const Status_Colour& colour, const QString& text)
{
    // Each text in its own colours (a warning is not drawn as good news); over a skin the strip is transparent
    // unless the colour scheme is on.
    const bool colours_on = Bar_Context.Settings && Bar_Context.Settings->Colors_ON;
    // Missing settings count as the colour scheme being off. Without a skin the background is
    // filled in either case.
    Label_Status->setAutoFillBackground(!Over_Skin() || colours_on);
    Colour_Label(Label_Status, colour.Item);
    Label_Status->setText(text);
    Label_Status->setVisible(true);
}

void ViretoGAS_Bar::Hide_Status()
{
    Label_Status->clear();
    Label_Status->setVisible(false);
}

// Records whether the buttons are wanted, then enables them only if no run owns the injectors. The
// wish and the ownership are kept apart so that the end of a run can bring back the state asked
// for in the meantime.
void ViretoGAS_Bar::Enable_Injector_Buttons(bool enable)
{
    // The simulator holds the buttons as it set them.
    if (Simulator_On())
        return;
    // While Inject_Set_Down() holds, a request to disable is dropped before it is recorded; a
    // request to enable still goes through.
    if (!enable && Inject_Set_Down())
        return;
    // Stored before the ownership is mixed in. Stored afterwards, a run would overwrite the wish
    // with false and the buttons would stay disabled when it ends.
    Injector_Buttons_Wanted = enable;
    enable = enable && !Injectors_Owned_By_Run;
    // A button of an injector the car does not have would force nothing the fitter could hear.
    const int cylinders = Cylinder_Count > 0 ? std::min(Cylinder_Count, 8) : 4;
    // With 6 cylinders, buttons 1 to 6 follow the request and 7 and 8 are disabled. A count of 0
    // or less is taken as 4, and one above 8 as 8.
    for (int i = 0; i < 8; ++i)
        Button_Gas_Fors[i]->setEnabled(enable && i < cylinders);
    Button_Gas_Fors_All->setEnabled(enable);
}

// Applies the button states that the configuration rules derive from cylinder count, mono,
// connection and pressure. Each state is optional: an empty one leaves its button as it is.
void ViretoGAS_Bar::Cylinder_Count_Injector_Buttons(bool mono)
{
    if (Simulator_On() || Inject_Set_Down())
        return;
    // Without a status ring the pressure counts as not normal.
    const bool pressure_normal = Bar_Context.Status_Ring && (Bar_Context.Status_Ring->Last_Status & 0x40);
    const CFG_Forcing_Buttons buttons
        = CFG_Cylinder_Count_Forcing(Cylinder_Count, mono, Bar_Context.Link.Link_Connected, pressure_normal);
    // Ownership by a run wins over the rule here too: a button ruled on stays disabled until the
    // run gives the injectors back.
    const auto apply = [this](QPushButton* button, std::optional<bool> on) {
        if (on)
            button->setEnabled(*on && !Injectors_Owned_By_Run);
    };
    // The wish follows the first four buttons, and only when the rules decide on them; otherwise
    // the earlier wish stays for Set_Injectors_Owned.
    if (buttons.First_Four)
        Injector_Buttons_Wanted = *buttons.First_Four;
    // One pass serves both halves: i = 0 sets button 1 from the common state and button 5 from
    // Upper[0], i = 3 sets buttons 4 and 8.
    for (std::size_t i = 0; i < 4; ++i) {
        apply(Button_Gas_Fors[i], buttons.First_Four);
        apply(Button_Gas_Fors[i + 4], buttons.Upper[i]);
    }
    apply(Button_Gas_Fors_All, buttons.First_Four);
}

// A run takes the injector buttons or gives them back. With the wish at true, owning disables them
// and leaves the wish alone, so releasing enables them again.
void ViretoGAS_Bar::Set_Injectors_Owned(bool owned)
{
    Injectors_Owned_By_Run = owned;
    // The flag must be set first, since this call reads it. Passing the stored wish back leaves it
    // unchanged.
    Enable_Injector_Buttons(Injector_Buttons_Wanted);
}

// Presses or releases the buttons of the car's cylinders together with "All". Buttons above the
// cylinder count keep their state.
void ViretoGAS_Bar::Set_Injector_Buttons_Down(bool down)
{
    const int cylinders = std::clamp(Cylinder_Count, 0, 8);
    for (int i = 0; i < cylinders; ++i)
        Button_Gas_Fors[size_t(i)]->setChecked(down);
    Button_Gas_Fors_All->setChecked(down);
    // setChecked does not emit clicked, so the link's copy of the states is brought up to date
    // here.
    Injector_Buttons_Changed();
}

// Sets each button from its own entry. Only the first count entries are used, limited to 0 to 8: a
// count of 4 leaves buttons 5 to 8 as they were.
void ViretoGAS_Bar::Set_Forcing_Buttons(const std::array<bool, 8>& down, int count)
{
    for (int i = 0; i < std::clamp(count, 0, 8); ++i)
        Button_Gas_Fors[size_t(i)]->setChecked(down[size_t(i)]);
    Injector_Buttons_Changed();
}

// Besides answering, this sets the "All" button to the result. With four cylinders and only button
// 3 down it returns true and "All" is shown pressed; once button 3 is released both go back to
// false.
bool ViretoGAS_Bar::Any_Injector_Forced()
{
    bool any = false;
    for (int i = 0; i < std::clamp(Cylinder_Count, 0, 8); ++i)
        any = any || Button_Gas_Fors[size_t(i)]->isChecked();
    Button_Gas_Fors_All->setChecked(any);
    return any;
}

// Copies the checked states into the link's controls. Call it after any change made by code, or
// the link goes on with the old choice. Without a link owner there is nothing to update.
void ViretoGAS_Bar::Injector_Buttons_Changed()
{
    if (!Bar_Context.Link_Owner)
        return;
    Link_Controls& controls = Bar_Context.Link_Owner->Controls();
    // The link's array sets the length of the loop, so it must not hold more entries than the bar
    // has buttons.
    for (size_t i = 0; i < controls.Gas_Force_Down.size(); ++i)
        controls.Gas_Force_Down[i] = Button_Gas_Fors[i]->isChecked();
}

void ViretoGAS_Bar::Show_Link_Fields(const Link_Status& status)
{
    // Kept so that Recolour_Link_Fields can draw the same status again with other colours or
    // texts.
    Shown_Link = status;
    No_Port_Shown = false;
    const Link_Status_Fields fields = Link_Status_Line(status, [this](const QString& key) { return Text_Of(key); });
    Label_PortStatus->setText(fields.Port.Text);
    // An empty port text gets the default palette, so that no coloured strip is left behind
    // without words.
    if (fields.Port.Text.isEmpty())
        Label_PortStatus->setPalette(QPalette());
    else
        Colour_Label(Label_PortStatus, fields.Port.Colour_Item);
    // The connection field names the controller while it is identified.
    Connect_Status_Item = fields.Connection.Colour_Item;
    using S = Link_Status::State;
    // For a controller named "X", a live link shows "X" and a link without data shows "X (text)"
    // with the state's text in the brackets. Other states show the state's text alone.
    Label_ConnectStatus->setText(status.Now == S::Live ? Controller_Name
            : status.Now == S::No_Data ? QStringLiteral("%1 (%2)").arg(Controller_Name, fields.Connection.Text)
                                       : fields.Connection.Text);
    Colour_Label(Label_ConnectStatus, Connect_Status_Item);
    // In the live state the percent field is left as it stands; the other states overwrite it
    // below.
    if (status.Now == S::Live)
        return;
    Label_ConnectStatus_PerCent->setText(fields.Percent.Text);
    Colour_Label(Label_ConnectStatus_PerCent, fields.Percent.Colour_Item);
}

// Draws the last status again through Show_Link_Fields. Returns false if no status has been shown
// yet, as there is nothing to repeat.
bool ViretoGAS_Bar::Recolour_Link_Fields()
{
    if (!Shown_Link)
        return false;
    // Read first, because Show_Link_Fields clears the mark and writes the port field anew; the
    // missing port is then shown again on top.
    const bool no_port = No_Port_Shown;
    Show_Link_Fields(*Shown_Link);
    if (no_port)
        Show_No_Port_Field();
    return true;
}

void ViretoGAS_Bar::Show_Lamp(int colour_item)
{
    // A lamp without text: its background alone, at the rate of the replies.
    if (Bar_Context.Language)
        Put_Colour(Label_ProtokolStatus, Colour_Role::Background,
            Colour_To_QColor(
                Bar_Context.Language->Colors().Get_Color_Item(colour_item), Label_ProtokolStatus->palette()));
}

// Replaces only the port field and offers the port button beside it. The mark set here lasts until
// the next Show_Link_Fields.
void ViretoGAS_Bar::Show_No_Port_Field()
{
    Label_PortStatus->setText(Text_Of(QStringLiteral("No_port")));
    Colour_Label(Label_PortStatus, Colour_No_Port);
    No_Port_Shown = true;
    Button_Select_ComPort->setVisible(true);
}

void ViretoGAS_Bar::Install_Bar_Hints()
{
    // Buttons 7 and 8 have no key and no hint on the help line.
    auto* hints = new Bar_Hints(*this, Panel_Bar);
    for (QWidget* w : { static_cast<QWidget*>(Button_Input), static_cast<QWidget*>(Button_Gas_Fors_All),
             static_cast<QWidget*>(Button_WorkMode) })
        w->installEventFilter(hints);
    for (int i = 0; i < 6; ++i)
        Button_Gas_Fors[size_t(i)]->installEventFilter(hints);
}

// Fills the tool tips from the current language's texts, so it has to run again after the language
// changes. Bar_Hint passes these same tips to the help line.
void ViretoGAS_Bar::Apply_Bar_Hints()
{
    const auto hint = [this](const char* key) { return Text_Of(QLatin1String(key)); };
    // For i = 0 the tip is "Z" in quotes, a dash and the text found under Button_Gas_Fors1_Hint.
    // The limit of 6 matches the size of Injector_Keys.
    for (int i = 0; i < 6; ++i)
        Button_Gas_Fors[size_t(i)]->setToolTip(QStringLiteral("\"%1\" - ").arg(QLatin1String(Injector_Keys[i]))
            + Text_Of(QStringLiteral("Button_Gas_Fors%1_Hint").arg(i + 1)));
    Button_Gas_Fors_All->setToolTip(QStringLiteral("\"A\" or \"*\" - ") + hint("Button_Gas_Fors_All_Hint"));
    Button_WorkMode->setToolTip(QStringLiteral("\"M\" - ") + hint("Button_WorkMode_Hint"));
    Button_Input->setToolTip(hint("Button_Input_Hint"));
    Button_Select_ComPort->setToolTip(hint("Button_Select_ComPort_Hint"));
}

void ViretoGAS_Bar::Bar_Hint(QWidget* control)
{
    // The receiver of hints is optional; without one the tool tip still works by itself.
    if (Show_Hint)
        Show_Hint(control->toolTip());
}

void ViretoGAS_Bar::Set_Pending(Request_Code code, Request_Cause cause)
{
    Bar_Context.Request_Exchange(code, cause);
}

// Forces all injectors of the car or releases them. Without a connection it only records the
// button states and sends no request.
void ViretoGAS_Bar::Button_Gas_Fors_AllClick()
{
    if (!Bar_Context.Link.Link_Connected) {
        Injector_Buttons_Changed();
        return;
    }
    // Read before Set_Injector_Buttons_Down, which writes this button too. The link's states are
    // then up to date before the request is made.
    const bool down = Button_Gas_Fors_All->isChecked();
    Set_Injector_Buttons_Down(down);
    // Forcing off puts the controller on petrol.
    Set_Pending(down ? Request_Code::Gas_Forcing : Request_Code::Petrol, Request_Cause::Control);
}

// Decides from all the cylinders' buttons together, not from one: with 2 and 3 down, releasing 2
// still asks for gas forcing, and releasing 3 as well asks for petrol.
void ViretoGAS_Bar::Button_Gas_Fors1Click()
{
    // The link's states are refreshed before a request is made, so that the request goes with the
    // new choice.
    Injector_Buttons_Changed();
    if (Any_Injector_Forced()) {
        if (Bar_Context.Link.Link_Connected)
            Set_Pending(Request_Code::Gas_Forcing, Request_Cause::Control);
    } else {
        Set_Pending(Request_Code::Petrol, Request_Cause::Control);
    }
}
