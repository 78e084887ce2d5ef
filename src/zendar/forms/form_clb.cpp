/*
 * Shows the calibration map on a chart in a window that stays on top, and lets it be changed by
 * mouse, by keys or by a proposed correction. The chart and the window share one Editor, which
 * holds the map, the selection and the marking state; the link, the files, the texts and the
 * questions are reached through Services. Handlers change the Editor or the chart's View first and
 * then redraw, and edits of the map are reported through Map_Changed. Read, clear and send
 * requests are made only while Connected() is true.
 */
#include "zendar/forms/form_clb.h"
#include "config/default_question.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/named_controls.h"
#include "zendar/zendar_map_control.h"
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace
{
constexpr int MiniCFG_Save_Map = 6;

// Microseconds as milliseconds with two decimals: 2500 gives "2.50" and 4567 gives "4.57". The
// decimal sign is a point in any locale.
QString Ms(int us)
{
    return QString::number(us / 1000.0, 'f', 2);
}

// Works on a copy of the box's palette, so that only the background changes and the other colours
// stay.
void Set_Base(QLineEdit* box, const QColor& colour)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

// Read-only and without focus: the box only displays, and it must not take the keyboard away from
// the window's key commands.
QLineEdit* Value_Box(QWidget* parent, const char* name)
{
    auto* box = Named<QLineEdit>(parent, QLatin1String(name));
    box->clear();
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(52);
    box->setAlignment(Qt::AlignRight);
    return box;
}
// The window's answers before its program sets its own: no controller, the keys as texts, hints on, a grid
// setting of its own.
class Unattached_CLB_Services : public CLB_Services
{
public:
    bool Connected() override { return false; }
    int Firmware() override { return 0; }
    void Set_Pending_Request(Request_Code, Request_Cause) override { }
    void CLB_Transmit() override { }
    void Set_Trace(bool, int) override { }
    QString Controller_Name() override { return {}; }
    void Save_Car_File() override { }
    void Load_Car_File() override { }
    Default_Map_Conditions Default_Conditions() override { return {}; }
    int Inject_Range_Ms() override { return 0; }
    int Inject_Num() override { return 4; }
    bool Gas_Mode() override { return false; }
    void Show_MiniCFG(int) override { }
    void Warning(const QString&) override { }
    // Answering no stops the Default button and the map correction at their first question.
    bool Ask(const QString&) override { return false; }
    QString Text(const QString& key) override { return key; }
    void Apply_Fonts_And_Caption(QWidget*) override { }
    uint32_t Colour_Item(int) override { return 0; }
    bool Show_Hint() override { return true; }
    QString Wrap_Hint(const QString& text) override { return text; }
    // The setting lives in this object only and is lost when Set_Services replaces it.
    bool View_Grid() override { return Grid; }
    void Set_View_Grid(bool on) override { Grid = on; }

private:
    bool Grid = false;
};

} // namespace

// ---- the chart's latch

void Zendar_CLB_Chart::mousePressEvent(QMouseEvent* event)
{
    // The shared handler runs first, and the latch is judged by the timer flag as that handler
    // leaves it.
    Calibration_Chart::mousePressEvent(event);
    // A press while the latch is armed switches it on for good.
    Latch = Latch || Editor.Timer_KnikPoint_Running;
    // From here on each press sets the flag and restarts the timer. None of the three handlers
    // ever clears Latch.
    if (Latch) {
        Editor.Timer_KnikPoint_Running = true;
        Timer_KnikPoint->start();
    }
}

// The flag is set before the shared handler runs, so that handler sees a running latch throughout
// the move.
void Zendar_CLB_Chart::mouseMoveEvent(QMouseEvent* event)
{
    if (Latch)
        Editor.Timer_KnikPoint_Running = true;
    Calibration_Chart::mouseMoveEvent(event);
}

void Zendar_CLB_Chart::mouseReleaseEvent(QMouseEvent* event)
{
    // The release marks while the latch is on (the shared chart reads its timer for that).
    if (Latch)
        Timer_KnikPoint->start();
    Calibration_Chart::mouseReleaseEvent(event);
    // Set once more after the shared handler, so the latch is still on for the next press whatever
    // the handler did with the flag.
    if (Latch)
        Editor.Timer_KnikPoint_Running = true;
}

// ---- the window

TForm_CLB::TForm_CLB(Calibration_Map_Class& map, QWidget* parent)
    : QDialog(parent)
    , Editor(map, Zendar_Map_Editor_Options)
    , Services(std::make_unique<Unattached_CLB_Services>())
{
    // The services were already set in the initialiser list, so each handler connected below has
    // an object to call even before the program supplies its own.
    setObjectName(QStringLiteral("Form_CLB"));
    // This replaces the whole set of flags, so each wanted title bar button has to be named. It
    // belongs before the first showing, because changing the flags hides a window that is already
    // visible.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Calibration"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(5, 5, 5, 4);

    // The chart works on the window's own Editor and not on a copy; an edit on either side is seen
    // by the other at the next redraw.
    Image_CLB = new Zendar_CLB_Chart(Editor, this);
    Image_CLB->setMinimumSize(560, 340);
    // The latch's timer has no expiry of its own here: once on it stays on.
    Image_CLB->Timer_KnikPoint->disconnect();
    // The largest int is about 24.8 days in milliseconds, so a started timer goes on counting as
    // active.
    Image_CLB->Timer_KnikPoint->setInterval(std::numeric_limits<int>::max());
    grid->addWidget(Image_CLB, 0, 0);

    auto* side = new QWidget(this);
    side->setFixedWidth(110);
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    // Makes a check box without text and a separate label beside it, and stores both in the
    // members passed by reference. The label is no part of the box, so eventFilter has to turn a
    // press on it into a click.
    const auto box_row = [side, column](QCheckBox*& box, QLabel*& label, const char* box_name, const char* label_name,
                             const char* text) {
        auto* row = new QHBoxLayout;
        box = Named<QCheckBox>(side, QLatin1String(box_name));
        box->setText(QString());
        label = Named<QLabel>(side, QLatin1String(label_name), QLatin1String(text));
        row->addWidget(box);
        row->addWidget(label, 1);
        column->addLayout(row);
    };
    box_row(CheckBox_CLB_Grid, Label_CLB_Grid, "CheckBox_CLB_Grid", "Label_CLB_Grid", "Grid");
    Label_CLB_Point_Num = Named<QLabel>(side, QStringLiteral("Label_CLB_Point_Num"), QStringLiteral("-"));
    Label_CLB_Point_Num->setAlignment(Qt::AlignCenter);
    QFont big = Label_CLB_Point_Num->font();
    big.setPointSize(14);
    big.setBold(true);
    Label_CLB_Point_Num->setFont(big);
    column->addWidget(Label_CLB_Point_Num);
    // Makes a caption with two boxes below it: on the left the value under the mouse pointer, on
    // the right that of the selected point.
    const auto value_pair = [side, column](QLabel*& label, const char* label_name, const char* text, QLineEdit*& mouse,
                                const char* mouse_name, QLineEdit*& point, const char* point_name) {
        label = Named<QLabel>(side, QLatin1String(label_name), QLatin1String(text));
        column->addWidget(label);
        auto* row = new QHBoxLayout;
        mouse = Value_Box(side, mouse_name);
        point = Value_Box(side, point_name);
        row->addWidget(mouse);
        row->addWidget(point);
        column->addLayout(row);
    };
    // Gas is the chart's y value and petrol its x value; the position handler below fills the
    // boxes in the same way.
    value_pair(
        Label_CLB_Gas_Point, "Label_CLB_Gas_Point", "Gas", Edit_y_pos, "Edit_y_pos", Edit_CLB_Gas, "Edit_CLB_Gas");
    value_pair(Label_CLB_Petrol_Point, "Label_CLB_Petrol_Point", "Petrol", Edit_x_pos, "Edit_x_pos", Edit_CLB_Petrol,
        "Edit_CLB_Petrol");
    box_row(CheckBox_CLB_Idling, Label_CLB_Idling, "CheckBox_CLB_Idling", "Label_CLB_Idling", "Idling");
    // Buttons take no focus, so after a mouse click the keys still reach the window. Those made
    // with toggle stay down, and their handlers read isChecked() as the state.
    const auto button = [side, column](const char* name, const char* text, bool toggle = false) {
        auto* b = Named<QPushButton>(side, QLatin1String(name), QLatin1String(text));
        b->setCheckable(toggle);
        b->setFocusPolicy(Qt::NoFocus);
        column->addWidget(b);
        return b;
    };
    Button_CLB_Map_Ctrl = button("Button_CLB_Map_Ctrl", "To count");
    // Stays disabled until Update_Map_Controls finds both a firmware with MAP pairs and the MAP
    // button down.
    Button_CLB_Map_Ctrl->setEnabled(false);
    Button_CLB_Mapa = button("Button_CLB_Mapa", "MAP", true);
    Button_CLB_Trace = button("Button_CLB_Trace", "Trace", true);
    column->addSpacing(6);
    Button_CLB_Transmitt = button("Button_CLB_Transmitt", "Transmit");
    Button_CLB_Receiv = button("Button_CLB_Receiv", "Receive");
    Button_CLB_Save = button("Button_CLB_Save", "Save");
    Button_CLB_Load = button("Button_CLB_Load", "Load");
    Button_CLB_Default = button("Button_CLB_Default", "Default");
    column->addStretch(1);
    // These two boxes are never made visible here; Button_CLB_Map_CtrlClick ticks them when a
    // correction is started.
    CheckBox_CLB_Map_Ctrl = Named<QCheckBox>(side, QStringLiteral("CheckBox_CLB_Map_Ctrl"));
    CheckBox_CLB_Map_Ctrl2 = Named<QCheckBox>(side, QStringLiteral("CheckBox_CLB_Map_Ctrl2"));
    CheckBox_CLB_Map_Ctrl->setVisible(false);
    CheckBox_CLB_Map_Ctrl2->setVisible(false);
    // The column spans both rows, so the panels below take up the width of the chart only.
    grid->addWidget(side, 0, 1, 2, 1);

    // The MAP and trace panels share the place under the chart.
    Panel_Map = Named<QFrame>(this, QStringLiteral("Panel_Map"));
    Panel_Map->setFixedHeight(31);
    Panel_Map->setAutoFillBackground(true);
    QPalette silver = Panel_Map->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel_Map->setPalette(silver);
    auto* map_row = new QHBoxLayout(Panel_Map);
    map_row->setContentsMargins(6, 2, 6, 2);
    Label_MAP_Clear = Named<QLabel>(Panel_Map, QStringLiteral("Label_MAP_Clear"), QStringLiteral("Clear:"));
    Button_MAP_Clear_Gas = Named<QPushButton>(Panel_Map, QStringLiteral("Button_MAP_Clear_Gas"), QStringLiteral("Gas"));
    Button_MAP_Clear_Petrol
        = Named<QPushButton>(Panel_Map, QStringLiteral("Button_MAP_Clear_Petrol"), QStringLiteral("Petrol"));
    Label_MAP_Top = Named<QLabel>(Panel_Map, QStringLiteral("Label_MAP_Top"), QStringLiteral("Top:"));
    // TopLayer1 stands for gas and TopLayer0 for petrol, matching the value each one passes to
    // Set_Top_Layer.
    RadioButton_MAP_TopLayer1 = Named<QRadioButton>(Panel_Map, QStringLiteral("RadioButton_MAP_TopLayer1"));
    RadioButton_MAP_TopLayer1->setText(QString());
    auto* label_gas = Named<QLabel>(Panel_Map, QStringLiteral("Label_MAP_Gas"), QStringLiteral("Gas"));
    RadioButton_MAP_TopLayer0 = Named<QRadioButton>(Panel_Map, QStringLiteral("RadioButton_MAP_TopLayer0"));
    RadioButton_MAP_TopLayer0->setText(QString());
    auto* label_petrol = Named<QLabel>(Panel_Map, QStringLiteral("Label_MAP_Petrol"), QStringLiteral("Petrol"));
    for (QWidget* w :
        std::initializer_list<QWidget*> { Label_MAP_Clear, Button_MAP_Clear_Gas, Button_MAP_Clear_Petrol })
        map_row->addWidget(w);
    map_row->addSpacing(30);
    for (QWidget* w : std::initializer_list<QWidget*> {
             Label_MAP_Top, RadioButton_MAP_TopLayer1, label_gas, RadioButton_MAP_TopLayer0, label_petrol })
        map_row->addWidget(w);
    map_row->addStretch(1);
    Panel_Map->setVisible(false);

    Panel_Trace = Named<QFrame>(this, QStringLiteral("Panel_Trace"));
    Panel_Trace->setFixedHeight(31);
    Panel_Trace->setAutoFillBackground(true);
    Panel_Trace->setPalette(silver);
    auto* trace_row = new QHBoxLayout(Panel_Trace);
    trace_row->setContentsMargins(6, 2, 6, 2);
    Label_TRC_Inject = Named<QLabel>(Panel_Trace, QStringLiteral("Label_TRC_Inject"), QStringLiteral("Injector"));
    UpDown_TRC_Inject = Named<QSpinBox>(Panel_Trace, QStringLiteral("UpDown_TRC_Inject"));
    Typed_Spin_Entry(UpDown_TRC_Inject);
    // Only a starting range; Button_CLB_TraceClick sets the maximum to the number of injectors in
    // use.
    UpDown_TRC_Inject->setRange(1, 6);
    UpDown_TRC_Inject->setFixedWidth(50);
    Button_TRC_Clear = Named<QPushButton>(Panel_Trace, QStringLiteral("Button_TRC_Clear"), QStringLiteral("Clear"));
    trace_row->addWidget(Label_TRC_Inject);
    trace_row->addWidget(UpDown_TRC_Inject);
    trace_row->addWidget(Button_TRC_Clear);
    trace_row->addStretch(1);
    Panel_Trace->setVisible(false);
    // Both panels lie in the same grid cell, so the button handlers must hide one whenever they
    // show the other.
    grid->addWidget(Panel_Map, 1, 0);
    grid->addWidget(Panel_Trace, 1, 0);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(0, 1);
    resize(780, 460);

    // Connected to clicked and not toggled: showEvent ticks the box from the stored setting, and
    // that must not write the setting back.
    connect(CheckBox_CLB_Grid, &QCheckBox::clicked, this, [this](bool on) {
        Image_CLB->View.Grid_On = on;
        Services->Set_View_Grid(on);
        CLB_Draw_Map();
    });
    // The marking follows the box however it is ticked.
    connect(CheckBox_CLB_Idling, &QCheckBox::toggled, this, [this] { CheckBox_CLB_IdlingClick(); });
    connect(Button_CLB_Mapa, &QPushButton::clicked, this, [this] { Button_CLB_MapaClick(); });
    connect(Button_CLB_Trace, &QPushButton::clicked, this, [this] { Button_CLB_TraceClick(); });
    connect(Button_CLB_Map_Ctrl, &QPushButton::clicked, this, [this] { Button_CLB_Map_CtrlClick(); });
    connect(Button_CLB_Transmitt, &QPushButton::clicked, this, [this] { Button_CLB_TransmittClick(); });
    connect(Button_CLB_Receiv, &QPushButton::clicked, this, [this] { Button_CLB_ReceivClick(); });
    connect(Button_CLB_Save, &QPushButton::clicked, this, [this] { Services->Save_Car_File(); });
    // The map is redrawn whatever came of the loading, as Load_Car_File returns no result.
    connect(Button_CLB_Load, &QPushButton::clicked, this, [this] {
        Services->Load_Car_File();
        CLB_Draw_Map();
    });
    connect(Button_CLB_Default, &QPushButton::clicked, this, [this] { Button_CLB_DefaultClick(); });
    connect(Button_MAP_Clear_Gas, &QPushButton::clicked, this, [this] { Button_MAP_Clear_GasClick(); });
    connect(Button_MAP_Clear_Petrol, &QPushButton::clicked, this, [this] { Button_MAP_Clear_PetrolClick(); });
    connect(RadioButton_MAP_TopLayer1, &QRadioButton::clicked, this, [this] { Set_Top_Layer(true); });
    connect(RadioButton_MAP_TopLayer0, &QRadioButton::clicked, this, [this] { Set_Top_Layer(false); });
    // Empties the collected trace and leaves the tracing itself running.
    connect(Button_TRC_Clear, &QPushButton::clicked, this, [this] {
        std::fill(Editor.Map.CLB_Trace.begin(), Editor.Map.CLB_Trace.end(), 0);
        CLB_Draw_Map();
    });
    // This signal also comes when code sets the value, not just from the fitter. With the trace
    // off the choice is not passed on.
    connect(UpDown_TRC_Inject, &QSpinBox::valueChanged, this, [this](int injector) {
        if (Button_CLB_Trace->isChecked())
            Services->Set_Trace(true, injector);
    });
    // The mouse boxes turn green and yellow while the pointer is on the map and white elsewhere.
    connect(Image_CLB, &Calibration_Chart::Position_Changed, this, [this](int petrol, int gas, bool on_map) {
        Edit_x_pos->setText(Ms(petrol));
        Edit_y_pos->setText(Ms(gas));
        Set_Base(Edit_y_pos, on_map ? QColor(0, 255, 0) : QColor(Qt::white));
        Set_Base(Edit_x_pos, on_map ? QColor(255, 255, 0) : QColor(Qt::white));
    });
    connect(Image_CLB, &Calibration_Chart::Selection_Changed, this, [this] { Show_Selection(); });
    // The change is reported when the mouse is released, so a drag is told once at its end and not
    // for each step.
    connect(Image_CLB, &Calibration_Chart::Mouse_Released, this, [this] { Services->Map_Changed(); });
    for (QLabel* label : { Label_CLB_Grid, Label_CLB_Idling })
        label->installEventFilter(this);
    Button_CLB_Mapa->installEventFilter(this);
    // Both radio buttons start unchecked, so the early return in Set_Top_Layer does not apply and
    // petrol is really chosen. The window is still hidden, so nothing is drawn.
    Set_Top_Layer(false);
    Image_CLB->View.Grid_On = false;
}

// Takes ownership and destroys the former services. The new ones must not be null, since they are
// called without a test. The chart's functions look Services up at each call, so they keep working
// after another replacement.
void TForm_CLB::Set_Services(std::unique_ptr<CLB_Services> services)
{
    Services = std::move(services);
    Image_CLB->Colour_Item = [this](int item) { return Services->Colour_Item(item); };
    Image_CLB->Text = [this](const QString& key) { return Services->Text(key); };
}

QString TForm_CLB::Text(const char* key) const
{
    const QString k = QLatin1String(key);
    return Services->Text(k);
}

// Puts all texts and hints in the current language. The general pass over fonts and caption comes
// first, so the window's own texts set after it are the ones that stay.
void TForm_CLB::FormActivate()
{
    setWindowTitle(Text("Form_CLB"));
    Services->Apply_Fonts_And_Caption(this);
    // Most controls use their own name as the key. Button_CLB_Mapa reads "Button_CLB_Map" instead,
    // and the two layer labels, which have no member, are found by name and share the short keys
    // "Gas" and "Petrol".
    const std::pair<QWidget*, const char*> own_keys[] = { { Label_CLB_Gas_Point, "Label_CLB_Gas_Point" },
        { Label_CLB_Petrol_Point, "Label_CLB_Petrol_Point" }, { Label_CLB_Idling, "Label_CLB_Idling" },
        { Label_CLB_Grid, "Label_CLB_Grid" }, { Button_CLB_Trace, "Button_CLB_Trace" },
        { Button_CLB_Map_Ctrl, "Button_CLB_Map_Ctrl" }, { Button_CLB_Receiv, "Button_CLB_Receiv" },
        { Button_CLB_Transmitt, "Button_CLB_Transmitt" }, { Button_CLB_Save, "Button_CLB_Save" },
        { Button_CLB_Load, "Button_CLB_Load" }, { Button_CLB_Default, "Button_CLB_Default" },
        { Label_MAP_Clear, "Label_MAP_Clear" }, { Label_MAP_Top, "Label_MAP_Top" },
        { Button_MAP_Clear_Petrol, "Button_MAP_Clear_Petrol" }, { Button_MAP_Clear_Gas, "Button_MAP_Clear_Gas" },
        { Label_TRC_Inject, "Label_TRC_Inject" }, { Button_TRC_Clear, "Button_TRC_Clear" },
        { Button_CLB_Mapa, "Button_CLB_Map" }, { findChild<QLabel*>(QStringLiteral("Label_MAP_Gas")), "Gas" },
        { findChild<QLabel*>(QStringLiteral("Label_MAP_Petrol")), "Petrol" } };
    // A control that is neither a label nor a push button is passed over, and so is a null pointer
    // from findChild, because both casts then give null.
    for (const auto& [control, key] : own_keys) {
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(Text(key));
        else if (auto* b = qobject_cast<QPushButton*>(control))
            b->setText(Text(key));
    }
    const bool hints = Services->Show_Hint();
    const QString name = Services->Controller_Name();
    const auto wrap = [this](const QString& text) { return Services->Wrap_Hint(text); };
    // Puts the shortcut before the hint, so that "S" becomes "S" in quotes, a dash and the text.
    // The text is joined after arg() has run, so a percent sign in a translation is left alone.
    const auto key_hint = [&](const char* key, const char* hint) {
        return wrap(QStringLiteral("\"%1\" - ").arg(QLatin1String(key)) + Text(hint));
    };
    // The name follows the transmit and receive hints, the two that concern the controller
    // directly.
    const QString named = QLatin1Char(' ') + name;
    const std::pair<QWidget*, QString> hint_texts[] = {
        { Button_CLB_Mapa, wrap(Text("Button_CLB_Map_Hint")) },
        { Button_CLB_Transmitt, QStringLiteral("\"T\" - ") + Text("Button_CLB_Transmitt_Hint") + named },
        { Button_CLB_Receiv, QStringLiteral("\"R\" - ") + Text("Button_CLB_Receiv_Hint") + named },
        { Button_CLB_Save, key_hint("S", "Button_CLB_Save_Hint") },
        { Button_CLB_Load, key_hint("L", "Button_CLB_Load_Hint") },
        { Button_CLB_Default, key_hint("D", "Button_CLB_Default_Hint") },
        { Button_MAP_Clear_Petrol, wrap(Text("Button_MAP_Clear_Petrol_Hint")) },
        { Button_MAP_Clear_Gas, wrap(Text("Button_MAP_Clear_Gas_Hint")) },
    };
    // With hints off an empty text is set, which also removes a hint given at an earlier
    // activation.
    for (const auto& [control, hint] : hint_texts)
        control->setToolTip(hints ? hint : QString());
    CLB_Draw_Map();
}

// The firmware version and the grid setting are taken over before FormActivate, because that ends
// with a redraw which uses them.
void TForm_CLB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Editor.Set_Firmware(Services->Firmware());
    Update_Map_Controls();
    // setChecked() does not emit clicked, so the chart's flag has to be set by hand on the next
    // line.
    CheckBox_CLB_Grid->setChecked(Services->View_Grid());
    Image_CLB->View.Grid_On = CheckBox_CLB_Grid->isChecked();
    FormActivate();
}

void TForm_CLB::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    Services->Closed();
}

// The full redraw, for use after any change to the map, the view or the selection. It passes the
// current proposal to the Editor each time, so a proposal cleared to 0 disappears from there with
// the next draw.
void TForm_CLB::CLB_Draw_Map()
{
    Image_CLB->View.MAP_Pairs = CLB_MAP_Pairs_Capability(Services->Firmware());
    Editor.Corrected_Map = CLB_Ctrl_Proposal;
    Image_CLB->Redraw();
    Show_Selection();
}

// The short redraw: the proposal and the chart only, leaving the MAP capability and the selected
// point's boxes as they are.
void TForm_CLB::CLB_Draw_Live()
{
    Editor.Corrected_Map = CLB_Ctrl_Proposal;
    Image_CLB->Redraw();
}

// Shows the number and values of the selected point. With point 3 at 5200 gas and 4100 petrol the
// boxes read "5.20" and "4.10".
void TForm_CLB::Show_Selection()
{
    const int point = Editor.Map.Selected_Point;
    QPalette p = Label_CLB_Point_Num->palette();
    p.setColor(QPalette::WindowText, point >= 0 ? QColor(Qt::blue) : QColor(Qt::black));
    Label_CLB_Point_Num->setPalette(p);
    // CLB_Last_Point is itself a valid index, hence the greater-than. The test has to come before
    // the arrays are read, since -1 stands for no selection and would become a huge index in
    // size_t.
    if (point < 0 || point > Editor.Map.CLB_Last_Point) {
        Label_CLB_Point_Num->setText(QStringLiteral("-"));
        return;
    }
    Label_CLB_Point_Num->setText(QString::number(point));
    Edit_CLB_Gas->setText(Ms(Editor.Map.CLB_Gas_Points[size_t(point)]));
    Edit_CLB_Petrol->setText(Ms(Editor.Map.CLB_Petrol_Points[size_t(point)]));
}

// Keeps the two radio buttons and the chart's layer flag in step. It returns early only when all
// three already agree: after a click the buttons are right, but the chart's flag is still the old
// one.
void TForm_CLB::Set_Top_Layer(bool gas)
{
    if (RadioButton_MAP_TopLayer1->isChecked() == gas && RadioButton_MAP_TopLayer0->isChecked() != gas
        && Image_CLB->View.Gas_Layer_On_Top == gas)
        return;
    // Radio buttons with one parent exclude each other: setting one unchecks the other, while
    // unchecking the chosen one has no effect. The call that passes true therefore does the
    // switching, whichever of the two comes first.
    RadioButton_MAP_TopLayer1->setChecked(gas);
    RadioButton_MAP_TopLayer0->setChecked(!gas);
    Image_CLB->View.Gas_Layer_On_Top = gas;
    // The constructor also calls this method; a hidden window is drawn later by showEvent.
    if (isVisible())
        CLB_Draw_Map();
}

// Without the MAP pairs capability the controls are left as they are, which for the count button
// is the disabled state from the constructor.
void TForm_CLB::Update_Map_Controls()
{
    if (!CLB_MAP_Pairs_Capability(Services->Firmware()))
        return;
    const bool on = Button_CLB_Mapa->isChecked();
    for (QWidget* w :
        std::initializer_list<QWidget*> { CheckBox_CLB_Map_Ctrl, CheckBox_CLB_Map_Ctrl2, Button_CLB_Map_Ctrl })
        w->setEnabled(on);
}

// Switches the MAP view on or off. Switched on, it takes the place under the chart, puts the layer
// of the fuel now in use on top and asks a connected controller for the table; switched off, it
// gives the place back to the trace panel if Trace is still down.
void TForm_CLB::Button_CLB_MapaClick()
{
    const bool down = Button_CLB_Mapa->isChecked();
    Update_Map_Controls();
    CLB_Map_View = down;
    Image_CLB->View.Map_View = down;
    Panel_Map->setVisible(down);
    if (down) {
        Panel_Trace->setVisible(false);
        Set_Top_Layer(Services->Gas_Mode());
        if (Connected())
            Services->Set_Pending_Request(Request_Code::Read_MAP_Table, Request_Cause::Read);
    } else
        Panel_Trace->setVisible(Button_CLB_Trace->isChecked());
    CLB_Draw_Map();
}

// Switches the trace on or off and starts at injector 1 each time. With four injectors and the box
// left at 3, the range becomes 1 to 4, the value 1, and one Set_Trace goes out for injector 1.
void TForm_CLB::Button_CLB_TraceClick()
{
    const bool down = Button_CLB_Trace->isChecked();
    {
        // The Trace button already counts as checked here, so without the blocker the change of
        // value would send a Set_Trace of its own before the one below.
        const QSignalBlocker block(UpDown_TRC_Inject);
        // At least 1, so that a count of 0 cannot put the maximum below the minimum.
        UpDown_TRC_Inject->setMaximum(std::max(1, Services->Inject_Num()));
        UpDown_TRC_Inject->setValue(1);
    }
    Panel_Trace->setVisible(down);
    Image_CLB->View.Trace_On = down;
    if (down) {
        Panel_Map->setVisible(false);
        // A new trace starts empty, both in the marks on the chart and in the table. Switching off
        // clears neither.
        Image_CLB->Clear_Trace_Marks();
        std::fill(Editor.Map.CLB_Trace.begin(), Editor.Map.CLB_Trace.end(), 0);
    } else
        Panel_Map->setVisible(Button_CLB_Mapa->isChecked());
    Services->Set_Trace(down, UpDown_TRC_Inject->value());
    CLB_Draw_Map();
}

void TForm_CLB::Button_CLB_TransmittClick()
{
    if (Connected())
        Services->CLB_Transmit();
}

// Only places the request; the map shown stays as it is until something else draws the answer.
void TForm_CLB::Button_CLB_ReceivClick()
{
    if (Connected())
        Services->Set_Pending_Request(Request_Code::Read_Map, Request_Cause::Read);
}

// A refused question leaves the map and the selection untouched. The change is reported last, when
// the new map is already in place.
void TForm_CLB::Button_CLB_DefaultClick()
{
    // The question names the map; it is asked as a text of its own.
    if (!Ask(Default_Question(
            [this](const QString& key) { return Services->Text(key); }, { Default_Part::Calibration_Map }, false)))
        return;
    // The selected index belongs to the old map, so it is dropped before the points are replaced.
    Editor.Map.Selected_Point = -1;
    Editor.Map.CLB_Set_Default_Map(Services->Default_Conditions());
    CLB_Draw_Map();
    Services->Map_Changed();
}

// Brings the gas layer to the top even without a controller. The clearing itself is only
// requested, and nothing is removed from the chart here.
void TForm_CLB::Button_MAP_Clear_GasClick()
{
    Set_Top_Layer(true);
    if (Connected())
        Services->Set_Pending_Request(Request_Code::Clear_MAP_Gas, Request_Cause::Control);
}

void TForm_CLB::Button_MAP_Clear_PetrolClick()
{
    Set_Top_Layer(false);
    if (Connected())
        Services->Set_Pending_Request(Request_Code::Clear_MAP_Petrol, Request_Cause::Control);
}

// The Editor is given the version held now before the marking changes, as a controller may have
// connected since showEvent.
void TForm_CLB::CheckBox_CLB_IdlingClick()
{
    Editor.Set_Firmware(Services->Firmware());
    Editor.Set_Idle_Marking(CheckBox_CLB_Idling->isChecked());
    CLB_Draw_Map();
}

// ---- map control

void TForm_CLB::Warning(const QString& text_key)
{
    Services->Warning(text_key);
}

// Gets either a key or, from Button_CLB_DefaultClick, a question that is already put together.
bool TForm_CLB::Ask(const QString& text_key)
{
    return Services->Ask(text_key);
}

void TForm_CLB::Show_Proposal()
{
    CLB_Draw_Map();
}

// Leads through the map correction: gather the corrections, ask, show a proposal, ask again, and
// only then change the map and send it. Stopping at a warning or at either question leaves the gas
// points as they were.
void TForm_CLB::Button_CLB_Map_CtrlClick()
{
    CheckBox_CLB_Map_Ctrl->setChecked(true);
    CheckBox_CLB_Map_Ctrl2->setChecked(true);
    const QString warning = Editor.Collect_Corrections();
    // A text from Collect_Corrections means that no proposal can be made, so the fitter gets the
    // reason and no question.
    if (!warning.isEmpty()) {
        Warning(warning);
        return;
    }
    if (!Ask(QStringLiteral("Error_MAP_Ctrl")))
        return;
    // The idle point counts only while Idling is ticked; otherwise 0 is passed.
    const int idle = CheckBox_CLB_Idling->isChecked() ? Editor.Map.CLB_Idle_Point : 0;
    const std::array<int, CLB_Points_Max> proposal = Zendar_Map_Proposal(Editor, idle, Services->Inject_Range_Ms());
    // Clearing the whole array first keeps the entries behind the last point at 0: with
    // CLB_Last_Point 7, entries 0 to 7 take the proposal and the others stay empty.
    CLB_Ctrl_Proposal.fill(0);
    for (int i = 0; i <= Editor.Map.CLB_Last_Point; ++i)
        CLB_Ctrl_Proposal[size_t(i)] = proposal[size_t(i)];
    // Drawn before the second question, so the fitter sees the proposed map while deciding on it.
    Show_Proposal();
    // Only the controller connected now may receive the corrected map; without one a Yes changes nothing (a
    // later connection, maybe to another car, must not get it).
    const bool accepted = Ask(QStringLiteral("Error_MAP_Ctrl_Transmit")) && Connected();
    // Connected() stands after Ask in the condition, so the link is tested once the answer is
    // there and a connection lost during the question counts.
    if (accepted) {
        for (int i = 0; i <= Editor.Map.CLB_Last_Point; ++i)
            Editor.Map.CLB_Gas_Points[size_t(i)] = CLB_Ctrl_Proposal[size_t(i)];
        // The backup takes the corrected points as well and so no longer holds those from before
        // the correction.
        Editor.Map.Gas_Backup = Editor.Map.CLB_Gas_Points;
    }
    // Wiped on yes and no alike, so the redraw shows the map as it now is. This has to stay after
    // the copy above, which reads the proposal.
    CLB_Ctrl_Proposal.fill(0);
    CLB_Draw_Map();
    if (accepted) {
        // Both calls come after the points have been copied, so the change reported and the map
        // requested for sending are the corrected ones.
        Services->Map_Changed();
        Services->Set_Pending_Request(Request_Code::Send_Corrected_Map, Request_Cause::Confirmed_Question);
    }
}

// ---- keys

bool TForm_CLB::Key_Down(int qt_key)
{
    // Runs the command of one key and returns whether the key was used; false leaves it to the
    // caller. Cases that break go on to the common redraw at the end, while those that return true
    // either draw for themselves or need no drawing here.
    const CLB_Key_Command c = Zendar_CLB_Key(qt_key);
    Editor.Set_Firmware(Services->Firmware());
    switch (c.Action) {
    case CLB_Key_Action::None:
        return false;
    case CLB_Key_Action::Release:
        Editor.Key_Release();
        break;
    case CLB_Key_Action::Move:
        // A move the Editor refuses still uses up the key, but it is neither reported nor drawn.
        if (!Editor.CLB_Key_Move_Point(c.Arrow))
            return true;
        Services->Map_Changed();
        break;
    case CLB_Key_Action::Select:
        Editor.Key_Digit(c.Point, true);
        break;
    // While P is held, marking works as with the right button; a drag in progress is ended so that
    // the two do not mix. Key_Up takes the marking back.
    case CLB_Key_Action::Hold_P:
        Editor.Key_Hold_P(true);
        Editor.Right_Marking = true;
        Editor.Dragging = false;
        return true;
    case CLB_Key_Action::Arm_Left_Click:
        Editor.Key_Arm_Left_Click();
        return true;
    case CLB_Key_Action::Default:
        Button_CLB_DefaultClick();
        return true;
    case CLB_Key_Action::Load:
        // The work of Load and Save sits in the functions connected to their buttons, so the key
        // clicks the button; a disabled button would ignore it.
        Button_CLB_Load->click();
        return true;
    case CLB_Key_Action::Receive:
        Button_CLB_ReceivClick();
        return true;
    case CLB_Key_Action::Save:
        Button_CLB_Save->click();
        return true;
    case CLB_Key_Action::Transmit:
        Button_CLB_TransmittClick();
        return true;
    }
    CLB_Draw_Map();
    return true;
}

// P is the only key with a held state, so other releases need nothing.
void TForm_CLB::Key_Up(int qt_key)
{
    if (qt_key == Qt::Key_P) {
        Editor.Key_Hold_P(false);
        Editor.Right_Marking = false;
    }
}

void TForm_CLB::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down sends repeated releases as well as presses. Letting those through would end
    // the marking while P is still down.
    if (!event->isAutoRepeat())
        Key_Up(event->key());
    QDialog::keyReleaseEvent(event);
}

// Makes the labels of the two check boxes work like the boxes themselves, with any mouse button,
// and gives the MAP button a second use on the right button.
bool TForm_CLB::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast is valid only because the event's type has just been tested.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Label_CLB_Grid)
            CheckBox_CLB_Grid->click();
        else if (watched == Label_CLB_Idling)
            CheckBox_CLB_Idling->click();
        else if (watched == Button_CLB_Mapa && mouse->button() == Qt::RightButton) {
            // True ends the event here, so the button never sees the right press; a left press
            // goes on and toggles it as usual.
            Services->Show_MiniCFG(MiniCFG_Save_Map);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
