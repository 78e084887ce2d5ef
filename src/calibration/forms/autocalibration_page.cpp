/*
 * Builds the autocalibration page with its two tabs and mediates between the fitter's controls,
 * the settings and the engine that carries out a run. Attach must come first: it hands over
 * settings, data and services and creates the engine, which calls back into the page as its host
 * for prompts, requests, transmissions and the end of a run. The order being edited lives in
 * Label_ACB_SCR; each edit refreshes the buttons, stores the order in the settings and prepares
 * the engine again. Live data reaches the engine through Current_Data and Display_Refresh, whether
 * or not the page is visible. The flag Showing is set while values are filled in from the settings
 * or factors, so that the change handlers don't write them back.
 */
#include "calibration/forms/autocalibration_page.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/value_slot.h"

#include "calibration/autocal_configuration.h"
#include "calibration/calibration_car_file.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "platform/forms/colour_qt.h"
#include "platform/forms/gauges.h"
#include "platform/forms/named_controls.h"
#include "platform/forms/tab_layout_filter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace
{

// Numbers handed to Show_Main_Page: Animate switches to the first, and Transmission_Completed
// returns to the second two seconds after a transmission.
constexpr int Main_Page_Calibration = 2;
constexpr int Main_Page_AutoCalibration = 4;

QLabel* Value_Panel(QWidget* parent, const QString& name)
{
    auto* label = Named<QLabel>(parent, name, QStringLiteral("0.0"));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    // The minimum keeps the column from collapsing when Blank_Live_Values empties the text.
    label->setMinimumWidth(80);
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QSpinBox* Up_Down(QWidget* parent, const QString& name, int min, int max)
{
    auto* box = Named<QSpinBox>(parent, name);
    Typed_Spin_Entry(box);
    box->setRange(min, max);
    return box;
}

// Converts microseconds to milliseconds with two decimals: 4567 becomes "4.57".
QString Ms_Text(int us)
{
    return QString::number(us / 1000.0, 'f', 2);
}

} // namespace

AutoCalibration_Page::AutoCalibration_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_AutoCalibration"));
    auto* layout = new QVBoxLayout(this);
    PageControl_ACB = Named<QTabWidget>(this, QStringLiteral("PageControl_ACB"));
    new Tab_Layout_Filter(PageControl_ACB);
    TabSheet_ACB_AutoCalibr = Named<QWidget>(PageControl_ACB, QStringLiteral("TabSheet_ACB_AutoCalibr"));
    TabSheet_ACB_Adjustment = Named<QWidget>(PageControl_ACB, QStringLiteral("TabSheet_ACB_Adjustment"));
    PageControl_ACB->addTab(TabSheet_ACB_AutoCalibr, tr("Autocalibration"));
    PageControl_ACB->addTab(TabSheet_ACB_Adjustment, tr("Adjustment"));
    layout->addWidget(PageControl_ACB, 1);

    // Calibration tab: the script and its options, the order editor, the live averages and the lambda trend.
    auto* calibration = new QHBoxLayout(TabSheet_ACB_AutoCalibr);
    Panel_ACB_Options = Named<QWidget>(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Options"));
    auto* options = new QVBoxLayout(Panel_ACB_Options);
    options->setContentsMargins(0, 0, 0, 0);
    ComboBox_ACB_Script = Named<QComboBox>(Panel_ACB_Options, QStringLiteral("ComboBox_ACB_Script"));
    Label_ACB_SCR_Type = Named<QLabel>(Panel_ACB_Options, QStringLiteral("Label_ACB_SCR_Type"));
    Label_ACB_SCR_Order = Named<QLabel>(Panel_ACB_Options, QStringLiteral("Label_ACB_SCR_Order"));
    auto* lambda = Named<QGroupBox>(Panel_ACB_Options, QStringLiteral("GroupBox_ACB_Lambda"), tr("Lambda sensor"));
    auto* lambda_layout = new QVBoxLayout(lambda);
    RadioButton_ACB_Lambda = Named<QRadioButton>(lambda, QStringLiteral("RadioButton_ACB_Lambda"), tr("Normal"));
    RadioButton_ACB_not_Lambda
        = Named<QRadioButton>(lambda, QStringLiteral("RadioButton_ACB_not_Lambda"), tr("Not working"));
    lambda_layout->addWidget(RadioButton_ACB_Lambda);
    lambda_layout->addWidget(RadioButton_ACB_not_Lambda);
    CheckBox_ACB_Animate = Named<QCheckBox>(Panel_ACB_Options, QStringLiteral("CheckBox_ACB_Animate"), tr("Animate"));
    CheckBox_ACB_Default_CLB = Named<QCheckBox>(
        Panel_ACB_Options, QStringLiteral("CheckBox_ACB_Default_CLB"), tr("Start from the default map"));
    Button_ACB_Script = Named<QPushButton>(Panel_ACB_Options, QStringLiteral("Button_ACB_Script"), tr("Script"));
    Button_ACB_Script->setCheckable(true);
    for (QWidget* w : std::initializer_list<QWidget*> { ComboBox_ACB_Script, Label_ACB_SCR_Type, Label_ACB_SCR_Order,
             lambda, CheckBox_ACB_Animate, CheckBox_ACB_Default_CLB, Button_ACB_Script })
        options->addWidget(w);
    options->addStretch(1);
    calibration->addWidget(Panel_ACB_Options);

    Panel_ACB_Script = Named<QWidget>(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Script"));
    auto* script = new QGridLayout(Panel_ACB_Script);
    Label_ACB_SCR = Named<QLabel>(Panel_ACB_Script, QStringLiteral("Label_ACB_SCR"));
    Label_ACB_SCR->setFrameShape(QFrame::Panel);
    Label_ACB_SCR->setFrameShadow(QFrame::Sunken);
    Label_ACB_SCR->setMinimumHeight(32);
    QFont order_font = Label_ACB_SCR->font();
    order_font.setPointSize(14);
    order_font.setBold(true);
    Label_ACB_SCR->setFont(order_font);
    script->addWidget(Label_ACB_SCR, 0, 0, 1, 3);
    // The upper limit of 4 is only a start value; ACB_Page_Show_Settings sets it to the cylinder
    // count, at most 8, so a cylinder number stays a single digit in the order text.
    UpDown_ACB_SCR_Inject = Up_Down(Panel_ACB_Script, QStringLiteral("UpDown_ACB_SCR_Inject"), 1, 4);
    Button_ACB_SCR_Add_Symbol
        = Named<QPushButton>(Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Add_Symbol"), tr("Add"));
    Button_ACB_SCR_Add_plius
        = Named<QPushButton>(Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Add_plius"), tr("+"));
    Button_ACB_SCR_Clear_Symbol
        = Named<QPushButton>(Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Clear_Symbol"), tr("Clear last"));
    Button_ACB_SCR_Clear_All
        = Named<QPushButton>(Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Clear_All"), tr("Clear all"));
    Button_ACB_SCR_Default
        = Named<QPushButton>(Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Default"), tr("Default order"));
    script->addWidget(UpDown_ACB_SCR_Inject, 1, 0);
    script->addWidget(Button_ACB_SCR_Add_Symbol, 1, 1);
    script->addWidget(Button_ACB_SCR_Add_plius, 1, 2);
    script->addWidget(Button_ACB_SCR_Clear_Symbol, 2, 0);
    script->addWidget(Button_ACB_SCR_Clear_All, 2, 1);
    script->addWidget(Button_ACB_SCR_Default, 2, 2);
    auto* steps = new QHBoxLayout;
    Step_Group = new QButtonGroup(this);
    for (int i = 0; i < ACB_Steps; ++i) {
        auto* button = Named<QPushButton>(
            Panel_ACB_Script, QStringLiteral("Button_ACB_SCR_Step%1").arg(i + 1), QString::number(i + 1));
        button->setCheckable(true);
        button->setMinimumWidth(36);
        // Button ids start at 1 like the step numbers on show, so Show_Step_Values subtracts 1 to
        // index the step arrays. With no button checked the group answers -1, which matches no
        // step.
        Step_Group->addButton(button, i + 1);
        steps->addWidget(button);
        Button_ACB_SCR_Step[std::size_t(i)] = button;
    }
    script->addLayout(steps, 3, 0, 1, 3);
    script->setRowStretch(4, 1);
    calibration->addWidget(Panel_ACB_Script, 1);
    Panel_ACB_Script->setVisible(false); // opened by Button_ACB_Script

    auto* live = new QGridLayout;
    Panel_ACB_Pet_Pet = Value_Panel(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Pet_Pet"));
    Panel_ACB_Pet_Gas = Value_Panel(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Pet_Gas"));
    Panel_ACB_Gas = Value_Panel(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Gas"));
    live->addWidget(
        Named<QLabel>(TabSheet_ACB_AutoCalibr, QStringLiteral("Label_ACB_Petrol_Petrol"), tr("Petrol/Petrol (ms)")), 0,
        0);
    live->addWidget(Panel_ACB_Pet_Pet, 1, 0);
    live->addWidget(
        Named<QLabel>(TabSheet_ACB_AutoCalibr, QStringLiteral("Label_ACB_Petrol_Gas"), tr("Petrol/Gas (ms)")), 0, 1);
    live->addWidget(Panel_ACB_Pet_Gas, 1, 1);
    live->addWidget(
        Named<QLabel>(TabSheet_ACB_AutoCalibr, QStringLiteral("Label_ACB_Simple_Gas"), tr("Gas (ms)")), 0, 2);
    live->addWidget(new Value_Slot(Panel_ACB_Gas), 1, 2);
    Panel_ACB_RPM = Value_Panel(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_RPM"));
    Panel_ACB_Lambda = Value_Panel(TabSheet_ACB_AutoCalibr, QStringLiteral("Panel_ACB_Lambda"));
    live->addWidget(Named<QLabel>(TabSheet_ACB_AutoCalibr, QStringLiteral("Label_ACB_RPM"), tr("R.P.M.")), 3, 0);
    live->addWidget(new Value_Slot(Panel_ACB_RPM), 4, 0);
    live->addWidget(
        Named<QLabel>(TabSheet_ACB_AutoCalibr, QStringLiteral("Label_ACB_Liabmda"), tr("Lambda (V)")), 3, 1);
    live->addWidget(new Value_Slot(Panel_ACB_Lambda), 4, 1);
    Image_ACB_Lambda = new Lambda_Trend_Image(QStringLiteral("Image_ACB_Lambda"), 400, TabSheet_ACB_AutoCalibr);
    live->addWidget(Image_ACB_Lambda, 2, 0, 1, 3);
    live->setRowStretch(2, 1);
    calibration->addLayout(live, 2);

    // Adjustment tab: one column per cylinder, built for the cylinder count.
    auto* adjustment = new QVBoxLayout(TabSheet_ACB_Adjustment);
    Panel_ADJ = Named<QWidget>(TabSheet_ACB_Adjustment, QStringLiteral("Panel_ADJ"));
    adjustment->addWidget(Panel_ADJ, 1);
    auto* transfer = new QHBoxLayout;
    Button_ACB_Test_Transmitt
        = Named<QPushButton>(TabSheet_ACB_Adjustment, QStringLiteral("Button_ACB_Test_Transmitt"), tr("Transmit"));
    Button_ACB_Test_Receiv
        = Named<QPushButton>(TabSheet_ACB_Adjustment, QStringLiteral("Button_ACB_Test_Receiv"), tr("Receive"));
    Button_ACB_Test_Clear
        = Named<QPushButton>(TabSheet_ACB_Adjustment, QStringLiteral("Button_ACB_Test_Clear"), tr("Clear"));
    transfer->addStretch(1);
    for (QPushButton* b : { Button_ACB_Test_Transmitt, Button_ACB_Test_Receiv, Button_ACB_Test_Clear })
        transfer->addWidget(b);
    adjustment->addLayout(transfer);

    // Both tabs: the step times, the prompt, the progress and the run buttons.
    auto* times = new QHBoxLayout;
    // Both times are edited in whole seconds but stored in milliseconds; the compare range is in
    // microseconds in the box and in the settings alike.
    UpDown_ACB_Pause = Up_Down(this, QStringLiteral("UpDown_ACB_Pause"), 0, 99);
    UpDown_ACB_Stabil_Time = Up_Down(this, QStringLiteral("UpDown_ACB_Stabil_Time"), 0, 99);
    UpDown_ACB_Compar_Range = Up_Down(this, QStringLiteral("UpDown_ACB_Compar_Range"), 0, 9999);
    times->addWidget(Named<QLabel>(this, QStringLiteral("Label_ACB_Pause"), tr("Pause (s)")));
    times->addWidget(UpDown_ACB_Pause);
    times->addWidget(Named<QLabel>(this, QStringLiteral("Label_ACB_Stabil_Time"), tr("Sampling (s)")));
    times->addWidget(UpDown_ACB_Stabil_Time);
    times->addWidget(Named<QLabel>(this, QStringLiteral("Label_ACB_Compar_Range"), tr("Compare range (us)")));
    times->addWidget(UpDown_ACB_Compar_Range);
    times->addStretch(1);
    layout->addLayout(times);

    Label_ACB_Prompt = Named<QLabel>(this, QStringLiteral("Label_ACB_Prompt"), QStringLiteral(" "));
    Label_ACB_Prompt->setFrameShape(QFrame::StyledPanel);
    Label_ACB_Prompt->setAlignment(Qt::AlignCenter);
    Label_ACB_Prompt->setWordWrap(true);
    Label_ACB_Prompt->setMinimumHeight(56);
    QFont prompt_font = Label_ACB_Prompt->font();
    prompt_font.setPointSize(13);
    prompt_font.setBold(true);
    Label_ACB_Prompt->setFont(prompt_font);
    layout->addWidget(Label_ACB_Prompt);

    auto* progress = new QHBoxLayout;
    Gauge_ACB_Process = Named<QProgressBar>(this, QStringLiteral("Gauge_ACB_Process"));
    Gauge_ACB_Process->setTextVisible(false);
    Label_ACB_Process = Named<QLabel>(this, QStringLiteral("Label_ACB_Process"), QStringLiteral("0"));
    Label_ACB_Process->setMinimumWidth(60);
    Label_ACB_Process->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    progress->addWidget(Gauge_ACB_Process, 1);
    progress->addWidget(Label_ACB_Process);
    layout->addLayout(progress);

    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    Button_ACB_StartStop = Named<QPushButton>(this, QStringLiteral("Button_ACB_StartStop"), tr("Start"));
    Button_ACB_StartStop->setCheckable(true);
    Button_ACB_StartStop->setMinimumHeight(36);
    Button_ACB_Save = Named<QPushButton>(this, QStringLiteral("Button_ACB_Save"), tr("Save"));
    Button_ACB_Load = Named<QPushButton>(this, QStringLiteral("Button_ACB_Load"), tr("Load"));
    Button_ACB_Default = Named<QPushButton>(this, QStringLiteral("Button_ACB_Default"), tr("Default"));
    buttons->addWidget(Button_ACB_StartStop, 2);
    for (QPushButton* b : { Button_ACB_Save, Button_ACB_Load, Button_ACB_Default })
        buttons->addWidget(b, 1);

    // Covers the page while the configuration injects into the manifold (no per-cylinder calibration).
    Panel_ACB = Named<QLabel>(this, QStringLiteral("Panel_ACB"), tr("Not available with mono injection"));
    static_cast<QLabel*>(Panel_ACB)->setAlignment(Qt::AlignCenter);
    // The cover belongs to no layout, so ACB_Panel_Show and resizeEvent size it by hand. The
    // filled background hides the controls beneath it.
    Panel_ACB->setAutoFillBackground(true);
    Panel_ACB->hide();

    // The clicked signal comes from a press, not from setChecked. Code that releases the button
    // and wants the run stopped must therefore call Button_ACB_StartStopClick itself, as Stop_Then
    // and Engine_Running do.
    connect(Button_ACB_StartStop, &QPushButton::clicked, this, [this] { Button_ACB_StartStopClick(); });
    connect(Button_ACB_Script, &QPushButton::clicked, this, [this] { Button_ACB_ScriptClick(); });
    connect(Button_ACB_SCR_Add_Symbol, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Add_SymbolClick(); });
    connect(Button_ACB_SCR_Add_plius, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Add_pliusClick(); });
    connect(Button_ACB_SCR_Clear_Symbol, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Clear_SymbolClick(); });
    connect(Button_ACB_SCR_Clear_All, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Clear_AllClick(); });
    connect(Button_ACB_SCR_Default, &QPushButton::clicked, this, [this] { Button_ACB_SCR_DefaultClick(); });
    // Whether Add is allowed depends on the digit chosen here, so each change recomputes the
    // editor's buttons.
    connect(UpDown_ACB_SCR_Inject, &QSpinBox::valueChanged, this, [this] {
        if (!Showing)
            ACB_Script_Order_Refresh();
    });
    connect(Step_Group, &QButtonGroup::idClicked, this, [this](int id) { Button_ACB_SCR_StepClick(id); });
    for (QSpinBox* box : { UpDown_ACB_Pause, UpDown_ACB_Stabil_Time, UpDown_ACB_Compar_Range })
        connect(box, &QSpinBox::valueChanged, this, [this] { UpDown_ACB_StepChanged(); });
    // The activated signal reports only the fitter's choice. With a signal that also follows
    // setCurrentIndex, ACB_Script_Choose would call itself again through ACB_Page_Show_Settings.
    connect(ComboBox_ACB_Script, &QComboBox::activated, this, [this](int index) { ACB_Script_Choose(index); });
    connect(PageControl_ACB, &QTabWidget::currentChanged, this, [this] {
        if (!Showing)
            ACB_Select_Tab();
    });
    connect(CheckBox_ACB_Animate, &QCheckBox::toggled, this, [this](bool on) {
        if (Settings && !Showing)
            Settings->ACB_Animate = on;
    });
    connect(CheckBox_ACB_Default_CLB, &QCheckBox::toggled, this, [this](bool on) {
        if (Settings && !Showing)
            Settings->ACB_Default_CLB = on;
    });
    // The two radio buttons share a parent and exclude each other, so the toggled signal of this
    // one reports both choices; the other needs no connection.
    connect(RadioButton_ACB_Lambda, &QRadioButton::toggled, this, [this](bool on) {
        if (Settings && !Showing)
            Settings->ACB_Lambda = on;
    });
    connect(Button_ACB_Save, &QPushButton::clicked, this, [this] { Button_ACB_SaveClick(); });
    connect(Button_ACB_Load, &QPushButton::clicked, this, [this] { Button_ACB_LoadClick(); });
    connect(Button_ACB_Default, &QPushButton::clicked, this, [this] { Button_ACB_DefaultClick(); });
    connect(Button_ACB_Test_Transmitt, &QPushButton::clicked, this, [this] { Button_ACB_Test_TransmittClick(); });
    connect(Button_ACB_Test_Receiv, &QPushButton::clicked, this, [this] { Button_ACB_Test_ReceivClick(); });
    connect(Button_ACB_Test_Clear, &QPushButton::clicked, this, [this] { Button_ACB_Test_ClearClick(); });
}

AutoCalibration_Page::~AutoCalibration_Page() = default;

// Settings and data are kept as plain pointers and must outlive their use by the page, while the
// services become its own. The engine is created here together with Settings, so methods that have
// checked Settings use Run without a check of its own.
void AutoCalibration_Page::Attach(Settings_Class& settings, Calibration_Data& data,
    std::unique_ptr<AutoCalibration_Page_Services> services, Autocal_Options options)
{
    Settings = &settings;
    Data = &data;
    Owned_Services = std::move(services);
    Services = Owned_Services.get();
    Options = options;
    Autocal_Host& host = *this;
    Run = std::make_unique<Autocal_Engine>(host, settings, data.Map, data.Factors, options);
    Scripts = ACB_SCR_Create_Table(options);
    ACB_Fill_Script_List(false);
}

void AutoCalibration_Page::ACB_Show_Start_Prompt()
{
    // A running calibration's prompt tells its progress.
    if (!Running())
        Prompt_Key(Adjustment_Tab() ? "ACB_Prompt_Test_Start" : "ACB_Prompt_Start");
}

// Fills the box in the order of the script table, with the ANOTHER entry last when the options
// allow it. ACB_Script_Choose relies on this: an index below Scripts.size() is a built-in script,
// and the index equal to it is ANOTHER.
void AutoCalibration_Page::ACB_Fill_Script_List(bool english)
{
    const QSignalBlocker block(ComboBox_ACB_Script);
    const int current = ComboBox_ACB_Script->currentIndex();
    const auto name = [this, english](const QByteArray& script) {
        return english ? QString::fromLatin1(script) : Display_Name(script);
    };
    ComboBox_ACB_Script->clear();
    for (const ACB_SCR_Class& s : Scripts)
        ComboBox_ACB_Script->addItem(name(s.Name));
    if (Options.Another)
        ComboBox_ACB_Script->addItem(name(ACB_Name_Another));
    // Clearing the box lost the selection, so it is put back when it still fits. On the first fill
    // there was none (-1), and the box stays on its first entry.
    if (current >= 0 && current < ComboBox_ACB_Script->count())
        ComboBox_ACB_Script->setCurrentIndex(current);
}

// A missing text comes back as the key itself, so a gap in the language file shows up on screen
// rather than as an empty label.
QString AutoCalibration_Page::Lang(const QString& key) const
{
    const QString text = Services ? Services->Text(key) : QString();
    return text.isEmpty() ? key : text;
}

// The script's own name is shown for English, and whenever no translation exists. A text equal to
// its key counts as no translation, because the lookup may answer with the key.
QString AutoCalibration_Page::Display_Name(const QByteArray& name) const
{
    const QByteArray key = ACB_Display_Key(name);
    if (Settings && Settings->Language != "English" && Services && !key.isEmpty())
        if (const QString text = Services->Text(QString::fromLatin1(key)); !text.isEmpty() && text != key)
            return text;
    return QString::fromLatin1(name);
}

// The services' count is used only when it lies between 1 and Live_Cylinders, since it sizes the
// adjustment columns and indexes the live arrays. Otherwise the settings' count applies, and 4
// before Attach.
int AutoCalibration_Page::Cylinders() const
{
    if (Services && Services->Cylinders() >= 1 && Services->Cylinders() <= Live_Cylinders)
        return Services->Cylinders();
    return Settings ? Settings->ACB_Cylinders : 4;
}

// Brings the injection order in line with the cylinder count. When both counts agree nothing is
// touched, so an edited order survives; during a run the order is in use and must not change.
void AutoCalibration_Page::Sync_Cylinders()
{
    if (!Settings || Running() || Cylinders() == Settings->ACB_Cylinders)
        return;
    const int count = Cylinders();
    Settings->Settings_Default_ACB_Order(count);
    if (Settings->ACB_Cylinders != count) {
        // No default order for this count: the order keeps what the car has.
        Settings->ACB_Cylinders = count;
        Settings->ACB_Script = ACB_Clean_Order(Settings->ACB_Script, count, Options.Cumulative_Orders);
    }
}

void AutoCalibration_Page::Cylinder_Count_Applied(bool mono_inject)
{
    if (!Settings || Running())
        return;
    Sync_Cylinders();
    // The fitter's own order for this count, kept in the settings file, wins over the default; a CNG variator
    // takes the cylinders one by one. On the calibration tab the chosen script then decides (below): a built-in
    // script brings its own order, "ANOTHER" the stored one.
    const int count = Cylinders();
    Key_File file;
    if (Settings->ACB_Cylinders == count && Services && file.Key_File_Load(Services->Settings_File_Path())) {
        const Configuration_Class* cfg = Services->Configuration();
        Settings->Settings_Default_ACB_Order(count);
        Settings->Settings_ACB_Order(file, cfg && cfg->CNG_Variator);
        Settings->ACB_Script = ACB_Clean_Order(Settings->ACB_Script, count, Options.Cumulative_Orders);
    }
    // The combo box has to show the stored script type before ACB_Select_Tab runs, because that
    // method applies whatever entry the box stands on and would otherwise overwrite the type just
    // read.
    ACB_Page_Show_Settings();
    // The columns are rebuilt only when their number is wrong, since a rebuild deletes the
    // widgets. The clamp must match the one in ADJ_Create_Panel, or the comparison would ask for a
    // rebuild on every visit.
    if (int(ADJ_Columns.size()) != std::clamp(Cylinders(), 1, Live_Cylinders))
        ADJ_Create_Panel();
    ACB_Panel_Show(mono_inject);
    ACB_Select_Tab();
}

// Only the two start prompts have a counterpart that asks for the connection. Any other key, such
// as the one for eight cylinders, is shown as given, with or without a link.
void AutoCalibration_Page::Prompt_Key(const char* key)
{
    // "Press START" beside a Start that no controller can enable would send the fitter to a dead button: without a
    // link the prompt asks for the connection.
    const QLatin1String asked(key);
    if (!Link_Up() && asked == QLatin1String("ACB_Prompt_Start"))
        key = "ACB_Prompt_Connect";
    else if (!Link_Up() && asked == QLatin1String("ACB_Prompt_Test_Start"))
        key = "ACB_Prompt_Test_Connect";
    Show_Prompt(Lang(QString::fromLatin1(key)), ACB_Prompt_Kind::Information);
}

// ---- showing and choosing ----

void AutoCalibration_Page::ACB_Page_Init()
{
    if (!Settings)
        return;
    // The count is settled first, because the order shown and the number of columns both depend on
    // it.
    Sync_Cylinders();
    ACB_Page_Show_Settings();
    // The configuration's first show may have built the columns for this count already.
    if (int(ADJ_Columns.size()) != std::clamp(Cylinders(), 1, Live_Cylinders))
        ADJ_Create_Panel();
    ACB_Select_Tab();
}

// Copies the settings into the controls without triggering their handlers. It also resets the
// shown step to 1 and the prompt to the calibration start, so callers that need the adjustment
// tab's values set them afterwards.
void AutoCalibration_Page::ACB_Page_Show_Settings()
{
    if (!Settings)
        return;
    Showing = true;
    int entry = -1;
    for (int i = 0; i < int(Scripts.size()); ++i)
        if (Scripts[std::size_t(i)].Name == Settings->ACB_SCR_Type)
            entry = i;
    if (Settings->ACB_SCR_Type == ACB_Name_Another && Options.Another)
        entry = int(Scripts.size());
    // The fallback index depends on the script table, which has the fast program in second place
    // with five scripts and in third place otherwise. ANOTHER ends up here too when the options
    // don't offer it.
    if (entry < 0) // a name of no script runs the fast program
        entry = Options.Five_Scripts ? 1 : 2;
    ComboBox_ACB_Script->setCurrentIndex(entry);
    // Lowering the maximum can change the value by itself, for example from 6 to 4 when a
    // four-cylinder car follows a six-cylinder one. Showing keeps that from refreshing the editor
    // halfway through.
    UpDown_ACB_SCR_Inject->setMaximum(std::max(1, std::min(Cylinders(), 8)));
    Label_ACB_SCR->setText(QString::fromLatin1(Run->Current_Order()));
    CheckBox_ACB_Animate->setChecked(Settings->ACB_Animate);
    CheckBox_ACB_Default_CLB->setChecked(Settings->ACB_Default_CLB);
    RadioButton_ACB_Lambda->setChecked(Settings->ACB_Lambda);
    RadioButton_ACB_not_Lambda->setChecked(!Settings->ACB_Lambda);
    Label_ACB_SCR_Type->setText(Display_Name(Settings->ACB_SCR_Type));
    Label_ACB_SCR_Order->setText(Label_ACB_SCR->text());
    Showing = false;
    // Called after Showing is cleared, because Show_Step_Values sets and clears the same flag
    // itself and would end the protection early.
    Show_Step_Values(1);
    Prompt_Key("ACB_Prompt_Start");
}

// Shows one step's times and opens the boxes for editing only while that step's button is down and
// no run is on. A step number outside 1 to ACB_Steps is clamped rather than refused.
void AutoCalibration_Page::Show_Step_Values(int step)
{
    Selected_Step = std::clamp(step, 1, ACB_Steps);
    const std::size_t i = std::size_t(Selected_Step - 1);
    Showing = true;
    // Integer division drops fractions of a second: 12500 ms is shown as 12, and editing any of
    // the three boxes afterwards stores 12000.
    UpDown_ACB_Pause->setValue(Settings->ACB_Pause_Step[i] / 1000);
    UpDown_ACB_Stabil_Time->setValue(Settings->ACB_Stabil_Step[i] / 1000);
    UpDown_ACB_Compar_Range->setValue(Settings->ACB_Compar_Step[i]);
    Showing = false;
    // After ACB_Script_Order_Refresh has released all step buttons this is false, so the values
    // are readable but locked until a step is clicked.
    const bool down = Step_Group->checkedId() == Selected_Step;
    for (QSpinBox* box : { UpDown_ACB_Pause, UpDown_ACB_Stabil_Time, UpDown_ACB_Compar_Range })
        box->setEnabled(down && !Running());
}

// Fills only the two times the adjustment has; the compare range keeps its last calibration value.
void AutoCalibration_Page::ADJ_Page_Show_Settings()
{
    Showing = true;
    UpDown_ACB_Pause->setValue(Settings->ADJ_Pause / 1000);
    UpDown_ACB_Stabil_Time->setValue(Settings->ADJ_Stabil_Time / 1000);
    Showing = false;
    Prompt_Key("ACB_Prompt_Test_Start");
}

// The cover is sized again when it appears and raised above its siblings. The calibration tab is
// brought to the front, as the adjustment works cylinder by cylinder and has no use with manifold
// injection.
void AutoCalibration_Page::ACB_Panel_Show(bool mono_inject)
{
    Panel_ACB->setVisible(mono_inject);
    if (mono_inject) {
        Panel_ACB->setGeometry(rect());
        Panel_ACB->raise();
        PageControl_ACB->setCurrentIndex(0);
    }
}

void AutoCalibration_Page::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Sized even while hidden, so the cover fits whenever it appears.
    Panel_ACB->setGeometry(rect());
}

// Sets the page up for the tab in front. The calibration side reapplies the chosen script, which
// may overwrite the order and step times in the settings; the adjustment side loads its two times.
// During a run it does nothing, since either would change the values the engine works with.
void AutoCalibration_Page::ACB_Select_Tab()
{
    if (!Settings || Running())
        return;
    Sync_Cylinders();
    if (int(ADJ_Columns.size()) != std::clamp(Cylinders(), 1, Live_Cylinders))
        ADJ_Create_Panel();
    const Configuration_Class* config = Services ? Services->Configuration() : nullptr;
    if (config && config->MonoInject && PageControl_ACB->currentIndex() != 0) {
        // Without the blocker the tab change would enter this method a second time from within
        // itself.
        const QSignalBlocker block(PageControl_ACB);
        PageControl_ACB->setCurrentIndex(0);
    }
    // Without a controller a run could neither advance nor be stopped: Start waits for the connection.
    Button_ACB_StartStop->setEnabled(Link_Up() && !Button_ACB_Script->isChecked());
    Button_ACB_Script->setEnabled(true);
    if (!Adjustment_Tab()) {
        ACB_Script_Choose(ComboBox_ACB_Script->currentIndex());
        Panel_ACB_Options->setEnabled(true);
        Prompt_Key("ACB_Prompt_Start");
        Button_ACB_Default->setEnabled(false);
        UpDown_ACB_Compar_Range->setVisible(true);
        Run->ACB_Prepare_Run();
        return;
    }
    // The adjustment isn't offered for eight cylinders: the controls go off, the prompt says why,
    // and the engine is not prepared. Engine_Running repeats this rule so that it doesn't enable
    // Start again.
    if (Cylinders() == 8) {
        Panel_ACB_Options->setEnabled(false);
        Button_ACB_StartStop->setEnabled(false);
        Button_ACB_Default->setEnabled(false);
        Prompt_Key("ACB_Prompt_Test_Start_8");
        return;
    }
    Adjustment_Controls();
    Button_ACB_Default->setEnabled(true);
    ADJ_Page_Show_Settings();
    Run->ADJ_Page_Init();
}

void AutoCalibration_Page::Adjustment_Controls()
{
    // An exclusive group refuses to release its checked button, so exclusivity is lifted while all
    // steps are released and restored afterwards.
    Step_Group->setExclusive(false);
    for (QPushButton* b : Button_ACB_SCR_Step)
        b->setChecked(false);
    Step_Group->setExclusive(true);
    UpDown_ACB_Pause->setEnabled(true);
    UpDown_ACB_Stabil_Time->setEnabled(true);
    UpDown_ACB_Compar_Range->setEnabled(false);
    Panel_ACB_Script->setEnabled(false);
    Panel_ACB_Options->setEnabled(false);
    Button_ACB_StartStop->setEnabled(Link_Up());
}

bool AutoCalibration_Page::Link_Up() const
{
    return Services && Services->Connected();
}

// Applies a list entry: a built-in script writes its own values into the settings, ANOTHER reads
// the stored ones from the settings file. A negative entry, meaning no selection, is ignored. If
// the file can't be loaded, ANOTHER keeps the order and steps already in the settings.
void AutoCalibration_Page::ACB_Script_Choose(int entry)
{
    if (!Settings || entry < 0)
        return;
    // Animation is switched on with each choice; for ANOTHER the file's own flag may then switch
    // it off.
    Settings->ACB_Animate = true;
    const bool another = Options.Another && entry == int(Scripts.size());
    if (another) {
        Key_File file;
        if (Services && file.Key_File_Load(Services->Settings_File_Path())) {
            // A key absent from the file leaves its field as it was.
            const auto flag = [&file](const char* key, bool& field) {
                if (file.Key_File_Read_Bool(key))
                    field = file.Key_File_Bool;
            };
            flag("ACB_Lambda", Settings->ACB_Lambda);
            flag("ACB_Animate", Settings->ACB_Animate);
            flag("ACB_Default_CLB", Settings->ACB_Default_CLB);
            ACB_Read_Order_And_Steps(file, *Settings, Cylinders(), Options.Cumulative_Orders);
        }
        Settings->ACB_SCR_Type = ACB_Name_Another;
    } else if (entry < int(Scripts.size())) {
        Settings->ACB_SCR_Type = Scripts[std::size_t(entry)].Name;
        ACB_SCR_Apply(Scripts[std::size_t(entry)], Cylinders(), *Settings);
    }
    // The order matters: the first call puts the order into Label_ACB_SCR, and the second reads it
    // from there to set up the buttons.
    ACB_Page_Show_Settings();
    ACB_Script_Order_Refresh();
    Panel_ACB_Options->setEnabled(true);
}

// The editor's buttons change the order through this method. The refresh releases all step
// buttons, so no step is chosen any more and the time boxes are locked to keep edits from going to
// the previously selected step.
void AutoCalibration_Page::Set_Order(const QByteArray& order)
{
    Label_ACB_SCR->setText(QString::fromLatin1(order));
    ACB_Script_Order_Refresh();
    for (QSpinBox* box : { UpDown_ACB_Pause, UpDown_ACB_Stabil_Time, UpDown_ACB_Compar_Range })
        box->setEnabled(false);
}

// Derives the state of the whole editor from the text in Label_ACB_SCR, then stores the order and
// prepares the engine. Editing is possible only with the ANOTHER script and outside a run; other
// scripts merely show their groups.
void AutoCalibration_Page::ACB_Script_Order_Refresh()
{
    if (!Settings)
        return;
    const QByteArray t = Label_ACB_SCR->text().toLatin1();
    const bool editable = Settings->ACB_SCR_Type == ACB_Name_Another && !Running();
    const QList<QByteArray> groups = ACB_Order_Groups(t);
    // Exclusivity is lifted so that the checked step can be released as well; every refresh
    // therefore ends with no step chosen.
    Step_Group->setExclusive(false);
    for (int i = 0; i < ACB_Steps; ++i) {
        QPushButton* button = Button_ACB_SCR_Step[std::size_t(i)];
        button->setChecked(false);
        const bool shown = i < int(groups.size());
        button->setVisible(shown);
        button->setEnabled(shown && editable);
        if (shown)
            button->setText(QString::fromLatin1(groups[i]));
    }
    Step_Group->setExclusive(true);
    const char digit = char('0' + UpDown_ACB_SCR_Inject->value());
    // Without cumulative orders a further group makes sense only while some cylinder is still
    // unplaced. With four cylinders "12+3" lacks 4, so "+" is offered; "12+34" lacks none, so it
    // isn't.
    bool missing = false;
    for (int c = 1; c <= std::min(Cylinders(), 8); ++c)
        missing = missing || !t.contains(char('0' + c));
    const bool full = groups.size() >= ACB_Groups_Max;
    // In a cumulative order a digit may return in a later group, but never twice in one.
    const QByteArray current_group = t.mid(t.lastIndexOf('+') + 1);
    const bool digit_used = Options.Cumulative_Orders ? current_group.contains(digit) : t.contains(digit);
    Button_ACB_SCR_Add_Symbol->setEnabled(editable && !digit_used && !(full && t.endsWith('+')));
    Button_ACB_SCR_Add_plius->setEnabled(
        editable && !t.isEmpty() && !t.endsWith('+') && (missing || Options.Cumulative_Orders) && !full);
    UpDown_ACB_SCR_Inject->setEnabled(editable && !full);
    Button_ACB_SCR_Clear_Symbol->setEnabled(editable && !t.isEmpty());
    Button_ACB_SCR_Clear_All->setEnabled(editable && !t.isEmpty());
    Button_ACB_SCR_Default->setEnabled(editable);
    // With an empty order the button is disabled while the editor is open, so the editor can't be
    // closed before a digit has been entered.
    Button_ACB_Script->setEnabled(!t.isEmpty() || !Button_ACB_Script->isChecked());
    // An empty text isn't stored, so the settings keep the last usable order while the fitter
    // starts over.
    if (!t.isEmpty()) {
        QByteArray stored = t;
        // A plus with nothing after it is left out of the stored order but stays in the label:
        // "12+3+" is stored as "12+3", and the next digit still begins a new group.
        while (stored.endsWith('+'))
            stored.chop(1);
        Settings->ACB_Script = stored;
    }
    Run->ACB_Prepare_Run();
}

void AutoCalibration_Page::Button_ACB_ScriptClick()
{
    const bool open = Button_ACB_Script->isChecked();
    Panel_ACB_Script->setVisible(open);
    Button_ACB_StartStop->setEnabled(!open);
    // On the adjustment tab the refresh is left out, because it would prepare the engine for a
    // calibration.
    if (!Adjustment_Tab())
        ACB_Script_Order_Refresh();
    // On closing, the summary shows the stored order rather than the edited text, so a trailing
    // plus disappears from it.
    if (!open) {
        Label_ACB_SCR_Type->setText(Display_Name(Settings->ACB_SCR_Type));
        Label_ACB_SCR_Order->setText(QString::fromLatin1(Settings->ACB_Script));
    }
}

void AutoCalibration_Page::Button_ACB_SCR_Add_SymbolClick()
{
    // The enabled state carries the rules worked out in ACB_Script_Order_Refresh. Checking it here
    // applies them to calls that don't come from a click as well.
    if (!Button_ACB_SCR_Add_Symbol->isEnabled())
        return;
    Set_Order(Label_ACB_SCR->text().toLatin1() + char('0' + UpDown_ACB_SCR_Inject->value()));
}

void AutoCalibration_Page::Button_ACB_SCR_Add_pliusClick()
{
    if (!Button_ACB_SCR_Add_plius->isEnabled())
        return;
    Set_Order(Label_ACB_SCR->text().toLatin1() + '+');
}

void AutoCalibration_Page::Button_ACB_SCR_Clear_SymbolClick()
{
    QByteArray order = Label_ACB_SCR->text().toLatin1();
    // Removes one character, be it a digit or a plus; an empty order stays empty.
    order.chop(1);
    Set_Order(order);
}

void AutoCalibration_Page::Button_ACB_SCR_Clear_AllClick()
{
    // Empties the text only: the settings keep the previous order until the first new digit is
    // added.
    Set_Order({});
}

void AutoCalibration_Page::Button_ACB_SCR_DefaultClick()
{
    Set_Order(ACB_Default_Order(Cylinders()));
}

void AutoCalibration_Page::Button_ACB_SCR_StepClick(int step)
{
    // A click has already checked the button, a call from code hasn't. It must be down before
    // Show_Step_Values, which opens the time boxes only for a checked step.
    if (Step_Group->checkedId() != step)
        Button_ACB_SCR_Step[std::size_t(std::clamp(step, 1, ACB_Steps) - 1)]->setChecked(true);
    Show_Step_Values(step);
}

// Stores the boxes for whichever tab is in front: two times for the adjustment, or all three
// values of the selected step for the calibration. The engine is then prepared again so that its
// next run uses them. A box at 7 seconds is stored as 7000.
void AutoCalibration_Page::UpDown_ACB_StepChanged()
{
    if (Showing || !Settings)
        return;
    if (Adjustment_Tab()) {
        Settings->ADJ_Pause = UpDown_ACB_Pause->value() * 1000;
        Settings->ADJ_Stabil_Time = UpDown_ACB_Stabil_Time->value() * 1000;
        Run->ADJ_Page_Init();
        return;
    }
    const std::size_t i = std::size_t(Selected_Step - 1);
    Settings->ACB_Pause_Step[i] = UpDown_ACB_Pause->value() * 1000;
    Settings->ACB_Stabil_Step[i] = UpDown_ACB_Stabil_Time->value() * 1000;
    Settings->ACB_Compar_Step[i] = UpDown_ACB_Compar_Range->value();
    Run->ACB_Prepare_Run();
}

// ---- settings file ----

void AutoCalibration_Page::Button_ACB_SaveClick()
{
    if (!Services || !Settings)
        return;
    const QString path = Services->Settings_File_Path();
    Key_File file;
    if (!file.Key_File_Open(path)) {
        if (!file.Key_File_Held()) {
            Show_Prompt(file.Key_File_Error, ACB_Prompt_Kind::Error);
            return;
        }
    }
    const Language_Text text = [this](const QString& key) { return Lang(key).toLocal8Bit(); };
    // The tab in front decides which set of values is written; Button_ACB_LoadClick makes the same
    // choice when reading.
    if (Adjustment_Tab())
        ADJ_Save_Settings(file, *Settings, text);
    else
        ACB_Save_Settings(file, *Settings, text);
    if (!file.Key_File_Save(path))
        Show_Prompt(file.Key_File_Error, ACB_Prompt_Kind::Error);
}

void AutoCalibration_Page::Button_ACB_LoadClick()
{
    if (!Services || !Settings)
        return;
    Key_File file;
    // A file that can't be loaded leaves settings and controls unchanged.
    if (!file.Key_File_Load(Services->Settings_File_Path()))
        return;
    if (Adjustment_Tab()) {
        // The file holds seconds and the settings milliseconds. With a 32-bit int the limit is
        // 2147483; one more would overflow in the multiplication. Negative or larger values are
        // ignored and the present time stays.
        constexpr int limit = std::numeric_limits<int>::max() / 1000;
        if (file.Key_File_Read_Int("ADJ_Pause") && file.Key_File_Int >= 0 && file.Key_File_Int <= limit)
            Settings->ADJ_Pause = file.Key_File_Int * 1000;
        if (file.Key_File_Read_Int("ADJ_Stabil_Time") && file.Key_File_Int >= 0 && file.Key_File_Int <= limit)
            Settings->ADJ_Stabil_Time = file.Key_File_Int * 1000;
        ADJ_Page_Show_Settings();
        Run->ADJ_Page_Init();
        return;
    }
    if (file.Key_File_Find("ACB_SCR_Type"))
        Settings->ACB_SCR_Type = file.Key_File_Value;
    // The options the tab's Save wrote come back with the script, built-in or not.
    for (const auto& [key, member] : { std::pair { "ACB_Lambda", &Settings_Class::ACB_Lambda },
             std::pair { "ACB_Default_CLB", &Settings_Class::ACB_Default_CLB } })
        if (file.Key_File_Read_Bool(key))
            Settings->*member = file.Key_File_Bool;
    // The loaded name reaches ACB_Script_Choose by way of the combo box, so the box is set first.
    // A name no script carries arrives there as the fallback entry.
    ACB_Page_Show_Settings();
    ACB_Script_Choose(ComboBox_ACB_Script->currentIndex());
}

void AutoCalibration_Page::Button_ACB_DefaultClick()
{
    if (!Settings || !Adjustment_Tab())
        return;
    // Ten seconds each for pause and sampling; the calibration's step times are not affected.
    Settings->ADJ_Pause = 10000;
    Settings->ADJ_Stabil_Time = 10000;
    ADJ_Page_Show_Settings();
    Run->ADJ_Page_Init();
}

// ---- runs ----

void AutoCalibration_Page::Set_Controls_Running(bool running)
{
    // The tab must stay put during a run, because Run_Ended asks which tab is in front to restore
    // the right controls. Only the tab bar is disabled, so the values on the page itself go on
    // being shown normally.
    PageControl_ACB->tabBar()->setEnabled(!running);
    Panel_ACB_Options->setEnabled(!running);
    Panel_ACB_Script->setEnabled(!running);
    Button_ACB_Script->setEnabled(!running);
    Button_ACB_Save->setEnabled(!running);
    Button_ACB_Load->setEnabled(!running);
    for (QPushButton* b : { Button_ACB_Test_Transmitt, Button_ACB_Test_Receiv, Button_ACB_Test_Clear })
        b->setEnabled(!running);
    // The time boxes are locked in both directions. After a run Adjustment_Controls or
    // Show_Step_Values decides which of them open again.
    for (QSpinBox* box : { UpDown_ACB_Pause, UpDown_ACB_Stabil_Time, UpDown_ACB_Compar_Range })
        box->setEnabled(false);
    // Default is switched off here but not on: it belongs to the adjustment tab, and Run_Ended
    // enables it only there.
    if (running)
        Button_ACB_Default->setEnabled(false);
    for (const ADJ_Column& column : ADJ_Columns) {
        column.Up_Down->setEnabled(!running);
        column.Clear->setEnabled(!running);
    }
}

// The button has already changed state when this is called, so a checked button means start and a
// released one means stop. Each refusal has to release it again, or the next press would be taken
// for a stop.
void AutoCalibration_Page::Button_ACB_StartStopClick()
{
    if (!Run)
        return;
    if (Button_ACB_StartStop->isChecked()) {
        if (!Link_Up()) {
            Button_ACB_StartStop->setChecked(false);
            Button_ACB_StartStop->setEnabled(false);
            return;
        }
        if (Services)
            Services->Ask_Car_File_Overwrite();
        if (!Run->Can_Start(Adjustment_Tab())) {
            Button_ACB_StartStop->setChecked(false);
            return;
        }
        // The run is on before its first step asks the link for petrol.
        if (Services)
            Services->Run_State(true);
        Run->Start(Adjustment_Tab());
        Set_Controls_Running(true);
        Button_ACB_StartStop->setText(Lang(QStringLiteral("Button_ACB_Stop")));
    } else {
        // The label, the controls and the run state are not reset here but in Run_Ended, since the
        // engine may still have work to finish after the stop.
        Run->Stop();
    }
}

// Runs done once no calibration is on. Without a run it is called at once; without a link the run
// is abandoned and done follows directly; otherwise the run is stopped in the regular way and
// Run_Ended passes done on.
void AutoCalibration_Page::Stop_Then(bool connected, std::function<void()> done)
{
    if (!Running()) {
        if (done)
            done();
        return;
    }
    if (!connected) {
        Run->Abandon();
        if (done)
            done();
        return;
    }
    // Stored before the stop is issued, so that Run_Ended finds it even if the run ends
    // immediately.
    After_Run = std::move(done);
    // If the button is already up a stop is under way, and waiting for its end is enough.
    if (Run->Button_Down()) {
        Button_ACB_StartStop->setChecked(false);
        Button_ACB_StartStopClick();
    }
}

// A regular stop may need the controller, so with the link gone the run is abandoned instead.
void AutoCalibration_Page::Link_Lost()
{
    if (Running())
        Run->Abandon();
    Blank_Live_Values();
    Button_ACB_StartStop->setEnabled(false);
    // The connection prompts are named outright, so the text doesn't depend on what Link_Up
    // answers at this moment.
    Prompt_Key(Adjustment_Tab() ? "ACB_Prompt_Test_Connect" : "ACB_Prompt_Connect");
    Show_Process(0, Gauge_ACB_Process->maximum());
}

void AutoCalibration_Page::Engine_Running(bool running, bool connected)
{
    if (running) {
        const bool no_adjustment = Adjustment_Tab() && Cylinders() == 8;
        // Start stays available during a run because it is also the stop button. Outside a run it
        // needs the link, a closed order editor and, on the adjustment tab, a count other than
        // eight.
        Button_ACB_StartStop->setEnabled(Running() || (connected && !Button_ACB_Script->isChecked() && !no_adjustment));
        return;
    }
    // A pressed button is released and handled like a press on stop before Start is disabled.
    if (Run && Run->Button_Down()) {
        Button_ACB_StartStop->setChecked(false);
        Button_ACB_StartStopClick();
    }
    Button_ACB_StartStop->setEnabled(false);
}

void AutoCalibration_Page::Current_Data(const Live_State& live)
{
    if (Run)
        Run->Add_Sample(live);
}

void AutoCalibration_Page::Display_Refresh(const Live_State& live)
{
    // The engine gets its tick even when the page is hidden, as it is after Animate has switched
    // to the calibration page; only the drawing below depends on visibility.
    if (Run)
        Run->ACB_Tick(live);
    if (isVisible()) {
        Panel_ACB_Gas->setText(Ms_Text(live.Average_Gas_Time));
        Panel_ACB_RPM->setText(QString::number(live.Engine_Speed));
        const Configuration_Class* config = Services ? Services->Configuration() : nullptr;
        // The value is left blank when the configuration names no lambda sensor, while the trend
        // goes on recording the input.
        Panel_ACB_Lambda->setText(
            config && config->Liambda_Sensor ? Format_Lambda_Value(live.Lambda_Input) : QString());
        Lambda_Plot_ACB_Add(live.Lambda_Input);
        Lambda_Plot_ACB_Draw();
    }
}

void AutoCalibration_Page::Blank_Live_Values()
{
    // The two petrol averages are left standing: Show_Samples writes them as results, not as live
    // readings.
    for (QLabel* panel : { Panel_ACB_Gas, Panel_ACB_RPM, Panel_ACB_Lambda })
        panel->clear();
}

void AutoCalibration_Page::Transmission_Completed()
{
    // A pending stop still counts, because the engine may be waiting for the completion of its
    // last transmission.
    if (!Run || (!Run->Running() && !Run->Stop_Request))
        return;
    Run->Transmission_Completed();
    if (Settings && Settings->ACB_Animate && Services)
        QTimer::singleShot(2000, this, [this] {
            if (Services && Running())
                Services->Show_Main_Page(Main_Page_AutoCalibration);
        });
}

// ---- adjustment columns ----

void AutoCalibration_Page::ADJ_Create_Panel()
{
    // Only direct children are deleted, because each takes its own children with it and listing
    // those too would delete them twice. The old layout must go as well, since a widget accepts no
    // second one, and the column list is cleared because its pointers are now invalid.
    qDeleteAll(Panel_ADJ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete Panel_ADJ->layout();
    ADJ_Columns.clear();
    const int n = std::clamp(Cylinders(), 1, Live_Cylinders);
    // The more columns share the width, the smaller the figures: 24 points up to four cylinders,
    // 18 from seven on.
    const int panel_size = n <= 4 ? 24 : n == 5 ? 22 : n == 6 ? 20 : 18;
    auto* grid = new QGridLayout(Panel_ADJ);
    grid->setSpacing(3);
    const auto panel = [this, panel_size](const QString& name, const QString& colour) {
        auto* label = Named<QLabel>(Panel_ADJ, name, QStringLiteral("0.00"));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
        QFont font = label->font();
        font.setPointSize(panel_size);
        font.setBold(true);
        label->setFont(font);
        // Ignoring the text's preferred width keeps the large figures from widening the page; the
        // grid's stretch factors divide the width instead.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        return label;
    };
    const auto title = [this](const QString& name, const QString& text) {
        auto* label = Named<QLabel>(Panel_ADJ, name, text);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QFont font = label->font();
        font.setPointSize(14);
        label->setFont(font);
        return label;
    };
    for (int i = 1; i <= n; ++i) {
        ADJ_Column c;
        const QString k = QString::number(i);
        c.Reference_Title
            = title(QStringLiteral("Label_ADJ_Reference") + k, Lang(QStringLiteral("Label_ACB_Test_Petrol")) + ' ' + k);
        c.Reference = panel(QStringLiteral("Panel_ADJ_Reference") + k, QStringLiteral("#808000"));
        c.Test_Title
            = title(QStringLiteral("Label_ADJ_Test") + k, Lang(QStringLiteral("Label_ACB_Test_Gas")) + ' ' + k);
        c.Test = panel(QStringLiteral("Panel_ADJ_Test") + k, QStringLiteral("#008000"));
        c.Factor = panel(QStringLiteral("Panel_ADJ_Factor") + k, Colour_To_QColor(0x00BF1DE2).name());
        c.Up_Down = Named<QSpinBox>(Panel_ADJ, QStringLiteral("UpDown_ADJ_Factor") + k);
        Typed_Spin_Entry(c.Up_Down);
        c.Up_Down->setRange(80, 120);
        c.Up_Down->setProperty("Cylinder", i);
        c.Clear = Named<QPushButton>(Panel_ADJ, QStringLiteral("Button_ADJ_C") + k, QStringLiteral("C"));
        QFont bold = c.Clear->font();
        bold.setPointSize(10);
        bold.setBold(true);
        c.Clear->setFont(bold);
        c.Clear->setProperty("Cylinder", i);
        // Each cylinder takes two grid columns, so the spin box and the clear button can split its
        // width 7 to 3 under the full-width labels. Cylinder 3, for example, has col 2 and lies in
        // grid columns 4 and 5.
        const int col = i - 1;
        grid->addWidget(c.Reference_Title, 0, col * 2, 1, 2);
        grid->addWidget(c.Reference, 1, col * 2, 1, 2);
        grid->addWidget(c.Test_Title, 2, col * 2, 1, 2);
        grid->addWidget(c.Test, 3, col * 2, 1, 2);
        grid->addWidget(c.Factor, 4, col * 2, 1, 2);
        grid->addWidget(c.Up_Down, 5, col * 2);
        grid->addWidget(c.Clear, 5, col * 2 + 1);
        grid->setColumnStretch(col * 2, 7);
        grid->setColumnStretch(col * 2 + 1, 3);
        // The guard matters for precision: ADJ_Show_Values sets whole percents, and without it
        // each display would write the rounded factor back over the stored one.
        connect(c.Up_Down, &QSpinBox::valueChanged, this, [this, i](int position) {
            if (!Showing)
                ADJ_UpDownChanged(i, position);
        });
        connect(c.Clear, &QPushButton::clicked, this, [this, i] { ADJ_Button_CClick(i); });
        ADJ_Columns.push_back(c);
    }
    for (const int row : { 1, 3, 4 })
        grid->setRowStretch(row, 1);
    ADJ_Show_Values();
}

// Redraws every column from the engine's measured times and the stored factors. The time arrays
// count from 0 and the factors from cylinder 1, hence the two different indices.
void AutoCalibration_Page::ADJ_Show_Values()
{
    if (!Run || !Data)
        return;
    Showing = true;
    for (std::size_t i = 0; i < ADJ_Columns.size(); ++i) {
        const ADJ_Column& c = ADJ_Columns[i];
        const int stored = Data->Factors.Factor(int(i) + 1);
        c.Reference->setText(Autocal_Engine::Time_Text(Run->ADJ_Reference[i]));
        c.Test->setText(Autocal_Engine::Time_Text(Run->ADJ_Test[i]));
        c.Factor->setText(Autocal_Engine::Factor_Text(stored));
        c.Up_Down->setValue(Autocal_Engine::Percent_From_Factor(stored));
    }
    Showing = false;
}

// The factor changes only in the page's data here; Factors_Transmit is what sends it. All columns
// are shown again so that the factor text follows the percentage.
void AutoCalibration_Page::ADJ_UpDownChanged(int cylinder, int position)
{
    if (!Data)
        return;
    Data->Factors.Set_Factor(cylinder, Autocal_Engine::Factor_From_Percent(position));
    ADJ_Show_Values();
}

void AutoCalibration_Page::ADJ_Button_CClick(int cylinder)
{
    if (!Data)
        return;
    Data->Factors.Set_Factor(cylinder, Injector_Factor_One);
    ADJ_Show_Values();
}

void AutoCalibration_Page::Button_ACB_Test_TransmittClick()
{
    Factors_Transmit();
}

void AutoCalibration_Page::Button_ACB_Test_ReceivClick()
{
    // Only places the request; the columns aren't refreshed here.
    if (Services && Services->Connected())
        Services->Set_Pending_Request(Request_Code::Read_Injector_Factors, Request_Cause::Read);
}

void AutoCalibration_Page::Button_ACB_Test_ClearClick()
{
    if (!Data)
        return;
    Data->Factors.Clear();
    ADJ_Show_Values();
}

// ---- the run's host ----

QString AutoCalibration_Page::Text(const QByteArray& key)
{
    return Lang(QString::fromLatin1(key));
}

// The kind is remembered along with the text, so ACB_Recolour_Prompt can apply changed colours
// later without a new prompt.
void AutoCalibration_Page::Show_Prompt(const QString& text, ACB_Prompt_Kind kind)
{
    Label_ACB_Prompt->setText(text);
    Prompt_Kind_Shown = kind;
    ACB_Recolour_Prompt();
}

void AutoCalibration_Page::ACB_Recolour_Prompt()
{
    if (!Services || !Prompt_Kind_Shown)
        return;
    const ACB_Prompt_Kind kind = *Prompt_Kind_Shown;
    // Each kind owns a pair of colour numbers, the background first and the text right after it:
    // an error uses 55 and 56, a completion 57 and 58, information 59 and 60.
    const int background = kind == ACB_Prompt_Kind::Error ? 55 : kind == ACB_Prompt_Kind::Completion ? 57 : 59;
    const QColor back = Colour_To_QColor(Services->Color_Item(background));
    const QColor fore = Colour_To_QColor(Services->Color_Item(background + 1));
    // A style sheet set again restyles the label even when it is the same.
    const QString sheet = QStringLiteral("QLabel { background-color: %1; color: %2; }").arg(back.name(), fore.name());
    if (Label_ACB_Prompt->styleSheet() != sheet)
        Label_ACB_Prompt->setStyleSheet(sheet);
}

// The bar shows what is done and the label what is left: 30 of 100 shows 70. A progress beyond the
// maximum shows 0 rather than a negative number.
void AutoCalibration_Page::Show_Process(int progress, int maximum)
{
    Show_Gauge_Progress(*Gauge_ACB_Process, progress, maximum);
    Label_ACB_Process->setText(QString::number(std::max(0, maximum - progress)));
}

// Without a link the request is dropped, not kept for later. The three transmit methods below
// treat their calls the same way.
void AutoCalibration_Page::Pending_Request(Request_Code code, Request_Cause cause)
{
    if (Services && Services->Connected())
        Services->Set_Pending_Request(code, cause);
}

void AutoCalibration_Page::Set_Injector_Buttons(const std::array<bool, Live_Cylinders>& down)
{
    if (Services)
        Services->Set_Injector_Buttons(down);
}

void AutoCalibration_Page::Map_Transmit()
{
    if (Services && Services->Connected())
        Services->CLB_Transmit();
}

void AutoCalibration_Page::Config_Transmit()
{
    if (Services && Services->Connected())
        Services->CFG_Transmit();
}

void AutoCalibration_Page::Factors_Transmit()
{
    if (Services && Services->Connected())
        Services->Factors_Transmit();
}

bool AutoCalibration_Page::Transmission_In_Progress() const
{
    return Services && Services->Transmitting();
}

// Once the engine has taken copies of the influence values, the configuration handed in receives
// those copies in place of its own values; before that it is left untouched.
void AutoCalibration_Page::Values_For_File(Configuration_Class& config) const
{
    if (!Run || !Run->Copies_Taken)
        return;
    ACB_Set_Influences(config, Run->Influence_Copies);
}

ACB_Influence_Values AutoCalibration_Page::Influences() const
{
    const Configuration_Class* config = Services ? Services->Configuration() : nullptr;
    return config ? ACB_Influences_Of(*config) : ACB_Influence_Values {};
}

// Writes into the services' configuration and refreshes its display. Sending it to the controller
// is a separate step through Config_Transmit, and without a configuration nothing happens.
void AutoCalibration_Page::Set_Influences(const ACB_Influence_Values& values)
{
    Configuration_Class* config = Services ? Services->Configuration() : nullptr;
    if (!config)
        return;
    ACB_Set_Influences(*config, values);
    Services->Show_Configuration();
}

void AutoCalibration_Page::Store_Support_Values(const ACB_Support_Values& values)
{
    Configuration_Class* config = Services ? Services->Configuration() : nullptr;
    if (!config)
        return;
    ACB_Store_Support_Values(*config, values);
    Services->Show_Configuration();
}

void AutoCalibration_Page::Script_Error(const QString& text)
{
    if (Services)
        Services->Script_Error(text);
}

void AutoCalibration_Page::Animate()
{
    if (Services)
        Services->Show_Main_Page(Main_Page_Calibration);
}

// The single place where the controls return from a run. It undoes what Button_ACB_StartStopClick
// set at the start: the label, the run state and the locked controls.
void AutoCalibration_Page::Run_Ended()
{
    {
        const QSignalBlocker block(Button_ACB_StartStop);
        Button_ACB_StartStop->setChecked(false);
    }
    Button_ACB_StartStop->setText(Lang(QStringLiteral("Button_ACB_Start")));
    if (Services)
        Services->Run_State(false);
    // This comes before the tab's own rules because it opens the script and option panels on
    // either tab; Adjustment_Controls then closes them again where they don't apply.
    Set_Controls_Running(false);
    if (Adjustment_Tab()) {
        Adjustment_Controls();
        Button_ACB_Default->setEnabled(true);
    } else {
        // The refresh releases the step buttons, so the call after it shows the last selected step
        // with its boxes locked.
        ACB_Script_Order_Refresh();
        Show_Step_Values(Selected_Step);
    }
    // The callback is taken out of After_Run as it is handed to the timer, so the end of a later
    // run can't call it again.
    if (After_Run)
        // Queued: the run's own step finishes before whatever waited for it (closing the window) starts.
        QTimer::singleShot(0, this, [done = std::exchange(After_Run, {})] { done(); });
}

void AutoCalibration_Page::Steps_Ended()
{
    if (Services)
        Services->Steps_Ended();
}

// Releases the button without going through Button_ACB_StartStopClick, so the engine, which calls
// this itself, isn't sent a stop in return.
void AutoCalibration_Page::Start_Button_Released()
{
    const QSignalBlocker block(Button_ACB_StartStop);
    Button_ACB_StartStop->setChecked(false);
}

void AutoCalibration_Page::Set_Idling_Checked(bool checked)
{
    if (Services)
        Services->Set_Idling_Checked(checked);
}

void AutoCalibration_Page::Map_Changed()
{
    if (Services)
        Services->Map_Changed();
}

void AutoCalibration_Page::Mark_Adjustment(int cylinder, bool reference, bool test)
{
    // The engine may name a cylinder without a column, which is ignored rather than used as an
    // index.
    if (cylinder < 1 || cylinder > int(ADJ_Columns.size()))
        return;
    const ADJ_Column& c = ADJ_Columns[std::size_t(cylinder - 1)];
    constexpr int Colour_Marked = 99; // Color_ADJ_Marked
    const QColor mark = Services ? Colour_To_QColor(Services->Color_Item(Colour_Marked)) : QColor(0xff, 0xd2, 0x4d);
    const QString marked = QStringLiteral("QLabel { background-color: %1; }").arg(mark.name());
    // An empty style sheet removes an earlier mark, so a call with both flags false clears the
    // cylinder.
    c.Reference_Title->setStyleSheet(reference ? marked : QString());
    c.Test_Title->setStyleSheet(test ? marked : QString());
}

void AutoCalibration_Page::Show_Samples(int petrol_average, int gas_average)
{
    Panel_ACB_Pet_Pet->setText(Ms_Text(petrol_average));
    Panel_ACB_Pet_Gas->setText(Ms_Text(gas_average));
}

Default_Map_Conditions AutoCalibration_Page::Default_Map() const
{
    return Services ? Services->Default_Conditions() : Default_Map_Conditions {};
}

// Without services the capability counts as absent, so the engine gets a plain no rather than an
// unknown firmware version.
bool AutoCalibration_Page::Idle_Pair_Capability() const
{
    return Services && CLB_Idle_Pair_Capability(Services->Firmware_Version());
}

bool AutoCalibration_Page::Service_Mode() const
{
    return Services && Services->Service_Mode();
}

std::pair<int, int> AutoCalibration_Page::Recommended_Idle_Gas() const
{
    return Services ? Services->Recommended_Idle_Gas() : std::pair<int, int> { 4000, 5500 };
}
