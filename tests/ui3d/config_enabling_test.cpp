/*
 * Checks which elements of a configuration page can be operated, and why. Set_3D_CFG_Availability
 * turns the controller's version and model into a flag per element, Apply_3D_CFG_Availability
 * carries such flags to the records of a page, and Enable_3D_CFG_Dependents then switches elements
 * according to the configuration. The tests cover these steps on small pages holding just the
 * elements in question. Availability has to win: a setting must not switch on what the controller
 * lacks.
 */
#include "config/configuration.h"
#include "config/option_lists.h"
#include "link/firmware_version.h"
#include "ui3d/config_window/config_enabling.h"
#include <gtest/gtest.h>

namespace
{

// Builds a page that matches no real layout: the given elements one below another, each ending its
// row. The metrics serve only to allow placement.
Element_Table_3D Page_Of(std::initializer_list<uint8_t> ids)
{
    Element_Table_3D table;
    table.Mode = Window_Mode_3D::Configuration;
    table.Begin_Page();
    table.Set_Page_Metrics(384, 359, 300, 100, false);
    for (uint8_t id : ids)
        table.Add_Element(id, true, 378, 31, 65);
    return table;
}

bool Enabled(const Element_Table_3D& table, uint8_t id)
{
    // The id must be on the page, since a failed lookup gives position 0, which is no element's
    // record.
    return table.Record(table.Find_Element(id)).Enabled != 0;
}

} // namespace

TEST(Config_Enabling, AvailabilityFollowsTheControllersParameters)
{
    Element_Table_3D page = Page_Of({ 9, 10, 212, 109, 212 });
    page.Element_Available[10] = 0;
    Apply_3D_CFG_Availability(page);
    EXPECT_TRUE(Enabled(page, 9));
    EXPECT_FALSE(Enabled(page, 10));
    EXPECT_TRUE(Enabled(page, 109));
    // The flag works in both directions: setting it and applying again brings the element back.
    page.Element_Available[10] = 1;
    Apply_3D_CFG_Availability(page);
    EXPECT_TRUE(Enabled(page, 10));
    // An element that is not on the page is skipped.
    Enable_3D_CFG_Element(page, 77, false);
    // Nothing is asserted afterwards; the calls only have to return without harm.
    Set_3D_CFG_Element_Enabled(page, 0, false);
    Set_3D_CFG_Element_Enabled(page, 99, false);
}

TEST(Config_Enabling, InjectionKindSwitchesItsOptions)
{
    const std::initializer_list<uint8_t> ids { 54, 55, 58, 61, 62, 159 };
    // With neither flag set the five sequential options are on, NoSequentInject leaves only 54,
    // and MonoInject switches off all six.
    const struct {
        bool No_Sequent, Mono;
        std::vector<uint8_t> Enabled_Ids;
    } kinds[] = {
        { false, false, { 55, 58, 61, 62, 159 } },
        { true, false, { 54 } },
        { false, true, {} },
    };
    for (const auto& kind : kinds) {
        // A new page for each kind, so that no enabled state carries over from the one before.
        Element_Table_3D page = Page_Of(ids);
        Configuration_Class cfg;
        cfg.NoSequentInject = kind.No_Sequent;
        cfg.MonoInject = kind.Mono;
        Enable_3D_CFG_Dependents(page, cfg, 450, QString());
        for (uint8_t id : ids) {
            const bool expected
                = std::find(kind.Enabled_Ids.begin(), kind.Enabled_Ids.end(), id) != kind.Enabled_Ids.end();
            EXPECT_EQ(Enabled(page, id), expected) << kind.No_Sequent << kind.Mono << " " << int(id);
        }
    }
    // What the controller lacks stays off whatever the kind.
    Element_Table_3D page = Page_Of(ids);
    page.Element_Available[61] = 0;
    // Availability is applied first and the dependents second; the second step must leave 61 off
    // although this injection kind would allow it.
    Apply_3D_CFG_Availability(page);
    Enable_3D_CFG_Dependents(page, Configuration_Class {}, 450, QString());
    EXPECT_FALSE(Enabled(page, 61));
    EXPECT_TRUE(Enabled(page, 62));
}

TEST(Config_Enabling, SwitchesDisableWhatTheyGovern)
{
    Element_Table_3D page = Page_Of(
        { 14, 15, 161, 3, 4, 35, 38, 39, 40, 41, 69, 70, 87, 91, 95, 144, 145, 146, 23, 154, 158, 56, 57, 59 });
    Configuration_Class cfg;
    cfg.PG_Preheating = false;
    cfg.RPM_AutoFilter = true;
    cfg.Inject_PMC = false;
    cfg.Level_Type = QStringLiteral("SOFTWARE");
    cfg.Enrichment_Petrol_ON = true;
    cfg.Blow_Off_Mode_ON = false;
    cfg.GP_Pressure_High_ON = false;
    cfg.Petrol_Filter_ON = false;
    cfg.LANOS_ON_Inject = true;
    Enable_3D_CFG_Dependents(page, cfg, 460, QStringLiteral("ANOTHER"));
    for (uint8_t id : { 15, 161, 4, 41, 69, 70, 87, 91, 154, 158, 56, 57 })
        EXPECT_FALSE(Enabled(page, id)) << int(id);
    for (uint8_t id : { 38, 39, 40, 95, 145, 146, 59 })
        EXPECT_TRUE(Enabled(page, id)) << int(id);
    // Makes sure that the version has the blow-off function, so that element 23 is off because of
    // the settings and not the firmware.
    ASSERT_TRUE(Version_Has_Blow_Off(460));
    EXPECT_FALSE(Enabled(page, 23));

    cfg.Inject_PMC = true;
    cfg.Level_Type = QStringLiteral("HANA");
    cfg.GP_Pressure_High_ON = true;
    page.Element_Available[144] = 0;
    // The same page is used again, so elements that the first call switched off must come back on.
    Enable_3D_CFG_Dependents(page, cfg, 460, QStringLiteral("ANOTHER"));
    EXPECT_TRUE(Enabled(page, 41));
    EXPECT_TRUE(Enabled(page, 69));
    EXPECT_FALSE(Enabled(page, 95));
    EXPECT_FALSE(Enabled(page, 145));
    // Blow_Off_Mode_ON is still false, so 23 comes on through what was changed since the first
    // call.
    EXPECT_TRUE(Enabled(page, 23));
    // Any other injector type: its timing is the table's.
    Enable_3D_CFG_Dependents(page, cfg, 460, Injector_Type_List().first());
    // Element 41 goes off although Inject_PMC is still true: the injector type takes precedence.
    for (uint8_t id : { 38, 39, 40, 41 })
        EXPECT_FALSE(Enabled(page, id)) << int(id);
}

// The availability flags after an identification: an element whose parameter the firmware lacks is cleared, the
// others stay usable; the reduced model clears its own and class 0x35 (the reduced set-up) those of the full one.
TEST(Config_Enabling, AvailabilityFollowsTheFirmwareByTheSharedRule)
{
    // Version holds the number times 100, so 4.46 is 446. Ids in neither list are not checked.
    struct Case {
        const char* Name;
        int Version;
        bool Full_Set_Up;
        bool KR;
        std::vector<uint8_t> Cleared;
        std::vector<uint8_t> Usable;
    };
    // Neighbouring versions show where a parameter appears: 152 is cleared at 4.52 and usable at
    // 4.56, 159 is cleared at 4.56 and usable at 4.59. The rule is not simply newer means more,
    // since 144 is cleared at 4.59 but usable at 3.50.
    const Case cases[] = {
        { "4.46", 446, true, false, { 17, 18, 19, 58, 59, 23, 31, 32, 33, 34, 57, 151, 152, 158, 159, 161 },
            { 45, 46, 47, 43, 44, 62, 26, 8, 2, 3, 4, 28, 64, 1, 9, 36 } },
        { "4.48", 448, true, false, { 151, 152, 153, 154, 155, 156, 157, 158, 159, 16, 139, 147, 150 },
            { 17, 18, 58, 42, 45 } },
        { "4.52", 452, true, false, { 147, 148, 149, 150, 152, 159 }, { 16, 139, 143, 23 } },
        { "4.56", 456, true, false, { 159, 144, 145 }, { 151, 152, 158, 148 } },
        { "4.59", 459, true, false, { 144 }, { 159, 161 } },
        { "3.50", 350, true, false, { 16, 152, 159, 42 }, { 144, 145, 146, 23, 58 } },
        { "class 0x35, 2.30", 230, false, false, { 2, 3, 4, 28, 29, 30, 64, 65, 66, 43, 54, 55, 105 }, { 1, 9 } },
        { "KR 1.70", 170, true, true, { 10, 22, 43, 44, 61, 62, 109, 111, 152, 153, 158 },
            { 144, 145, 16, 139, 147, 17, 58, 159, 161 } },
    };
    for (const Case& c : cases) {
        Availability_Inputs controller(Program_Variant::Sorvik);
        controller.Version = c.Version;
        controller.Full_Set_Up = c.Full_Set_Up;
        controller.KR_Model = c.KR;
        // Indexed directly by element id, hence one slot more than there are flags. It starts at
        // zero, so a usable element proves that the call has set it.
        std::array<uint8_t, Available_Flag_Count + 1> available {};
        Set_3D_CFG_Availability(available, controller);
        for (uint8_t id : c.Cleared)
            EXPECT_EQ(available[id], 0) << c.Name << " element " << int(id);
        for (uint8_t id : c.Usable)
            EXPECT_EQ(available[id], 1) << c.Name << " element " << int(id);
    }
}
