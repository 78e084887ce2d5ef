/*
 * Switches the main, configuration, calibration and oscilloscope windows between the full set of
 * controls and a reduced one. Controls are looked up by object name and a missing one is skipped,
 * so renaming a control in a window silently takes it out of the switch. Zendar_KR_Apply_Model
 * sets the whole state and ends with the preheating controls, which depend on the firmware
 * version. It leaves the reduced model's preheating caption and temperature to
 * Zendar_KR_Show_Preheating, which has to be called separately.
 */
#include "program/forms/reduced_model_switch.h"
#include "config/configuration.h"
#include "link/firmware_version.h"
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QWidget>

namespace
{
// Enabled for the full model and disabled for the reduced one. The preheating temperature's own
// spin box is not listed, so this table leaves it as it is.
const char* const Configuration_Controls[] = {
    "Label_CFG_PG_Pressure",
    "Edit_CFG_PG_Pressure",
    "UpDown_CFG_PG_Pressure",
    "CheckBox_CFG_PG_Preheating",
    "Label_CFG_PG_Preheating",
    "Edit_CFG_PG_Preheating",
    "UpDown_CFG_PG_Preheating",
    "Label_CFG_GP_Pressure",
    "Edit_CFG_GP_Pressure",
    "UpDown_CFG_GP_Pressure",
    "Label_CFG_GP_Pressure_High",
    "Edit_CFG_GP_Pressure_High",
    "UpDown_CFG_GP_Pressure_High",
    "CheckBox_CFG_Inject_Auto",
    "Label_CFG_Inject_Auto",
    "Edit_CFG_Inject_Auto",
    "UpDown_CFG_Inject_Auto",
    "GroupBox_CFG_Save_Map",
    "Label_CFG_Save_Map",
    "CheckBox_CFG_Save_Map",
    "Label_CFG_Auto_Corr_Map",
    "CheckBox_CFG_Auto_Corr_Map",
    "Label_CFG_SaveMap_TempVap",
    "Edit_CFG_SaveMap_TempVap",
    "UpDown_CFG_SaveMap_TempVap",
    "Label_CFG_SaveMap_RPM",
    "Label_CFG_SaveMap_RPM_From",
    "Edit_CFG_SaveMap_RPM_From",
    "UpDown_CFG_SaveMap_RPM_From",
    "Label_CFG_SaveMap_RPM_To",
    "Edit_CFG_SaveMap_RPM_To",
    "UpDown_CFG_SaveMap_RPM_To",
    "GroupBox_CFG_PressureSensor",
    "Label_CFG_Map_Type",
    "ComboBox_CFG_Map_Type",
    "Label_CFG_PressureVap",
    "Edit_CFG_PressureVap",
    "Label_CFG_PressureCol",
    "Edit_CFG_PressureCol",
    "Label_CFG_Pressure_1_Bar",
    "Edit_CFG_Pressure_1_Bar",
    "UpDown_CFG_Pressure_1_Bar",
    "GroupBox_CFG_DiffPress",
    "Edit_CFG_Infl_DiffPress_S",
    "UpDown_CFG_Infl_DiffPress_S",
    "Edit_CFG_Infl_DiffPress_B",
    "UpDown_CFG_Infl_DiffPress_B",
    "Label_CFG_Supp_DiffPress_Dim",
    "Edit_CFG_Supp_DiffPress",
    "UpDown_CFG_Supp_DiffPress",
    "GroupBox_CFG_TempGas",
    "Edit_CFG_Infl_TempGas_S",
    "UpDown_CFG_Infl_TempGas_S",
    "Edit_CFG_Infl_TempGas_B",
    "UpDown_CFG_Infl_TempGas_B",
    "Label_CFG_Supp_TempGas_Dim",
    "Edit_CFG_Supp_TempGas",
    "UpDown_CFG_Supp_TempGas",
};
const char* const Calibration_Controls[] = { "Button_CLB_Mapa", "Button_CLB_Map_Ctrl" };
const char* const Oscilloscope_Controls[] = {
    "GroupBox_OSC_Pressure",
    "CheckBox_OSC_Differential",
    "Label_OSC_Differential",
    "Edit_OSC_Differential",
    "CheckBox_OSC_Collector",
    "Label_OSC_Collector",
    "Edit_OSC_Collector",
    "CheckBox_OSC_TempGas",
    "Label_OSC_TempGas",
    "Edit_OSC_TempGas",
};
// These names are also in Configuration_Controls; the step that runs last decides their state.
const char* const Preheating_Controls[]
    = { "Label_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating" };

// ViretoGAS: the panels of the General and Calibration pages.
const char* const ViretoGAS_Hidden_For_KR[]
    = { "Panel_GEN_Pressure_Panel", "Panel_GEN_Temp_Panel", "Panel_CLB_TempGas_Panel", "Panel_CLB_Pressure_Panel" };
// The counterpart of the table above: visible only while the reduced model is on.
const char* const ViretoGAS_Shown_For_KR[] = { "Panel_GEN_Temp_KR_Panel", "Panel_CLB_TempVap_Panel" };

// Zendar: the four parts of each gauge.
const char* const Zendar_Gauges[] = { "PressVap", "PressColl", "PressDiff", "TempGas" };
// %1 takes the gauge name, so "Image_%1_jpg" with "PressVap" gives "Image_PressVap_jpg". Four
// gauges with four parts make 16 controls.
const char* const Gauge_Parts[] = { "Label_%1", "Image_%1", "Image_%1_jpg", "Label_%1_Dig" };

// The root is compared first because findChild searches only its descendants. A null root or an
// unknown name gives null, which the callers skip.
QWidget* Find(QWidget* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    return root->findChild<QWidget*>(name);
}

void Enable(QWidget* root, const char* name, bool enable)
{
    if (QWidget* w = Find(root, QLatin1String(name)))
        w->setEnabled(enable);
}

// The cast to QAbstractButton covers check boxes and checkable push buttons alike. A real change
// emits toggled, so connected slots run.
void Untick(QWidget* root, const char* name)
{
    if (auto* box = qobject_cast<QAbstractButton*>(Find(root, QLatin1String(name))))
        box->setChecked(false);
}

// QSpinBox limits the value to its own range and emits valueChanged when the value changes.
void Set_Up_Down(QWidget* root, int value)
{
    if (auto* spin = qobject_cast<QSpinBox*>(Find(root, QStringLiteral("UpDown_CFG_PG_Preheating_Temp"))))
        spin->setValue(value);
}

// Without a text function the key itself becomes the caption. Zendar's caption ends in " <", added
// here because the language text does not pass through any other step.
void Set_Preheating_Caption(const KR_Switch& kr, const QString& key)
{
    auto* label = qobject_cast<QLabel*>(Find(kr.Windows.Configuration, QStringLiteral("Label_CFG_PG_Preheating_Temp")));
    if (!label)
        return;
    QString text = kr.Text ? kr.Text(key) : key;
    if (kr.Variant == Program_Variant::Zendar)
        text += QStringLiteral(" <");
    label->setText(text);
}
} // namespace

// Both ends count: 156 and 199 are inside, 155 and 200 are not.
bool Zendar_KR_Is_Model(int firmware_version)
{
    return firmware_version >= 156 && firmware_version <= 199;
}

void Zendar_KR_Apply_Model(const KR_Switch& kr, bool k, int firmware_version, const Configuration_Class& cfg)
{
    const KR_Windows& w = kr.Windows;
    if (kr.Variant == Program_Variant::Zendar) {
        for (const char* gauge : Zendar_Gauges)
            for (const char* part : Gauge_Parts)
                if (QWidget* control = Find(w.Main, QString::fromLatin1(part).arg(QLatin1String(gauge))))
                    control->setVisible(!k);
        // The power gauge takes the place of the gas-temperature gauge, else of the differential-pressure one.
        for (const char* part : Gauge_Parts) {
            // Only the vertical position changes, part by part: with k true Label_Power takes the
            // y of Label_TempGas, which was hidden just above, and keeps its own x.
            QWidget* power = Find(w.Main, QString::fromLatin1(part).arg(QLatin1String("Power")));
            QWidget* place = Find(w.Main, QString::fromLatin1(part).arg(QLatin1String(k ? "TempGas" : "PressDiff")));
            if (power && place)
                power->move(power->x(), place->y());
        }
    } else {
        for (const char* name : ViretoGAS_Hidden_For_KR)
            if (QWidget* panel = Find(w.Main, QLatin1String(name)))
                panel->setVisible(!k);
        for (const char* name : ViretoGAS_Shown_For_KR)
            if (QWidget* panel = Find(w.Main, QLatin1String(name)))
                panel->setVisible(k);
    }
    for (const char* name : Configuration_Controls)
        Enable(w.Configuration, name, !k);
    for (const char* name : Calibration_Controls)
        Enable(w.Calibration, name, !k);
    for (const char* name : Oscilloscope_Controls)
        Enable(w.Oscilloscope, name, !k);
    // The ticks are cleared because a disabled box would otherwise stay ticked. Going back to the
    // full model enables the controls again but does not restore the ticks.
    if (k) {
        for (const char* name : { "CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Inject_Auto", "CheckBox_CFG_Save_Map",
                 "CheckBox_CFG_Auto_Corr_Map" })
            Untick(w.Configuration, name);
        Untick(w.Calibration, "Button_CLB_Mapa");
        for (const char* name : { "CheckBox_OSC_Differential", "CheckBox_OSC_Collector", "CheckBox_OSC_TempGas" })
            Untick(w.Oscilloscope, name);
    } else {
        // Only the full model gets its caption and value here.
        Set_Preheating_Caption(kr, QStringLiteral("Label_CFG_PG_Preheating_TempGas"));
        Set_Up_Down(w.Configuration, cfg.PG_Preheating_Temp);
    }
    // Has to stay after the loop over Configuration_Controls, which sets the same four controls by
    // k alone. With k true and version 160 the loop disables them and this call enables them
    // again; with version 210 they stay disabled.
    Zendar_KR_Enable_Preheating(kr, firmware_version);
}

void Zendar_KR_Enable_Preheating(const KR_Switch& kr, int firmware_version)
{
    const bool selectable = Zendar_KR_Is_Model(firmware_version);
    for (const char* name : Preheating_Controls)
        Enable(kr.Windows.Configuration, name, selectable);
}

void Zendar_KR_Show_Preheating(const KR_Switch& kr, bool kr_model, int firmware_version, Configuration_Class& cfg)
{
    if (!kr_model)
        return;
    // Firmware without a preheating temperature of its own uses PG_Temper instead. This changes
    // the caller's configuration, not just the display: with PG_Temper 40 and PG_Preheating_Temp
    // 30, both are 40 afterwards.
    if (!Version_Has_Preheating_Temp(firmware_version, kr.Variant))
        cfg.PG_Preheating_Temp = cfg.PG_Temper;
    Set_Preheating_Caption(kr, QStringLiteral("Label_CFG_PG_Preheating_TempVap"));
    if (QWidget* label = Find(kr.Windows.Configuration, QStringLiteral("Label_CFG_PG_Preheating")))
        label->setToolTip(
            kr.Text ? kr.Text(QStringLiteral("PG_Preheating_KR_Hint")) : QStringLiteral("PG_Preheating_KR_Hint"));
    // Runs after the possible copy above, so the spin box receives the value now in the
    // configuration.
    Set_Up_Down(kr.Windows.Configuration, cfg.PG_Preheating_Temp);
}

void Zendar_Show_Preheating_Texts(const KR_Switch& kr, bool kr_model, int firmware_version, Configuration_Class& cfg)
{
    // The full model changes only the caption here; the configuration, the spin box and a hint set
    // earlier stay as they are.
    if (kr_model)
        Zendar_KR_Show_Preheating(kr, kr_model, firmware_version, cfg);
    else
        Set_Preheating_Caption(kr, QStringLiteral("Label_CFG_PG_Preheating_TempGas"));
}
