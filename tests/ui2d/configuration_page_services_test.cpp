#include "program/program_context.h"
#include "ui2d/forms/configuration_page_services_2d.h"
#include "ui2d/forms/form_viretogas.h"
#include <gtest/gtest.h>

// The page enables its options by the capabilities of the set-up applied, not by the version alone: a class-0x35
// controller and no controller at all have none of them; a file's or a class-0x17 controller's firmware has its own.
TEST(Configuration_Page_Services_2D, CapabilitiesFollowTheSetUpApplied)
{
    Program_Context context { Program_Variant::ViretoGAS };
    TForm_ViretoGAS window(context);
    Configuration_Page_Services_2D services(window);
    const struct {
        int Version;
        bool Full;
        const char* Name;
        bool Has;
    } cases[] = {
        { 448, true, "Inject_Auto", true },
        { 230, false, "Inject_Auto", false }, // a class-0x35 controller
        { 280, false, "Inject_Auto", false }, // its version alone would have it
        { 0, false, "Inject_Auto", false }, // no controller, no file
        { 445, true, "Inject_Auto", true },
        { 420, true, "Petrol_Filter", true },
        { 410, true, "Petrol_Pass", false },
        { 448, true, "MAZDA_Inject", true },
        { 447, true, "MAZDA_Inject", false },
        { 456, true, "Blow_Off", true },
        { 455, true, "Blow_Off", false },
        { 356, false, "Blow_Off", true }, // decided by the version in both set-ups
        { 359, false, "Preheating_Temp", true },
        { 459, true, "Preheating_Temp", false }, // not in ViretoGAS
        { 301, true, "RPM_Sensitivity", true },
        { 429, true, "Auto_Corr_Map", true },
        { 428, true, "Auto_Corr_Map", false },
        { 450, true, "GP_Pressure_High", true },
        { 449, true, "GP_Pressure_High", false },
        { 457, true, "LANOS_Inject", true },
        { 241, true, "Preheating", true },
        { 240, true, "Preheating", false },
        { 448, true, "No_Such_Capability", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(c.Version));
        context.Link.Firmware_Version = c.Version;
        context.Link.Full_Set_Up = c.Full;
        EXPECT_EQ(services.Capability(QString::fromLatin1(c.Name)), c.Has);
    }
}
