/*
 * Moves a handful of engine settings between the program's configuration and a small panel of
 * editors, in both directions. A change in an editor runs a handler that writes the configuration
 * and then sends an item code, emits a signal, or does both; the script choice goes to the
 * settings instead. Show_Quick_Setup carries the values the other way and holds
 * Variable.Controls_Settled_Zendar false meanwhile, so that filling an editor is not taken for an
 * edit. The script list stays empty until ACB_Fill_Script_List is called, and the caption opens
 * nothing until Set_Program has supplied the program.
 */
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "config/configuration.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/settings.h"
#include "platform/forms/cfg_up_down.h"
#include "program/program_context.h"
#include "zendar/forms/zendar_panel_parts.h"
#include "zendar/zendar_scripts.h"
#include "zendar/zendar_state.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

using Zendar_Panel_Parts::Named;

// Context and variable are kept as references, so both must outlive the panel.
Zendar_Quick_Setup_Panel::Zendar_Quick_Setup_Panel(Program_Context& context, Zendar_Variable& variable, QWidget* parent)
    : QFrame(parent)
    , Context(context)
    , Variable(variable)
{
    Zendar_Panel_Parts::Frame_Panel(this, "Panel_Config");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setVerticalSpacing(3);
    Label_Config = Named<QLabel>(this, "Label_Config");
    Label_Inject_Type = Named<QLabel>(this, "Label_Inject_Type");
    ComboBox_Inject_Type = Named<QComboBox>(this, "ComboBox_Inject_Type");
    Label_Inject_Num = Named<QLabel>(this, "Label_Inject_Num");
    UpDown_Inject_Num = Named<QSpinBox>(this, "UpDown_Inject_Num");
    Typed_Spin_Entry(UpDown_Inject_Num);
    Label_Level_Type = Named<QLabel>(this, "Label_Level_Type");
    ComboBox_Level_Type = Named<QComboBox>(this, "ComboBox_Level_Type");
    Image_CheckBox_Virtual_RPM_Check = Named<QCheckBox>(this, "Image_CheckBox_Virtual_RPM_Check");
    Label_Virtual_RPM = Named<QLabel>(this, "Label_Virtual_RPM");
    Image_CheckBox_GasType_CNG_Check = Named<QCheckBox>(this, "Image_CheckBox_GasType_CNG_Check");
    Label_GasType_CNG = Named<QLabel>(this, "Label_GasType_CNG");
    Label_GasType_CNG->setText(QStringLiteral("CNG"));
    Label_ACB_Script_Mode = Named<QLabel>(this, "Label_ACB_Script_Mode");
    ComboBox_ACB_Script = Named<QComboBox>(this, "ComboBox_ACB_Script");
    layout->addWidget(Label_Config, 0, 0, 1, 2);
    layout->addWidget(Label_Inject_Type, 1, 0);
    layout->addWidget(ComboBox_Inject_Type, 1, 1);
    layout->addWidget(Label_Inject_Num, 2, 0);
    layout->addWidget(UpDown_Inject_Num, 2, 1);
    layout->addWidget(Label_Level_Type, 3, 0);
    layout->addWidget(ComboBox_Level_Type, 3, 1);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(Image_CheckBox_Virtual_RPM_Check);
    boxes->addWidget(Label_Virtual_RPM);
    boxes->addStretch();
    boxes->addWidget(Image_CheckBox_GasType_CNG_Check);
    boxes->addWidget(Label_GasType_CNG);
    layout->addLayout(boxes, 4, 0, 1, 2);
    layout->addWidget(Label_ACB_Script_Mode, 5, 0);
    layout->addWidget(ComboBox_ACB_Script, 5, 1);
    layout->setColumnStretch(1, 1);
    // Row 6 holds no widget: it takes the spare height and keeps rows 0 to 5 together at the top.
    layout->setRowStretch(6, 1);
    // A new spin box starts at 0, so this range lifts it to 4, the value Shown_Inject_Num also
    // starts with.
    UpDown_Inject_Num->setRange(4, 8);
    QStringList types = Injector_Type_List();
    types.removeLast(); // "ANOTHER" is not offered here
    ComboBox_Inject_Type->addItems(types);
    QStringList levels = Level_Type_List(true);
    // The index constant counts from 1 and the list from 0, hence the subtraction. Removing the
    // entry shifts the rows after it, so the level handler finds its index by text and not by row.
    levels.removeAt(Software_Level_Sensor_Index - 1);
    ComboBox_Level_Type->addItems(levels);
    // Clicking the label toggles its box.
    for (QLabel* label : { Label_Virtual_RPM, Label_GasType_CNG })
        label->installEventFilter(this);
    // The caption opens the configuration window by a double press; a single press says so.
    Zendar_Panel_Parts::Link_Caption(Label_Config, this);
    // Connected last, so the range and the items set above reach no handler.
    Connect_Editors();
}

void Zendar_Quick_Setup_Panel::Transmit_Item(uint8_t code)
{
    Zendar_Panel_Parts::Transmit_Item(Context, Variable, code);
}

void Zendar_Quick_Setup_Panel::Connect_Editors()
{
    connect(ComboBox_Inject_Type, &QComboBox::activated, this, [this] {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        const QString text = ComboBox_Inject_Type->currentText();
        // The text is looked up in the full list, and 0 counts as no match: the box then returns
        // to the stored type and nothing else changes. Setting the text from code does not emit
        // activated, so the handler is not entered again.
        if (Option_Index(text, Injector_Type_List()) == 0) {
            ComboBox_Inject_Type->setCurrentText(cfg.Inject_Type);
            return;
        }
        // The new type must be in the configuration before the two timing calls, which receive the
        // configuration and not the chosen text. The signal comes last, so a directly connected
        // slot finds the type, the timing and the cleared flag in place.
        cfg.Inject_Type = text;
        CFG_Default_Inject_Timing(cfg, Context.Link.Firmware_Version);
        CFG_Apply_Injector_Type_Timing(cfg, Context.Link.Firmware_Version);
        Variable.Map_Edit_Pending_Zendar = false;
        emit Injector_Type_Changed();
    });
    connect(UpDown_Inject_Num, &QSpinBox::valueChanged, this, [this](int value) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        // No engine has seven cylinders: the arrows pass over it.
        if (value == 7) {
            // The direction comes from the count shown before: from 6 upwards, 7 becomes 8; from 8
            // downwards, 7 becomes 6. The blocker keeps the corrected value from entering this
            // handler a second time.
            const QSignalBlocker block(UpDown_Inject_Num);
            value = Shown_Inject_Num < 7 ? 8 : 6;
            UpDown_Inject_Num->setValue(value);
        }
        // Updated after the test for 7, which still needs the previous count.
        Shown_Inject_Num = value;
        Context.Configuration->Inject_Num = value;
        Variable.Map_Edit_Pending_Zendar = false;
        // Directly connected slots run inside the emit, so the panels follow the new count before
        // item 70 is sent.
        emit Injector_Count_Changed();
        Transmit_Item(70);
    });
    connect(ComboBox_Level_Type, &QComboBox::activated, this, [this] {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        const int index = Level_Type_Index(ComboBox_Level_Type->currentText());
        if (index == 0) {
            ComboBox_Level_Type->setCurrentText(cfg.Level_Type);
            return;
        }
        cfg.Level_Type = ComboBox_Level_Type->currentText();
        CFG_Apply_Level_Type(cfg, index);
        Transmit_Item(83);
    });
    // A script chosen from the list is stored for the next calibration run; the box shows the stored one.
    connect(ComboBox_ACB_Script, &QComboBox::activated, this, [this](int index) {
        // The visible text depends on the language; the item data holds the script's own name, and
        // that is what gets stored.
        const QString name = ComboBox_ACB_Script->itemData(index).toString();
        if (Context.Settings && Zendar_Script_Names().contains(name))
            Context.Settings->ACB_SCR_Type = name.toLatin1();
        // Runs also when the name was not accepted, which puts the box back on the stored script.
        ACB_Select_Script_Item();
    });
    connect(Image_CheckBox_Virtual_RPM_Check, &QCheckBox::toggled, this, [this](bool on) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        // The two options are kept opposite: ticking the box sets RPM_Virtual and clears
        // RPM_AutoFilter, unticking does the reverse.
        Context.Configuration->RPM_Virtual = on;
        Context.Configuration->RPM_AutoFilter = !on;
        Transmit_Item(159);
    });
    connect(Image_CheckBox_GasType_CNG_Check, &QCheckBox::toggled, this, [this](bool cng) {
        if (!Variable.Controls_Settled_Zendar)
            return;
        Configuration_Class& cfg = *Context.Configuration;
        // The box means CNG while the configuration stores LPG, so a ticked box gives LPG_on =
        // false. The pressure windows are derived from the new value before item 92 is sent.
        cfg.LPG_on = !cng;
        CFG_Apply_Gas_Type(cfg);
        Variable.Pressure_Windows = Set_Check_Pressure_Windows(cfg.LPG_on);
        Transmit_Item(92);
    });
}

// Without a configuration the editors and the settled flag stay as they were. Otherwise the flag
// ends up true, whatever it was on entry, so an early return added between its two assignments
// would leave the handlers ignoring edits.
void Zendar_Quick_Setup_Panel::Show_Quick_Setup(const Quick_Setup_Query& query, bool usable)
{
    if (!Context.Configuration)
        return;
    const Configuration_Class& cfg = *Context.Configuration;
    Variable.Controls_Settled_Zendar = false;
    ComboBox_Inject_Type->setCurrentText(cfg.Inject_Type);
    {
        // The limits go in before the count. After Link_Lost the maximum is 6, and a stored 8 set
        // first would be cut to 6. The blocker hides the value that the range change itself may
        // clamp.
        const QSignalBlocker block(UpDown_Inject_Num);
        UpDown_Inject_Num->setRange(query.Inject_Num_Min, query.Inject_Num_Max);
        UpDown_Inject_Num->setSingleStep(query.Inject_Num_Step);
    }
    for (QWidget* control : std::initializer_list<QWidget*> { Label_Virtual_RPM, Image_CheckBox_Virtual_RPM_Check })
        control->setEnabled(usable && query.Virtual_RPM_Enabled);
    Image_CheckBox_Virtual_RPM_Check->setChecked(cfg.RPM_Virtual);
    Image_CheckBox_GasType_CNG_Check->setChecked(!cfg.LPG_on);
    // Needed here because the gas type handler returns early while the controls are not settled.
    Variable.Pressure_Windows = Set_Check_Pressure_Windows(cfg.LPG_on);
    ComboBox_Level_Type->setCurrentText(cfg.Level_Type);
    UpDown_Inject_Num->setValue(cfg.Inject_Num);
    // Taken from the box and not from the configuration, since the box may have clamped the count
    // to the query's limits.
    Shown_Inject_Num = UpDown_Inject_Num->value();
    Variable.Controls_Settled_Zendar = true;
}

void Zendar_Quick_Setup_Panel::Enable_Quick_Setup(bool enabled)
{
    for (QWidget* control :
        std::initializer_list<QWidget*> { ComboBox_Inject_Type, ComboBox_Level_Type, UpDown_Inject_Num })
        control->setEnabled(enabled);
}

// Virtual RPM needs both arguments: with enabled true and virtual_rpm false, the gas type can be
// edited and virtual RPM stays disabled.
void Zendar_Quick_Setup_Panel::Enable_Main_Controls(bool enabled, bool virtual_rpm)
{
    for (QWidget* control : std::initializer_list<QWidget*> { Label_GasType_CNG, Image_CheckBox_GasType_CNG_Check })
        control->setEnabled(enabled);
    for (QWidget* control : std::initializer_list<QWidget*> { Label_Virtual_RPM, Image_CheckBox_Virtual_RPM_Check })
        control->setEnabled(enabled && virtual_rpm);
}

// The codes are those the handlers pass to Transmit_Item. Code 70 also governs the injector type,
// although its handler sends nothing itself; a code without an editor here is ignored. The state
// is set outright, so the latest of the enabling calls wins.
void Zendar_Quick_Setup_Panel::Enable_Param_Control(int code, bool enabled)
{
    switch (code) {
    case 70:
        ComboBox_Inject_Type->setEnabled(enabled);
        UpDown_Inject_Num->setEnabled(enabled);
        break;
    case 83:
        ComboBox_Level_Type->setEnabled(enabled);
        break;
    case 92:
        Label_GasType_CNG->setEnabled(enabled);
        Image_CheckBox_GasType_CNG_Check->setEnabled(enabled);
        break;
    case 159:
        Label_Virtual_RPM->setEnabled(enabled);
        Image_CheckBox_Virtual_RPM_Check->setEnabled(enabled);
        break;
    default:
        break;
    }
}

void Zendar_Quick_Setup_Panel::Link_Lost()
{
    // Lowering the maximum turns a shown 8 into 6. Unblocked, the handler would write that 6 into
    // the configuration as if the user had chosen it.
    const QSignalBlocker block(UpDown_Inject_Num);
    UpDown_Inject_Num->setMaximum(6);
}

// Can be called again after a language change: the list is rebuilt, and the selection is found
// again by script name, which does not depend on the language. Without settings the names are
// shown as for English.
void Zendar_Quick_Setup_Panel::ACB_Fill_Script_List()
{
    const QSignalBlocker block(ComboBox_ACB_Script);
    ComboBox_ACB_Script->clear();
    const bool english = !Context.Settings || Context.Settings->Language == "English";
    const auto text = [this](const QString& key) { return Context.Lang_Text(key); };
    for (const QString& name : Zendar_Script_Names())
        ComboBox_ACB_Script->addItem(Zendar_Script_Display_Name(name, english, text), name);
    ACB_Select_Script_Item();
}

void Zendar_Quick_Setup_Panel::ACB_Select_Script_Item()
{
    const QSignalBlocker block(ComboBox_ACB_Script);
    const QString stored = Context.Settings ? QString::fromLatin1(Context.Settings->ACB_SCR_Type) : QString();
    // A stored name that is not in the list gives index -1, which leaves the box with no
    // selection.
    ComboBox_ACB_Script->setCurrentIndex(ComboBox_ACB_Script->findData(stored));
}

void Zendar_Quick_Setup_Panel::Label_ConfigDblClick()
{
    // A press is ignored without a link, during a check script or with unsupported firmware.
    if (!Context.Link.Link_Connected || Variable.Check_Script_Running || Variable.Unsupported_Firmware_Zendar)
        return;
    if (Program)
        Program->Open_Configuration_Window();
}

bool Zendar_Quick_Setup_Panel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // The enabled test is needed because toggle() also works on a disabled box. Toggling emits
        // the same signal as a click on the box, so the configuration and the controller follow in
        // the usual way.
        if (watched == Label_Virtual_RPM && Image_CheckBox_Virtual_RPM_Check->isEnabled()) {
            Image_CheckBox_Virtual_RPM_Check->toggle();
            return true;
        }
        if (watched == Label_GasType_CNG && Image_CheckBox_GasType_CNG_Check->isEnabled()) {
            Image_CheckBox_GasType_CNG_Check->toggle();
            return true;
        }
    }
    // The helper is asked only about presses and double presses on the caption. When it returns
    // true the window is requested and the event ends here; otherwise the event goes on to QFrame.
    if (watched == Label_Config
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && Zendar_Panel_Parts::Link_Caption_Event(
            Label_Config, event, Context.Lang_Text(QStringLiteral("Config_Hint")))) {
        Label_ConfigDblClick();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}
