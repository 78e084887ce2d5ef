/*
 * Checks that a capability set-up computed for a firmware version reaches the widgets of a page,
 * which are looked up by object name. Capability_Controls produces the set-up,
 * Apply_Capability_Set_Up writes it to the page and returns the names it could not find, and the
 * parameter functions then lock or unlock editors on top of that state. The set-up therefore has
 * to be applied before any parameter locking.
 */
#include "link/forms/capability_apply.h"
#include "platform/forms/named_controls.h"
#include <QWidget>
#include <gtest/gtest.h>

// ViretoGAS's set-up inputs of a firmware.
inline Capability_Inputs Vireto_Inputs(
    int version, bool kr_model = false, bool inject_auto = false, bool service_mode = false, bool reduced = false)
{
    // The capability controls test defines this same inline function. If both are linked into one
    // program, the definitions must stay identical, so change them together.
    Capability_Inputs inputs(Program_Variant::ViretoGAS);
    inputs.Version = version;
    inputs.KR_Model = kr_model;
    inputs.Inject_Auto = inject_auto;
    inputs.Service_Mode = service_mode;
    inputs.Reduced = reduced;
    return inputs;
}

TEST(Capability_Apply, EnablesTheNamedControlsAndReportsTheMissingOnes)
{
    QWidget page;
    page.setObjectName("TabSheet_Configuration");
    Build_Named_Controls(&page,
        { "Button_CFG_Lambda", "CheckBox_CFG_Inject_PMC", "GroupBox_CFG_Service_Time", "Label_CFG_ST_Set",
            "CheckBox_CFG_Level_DIN1" });
    const QStringList missing = Apply_Capability_Set_Up(page, Capability_Controls(Vireto_Inputs(850)));
    EXPECT_FALSE(page.findChild<QWidget*>("Button_CFG_Lambda")->isEnabled());
    EXPECT_TRUE(page.findChild<QWidget*>("CheckBox_CFG_Inject_PMC")->isEnabled());
    EXPECT_FALSE(page.findChild<QWidget*>("GroupBox_CFG_Service_Time")->isEnabled());
    // The page is never shown, so isVisible() would be false for every child. isHidden() reports
    // only whether the control itself was hidden.
    EXPECT_FALSE(page.findChild<QWidget*>("CheckBox_CFG_Level_DIN1")->isHidden());
    // This control was not built on the page, so its name has to be reported.
    EXPECT_TRUE(missing.contains("Button_GEN_Inject_Set"));
    EXPECT_FALSE(missing.contains("Button_CFG_Lambda"));

    // The restriction of 3.50 opens the service group and hides the DIN1 box.
    const QStringList missing_350 = Apply_Capability_Set_Up(page, Capability_Controls(Vireto_Inputs(350)));
    // The second set-up reuses the page and must reverse earlier states, not just disable more. A
    // control that it hides still counts as found.
    EXPECT_FALSE(missing_350.contains("CheckBox_CFG_Level_DIN1"));
    EXPECT_TRUE(page.findChild<QWidget*>("Button_CFG_Lambda")->isEnabled());
    EXPECT_TRUE(page.findChild<QWidget*>("GroupBox_CFG_Service_Time")->isEnabled());
    EXPECT_TRUE(page.findChild<QWidget*>("CheckBox_CFG_Level_DIN1")->isHidden());
}

TEST(Capability_Apply, ParameterEditorsAreLockedWhileOneIsWritten)
{
    QWidget page;
    Build_Named_Controls(
        &page, { "UpDown_CFG_PG_RPM", "UpDown_CFG_GP_Time", "ComboBox_CFG_RPM_Source", "UpDown_CFG_GP_TempVap" });
    // Firmware 4.00 has no vaporizer switch-back: its editor stays as the set-up left it.
    const Capability_Set_Up set_up = Capability_Controls(Vireto_Inputs(400));
    EXPECT_FALSE(Apply_Capability_Set_Up(page, set_up).contains("UpDown_CFG_PG_RPM"));
    // Disabled by hand after the set-up, so that a later unlock of this editor would show up in
    // the last check.
    page.findChild<QWidget*>("UpDown_CFG_GP_TempVap")->setEnabled(false);
    // Code 67 leaves the RPM editor open while the other parameter editors are locked.
    Enable_One_Param_Controls(page, set_up, 67, true, false);
    EXPECT_TRUE(page.findChild<QWidget*>("UpDown_CFG_PG_RPM")->isEnabled());
    EXPECT_FALSE(page.findChild<QWidget*>("UpDown_CFG_GP_Time")->isEnabled());
    EXPECT_FALSE(page.findChild<QWidget*>("ComboBox_CFG_RPM_Source")->isEnabled());
    Enable_All_Param_Controls(page, set_up, true);
    EXPECT_TRUE(page.findChild<QWidget*>("UpDown_CFG_GP_Time")->isEnabled());
    EXPECT_FALSE(page.findChild<QWidget*>("UpDown_CFG_GP_TempVap")->isEnabled());
}
