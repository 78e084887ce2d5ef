#include "config/non_default_marking.h"
#include <gtest/gtest.h>

namespace
{

int Marking_Reference_Of(const char* key, Program_Variant program, bool lpg, int firmware = 0, bool power_input = false)
{
    Configuration_Class cfg;
    cfg.LPG_on = lpg;
    Default_Conditions conditions(program, false, power_input, false, firmware);
    const Member_Descriptor* d = Find_Member(QLatin1String(key));
    EXPECT_NE(d, nullptr) << key;
    return d ? Marking_Reference(*d, conditions, cfg) : -1;
}

} // namespace

// The factory values the editors are marked against, as the pages of both programs list them.
TEST(Non_Default_Marking, ReferencesFollowTheGasTypeFirmwareProgramAndPowerInput)
{
    using P = Program_Variant;
    const struct {
        const char* Key;
        P Program;
        bool LPG;
        int Firmware;
        bool Power;
        int Reference;
    } cases[] = {
        // The gas-temperature influence: 10 and 5 for LPG, 20 and 20 for CNG, in every program.
        { "Infl_TempGas_S", P::ViretoGAS, true, 0, false, 10 },
        { "Infl_TempGas_S", P::ViretoGAS, false, 0, false, 20 },
        { "Infl_TempGas_B", P::Sorvik, true, 0, false, 5 },
        { "Infl_TempGas_B", P::Sorvik, false, 0, false, 20 },
        { "Infl_TempGas_S", P::Zendar, false, 0, false, 20 },
        // The collector-pressure influence: 20 for LPG, 0 for CNG.
        { "Infl_CollPress_B0", P::ViretoGAS, true, 0, false, 20 },
        { "Infl_CollPress_S3", P::ViretoGAS, false, 0, false, 0 },
        // The free injector type's timing in the firmware's units: duty x 2 and period x 8 from 400.
        { "Inject_Duty", P::ViretoGAS, true, 350, false, 280 },
        { "Inject_Period", P::ViretoGAS, true, 350, false, 140 },
        { "Inject_Duty", P::Sorvik, true, 450, false, 560 },
        { "Inject_Period", P::Sorvik, true, 450, false, 1120 },
        { "Inject_Start", P::Sorvik, true, 450, false, 5000 },
        // The defaults the program's Default button sets.
        { "Infl_Lambda", P::Sorvik, true, 450, true, 50 },
        { "Infl_Lambda", P::Sorvik, true, 0, false, 0 },
        { "GP_RPM_Petrol_Idle", P::Sorvik, true, 0, false, 900 },
        { "GP_RPM_Petrol_Idle", P::ViretoGAS, true, 0, false, 1100 },
        { "Service_Time_Speed", P::Sorvik, true, 0, false, 25 },
        { "PG_Temper", P::Zendar, false, 0, false, 30 },
        { "Pressure_1_Bar", P::ViretoGAS, true, 0, false, 1315 },
        { "Check_Sensors", P::Sorvik, true, 0, false, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Marking_Reference_Of(c.Key, c.Program, c.LPG, c.Firmware, c.Power), c.Reference)
            << c.Key << " program " << int(c.Program) << " LPG " << c.LPG << " firmware " << c.Firmware;
}

// What the Default button sets is never marked, in any program and firmware (LPG; for CNG the influence factors
// are marked until the gas type's values are chosen).
TEST(Non_Default_Marking, DefaultsLeaveNothingMarked)
{
    for (const Program_Variant program :
        { Program_Variant::ViretoGAS, Program_Variant::Sorvik, Program_Variant::Zendar })
        for (const int firmware : { 0, 350, 450 }) {
            Configuration_Class cfg;
            CFG_Set_Sensor_Defaults(cfg, program);
            cfg.Inject_Type = QStringLiteral("ANOTHER");
            cfg.LPG_on = true;
            const Default_Conditions conditions(program, false, firmware == 450, false, firmware);
            CFG_Set_Defaults(cfg, conditions);
            for (const Member_Descriptor& d : Member_Table()) {
                if (Sets_Default(d, program) && d.Kind != Member_Kind::Option && d.Kind != Member_Kind::Text) {
                    EXPECT_FALSE(Differs_From_Factory(d, conditions, cfg))
                        << d.Key << " program " << int(program) << " firmware " << firmware;
                }
            }
        }
}
