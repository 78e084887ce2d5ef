/*
 * Shows the calibration map held in the program context and lets the fitter change it with arrow
 * buttons or replace it with the default. Both ways alter the map in memory first, redraw it from
 * there, then raise Map_Edit_Pending_Zendar and hand a code to Transmit_Item. Presses on the
 * caption arrive through the event filter and can open the map window. That window and the notice
 * of a new default map go through Program, which is null until Set_Program is called; until then
 * both are skipped.
 */
#include "zendar/forms/zendar_diagram_panel.h"
#include "calibration/calibration_car_file.h"
#include "config/configuration.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_state.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

using Zendar_Panel_Parts::Named;
using Zendar_Panel_Parts::Status_Label;

Zendar_Diagram_Panel::Zendar_Diagram_Panel(Program_Context& context, Zendar_Variable& variable, QWidget* parent)
    : QFrame(parent)
    , Context(context)
    , Variable(variable)
{
    Zendar_Panel_Parts::Frame_Panel(this, "Panel_Diagram");
    auto* layout = new QGridLayout(this);
    Label_Diagram = Named<QLabel>(this, "Label_Diagram");
    Label_D_Offset = Named<QLabel>(this, "Label_D_Offset");
    Panel_D_Offset = Status_Label(this, "Panel_D_Offset", 50);
    Label_D_Angl = Named<QLabel>(this, "Label_D_Angl");
    Panel_D_Angl = Status_Label(this, "Panel_D_Angl", 50);
    Label_Btn_CLB_Default = Named<QPushButton>(this, "Label_Btn_CLB_Default");
    Image_Diagram = new Zendar_Diagram(this);
    Image_Diagram->setObjectName(QStringLiteral("Image_Diagram"));
    layout->addWidget(Label_Diagram, 0, 0, 1, 3);
    layout->addWidget(Image_Diagram, 1, 0, 4, 1);
    // One object serves both pairs of arrows, so a step and its release reach the same state
    // whichever button is used.
    Map_Arrows = std::make_unique<Zendar_Map_Arrows>(Context.Calibration.Map);
    UpDown_D_Offset = Build_Map_Arrows("UpDown_D_Offset", Zendar_Map_Arrows::Arrow::Offset);
    UpDown_D_Angl = Build_Map_Arrows("UpDown_D_Angl", Zendar_Map_Arrows::Arrow::Angle);
    layout->addWidget(Label_D_Offset, 1, 1);
    layout->addWidget(Panel_D_Offset, 1, 2);
    layout->addWidget(UpDown_D_Offset, 1, 3);
    layout->addWidget(Label_D_Angl, 2, 1);
    layout->addWidget(Panel_D_Angl, 2, 2);
    layout->addWidget(UpDown_D_Angl, 2, 3);
    layout->addWidget(Label_Btn_CLB_Default, 3, 1, 1, 3);
    // Row 4 holds no control of its own and takes the spare height, so the rows for offset, angle
    // and button stay together at the top beside the diagram, which spans rows 1 to 4.
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    connect(Label_Btn_CLB_Default, &QPushButton::clicked, this, [this] { Label_Btn_CLB_DefaultClick(); });
    // The caption opens the map window by a double press; a single press says so.
    Zendar_Panel_Parts::Link_Caption(Label_Diagram, this);
}

Zendar_Diagram_Panel::~Zendar_Diagram_Panel() = default;

// Makes a widget with a left and a right button named after it: UpDown_D_Offset gives
// UpDown_D_Offset_Left and UpDown_D_Offset_Right. Each press or repeat changes the map and redraws
// it without sending; the end of the hold sends.
QWidget* Zendar_Diagram_Panel::Build_Map_Arrows(const char* name, Zendar_Map_Arrows::Arrow arrow)
{
    auto* arrows = Named<QWidget>(this, name);
    auto* layout = new QHBoxLayout(arrows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool right : { false, true }) {
        auto* button = new QToolButton(arrows);
        button->setObjectName(QLatin1String(name) + (right ? QStringLiteral("_Right") : QStringLiteral("_Left")));
        button->setArrowType(right ? Qt::RightArrow : Qt::LeftArrow);
        button->setAutoRepeat(true);
        button->setFixedSize(18, 18);
        layout->addWidget(button);
        // While held the button repeats its press; only the last release ends the hold.
        connect(button, &QToolButton::pressed, this, [this, arrow, right] {
            Map_Arrows->Step(arrow, right, Context.Link.Firmware_Version);
            Show_Map_Offset_Angle();
        });
        connect(button, &QToolButton::released, this, [this, button] {
            // Auto-repeat emits released before each repeated press while the button is still
            // down. Without this test a long hold would transmit at every repeat. Sliding the
            // mouse off the button also lifts it and so ends the hold.
            if (button->isDown())
                return;
            const int code = Map_Arrows->Release();
            // A code of 0 leaves nothing to send, so the pending flag is not raised either.
            if (code == 0)
                return;
            Variable.Map_Edit_Pending_Zendar = true;
            Zendar_Panel_Parts::Transmit_Item(Context, Variable, uint8_t(code));
        });
    }
    return arrows;
}

void Zendar_Diagram_Panel::Show_Map_Offset_Angle()
{
    // The flag is down while the fields are written and then gets back the value it had, not
    // simply true, so a caller that had already lowered it finds it still down.
    const bool settled = Variable.Controls_Settled_Zendar;
    Variable.Controls_Settled_Zendar = false;
    Image_Diagram->Show_Map(Context.Calibration.Map);
    Panel_D_Offset->setText(Map_Offset_Text(Context.Calibration.Map));
    Panel_D_Angl->setText(Map_Angle_Text(Context.Calibration.Map));
    Variable.Controls_Settled_Zendar = settled;
}

void Zendar_Diagram_Panel::Label_DiagramDblClick()
{
    if (!Context.Link.Link_Connected || Variable.Check_Script_Running || Variable.Unsupported_Firmware_Zendar)
        return;
    if (Program)
        Program->Open_Map_Window();
}

void Zendar_Diagram_Panel::Label_Btn_CLB_DefaultClick()
{
    // The whole map is replaced and sent: the fitter says so first, No being the default.
    if (QMessageBox::question(window(), window()->windowTitle(),
            Context.Lang_Text(QStringLiteral("MSG_Zendar_Default_Map")), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No)
        != QMessageBox::Yes)
        return;
    Calibration_Map_Class& map = Context.Calibration.Map;
    // The selection belonged to the map about to be replaced; -1 is not the index of a point.
    map.Selected_Point = -1;
    // With no configuration loaded, the default map is built from default-constructed conditions.
    map.CLB_Set_Default_Map(Context.Configuration
            ? Default_Map_Conditions_Of(*Context.Configuration, Program_Variant::Zendar)
            : Default_Map_Conditions {});
    Show_Map_Offset_Angle();
    if (Program)
        Program->Map_Changed();
    // The whole map goes once the transmit-now pause is over.
    Variable.Map_Edit_Pending_Zendar = true;
    Zendar_Panel_Parts::Transmit_Item(Context, Variable, Map_Default_Code);
}

// Handles only presses and double presses on the caption. When Link_Caption_Event returns true the
// map window is requested and the event ends here; otherwise it goes on to the base class, as do
// the events of other objects.
bool Zendar_Diagram_Panel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_Diagram
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && Zendar_Panel_Parts::Link_Caption_Event(
            Label_Diagram, event, Context.Lang_Text(QStringLiteral("Diagram_Hint")))) {
        Label_DiagramDblClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
