/*
 * Runs the calibration page: it builds the widgets, ties them to a map editor and a chart, and
 * passes the fitter's actions on to the program behind the services interface. Attach joins a map
 * and the services to a fresh editor and chart; the button handlers, live data and map keys then
 * work on that pair. Handlers change the editor or the view state first, then refresh the text
 * fields, and finish in CLB_Draw_Map, which copies the current modes from the services before the
 * chart is redrawn. Services may be null, so calls through it are guarded and the page still edits
 * its own map.
 */
#include "calibration/forms/calibration_page.h"
#include "config/default_question.h"
#include "config/text_utilities.h"
#include "platform/forms/cached_look.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/value_slot.h"
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Turns microseconds into milliseconds with two decimals: 2500 gives "2.50". Points and cursor
// positions are held as whole microseconds and become milliseconds here for display.
QString Ms(int us)
{
    return QString::number(us / 1000.0, 'f', 2);
}

// Makes a right-aligned field of fixed width that the page writes and the fitter can't. Without a
// focus policy of NoFocus a click in the field would take the keyboard away from the page.
QLineEdit* Read_Only_Edit(QWidget* parent, const QString& name, int width)
{
    auto* edit = Named<QLineEdit>(parent, name, QStringLiteral(" "));
    edit->clear();
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus); // no caret stays in them: the page keeps the keys
    edit->setFixedWidth(width);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Takes a copy of the field's palette, replaces the background role and sets it back, so the other
// colours stay as they were.
void Set_Base(QLineEdit* edit, const QColor& colour)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, colour);
    edit->setPalette(palette);
}

} // namespace

// The order here matters. Widgets come first, their starting states are set before the signals are
// connected, and Attach comes last because it reads the boxes and puts the chart into the layout
// of Panel_CLB_Diagram.
Calibration_Page::Calibration_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Calibration"));
    auto* grid = new QGridLayout(this);

    Panel_CLB_Diagram = Named<QFrame>(this, QStringLiteral("Panel_CLB_Diagram"));
    Panel_CLB_Diagram->setFrameShape(QFrame::StyledPanel);
    Panel_CLB_Diagram->setMinimumSize(300, 200);
    auto* diagram = new QVBoxLayout(Panel_CLB_Diagram);
    diagram->setContentsMargins(0, 0, 0, 0);
    auto* positions = new QHBoxLayout;
    Label_CLB_Point_Num = Named<QLabel>(this, QStringLiteral("Label_CLB_Point_Num"), QStringLiteral(" "));
    Label_CLB_Point_Num->setFixedWidth(18);
    Edit_x_pos = Read_Only_Edit(this, QStringLiteral("Edit_x_pos"), 60);
    Edit_y_pos = Read_Only_Edit(this, QStringLiteral("Edit_y_pos"), 60);
    Edit_CLB_Petrol = Read_Only_Edit(this, QStringLiteral("Edit_CLB_Petrol"), 60);
    Edit_CLB_Gas = Read_Only_Edit(this, QStringLiteral("Edit_CLB_Gas"), 60);
    CheckBox_CLB_Grid = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Grid"), QStringLiteral(" "));
    CheckBox_CLB_Grid->setChecked(true);
    Label_CLB_Grid = Named<QLabel>(this, QStringLiteral("Label_CLB_Grid"), tr("Grid"));
    CheckBox_CLB_Diagram = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Diagram"), QStringLiteral(" "));
    Label_CLB_Diagram = Named<QLabel>(this, QStringLiteral("Label_CLB_Diagram"), tr("Factors"));
    positions->addWidget(Label_CLB_Point_Num);
    positions->addWidget(Edit_x_pos);
    positions->addWidget(Edit_y_pos);
    positions->addWidget(Edit_CLB_Petrol);
    positions->addWidget(Edit_CLB_Gas);
    positions->addStretch();
    positions->addWidget(CheckBox_CLB_Grid);
    positions->addWidget(Label_CLB_Grid);
    positions->addWidget(CheckBox_CLB_Diagram);
    positions->addWidget(Label_CLB_Diagram);
    diagram->addLayout(positions);
    // The diagram takes rows 0 to 3 of the left column, beside the values, the lambda trend and
    // the idling row on the right; the row of buttons goes beneath both columns in row 4.
    grid->addWidget(Panel_CLB_Diagram, 0, 0, 4, 1);

    auto* values = new QVBoxLayout;
    // The live values: a caption over a large value in each panel.
    const auto value_panel
        = [this](QGridLayout* into, int row, int column, const QString& name, QLabel*& caption, const QString& text) {
              // Its value changes at every reply: the frame beneath is not drawn again for it.
              QFrame* panel = new Cached_Look<QFrame>(this);
              panel->setObjectName(QStringLiteral("Panel_CLB_") + name);
              panel->setFrameShape(QFrame::StyledPanel);
              auto* layout = new QVBoxLayout(panel);
              layout->setContentsMargins(4, 2, 4, 2);
              caption = Named<QLabel>(panel, QStringLiteral("Label_CLB_") + name, text);
              caption->setAlignment(Qt::AlignCenter);
              auto* value = Named<QLabel>(
                  panel, QStringLiteral("Label_CLB_") + name + QStringLiteral("_Value"), QStringLiteral("0"));
              value->setAlignment(Qt::AlignCenter);
              QFont big = value->font();
              big.setPointSize(big.pointSize() + 4);
              big.setBold(true);
              value->setFont(big);
              layout->addWidget(caption);
              layout->addWidget(new Value_Slot(value));
              into->addWidget(panel, row, column);
              // The short name is the key under which Show_Live_Values finds the label again. A
              // panel added here under a new name stays at "0" until that name is also listed
              // there.
              Live_Values.insert(name, value);
          };
    // Takes the captions that need no member of their own. The petrol and R.P.M. captions are kept
    // instead, because Box_Position measures from them.
    QLabel* caption = nullptr;
    auto* live = new QGridLayout;
    value_panel(live, 0, 0, QStringLiteral("Petrol"), Label_CLB_Petrol, tr("Petrol, ms"));
    value_panel(live, 0, 1, QStringLiteral("Gas"), caption, tr("Gas, ms"));
    value_panel(live, 1, 0, QStringLiteral("RPM"), Label_CLB_RPM, tr("R.P.M."));
    value_panel(live, 1, 1, QStringLiteral("Lambda"), caption, tr("Lambda, V"));
    values->addLayout(live);
    Panel_CLB_TempGas_Panel = Named<QFrame>(this, QStringLiteral("Panel_CLB_TempGas_Panel"));
    Panel_CLB_Pressure_Panel = Named<QFrame>(this, QStringLiteral("Panel_CLB_Pressure_Panel"));
    Panel_CLB_TempVap_Panel = Named<QFrame>(this, QStringLiteral("Panel_CLB_TempVap_Panel"));
    auto* temp_gas = new QGridLayout(Panel_CLB_TempGas_Panel);
    temp_gas->setContentsMargins(0, 0, 0, 0);
    value_panel(temp_gas, 0, 0, QStringLiteral("TempGas"), caption, tr("Gas temperature"));
    auto* temp_vap = new QGridLayout(Panel_CLB_TempVap_Panel);
    temp_vap->setContentsMargins(0, 0, 0, 0);
    value_panel(temp_vap, 0, 0, QStringLiteral("TempVap"), caption, tr("Vaporizer temperature"));
    auto* pressure = new QGridLayout(Panel_CLB_Pressure_Panel);
    pressure->setContentsMargins(0, 0, 0, 0);
    value_panel(pressure, 0, 0, QStringLiteral("PressDiff"), caption, tr("Pressure difference"));
    value_panel(pressure, 0, 1, QStringLiteral("PressColl"), caption, tr("Manifold pressure"));
    // The panel starts hidden, but its value label is in Live_Values like the others and goes on
    // being filled.
    Panel_CLB_TempVap_Panel->setVisible(false);
    values->addWidget(Panel_CLB_TempGas_Panel);
    values->addWidget(Panel_CLB_Pressure_Panel);
    values->addWidget(Panel_CLB_TempVap_Panel);

    Panel_Map = Named<QFrame>(this, QStringLiteral("Panel_Map"));
    Panel_Map->setFrameShape(QFrame::StyledPanel);
    auto* map_panel = new QGridLayout(Panel_Map);
    Button_MAP_Clear_Gas = Named<QPushButton>(this, QStringLiteral("Button_MAP_Clear_Gas"), tr("Clear gas"));
    Button_MAP_Clear_Petrol = Named<QPushButton>(this, QStringLiteral("Button_MAP_Clear_Petrol"), tr("Clear petrol"));
    RadioButton_MAP_TopLayer0
        = Named<QRadioButton>(this, QStringLiteral("RadioButton_MAP_TopLayer0"), tr("Petrol on top"));
    RadioButton_MAP_TopLayer1
        = Named<QRadioButton>(this, QStringLiteral("RadioButton_MAP_TopLayer1"), tr("Gas on top"));
    // Set before the toggled signal is connected further down: that handler uses the chart, which
    // does not exist until Attach has run.
    RadioButton_MAP_TopLayer1->setChecked(true);
    CheckBox_CLB_Map_Ctrl = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Map_Ctrl"), tr("Averages"));
    CheckBox_CLB_Map_Ctrl2 = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Map_Ctrl2"), tr("Proportional"));
    Button_CLB_Map_Ctrl = Named<QPushButton>(this, QStringLiteral("Button_CLB_Map_Ctrl"), tr("To count"));
    map_panel->addWidget(Button_MAP_Clear_Gas, 0, 0);
    map_panel->addWidget(Button_MAP_Clear_Petrol, 0, 1);
    map_panel->addWidget(RadioButton_MAP_TopLayer1, 1, 0);
    map_panel->addWidget(RadioButton_MAP_TopLayer0, 1, 1);
    map_panel->addWidget(CheckBox_CLB_Map_Ctrl, 2, 0);
    map_panel->addWidget(CheckBox_CLB_Map_Ctrl2, 2, 1);
    map_panel->addWidget(Button_CLB_Map_Ctrl, 3, 0, 1, 2);
    // Shown by Button_CLB_MapaClick; until then the temperature panel is visible in its place.
    Panel_Map->setVisible(false);
    values->addWidget(Panel_Map);

    Panel_Trace = Named<QFrame>(this, QStringLiteral("Panel_Trace"));
    Panel_Trace->setFrameShape(QFrame::StyledPanel);
    auto* trace_panel = new QHBoxLayout(Panel_Trace);
    Label_TRC_Inject = Named<QLabel>(this, QStringLiteral("Label_TRC_Inject"), tr("Injection trace"));
    UpDown_TRC_Inject = Named<QSpinBox>(this, QStringLiteral("UpDown_TRC_Inject"));
    Typed_Spin_Entry(UpDown_TRC_Inject);
    UpDown_TRC_Inject->setRange(1, 4);
    UpDown_TRC_Inject->setFocusPolicy(Qt::ClickFocus); // the digit keys stay with the map editor
    Button_TRC_Clear = Named<QPushButton>(this, QStringLiteral("Button_TRC_Clear"), tr("Clear trace"));
    trace_panel->addWidget(Label_TRC_Inject);
    trace_panel->addWidget(UpDown_TRC_Inject);
    trace_panel->addStretch();
    trace_panel->addWidget(Button_TRC_Clear);
    Panel_Trace->setVisible(false);
    values->addWidget(Panel_Trace);
    values->addStretch();
    grid->addLayout(values, 0, 1);

    Image_CLB_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_CLB_Lambda"), 100, this);
    grid->addWidget(Image_CLB_Lambda, 1, 1);

    auto* idling = new QHBoxLayout;
    CheckBox_CLB_Idling = Named<QCheckBox>(this, QStringLiteral("CheckBox_CLB_Idling"), QStringLiteral(" "));
    Label_CLB_Idling = Named<QLabel>(this, QStringLiteral("Label_CLB_Idling"), tr("Idling"));
    Button_CLB_Mapa = Named<QPushButton>(this, QStringLiteral("Button_CLB_Mapa"), tr("MAP"));
    Button_CLB_Mapa->setCheckable(true);
    Button_CLB_Trace = Named<QPushButton>(this, QStringLiteral("Button_CLB_Trace"), tr("Trace"));
    Button_CLB_Trace->setCheckable(true);
    idling->addWidget(CheckBox_CLB_Idling);
    idling->addWidget(Label_CLB_Idling);
    idling->addStretch();
    idling->addWidget(Button_CLB_Trace);
    idling->addWidget(Button_CLB_Mapa);
    grid->addLayout(idling, 2, 1);

    auto* buttons = new QHBoxLayout;
    Button_CLB_Receiv = Named<QPushButton>(this, QStringLiteral("Button_CLB_Receiv"), tr("Receive"));
    Button_CLB_Transmitt = Named<QPushButton>(this, QStringLiteral("Button_CLB_Transmitt"), tr("Transmit"));
    Button_CLB_Save = Named<QPushButton>(this, QStringLiteral("Button_CLB_Save"), tr("Save"));
    Button_CLB_Load = Named<QPushButton>(this, QStringLiteral("Button_CLB_Load"), tr("Load"));
    Button_CLB_Default = Named<QPushButton>(this, QStringLiteral("Button_CLB_Default"), tr("Default"));
    for (QPushButton* b :
        { Button_CLB_Receiv, Button_CLB_Transmitt, Button_CLB_Save, Button_CLB_Load, Button_CLB_Default })
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);

    connect(Button_CLB_Receiv, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_ReceivClick);
    connect(Button_CLB_Transmitt, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_TransmittClick);
    connect(Button_CLB_Save, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_SaveClick);
    connect(Button_CLB_Load, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_LoadClick);
    connect(Button_CLB_Default, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_DefaultClick);
    connect(Button_CLB_Mapa, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_MapaClick);
    connect(Button_CLB_Trace, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_TraceClick);
    connect(Button_MAP_Clear_Gas, &QPushButton::clicked, this, &Calibration_Page::Button_MAP_Clear_GasClick);
    connect(Button_MAP_Clear_Petrol, &QPushButton::clicked, this, &Calibration_Page::Button_MAP_Clear_PetrolClick);
    connect(Button_CLB_Map_Ctrl, &QPushButton::clicked, this, &Calibration_Page::Button_CLB_Map_CtrlClick);
    // The marking follows the box however it is ticked: by the fitter, a map reply or the automatic calibration.
    connect(CheckBox_CLB_Idling, &QCheckBox::toggled, this, &Calibration_Page::CheckBox_CLB_IdlingClick);
    // Connected to clicked and not to toggled, as is the grid box below. clicked is not sent by
    // setChecked, so Attach and CLB_Settings_Reloaded can set the boxes from the settings without
    // storing them again.
    connect(CheckBox_CLB_Diagram, &QCheckBox::clicked, this, &Calibration_Page::CheckBox_CLB_DiagramClick);
    connect(CheckBox_CLB_Grid, &QCheckBox::clicked, this, [this] {
        Image_CLB->View.Grid_On = CheckBox_CLB_Grid->isChecked();
        Store_View_Settings();
        CLB_Draw_Map();
    });
    // The lambdas reach the chart and the editor through this at the time of the click, so they
    // act on the current pair even after a later Attach has replaced both.
    connect(Button_TRC_Clear, &QPushButton::clicked, this, [this] {
        std::fill(Map_Editor->Map.CLB_Trace.begin(), Map_Editor->Map.CLB_Trace.end(), 0);
        Image_CLB->Clear_Trace_Marks();
        CLB_Draw_Map();
    });
    // A new cylinder is passed on only while the trace runs; otherwise the number waits in the box
    // until Button_CLB_TraceClick.
    connect(UpDown_TRC_Inject, &QSpinBox::valueChanged, this, [this](int cylinder) {
        if (Services && Button_CLB_Trace->isChecked())
            Services->Set_Trace(true, cylinder);
    });
    // One connection serves both radio buttons: they exclude each other, so choosing TopLayer0
    // switches this one off and the handler gets false.
    connect(RadioButton_MAP_TopLayer1, &QRadioButton::toggled, this, [this](bool on) {
        Image_CLB->View.Gas_Layer_On_Top = on;
        CLB_Draw_Map();
    });
    // The page listens to its own signal, so a key emitted as Map_Key from outside ends in
    // Map_Key_Run.
    connect(this, &Calibration_Page::Map_Key, this, &Calibration_Page::Map_Key_Run);
    // Every label toggles its box.
    for (QLabel* label : { Label_CLB_Idling, Label_CLB_Grid, Label_CLB_Diagram })
        label->installEventFilter(this);

    // The page's own map gives the editor and chart something valid to work on before the program
    // attaches its map. The nullptr picks the overload with the plain pointer, since that
    // conversion ranks above building a unique_ptr.
    Own_Map.CLB_Set_Default_Map({});
    Attach(Own_Map, nullptr);
}

Calibration_Page::~Calibration_Page() = default;

// Finds the box that belongs to the pressed label and clicks it. click() is used because it sends
// both clicked and toggled, so the handlers run just as for a press on the box itself. The press
// is then consumed; with a disabled box or another widget the event takes its normal way.
bool Calibration_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        QCheckBox* box = watched == Label_CLB_Idling ? CheckBox_CLB_Idling
            : watched == Label_CLB_Grid              ? CheckBox_CLB_Grid
            : watched == Label_CLB_Diagram           ? CheckBox_CLB_Diagram
                                                     : nullptr;
        if (box && box->isEnabled()) {
            box->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Takes ownership of the services. The new pointer is put to use first and the old owned object is
// destroyed by the assignment after it, so neither Services nor the old chart's callbacks point at
// a dead object in between.
void Calibration_Page::Attach(Calibration_Map_Class& map, std::unique_ptr<Calibration_Page_Services> services)
{
    Attach(map, services.get());
    Owned_Services = std::move(services);
}

// Replaces the editor and the chart with new ones for the given map and may be called again. The
// map and the services are held without ownership, so both must outlive the page or the next
// Attach.
void Calibration_Page::Attach(Calibration_Map_Class& map, Calibration_Page_Services* services)
{
    Services = services;
    // The editor lives on the heap, so the reference given to the chart stays valid when the
    // unique_ptr is moved into Map_Editor below.
    auto editor = std::make_unique<Calibration_Map_Editor>(map);
    auto* chart = new Calibration_Chart(*editor, Panel_CLB_Diagram);
    // The cast holds because the constructor gave this panel a QVBoxLayout; another layout type
    // there would have to be changed here too.
    auto* layout = static_cast<QVBoxLayout*>(Panel_CLB_Diagram->layout());
    if (Image_CLB) {
        layout->removeWidget(Image_CLB);
        // The old chart goes before Map_Editor is replaced, because it was built on a reference to
        // the old editor. Its signal connections end with it, so the ones made below do not double
        // up.
        delete Image_CLB;
    }
    Image_CLB = chart;
    Map_Editor = std::move(editor);
    // The new editor takes over the tick that is already in the box, since no toggled signal will
    // come for it.
    Map_Editor->Idle_Marking = CheckBox_CLB_Idling->isChecked();
    // Index 0 puts the chart above the row of position fields, and the stretch gives it the spare
    // height.
    layout->insertWidget(0, Image_CLB, 1);
    Image_CLB->View.Grid_On = CheckBox_CLB_Grid->isChecked();
    if (Services) {
        Image_CLB->Colour_Item = [this](int item) { return Services->Color_Item(item); };
        Image_CLB->Text = [this](const QString& key) { return Services->Text(key); };
        Image_CLB->Bin_Pressure = [this](int bin) { return Services->MAP_Bin_Pressure(bin); };
        // Has to come after Map_Editor and Image_CLB are set, as it writes to both and draws.
        Firmware_Changed(Services->Firmware_Version());
        // The view of the settings file; a new editor starts in the plain view.
        CheckBox_CLB_Grid->setChecked(Services->CLB_View_Grid());
        // setChecked sends no clicked signal, so the chart's flag has to be set here by hand.
        Image_CLB->View.Grid_On = CheckBox_CLB_Grid->isChecked();
        CheckBox_CLB_Diagram->setChecked(Services->CLB_Diagram());
        if (CheckBox_CLB_Diagram->isChecked())
            Map_Editor->CLB_Switch_Diagram(true);
    }
    // Comes after the view has been chosen, because the caption depends on it.
    Show_Chart_Caption();
    connect(Image_CLB, &Calibration_Chart::Position_Changed, this, &Calibration_Page::Show_Position);
    connect(Image_CLB, &Calibration_Chart::Selection_Changed, this, &Calibration_Page::Show_Selection);
    // Sends the map when the mouse button is let go, not during the movement, and only if the main
    // window is active, immediate transmission is on and a controller is connected.
    connect(Image_CLB, &Calibration_Chart::Mouse_Released, this, [this] {
        if (Services && Services->Main_Window_Active() && Services->Transmit_Now() && Services->Connected())
            Services->CLB_Transmit();
    });
    Image_CLB->Redraw();
}

// Hands the version to the editor and the chart. It is also kept in Firmware, because
// Update_Map_Controls needs it again each time the MAP button is pressed.
void Calibration_Page::Firmware_Changed(int version)
{
    Firmware = version;
    Map_Editor->Set_Firmware(version);
    Image_CLB->View.MAP_Pairs = CLB_MAP_Pairs_Capability(version);
    Update_Map_Controls();
    CLB_Draw_Map();
}

// The map-control widgets can be used only while the MAP view is on and the firmware has MAP
// pairs, so both Firmware_Changed and Button_CLB_MapaClick have to call this.
void Calibration_Page::Update_Map_Controls()
{
    const bool on = Button_CLB_Mapa->isChecked() && CLB_MAP_Pairs_Capability(Firmware);
    // The casts give the list one common element type, which a range over mixed pointer types
    // needs.
    for (QWidget* w : { static_cast<QWidget*>(CheckBox_CLB_Map_Ctrl), static_cast<QWidget*>(CheckBox_CLB_Map_Ctrl2),
             static_cast<QWidget*>(Button_CLB_Map_Ctrl) })
        w->setEnabled(on);
}

// Fetches the modes from the services at each call, so a mode changed elsewhere shows at the next
// draw without a notice to the page. Without services the modes are false, except Sequential,
// which is then true.
void Calibration_Page::CLB_Draw_Map()
{
    if (!Image_CLB)
        return;
    Chart_View_State& view = Image_CLB->View;
    view.Auto_Correction = Services && Services->Auto_Correction();
    view.Non_Sequential = Services && Services->Non_Sequential();
    // Sequential is what remains when the injection is neither of the other two kinds: with
    // Non_Sequential or Mono_Inject true it is false.
    view.Sequential = !view.Non_Sequential && !(Services && Services->Mono_Inject());
    view.Petrol_Pass = Services && Services->Petrol_Pass();
    view.Service_Mode = Services && Services->Service_Mode();
    Play_MAP_Sounds();
    Image_CLB->Redraw();
}

// Compares each cell with the value last seen here and plays an event for what changed. Gas going
// from 0 to 850 plays 1 and from 850 to 900 plays 3; petrol uses 2 and 4 in the same way. A cell
// that falls to 0 is silent but is still recorded. Outside the MAP view nothing is recorded, so
// changes made meanwhile are found at the first draw in that view.
void Calibration_Page::Play_MAP_Sounds()
{
    Calibration_Map_Class& map = Map_Editor->Map;
    if (!Image_CLB->View.Map_View)
        return;
    // True only with services present, so the checks on sound below also guard the calls through
    // Services.
    const bool sound = Services && Services->Sound_ON();
    bool any_gas = false;
    bool gas_shown_before = false;
    for (int i = 0; i < map.CLB_MAP_Count; ++i) {
        const std::size_t b = std::size_t(i);
        any_gas = any_gas || map.CLB_MAP_Gas[b] != 0;
        // Has to be read before the shown value is overwritten a few lines down, or a table that
        // was just emptied would look as if it had been empty before.
        gas_shown_before = gas_shown_before || map.CLB_MAP_Gas_Shown[b] != 0;
        if (map.CLB_MAP_Gas[b] != map.CLB_MAP_Gas_Shown[b]) {
            if (sound && map.CLB_MAP_Gas[b] != 0)
                Services->Play_Sound(map.CLB_MAP_Gas_Shown[b] == 0 ? 1 : 3);
            map.CLB_MAP_Gas_Shown[b] = map.CLB_MAP_Gas[b];
        }
        if (map.CLB_MAP_Petrol[b] != map.CLB_MAP_Petrol_Shown[b]) {
            if (sound && map.CLB_MAP_Petrol[b] != 0)
                Services->Play_Sound(map.CLB_MAP_Petrol_Shown[b] == 0 ? 2 : 4);
            map.CLB_MAP_Petrol_Shown[b] = map.CLB_MAP_Petrol[b];
        }
    }
    // The whole gas table has become empty since the last draw. This plays once, because the shown
    // values are now zero as well.
    if (!any_gas && gas_shown_before && sound && Services->Auto_Correction())
        Services->Play_Sound(5);
}

// Stores the live readings in the chart's view state and draws, which in the MAP view also runs
// the sounds.
void Calibration_Page::Show_Live_Point(int petrol, int gas, int pressure)
{
    Chart_View_State& view = Image_CLB->View;
    view.Live_Petrol = petrol;
    view.Live_Gas = gas;
    view.Live_Pressure = pressure;
    // The gas to petrol ratio, scaled by 10000: petrol 4000 and gas 5000 give 12500, a factor of
    // 1.25. The LL makes the product 64 bits wide, as a gas time of 300000 would already overflow
    // a 32-bit int. Without a positive petrol time the factor is 0, which avoids dividing by zero.
    view.Live_Factor = petrol > 0 ? int(gas * 10000LL / petrol) : 0;
    CLB_Draw_Map();
}

// Formats the whole set and then writes each text to the label stored under its name. Invalid data
// empties the labels, so old readings don't stay on view as if they were current.
void Calibration_Page::Show_Live_Values(const Live_State& live, bool lambda_sensor)
{
    if (!live.Valid) {
        for (QLabel* label : Live_Values)
            label->clear();
        return;
    }
    const std::pair<const char*, QString> values[] = {
        { "Petrol", Format_Inject_Time(live.Average_Petrol_Time) },
        { "Gas", Format_Inject_Time(live.Average_Gas_Time) },
        { "RPM", QString::number(live.Engine_Speed) },
        // Without the temperature table a temperature is no value: blank, not 0.0.
        { "TempGas", live.Temperatures_Shown() ? Format_Temperature_Value(live.Gas_Temperature) : QString() },
        { "TempVap", live.Temperatures_Shown() ? Format_Temperature_Value(live.Vaporizer_Temperature) : QString() },
        { "PressDiff", Format_Pressure_Value(live.Pressure_Difference) },
        { "PressColl", Format_Pressure_Value(live.Manifold_Pressure) },
        { "Lambda", lambda_sensor ? Format_Lambda_Value(live.Lambda_Input) : QString() },
    };
    for (const auto& [name, text] : values)
        if (QLabel* label = Live_Values.value(QLatin1String(name)))
            label->setText(text);
}

// The selected indexes belong to the old map, so they are dropped before anything is shown.
// Factors are derived from the points, so in the factor view they have to be computed again before
// the redraw.
void Calibration_Page::Map_Changed()
{
    Map_Editor->Map.Selected_Point = -1;
    Map_Editor->Factor_Selected = -1;
    if (Map_Editor->Map.Factor_View)
        Map_Editor->Compute_Factors();
    CheckBox_CLB_Idling->setEnabled(true);
    Show_Selection();
    CLB_Draw_Map();
}

// Fills the number and value fields for the selected point or factor, whichever the view uses; an
// index below 0 means no selection and empties them. Other indexes go to the arrays as they are,
// so whoever sets a selection must keep it within the map.
void Calibration_Page::Show_Selection()
{
    const Calibration_Map_Class& map = Map_Editor->Map;
    const bool factor = map.Factor_View;
    const int s = factor ? Map_Editor->Factor_Selected : map.Selected_Point;
    if (s < 0) {
        Label_CLB_Point_Num->setText(QStringLiteral(" "));
        Edit_CLB_Gas->clear();
        Edit_CLB_Petrol->clear();
        Set_Base(Edit_CLB_Gas, Qt::white);
        Set_Base(Edit_CLB_Petrol, Qt::white);
        return;
    }
    Label_CLB_Point_Num->setText(QString::number(s));
    Label_CLB_Point_Num->setStyleSheet(factor ? QStringLiteral("color: blue") : QStringLiteral("color: red"));
    Edit_CLB_Petrol->setText(Ms(map.CLB_Petrol_Points[std::size_t(s)]));
    // In the factor view the gas field holds the factor instead of a time: 13500 is shown as
    // "1.35".
    Edit_CLB_Gas->setText(factor ? QString::number(Map_Editor->Factors[std::size_t(s)] / 10000.0, 'f', 2)
                                 : Ms(map.CLB_Gas_Points[std::size_t(s)]));
    Set_Base(Edit_CLB_Gas, QColor(Qt::green));
    Set_Base(Edit_CLB_Petrol, QColor(Qt::yellow));
}

// Shows the cursor's place on the chart. The petrol axis is a time in both views, while value is a
// factor scaled by 10000 in the factor view and microseconds otherwise. The fields are coloured
// like those of a selected point while the cursor is on the map and are white elsewhere.
void Calibration_Page::Show_Position(int petrol, int value, bool on_map)
{
    Edit_x_pos->setText(Ms(petrol));
    Edit_y_pos->setText(Map_Editor->Map.Factor_View ? QString::number(value / 10000.0, 'f', 2) : Ms(value));
    Set_Base(Edit_y_pos, on_map ? QColor(Qt::green) : QColor(Qt::white));
    Set_Base(Edit_x_pos, on_map ? QColor(Qt::yellow) : QColor(Qt::white));
    // The selected values are read again with each position, so a change to the point since the
    // last report appears in its fields.
    if (Map_Editor->Map.Selected_Point >= 0 || Map_Editor->Factor_Selected >= 0)
        Show_Selection();
}

// ---- buttons

void Calibration_Page::Button_CLB_ReceivClick()
{
    // With Save_Load_Data on, the read covers the configuration and not just the map. The request
    // is merely queued here; the page hears of a new map later, through Map_Changed.
    if (Services && Services->Connected())
        Services->Set_Pending_Request(
            Services->Save_Load_Data() ? Request_Code::Read_Configuration : Request_Code::Read_Map,
            Request_Cause::Read);
}

// With Save_Load_Data on, the transfer goes by way of the configuration. That call is made
// whatever the connection state, so CFG_Transmit has to cope with being offline; the map alone is
// sent only to a connected controller.
void Calibration_Page::Button_CLB_TransmittClick()
{
    if (!Services)
        return;
    if (Services->Save_Load_Data())
        Services->CFG_Transmit();
    else if (Services->Connected())
        Services->CLB_Transmit();
}

void Calibration_Page::Button_CLB_SaveClick()
{
    if (Services)
        Services->Save_Car_File();
}

void Calibration_Page::Button_CLB_LoadClick()
{
    if (Services)
        Services->Load_Car_File();
}

// The question is put together from translated texts, or from the bare keys without services.
// Nobody can answer it then, so the map is left alone.
void Calibration_Page::Button_CLB_DefaultClick()
{
    const QString question
        = Default_Question([this](const QString& key) { return Services ? Services->Text(key) : key; },
            { Default_Part::Calibration_Map }, false);
    if (!Services || !Services->Ask(question, Box_Position(question)))
        return;
    CLB_Restore_Default_Map();
}

// Overwrites the attached map in place. Map_Changed has to follow, because the selection and the
// factors still belong to the old points.
void Calibration_Page::CLB_Restore_Default_Map()
{
    Map_Editor->Map.CLB_Set_Default_Map(Services ? Services->Default_Conditions() : Default_Map_Conditions {});
    Map_Changed();
}

// Reads the button's state, so code that calls this directly must set the check mark first. MAP
// and trace can both be on, but one panel is visible at a time: the button switched on last wins,
// and switching it off brings back the other's panel if that one is still on. The temperature
// panel shows only when both are off.
void Calibration_Page::Button_CLB_MapaClick()
{
    const bool on = Button_CLB_Mapa->isChecked();
    Chart_View_State& view = Image_CLB->View;
    view.Map_View = on;
    Panel_Map->setVisible(on);
    if (on) {
        Panel_Trace->setVisible(false);
        Panel_CLB_TempGas_Panel->setVisible(false);
        // The layer of the fuel in use goes on top; without services that is petrol.
        const bool gas = Services && Services->Gas_Mode();
        (gas ? RadioButton_MAP_TopLayer1 : RadioButton_MAP_TopLayer0)->setChecked(true);
        // Asks for the table on entering the view, so that the chart doesn't rest on cells read
        // earlier.
        if (Services && Services->Connected())
            Services->Set_Pending_Request(Request_Code::Read_MAP_Table, Request_Cause::Read);
    } else {
        Panel_Trace->setVisible(Button_CLB_Trace->isChecked());
        Panel_CLB_TempGas_Panel->setVisible(!Button_CLB_Trace->isChecked());
    }
    Image_CLB->setToolTip({});
    Update_Map_Controls();
    Show_Chart_Caption();
    CLB_Draw_Map();
}

// The MAP view has priority over the factor view when both are set. The text goes into the
// accessible name, and without services the key itself stands in for it.
void Calibration_Page::Show_Chart_Caption()
{
    const QString key = Image_CLB->View.Map_View ? QStringLiteral("Image_CLB_Petrol_Press")
        : Map_Editor->Map.Factor_View            ? QStringLiteral("Image_CLB_Petrol_Gas_Factor")
                                                 : QStringLiteral("Image_CLB_Petrol_Gas");
    Image_CLB->setAccessibleName(Services ? Services->Text(key) : key);
}

// The counterpart of Button_CLB_MapaClick, with the same rules for the panels. Each start begins
// with an empty trace at cylinder 1.
void Calibration_Page::Button_CLB_TraceClick()
{
    const bool on = Button_CLB_Trace->isChecked();
    Image_CLB->View.Trace_On = on;
    if (on) {
        Panel_Trace->setVisible(true);
        Panel_CLB_TempGas_Panel->setVisible(false);
        Panel_Map->setVisible(false);
        Image_CLB->Clear_Trace_Marks();
        std::fill(Map_Editor->Map.CLB_Trace.begin(), Map_Editor->Map.CLB_Trace.end(), 0);
        // Both setRange and setValue can send valueChanged, whose handler would call Set_Trace
        // while the range is still being set up. With the signals held back, the single call below
        // starts the trace.
        const QSignalBlocker quiet(UpDown_TRC_Inject);
        // The lower bound of 1 on the maximum keeps the range valid: 6 cylinders give 1 to 6, and
        // a count of 0 gives 1 to 1.
        UpDown_TRC_Inject->setRange(1, std::max(1, Services ? Services->Cylinder_Count() : 4));
        UpDown_TRC_Inject->setValue(1);
    } else {
        Panel_Map->setVisible(Button_CLB_Mapa->isChecked());
        Panel_Trace->setVisible(false);
        Panel_CLB_TempGas_Panel->setVisible(!Button_CLB_Mapa->isChecked());
    }
    // Also called when switching off, so that the link stops storing the trace.
    if (Services)
        Services->Set_Trace(on, UpDown_TRC_Inject->value());
    CLB_Draw_Map();
}

void Calibration_Page::Button_MAP_Clear_GasClick()
{
    // Goes through the radio button so that its handler moves the layer and the button and the
    // chart agree.
    RadioButton_MAP_TopLayer1->setChecked(true);
    // With the shown values at 0, Play_MAP_Sounds takes any gas cell that is not 0 as newly
    // filled, not as changed.
    Map_Editor->Map.CLB_MAP_Gas_Shown.fill(0);
    if (Services && Services->Connected())
        Services->Set_Pending_Request(Request_Code::Clear_MAP_Gas, Request_Cause::Control);
    CLB_Draw_Map();
}

void Calibration_Page::Button_MAP_Clear_PetrolClick()
{
    // As with gas: the petrol layer comes to the front by way of the TopLayer1 handler, which
    // receives false.
    RadioButton_MAP_TopLayer0->setChecked(true);
    Map_Editor->Map.CLB_MAP_Petrol_Shown.fill(0);
    if (Services && Services->Connected())
        Services->Set_Pending_Request(Request_Code::Clear_MAP_Petrol, Request_Cause::Control);
    CLB_Draw_Map();
}

void Calibration_Page::Button_CLB_Map_CtrlClick()
{
    CheckBox_CLB_Map_Ctrl->setChecked(true);
    CheckBox_CLB_Map_Ctrl2->setChecked(true);
    // The page passes itself as the Map_Control_Questions object, so during this call the editor
    // can come back through Warning, Ask and Show_Proposal. Without services the injection range
    // is taken as 25 ms, and Ask answers no.
    const bool accepted = Map_Editor->CLB_Map_Control(*this, CheckBox_CLB_Map_Ctrl->isChecked(),
        CheckBox_CLB_Map_Ctrl2->isChecked(), Services ? Services->Inject_Range_Ms() : 25);
    // Only a connected controller is asked for the map; offline the accepted map waits for a Transmit.
    if (accepted && Services && Services->Connected())
        Services->Set_Pending_Request(Request_Code::Send_Corrected_Map, Request_Cause::Control);
    CLB_Draw_Map();
}

// Runs on each change of the tick, from code as well as by hand, so it must not change the box
// itself.
void Calibration_Page::CheckBox_CLB_IdlingClick()
{
    Map_Editor->Set_Idle_Marking(CheckBox_CLB_Idling->isChecked());
    CLB_Draw_Map();
}

// Both settings are stored in one call, so each handler also passes on the present state of the
// other box.
void Calibration_Page::Store_View_Settings()
{
    if (Services)
        Services->Store_CLB_View(CheckBox_CLB_Grid->isChecked(), CheckBox_CLB_Diagram->isChecked());
}

void Calibration_Page::CLB_Settings_Reloaded()
{
    if (!Services)
        return;
    CheckBox_CLB_Grid->setChecked(Services->CLB_View_Grid());
    // The grid box reacts to clicks alone, so the flag of the chart is copied here by hand.
    Image_CLB->View.Grid_On = CheckBox_CLB_Grid->isChecked();
    // The view is switched only if the setting differs from the box; otherwise the editor and the
    // selection are left alone.
    if (CheckBox_CLB_Diagram->isChecked() != Services->CLB_Diagram()) {
        CheckBox_CLB_Diagram->setChecked(Services->CLB_Diagram());
        Map_Editor->CLB_Switch_Diagram(CheckBox_CLB_Diagram->isChecked());
        Show_Selection();
        Show_Chart_Caption();
    }
    CLB_Draw_Map();
}

// The caption is a stored text and has to be set again; the chart fetches its own texts through
// the Text callback, so a redraw is enough for them.
void Calibration_Page::CLB_Apply_Texts()
{
    Show_Chart_Caption();
    CLB_Draw_Map();
}

// The switch has to come before the fields and the caption, since both choose what to show by the
// map's Factor_View.
void Calibration_Page::CheckBox_CLB_DiagramClick()
{
    Store_View_Settings();
    Map_Editor->CLB_Switch_Diagram(CheckBox_CLB_Diagram->isChecked());
    Show_Selection();
    Show_Chart_Caption();
    CLB_Draw_Map();
}

// Translates a key command into a call on the editor, then refreshes the fields and the chart. A
// command not listed here, or a Move with a key other than the four arrows, returns early and
// changes nothing.
void Calibration_Page::Map_Key_Run(int command, int number)
{
    Calibration_Map_Editor& editor = *Map_Editor;
    switch (Calibration_Map_Key(command)) {
    case Calibration_Map_Key::Release:
        editor.Key_Release();
        // Takes the keyboard focus back from whichever widget had it.
        setFocus();
        break;
    case Calibration_Map_Key::Move: {
        Map_Arrow arrow = Map_Arrow::Left;
        if (number == Qt::Key_Right)
            arrow = Map_Arrow::Right;
        else if (number == Qt::Key_Up)
            arrow = Map_Arrow::Up;
        else if (number == Qt::Key_Down)
            arrow = Map_Arrow::Down;
        else if (number != Qt::Key_Left)
            return;
        editor.Key_Arrow(arrow);
        break;
    }
    case Calibration_Map_Key::Select:
    case Calibration_Map_Key::Select_Keypad:
        // Both digit commands share this call; the flag tells the editor that the digit came from
        // the numeric pad.
        editor.Key_Digit(number, Calibration_Map_Key(command) == Calibration_Map_Key::Select_Keypad);
        break;
    case Calibration_Map_Key::Left_Click:
        editor.Key_Arm_Left_Click();
        break;
    case Calibration_Map_Key::Hold_P:
        // number works the other way round from a flag: 0 means pressed, so it becomes true here.
        editor.Key_Hold_P(number == 0);
        break;
    default:
        return;
    }
    Show_Selection();
    CLB_Draw_Map();
}

// ---- map control's boxes

QPoint Calibration_Page::Box_Position(const QString& text) const
{
    // Centred between the petrol label's left edge and the R.P.M. label's right edge, 35 px below its top.
    const int left = Label_CLB_Petrol->mapToGlobal(QPoint(0, 0)).x();
    const int right = Label_CLB_RPM->mapToGlobal(QPoint(Label_CLB_RPM->width(), 0)).x();
    // Estimates the box's width as 6 pixels per character plus 35, so 40 characters give 275.
    // Between a left edge at 100 and a right edge at 500 the box then starts at 100 + (400 - 275)
    // / 2 = 162. A text wider than the gap makes the difference negative, and the box starts left
    // of the petrol label.
    const int width = int(text.size()) * 6 + 35;
    const QPoint top = Label_CLB_Petrol->mapToGlobal(QPoint(0, 35));
    return { left + (right - left - width) / 2, top.y() };
}

// Translates the key first, because the position depends on the length of the text that is shown.
// Without services the warning is dropped.
void Calibration_Page::Warning(const QString& text_key)
{
    const QString text = Services ? Services->Text(text_key) : text_key;
    if (Services)
        Services->Warning(text, Box_Position(text));
}

// Without services there is nobody to ask, and the answer counts as no, so the editor gets no
// consent by default.
bool Calibration_Page::Ask(const QString& text_key)
{
    const QString text = Services ? Services->Text(text_key) : text_key;
    return Services && Services->Ask(text, Box_Position(text));
}

// Lets the editor bring its present state onto the chart while CLB_Map_Control is still running,
// before the handler's own redraw at the end.
void Calibration_Page::Show_Proposal()
{
    CLB_Draw_Map();
}
