/*
 * Builds the page of live engine values and updates it as new data comes in. The constructor lays
 * out the fixed value panels, the lambda trend, the injector-size bar and two empty injector
 * frames; GEN_Create_Injector_Panels later fills those frames with one row of widgets per cylinder
 * and keeps the pointers in Rows. The methods that show, blank and blink injector values work
 * through Rows, so they have no injector widgets to touch until a build has run. A resize of
 * either frame comes back through eventFilter and rebuilds the rows for the count in
 * Built_Cylinders. Inject_Set_Down marks the manual mode, in which a red notice replaces the
 * frames and rebuilding is held back.
 */
#include "calibration/forms/general_page.h"
#include "calibration/general_shortcuts.h"
#include "calibration/injector_panels.h"
#include "config/text_utilities.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/gauges.h"
#include "platform/forms/large_text_label.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/value_slot.h"
#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>
#include <array>

General_Page::General_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_General"));
    auto* grid = new QGridLayout(this);

    auto value_panel = [](QWidget* parent, const char* name, int point_size) {
        // Blank until a controller sends its current data: a "0" would read as a measured value. The value fonts can
        // be large enough for Qt to draw their glyphs as outlines at every reply.
        QLabel* panel = Named<Large_Text_Label>(parent, QLatin1String(name));
        panel->clear();
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum width grows with the font: 80 pixels at 16 points, 160 at 32.
        panel->setMinimumWidth(point_size * 5);
        QFont font = panel->font();
        font.setPointSize(point_size);
        font.setBold(true);
        panel->setFont(font);
        return panel;
    };
    // A group of values: its caption on top, then one row per value (caption left, value right).
    auto group = [&](const char* name, const char* caption_name, const QString& caption) {
        // The caption label is fetched here, before add_row puts more labels into the frame and
        // the search could meet them. It gets its own object name in place of the one it was made
        // with.
        QFrame* frame = Named_Value_Panel(this, QLatin1String(name), caption);
        auto* label = frame->findChild<QLabel*>();
        label->setObjectName(QLatin1String(caption_name));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return std::pair { frame, label };
    };
    // Appends one row to a group and hands the new caption and value labels back through the two
    // reference parameters, which the calls below bind to members.
    auto add_row = [&](QFrame* frame, const char* caption_name, const QString& caption, const char* panel_name,
                       QLabel*& caption_label, QLabel*& panel) {
        // Relies on the group's frame having a vertical box layout; the cast does not check it.
        auto* layout = static_cast<QVBoxLayout*>(frame->layout());
        auto* row = new QHBoxLayout;
        caption_label = Named<QLabel>(frame, QLatin1String(caption_name), caption);
        panel = value_panel(frame, panel_name, 16);
        row->addWidget(caption_label, 1);
        row->addWidget(new Value_Slot(panel));
        layout->addLayout(row);
    };

    // The pair is unpacked into the members first, because the add_row calls that follow read the
    // frame from them.
    std::tie(Panel_GEN_Pressure_Panel, Label_GEN_Pressure)
        = group("Panel_GEN_Pressure_Panel", "Label_GEN_Pressure", tr("Pressure (bar)"));
    add_row(Panel_GEN_Pressure_Panel, "Label_GEN_PressVap", tr("Vaporizer"), "Panel_GEN_PressVap", Label_GEN_PressVap,
        Panel_GEN_PressVap);
    add_row(Panel_GEN_Pressure_Panel, "Label_GEN_PressColl", tr("Manifold"), "Panel_GEN_PressColl", Label_GEN_PressColl,
        Panel_GEN_PressColl);
    add_row(Panel_GEN_Pressure_Panel, "Label_GEN_PressDiff", tr("Differential"), "Panel_GEN_PressDiff",
        Label_GEN_PressDiff, Panel_GEN_PressDiff);
    std::tie(Panel_GEN_Temp_Panel, Label_GEN_Temp)
        = group("Panel_GEN_Temp_Panel", "Label_GEN_Temp", tr("Temperature (\u00B0C)"));
    add_row(Panel_GEN_Temp_Panel, "Label_GEN_TempVap", tr("Vaporizer"), "Panel_GEN_TempVap", Label_GEN_TempVap,
        Panel_GEN_TempVap);
    add_row(Panel_GEN_Temp_Panel, "Label_GEN_TempGas", tr("Gas"), "Panel_GEN_TempGas", Label_GEN_TempGas,
        Panel_GEN_TempGas);
    add_row(Panel_GEN_Temp_Panel, "Label_GEN_TempInside", tr("ECU"), "Panel_GEN_TempInside", Label_GEN_TempInside,
        Panel_GEN_TempInside);
    std::tie(Panel_GEN_Temp_KR_Panel, Label_GEN_Temp_KR)
        = group("Panel_GEN_Temp_KR_Panel", "Label_GEN_Temp_KR", tr("Temperature (\u00B0C)"));
    add_row(Panel_GEN_Temp_KR_Panel, "Label_GEN_TempVap_KR", tr("Vaporizer"), "Panel_GEN_TempVap_KR",
        Label_GEN_TempVap_KR, Panel_GEN_TempVap_KR);
    // Starts hidden, yet its value is kept up to date: GEN_Show_Live_Values writes the vaporizer
    // temperature to both temperature groups.
    Panel_GEN_Temp_KR_Panel->setVisible(false);
    std::tie(Panel_GEN_Voltage_Panel, Label_GEN_Voltage)
        = group("Panel_GEN_Voltage_Panel", "Label_GEN_Voltage", tr("Voltage (V)"));
    add_row(
        Panel_GEN_Voltage_Panel, "Label_GEN_Power", tr("Power"), "Panel_GEN_Power", Label_GEN_Power, Panel_GEN_Power);
    add_row(Panel_GEN_Voltage_Panel, "Label_GEN_Lambda", tr("Lambda (V)"), "Panel_GEN_Lambda", Label_GEN_Lambda,
        Panel_GEN_Lambda);
    // The stretch is appended after the last row, so spare height collects below the values and
    // the rows stay together at the top.
    for (QFrame* frame :
        { Panel_GEN_Pressure_Panel, Panel_GEN_Temp_Panel, Panel_GEN_Temp_KR_Panel, Panel_GEN_Voltage_Panel })
        static_cast<QVBoxLayout*>(frame->layout())->addStretch();

    QFrame* rpm = new Cached_Look<QFrame>(this);
    rpm->setObjectName(QStringLiteral("Panel_GEN_RPM_Panel"));
    rpm->setFrameShape(QFrame::StyledPanel);
    auto* rpm_layout = new QVBoxLayout(rpm);
    Label_GEN_RPM = Named<QLabel>(rpm, QStringLiteral("Label_GEN_RPM"), tr("R.P.M."));
    Label_GEN_RPM->setAlignment(Qt::AlignCenter);
    {
        QFont font = Label_GEN_RPM->font();
        font.setBold(true);
        Label_GEN_RPM->setFont(font);
    }
    Panel_GEN_RPM = value_panel(rpm, "Panel_GEN_RPM", 32);
    // Replaces the right alignment that value_panel gives the other values.
    Panel_GEN_RPM->setAlignment(Qt::AlignCenter);
    rpm_layout->addWidget(Label_GEN_RPM);
    rpm_layout->addWidget(new Value_Slot(Panel_GEN_RPM), 1);

    grid->addWidget(rpm, 0, 0);
    grid->addWidget(Panel_GEN_Voltage_Panel, 0, 1);
    grid->addWidget(Panel_GEN_Pressure_Panel, 0, 2);
    grid->addWidget(Panel_GEN_Temp_Panel, 0, 3);
    grid->addWidget(Panel_GEN_Temp_KR_Panel, 0, 4);

    Image_GEN_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_GEN_Lambda"), 100, this);
    grid->addWidget(Image_GEN_Lambda, 1, 0, 1, 5);

    Panel_GEN_Jets = Named<QFrame>(this, QStringLiteral("Panel_GEN_Jets"));
    auto* jets = new QVBoxLayout(Panel_GEN_Jets);
    jets->setContentsMargins(0, 0, 0, 0);
    Image_GEN_Jets = Named<QLabel>(Panel_GEN_Jets, QStringLiteral("Image_GEN_Jets"), QStringLiteral(" "));
    // The size is fixed because GEN_Jets_Prepare works out the zones from this width and
    // GEN_Jets_Draw makes its picture to this height.
    Image_GEN_Jets->setFixedSize(300, 16);
    jets->addWidget(Image_GEN_Jets);
    // The bar comes and goes with the engine speed: the page keeps its place, so nothing else moves or repaints.
    Keep_Place_When_Hidden(Panel_GEN_Jets);
    // Hidden until GEN_Jets_Draw has valid zones and an engine speed below its limit.
    Panel_GEN_Jets->setVisible(false);
    grid->addWidget(Panel_GEN_Jets, 2, 0, 1, 5, Qt::AlignHCenter);

    auto* averaging = new QHBoxLayout;
    Button_GEN_Averaging_Petrol_Gas
        = Named<QPushButton>(this, QStringLiteral("Button_GEN_Averaging_Petrol_Gas"), QStringLiteral("A"));
    Button_GEN_Averaging_Petrol_Gas->setCheckable(true);
    averaging->addWidget(Button_GEN_Averaging_Petrol_Gas);
    Button_GEN_Injection_Diagram = Named<QPushButton>(this, QStringLiteral("Button_GEN_Injection_Diagram"), tr("D"));
    Button_GEN_Idle_Run_Correction
        = Named<QPushButton>(this, QStringLiteral("Button_GEN_Idle_Run_Correction"), QStringLiteral("="));
    for (QPushButton* b : { Button_GEN_Injection_Diagram, Button_GEN_Idle_Run_Correction })
        b->setFixedWidth(34);
    // Usable once the idle run's averages of both modes are complete.
    Button_GEN_Idle_Run_Correction->setEnabled(false);
    averaging->addWidget(Button_GEN_Injection_Diagram);
    averaging->addWidget(Button_GEN_Idle_Run_Correction);
    averaging->addStretch();
    Button_GEN_Inject_Set = Named<QPushButton>(this, QStringLiteral("Button_GEN_Inject_Set"), tr("Inject manual"));
    // Checkable, since GEN_Inject_Set_Mode takes the mode from the button's checked state.
    Button_GEN_Inject_Set->setCheckable(true);
    // Only firmware with the injector-set capability enables it.
    Button_GEN_Inject_Set->setEnabled(false);
    averaging->addWidget(Button_GEN_Inject_Set);
    grid->addLayout(averaging, 3, 0, 1, 5);

    auto* injectors = new QGridLayout;
    Label_GEN_GAS = Named<QLabel>(this, QStringLiteral("Label_GEN_GAS"), tr("Gas (ms)"));
    Label_GEN_PETROL = Named<QLabel>(this, QStringLiteral("Label_GEN_PETROL"), tr("Petrol (ms)"));
    // The injector rows inside change at every reply: the panel's frame is not drawn again for them.
    Panel_GEN_Gas_Injectors = new Cached_Look<QFrame>(this);
    Panel_GEN_Gas_Injectors->setObjectName(QStringLiteral("Panel_GEN_Gas_Injectors"));
    Panel_GEN_Petrol_Injectors = new Cached_Look<QFrame>(this);
    Panel_GEN_Petrol_Injectors->setObjectName(QStringLiteral("Panel_GEN_Petrol_Injectors"));
    int column = 0;
    for (QLabel* caption : { Label_GEN_GAS, Label_GEN_PETROL }) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignCenter);
        injectors->addWidget(caption, 0, column++);
    }
    // Counts from 0 again, so each frame lands in the column of its caption: gas left, petrol
    // right.
    column = 0;
    for (QFrame* panel : { Panel_GEN_Gas_Injectors, Panel_GEN_Petrol_Injectors }) {
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setMinimumSize(360, 220);
        // A child widget does not paint its palette's Window colour unless asked to, and the gas
        // and petrol colours are set through that role.
        panel->setAutoFillBackground(true);
        injectors->addWidget(panel, 1, column++);
    }
    injectors->setRowStretch(1, 1);
    grid->addLayout(injectors, 4, 0, 1, 5);
    Panel_GEN_Inject_Set = Named<QLabel>(this, QStringLiteral("Panel_GEN_Inject_Set"));
    Panel_GEN_Inject_Set->setAlignment(Qt::AlignCenter);
    Panel_GEN_Inject_Set->setWordWrap(true);
    // The same minimum height as the injector frames it stands in for.
    Panel_GEN_Inject_Set->setMinimumHeight(220);
    Panel_GEN_Inject_Set->setAutoFillBackground(true);
    {
        // The palette is copied, changed in two roles and set back, which leaves its other colours
        // as they were.
        QPalette red = Panel_GEN_Inject_Set->palette();
        red.setColor(QPalette::Window, Qt::red);
        red.setColor(QPalette::WindowText, Qt::white);
        Panel_GEN_Inject_Set->setPalette(red);
        QFont font = Panel_GEN_Inject_Set->font();
        font.setPointSize(18);
        font.setBold(true);
        Panel_GEN_Inject_Set->setFont(font);
    }
    Panel_GEN_Inject_Set->hide();
    grid->addWidget(Panel_GEN_Inject_Set, 5, 0, 1, 5);
    // From here on resizes of both frames reach eventFilter, which rebuilds nothing while
    // Built_Cylinders is not above 0.
    Panel_GEN_Petrol_Injectors->installEventFilter(this);
    Panel_GEN_Gas_Injectors->installEventFilter(this);
    // Of the spare height, the lambda trend in row 1 gets one part and the injector frames in row
    // 4 two parts.
    grid->setRowStretch(1, 1);
    grid->setRowStretch(4, 2);
}

// Brings the page in line with the button, so it has to be called after the button's checked state
// has changed. The notice and the injector frames are shown in turn, never together.
void General_Page::GEN_Inject_Set_Mode(const QString& panel_text)
{
    // Set before the frames are shown again: a resize that comes with showing them asks for a
    // rebuild, which would be refused while the old state still stood.
    Inject_Set_Down = Button_GEN_Inject_Set->isChecked();
    Panel_GEN_Inject_Set->setText(panel_text);
    Panel_GEN_Inject_Set->setVisible(Inject_Set_Down);
    Panel_GEN_Gas_Injectors->setVisible(!Inject_Set_Down);
    Panel_GEN_Petrol_Injectors->setVisible(!Inject_Set_Down);
    Button_GEN_Averaging_Petrol_Gas->setEnabled(!Inject_Set_Down);
}

// Replaces the rows of both frames with new ones for the given number of cylinders, sized to the
// frames as they are now. The new labels are blank until the next values arrive.
void General_Page::GEN_Create_Injector_Panels(int cylinders, const QString& preheating_text)
{
    if (Inject_Set_Down)
        return;
    // An empty text keeps the last one. The rebuild after a resize relies on this, as it passes no
    // text.
    if (!preheating_text.isEmpty())
        Preheating_Text = preheating_text;
    // The time labels sit inside bevel frames, so the parent is deleted and takes its label with
    // it; gauges and preheating labels are deleted directly. Entries that are null are harmless,
    // as deleting a null pointer does nothing.
    for (const Injector_Row& row : Rows)
        for (QWidget* w : std::initializer_list<QWidget*> { row.Gas_Time ? row.Gas_Time->parentWidget() : nullptr,
                 row.Gas_Gauge, row.Preheating, row.Petrol_Time ? row.Petrol_Time->parentWidget() : nullptr,
                 row.Petrol_Time_Gas ? row.Petrol_Time_Gas->parentWidget() : nullptr, row.Petrol_Gauge })
            delete w;
    // Cleared at once, since its pointers now lead to deleted widgets.
    Rows.clear();
    QPalette gas = Panel_GEN_Gas_Injectors->palette();
    gas.setColor(QPalette::Window, Gas_Panel_Colour);
    Panel_GEN_Gas_Injectors->setPalette(gas);
    QPalette petrol = Panel_GEN_Petrol_Injectors->palette();
    petrol.setColor(QPalette::Window, Petrol_Panel_Colour);
    Panel_GEN_Petrol_Injectors->setPalette(petrol);

    // The petrol frame's size decides the row height, font and label width for both frames; only
    // the gas gauge is fitted to the gas frame's own width.
    const int width = Panel_GEN_Petrol_Injectors->width();
    const Injector_Panel_Layout layout
        = GEN_Injector_Panel_Layout(cylinders, width, Panel_GEN_Petrol_Injectors->height());
    const int w = layout.Side_Width;
    // Returns the label, not the frame around it: callers set texts on the label, and the deletion
    // above finds the frame through parentWidget().
    auto bevel = [&](QWidget* parent, int left, int top, int panel_width) {
        auto* frame = new Cached_Look<QFrame>(parent);
        frame->setFrameShape(QFrame::Panel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setGeometry(left, top, panel_width, layout.Row_Height);
        auto* label = new QLabel(frame);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(layout.Font_Size);
        font.setBold(true);
        label->setFont(font);
        label->setGeometry(frame->rect());
        // The time is centred within the bevel as before, but a new one repaints only the bevel's inside: the bevel
        // itself is not drawn again at every reply.
        const int bevel_width = frame->frameWidth();
        label->setContentsMargins(bevel_width, bevel_width, bevel_width, bevel_width);
        // A child added to a parent that is already visible stays hidden until it is shown.
        frame->show();
        return label;
    };
    auto gauge = [&](QWidget* parent, int left, int top, int gauge_width) {
        auto* bar = new Flat_Gauge(parent);
        // The upper end is also the limit to which GEN_Show_Injector_Values clamps the times,
        // through maximum().
        bar->setRange(0, 25000);
        // In a narrow frame the remaining width can turn negative: a width of 100 with a label
        // width of 80 leaves 100 - 8 - 96 = -4, which becomes 0.
        bar->setGeometry(left, top, std::max(0, gauge_width), layout.Row_Height);
        bar->show();
        return bar;
    };
    for (int i = 1; i <= cylinders; ++i) {
        // Rows are numbered from 1, both for their position and for the object names of their
        // labels.
        const int top = layout.Row_Top(i);
        Injector_Row row;
        row.Gas_Time = bevel(Panel_GEN_Gas_Injectors, 8, top, w);
        row.Gas_Time->setObjectName(GEN_Gas_Time_Label(i));
        const int gas_width = Panel_GEN_Gas_Injectors->width();
        // Leaves 8 pixels free at the right. With a frame width of 360 and a label width of 60 the
        // gauge starts at 76, is 276 wide and ends at 352.
        row.Gas_Gauge = gauge(Panel_GEN_Gas_Injectors, w + 16, top, gas_width - 8 - (w + 16));
        row.Preheating = new QLabel(Preheating_Text, Panel_GEN_Gas_Injectors);
        row.Preheating->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Lies exactly over the gas gauge. It is created after the gauge, so it is stacked above
        // it and covers it when shown.
        row.Preheating->setGeometry(row.Gas_Gauge->geometry());
        row.Preheating->hide();
        row.Petrol_Time = bevel(Panel_GEN_Petrol_Injectors, 8, top, w);
        row.Petrol_Time->setObjectName(GEN_Petrol_Time_Label(i));
        row.Petrol_Time_Gas = bevel(Panel_GEN_Petrol_Injectors, w + 16, top, w);
        row.Petrol_Time_Gas->setObjectName(GEN_Petrol_Gas_Time_Label(i));
        // Starts after two time labels: with a label width of 60 in a frame of 360 it begins at
        // 144, is 208 wide and ends at 352.
        row.Petrol_Gauge = gauge(Panel_GEN_Petrol_Injectors, 2 * w + 24, top, width - 8 - (2 * w + 24));
        // The row holds plain pointers; the widgets belong to the two frames as their Qt parents.
        Rows.push_back(row);
    }
    // Remembered for the rebuild after a resize. A count of 0 leaves the frames empty and stops
    // such rebuilds.
    Built_Cylinders = cylinders;
}

// Writes one set of values per row. The petrol time goes into one of two labels, chosen by on_gas,
// and the other label keeps its last text.
void General_Page::GEN_Show_Injector_Values(const std::vector<Injector_Values>& values, bool on_gas, bool diagram_down)
{
    // Ends at the shorter of the two lists, so a reply for a different number of cylinders cannot
    // run past either; rows without a value stay as they were.
    for (size_t i = 0; i < Rows.size() && i < values.size(); ++i) {
        const Injector_Row& row = Rows[i];
        const Injector_Values& v = values[i];
        row.Preheating->setVisible(v.Preheating);
        row.Gas_Time->setText(Format_Inject_Time(v.Gas_Time));
        // Only the gauge is clamped, the text is made from the value as received: 30000 fills the
        // gauge at 25000, and -5 leaves it at 0.
        Show_Gauge_Value(*row.Gas_Gauge, std::clamp(v.Gas_Time, 0, row.Gas_Gauge->maximum()));
        (on_gas ? row.Petrol_Time_Gas : row.Petrol_Time)->setText(Format_Inject_Time(v.Petrol_Time));
        // With diagram_down set, the petrol gauge is held full whatever the time is.
        Show_Gauge_Value(*row.Petrol_Gauge,
            diagram_down ? row.Petrol_Gauge->maximum() : std::clamp(v.Petrol_Time, 0, row.Petrol_Gauge->maximum()));
    }
}

void General_Page::GEN_Jets_Prepare(int range_min, int range_max)
{
    // The leading :: picks the free function of the same name; without it the name would find this
    // method.
    Jet_Zones = ::GEN_Jets_Prepare(range_min, range_max, Image_GEN_Jets->width());
}

// Uses the zones of the last GEN_Jets_Prepare. The limit itself already hides the bar: it shows at
// GEN_Jets_Hide_RPM - 1 and not at GEN_Jets_Hide_RPM.
void General_Page::GEN_Jets_Draw(int rpm, int average_gas_time)
{
    // A type without a recommended range has no zones: the bar stays hidden.
    if (rpm >= GEN_Jets_Hide_RPM || !Jet_Zones.Valid) {
        Panel_GEN_Jets->setVisible(false);
        return;
    }
    Image_GEN_Jets->setPixmap(
        QPixmap::fromImage(Draw_Injector_Size_Bar(Jet_Zones, Image_GEN_Jets->height(), average_gas_time, Jet_Colours)));
    // The bar's picture is opaque and fills the image: what lies beneath is not painted again at every reply.
    Image_GEN_Jets->setAttribute(Qt::WA_OpaquePaintEvent, Image_GEN_Jets->pixmap().size() == Image_GEN_Jets->size());
    // Shown after the picture is set, so the bar does not appear with an older one.
    Panel_GEN_Jets->setVisible(true);
}

// Takes over the colours the frames have now. A rebuild paints them from these two members, so a
// colour set on a frame without calling this is lost at the next rebuild, for instance on a
// resize.
void General_Page::Keep_Injector_Panel_Colours()
{
    Gas_Panel_Colour = Panel_GEN_Gas_Injectors->palette().color(QPalette::Window);
    Petrol_Panel_Colour = Panel_GEN_Petrol_Injectors->palette().color(QPalette::Window);
}

// The rows follow the panels' size.
bool General_Page::eventFilter(QObject* watched, QEvent* event)
{
    // Rows are placed by fixed geometry, not by a layout, so a new size needs a rebuild. The event
    // is still passed on afterwards.
    if ((watched == Panel_GEN_Petrol_Injectors || watched == Panel_GEN_Gas_Injectors) && event->type() == QEvent::Resize
        && Built_Cylinders > 0)
        GEN_Create_Injector_Panels(Built_Cylinders);
    return QWidget::eventFilter(watched, event);
}

void General_Page::GEN_Show_Live_Values(const Live_Values& v)
{
    Panel_GEN_RPM->setText(QString::number(v.RPM));
    Panel_GEN_PressVap->setText(Format_Pressure_Value(v.Pressure_Vap));
    Panel_GEN_PressColl->setText(Format_Pressure_Value(v.Pressure_Coll));
    Panel_GEN_PressDiff->setText(Format_Pressure_Value(v.Pressure_Diff));
    // Formatted once for the two panels that show it, one in each temperature group.
    const QString vaporizer = Format_Temperature_Value(v.Temp_Vap);
    Panel_GEN_TempVap->setText(vaporizer);
    Panel_GEN_TempVap_KR->setText(vaporizer);
    Panel_GEN_TempGas->setText(Format_Temperature_Value(v.Temp_Gas));
    Panel_GEN_TempInside->setText(Format_Temperature_Value(v.Temp_Inside));
    Panel_GEN_Power->setText(Format_Power_Value(v.Power));
    // Without a lambda sensor the panel is left untouched, so it keeps the text it had.
    if (v.Lambda_Sensor)
        Panel_GEN_Lambda->setText(Format_Lambda_Value(v.Lambda));
}

// Removes the readings so that old ones are not taken for current. The rows themselves stay, ready
// for the next values; a value panel added to the page has to be added to this list too.
void General_Page::GEN_Blank_Live_Values()
{
    for (QLabel* label :
        { Panel_GEN_RPM, Panel_GEN_PressVap, Panel_GEN_PressColl, Panel_GEN_PressDiff, Panel_GEN_TempVap,
            Panel_GEN_TempVap_KR, Panel_GEN_TempGas, Panel_GEN_TempInside, Panel_GEN_Power, Panel_GEN_Lambda })
        label->clear();
    for (const Injector_Row& row : Rows) {
        for (QLabel* label : { row.Gas_Time, row.Petrol_Time, row.Petrol_Time_Gas })
            label->clear();
        row.Preheating->setVisible(false);
        Show_Gauge_Value(*row.Gas_Gauge, 0);
        Show_Gauge_Value(*row.Petrol_Gauge, 0);
    }
    // The injector-size bar shows the last average gas time: it comes back with the next reply.
    Panel_GEN_Jets->setVisible(false);
}

// Looks up each caption by its key, which for some labels differs from the object name. The second
// temperature group shares the keys of the first, so both read alike. The function passed in has
// to be callable, as it is not tested.
void General_Page::GEN_Apply_Texts(const std::function<QString(const QString&)>& text)
{
    // Value captions take the texts of the unit keys they share with the indicator windows.
    const std::pair<QLabel*, const char*> captions[] = {
        { Label_GEN_RPM, "Label_GEN_RPM" },
        { Label_GEN_Pressure, "Label_GEN_Pressure" },
        { Label_GEN_PressVap, "Label_GEN_PressureVap" },
        { Label_GEN_PressColl, "Label_GEN_PressureCollector" },
        { Label_GEN_PressDiff, "Label_GEN_PressureDifferent" },
        { Label_GEN_Temp, "Label_GEN_Temp" },
        { Label_GEN_TempVap, "Label_GEN_TempVap" },
        { Label_GEN_TempGas, "Label_GEN_TempGas" },
        { Label_GEN_TempInside, "Label_GEN_TempInside" },
        { Label_GEN_Temp_KR, "Label_GEN_Temp" },
        { Label_GEN_TempVap_KR, "Label_GEN_TempVap" },
        { Label_GEN_Voltage, "Label_GEN_Voltage" },
        { Label_GEN_Power, "Label_GEN_Power" },
        { Label_GEN_Lambda, "Label_GEN_Liambda" },
        { Label_GEN_GAS, "Label_GEN_GAS" },
        { Label_GEN_PETROL, "Label_GEN_PETROL" },
    };
    for (const auto& [label, key] : captions) {
        const QString t = text(QLatin1String(key));
        // An empty result or the key itself counts as no translation, and the label keeps its
        // caption: if "Label_GEN_Power" comes back unchanged, the text set in the constructor
        // stays.
        if (!t.isEmpty() && t != QLatin1String(key))
            label->setText(t);
    }
}

std::vector<QWidget*> General_Page::Shortcut_Controls() const
{
    std::vector<QWidget*> controls = { Label_GEN_RPM, Panel_GEN_RPM, Label_GEN_PETROL, Label_GEN_GAS, Label_GEN_TempVap,
        Panel_GEN_TempVap, Label_GEN_TempVap_KR, Panel_GEN_TempVap_KR, Label_GEN_TempGas, Panel_GEN_TempGas,
        Label_GEN_TempInside, Panel_GEN_TempInside, Label_GEN_PressVap, Panel_GEN_PressVap, Label_GEN_PressColl,
        Panel_GEN_PressColl, Label_GEN_PressDiff, Panel_GEN_PressDiff, Label_GEN_Power, Panel_GEN_Power,
        Label_GEN_Lambda, Panel_GEN_Lambda, Image_GEN_Lambda, Label_GEN_Pressure };
    // These labels are deleted when the rows are rebuilt, so the returned list is good only until
    // then and has to be fetched again afterwards.
    for (const Injector_Row& row : Rows)
        controls.insert(controls.end(), { row.Gas_Time, row.Petrol_Time, row.Petrol_Time_Gas });
    return controls;
}

// Sets one phase of the blinking: the caller gives the colour and the fill and calls again for the
// next phase. The gas side has one label per row, the petrol side two.
void General_Page::GEN_Blink_Labels(bool gas_side, const QColor& colour, bool opaque)
{
    for (const Injector_Row& row : Rows) {
        // The null entry gives both branches the same array type; the loop skips it.
        const std::array<QLabel*, 2> labels = gas_side ? std::array<QLabel*, 2> { row.Gas_Time, nullptr }
                                                       : std::array { row.Petrol_Time, row.Petrol_Time_Gas };
        for (QLabel* label : labels) {
            if (!label)
                continue;
            // Changes the text colour alone, so the background that opaque switches on keeps its
            // own colour.
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, colour);
            label->setPalette(palette);
            label->setAutoFillBackground(opaque);
        }
    }
}

// Takes back the fill on both sides, whichever one was blinking. The text colour stays as
// GEN_Blink_Labels last set it.
void General_Page::GEN_Labels_Transparent()
{
    for (const Injector_Row& row : Rows)
        for (QLabel* label : { row.Gas_Time, row.Petrol_Time, row.Petrol_Time_Gas })
            label->setAutoFillBackground(false);
}
