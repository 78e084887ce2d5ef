/*
 * Checks how the main window's controls follow the reduced model. The tests put the controls and
 * the configuration into a known state, call the Zendar_KR functions with a flag and a version
 * number, and then read the widgets back by object name. The version is the model number times one
 * hundred, and the results are looked for in the widgets and in the Configuration_Class that the
 * calls may change.
 */
#include "config/configuration.h"
#include "program/forms/reduced_model_switch.h"
#include "program/program_context.h"
#include "ui2d/forms/form_viretogas.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace
{
// Window is built from Context and Switch holds pointers to Window, so the members must stay in
// this order. One window serves as all four parents in the switch. The text function returns its
// key behind "text of ", which lets a test see which key was asked for without a language file.
struct KR_Fixture : ::testing::Test {
    Program_Context Context { Program_Variant::ViretoGAS };
    TForm_ViretoGAS Window { Context };
    Configuration_Class Cfg;
    KR_Switch Switch { { &Window, &Window, &Window, &Window }, Program_Variant::ViretoGAS,
        [](const QString& key) { return "text of " + key; } };

    // An unknown name gives nullptr, which the helpers below dereference, so a name used in a test
    // must exist in the window.
    QWidget* W(const char* name) { return Window.findChild<QWidget*>(name); }
    // The control's own enabled flag: its page may be disabled as a whole while no controller is connected.
    bool Enabled(const char* name) { return !W(name)->testAttribute(Qt::WA_ForceDisabled); }
    // The window is never shown, so isVisible would be false for all controls; isHidden tells only
    // whether the control itself was hidden.
    bool Shown(const char* name) { return !W(name)->isHidden(); }
    bool Ticked(const char* name) { return qobject_cast<QAbstractButton*>(W(name))->isChecked(); }
    void Tick(const char* name) { qobject_cast<QAbstractButton*>(W(name))->setChecked(true); }
};
} // namespace

TEST_F(KR_Fixture, ReducedModelHidesPressureAndGasTemperatureAndUnticksTheirOptions)
{
    // The options are ticked first, so that the later check proves the switch unticked them.
    for (const char* name : { "CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Save_Map", "CheckBox_OSC_Collector" })
        Tick(name);
    qobject_cast<QPushButton*>(W("Button_CLB_Mapa"))->setChecked(true);
    Zendar_KR_Apply_Model(Switch, true, 155, Cfg);
    EXPECT_FALSE(Shown("Panel_GEN_Pressure_Panel"));
    EXPECT_FALSE(Shown("Panel_GEN_Temp_Panel"));
    EXPECT_FALSE(Shown("Panel_CLB_TempGas_Panel"));
    EXPECT_FALSE(Shown("Panel_CLB_Pressure_Panel"));
    EXPECT_TRUE(Shown("Panel_GEN_Temp_KR_Panel"));
    EXPECT_TRUE(Shown("Panel_CLB_TempVap_Panel"));
    for (const char* name : { "Edit_CFG_PG_Pressure", "GroupBox_CFG_PressureSensor", "UpDown_CFG_Supp_TempGas",
             "Button_CLB_Map_Ctrl", "GroupBox_OSC_Pressure", "Edit_OSC_TempGas" })
        EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name :
        { "CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Save_Map", "CheckBox_OSC_Collector", "Button_CLB_Mapa" })
        EXPECT_FALSE(Ticked(name)) << name;
    // 1.55 is a reduced model outside the selectable range: preheating stays disabled.
    EXPECT_FALSE(Enabled("CheckBox_CFG_PG_Preheating"));
    EXPECT_FALSE(Enabled("UpDown_CFG_PG_Preheating"));
}

TEST_F(KR_Fixture, PreheatingSelectableFrom156To199)
{
    for (int version : { 156, 170, 199 }) {
        Zendar_KR_Apply_Model(Switch, true, version, Cfg);
        EXPECT_TRUE(Enabled("CheckBox_CFG_PG_Preheating")) << version;
        EXPECT_TRUE(Enabled("Label_CFG_PG_Preheating")) << version;
        EXPECT_FALSE(Enabled("Edit_CFG_GP_Pressure")) << version;
    }
    // These are the nearest versions outside the range on either side.
    EXPECT_FALSE(Zendar_KR_Is_Model(155));
    EXPECT_FALSE(Zendar_KR_Is_Model(200));
}

TEST_F(KR_Fixture, ClearedFlagShowsAndEnablesAgainExceptPreheating)
{
    // The reduced model is applied first, so that clearing the flag has something to undo.
    Zendar_KR_Apply_Model(Switch, true, 160, Cfg);
    Cfg.PG_Preheating_Temp = 45;
    Zendar_KR_Apply_Model(Switch, false, 250, Cfg);
    EXPECT_TRUE(Shown("Panel_GEN_Pressure_Panel"));
    EXPECT_TRUE(Shown("Panel_CLB_Pressure_Panel"));
    EXPECT_FALSE(Shown("Panel_GEN_Temp_KR_Panel"));
    EXPECT_FALSE(Shown("Panel_CLB_TempVap_Panel"));
    for (const char* name :
        { "Edit_CFG_PG_Pressure", "GroupBox_CFG_PressureSensor", "Button_CLB_Mapa", "CheckBox_OSC_TempGas" })
        EXPECT_TRUE(Enabled(name)) << name;
    for (const char* name : { "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating",
             "UpDown_CFG_PG_Preheating" })
        EXPECT_FALSE(Enabled(name)) << name;
    EXPECT_EQ(
        qobject_cast<QLabel*>(W("Label_CFG_PG_Preheating_Temp"))->text(), "text of Label_CFG_PG_Preheating_TempGas");
    EXPECT_EQ(qobject_cast<QSpinBox*>(W("UpDown_CFG_PG_Preheating_Temp"))->value(), 45);
}

TEST_F(KR_Fixture, PreheatingTextsAndTemperatureOfTheReducedModel)
{
    // PG_Temper is 30 and the preheating temperature 50 before each call. Up to version 158 the
    // preheating temperature is brought down to 30, from 159 on it stays 50. Both values are set
    // again in each round because the call changes the configuration.
    const struct {
        int Version;
        int Expected_Temp;
    } cases[] = { { 155, 30 }, { 158, 30 }, { 159, 50 }, { 199, 50 } };
    for (const auto& c : cases) {
        Cfg.PG_Temper = 30;
        Cfg.PG_Preheating_Temp = 50;
        Zendar_KR_Show_Preheating(Switch, true, c.Version, Cfg);
        EXPECT_EQ(Cfg.PG_Preheating_Temp, c.Expected_Temp) << c.Version;
        EXPECT_EQ(qobject_cast<QSpinBox*>(W("UpDown_CFG_PG_Preheating_Temp"))->value(), c.Expected_Temp);
    }
    EXPECT_EQ(
        qobject_cast<QLabel*>(W("Label_CFG_PG_Preheating_Temp"))->text(), "text of Label_CFG_PG_Preheating_TempVap");
    EXPECT_EQ(W("Label_CFG_PG_Preheating")->toolTip(), "text of PG_Preheating_KR_Hint");
    // Not the reduced model: nothing changes.
    Cfg.PG_Preheating_Temp = 77;
    // Version 158 with the flag set would have put PG_Temper's 30 here, so the 77 shows that the
    // flag decides.
    Zendar_KR_Show_Preheating(Switch, false, 158, Cfg);
    EXPECT_EQ(Cfg.PG_Preheating_Temp, 77);
}
