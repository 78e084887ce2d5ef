/*
 * Checks how a lambda corrector setting is packed into three 16-bit configuration words and read
 * back. The top two bits of the first word select the mode, and the remaining bits mean different
 * things in each mode. The corrector object sits between the configuration and the dialog, and it
 * writes words back only after an edit.
 */
#include "calibration/lambda_corrector.h"

#include <gtest/gtest.h>

using Button = Lambda_Corrector_Setting::Button;

TEST(Lambda_Corrector, PackingOfTheThreeWords)
{
    Lambda_Corrector_Setting emulation;
    emulation.Mode = Button::Emulation;
    emulation.Period = 500;
    emulation.Duty = 33;
    // 33 percent of 500 is 165 high, which leaves 335 low. 0x5000 is the emulation mode 0x4000
    // plus the gas bit 0x1000.
    EXPECT_EQ(Lambda_Pack_Words(emulation), (Lambda_Words { 0x5000, 165, 335 }));

    Lambda_Corrector_Setting zones;
    zones.Mode = Button::Correction;
    zones.Limit_1 = 41;
    zones.Limit_2 = 9;
    zones.Zone_Values = { 64, -96, 0 };
    // Zone values are stored in steps of 32 with 0x200 as the plus sign: 64 becomes 0x200 | 2, and
    // -96 becomes 3 without the sign bit. The limits sit above bit 10 of the second and third
    // word.
    EXPECT_EQ(Lambda_Pack_Words(zones), (Lambda_Words { 0xC000 | 0x1000 | 0x200 | 2, 41 << 10 | 3, 9 << 10 }));

    zones.Zone_Values = { 224, -224, 16001 };
    const Lambda_Words w = Lambda_Pack_Words(zones);
    EXPECT_EQ(w.U & 0x3FF, 0x200 | 7);
    EXPECT_EQ(w.H & 0x3FF, 7);
    // 16001 div 32 is 500, so the odd unit is lost.
    EXPECT_EQ(w.L & 0x3FF, 0x200 | 500);

    Lambda_Corrector_Setting same;
    same.Mode = Button::Correction;
    same.Same_Factors = true;
    same.Zone_Values = { 32, 32, 32 };
    EXPECT_EQ(Lambda_Pack_Words(same), (Lambda_Words { 0x8000 | 0x1000 | 0x800 | 0x200 | 1, 0, 0 }));

    Lambda_Corrector_Setting translation;
    translation.Petrol = true;
    // In the default mode the words are all zero, even with a work-on box ticked.
    EXPECT_EQ(Lambda_Pack_Words(translation), (Lambda_Words {}));

    Lambda_Corrector_Setting petrol_only = emulation;
    petrol_only.Gas = false;
    petrol_only.Petrol = true;
    EXPECT_EQ(Lambda_Pack_Words(petrol_only).U, 0x6000);
}

TEST(Lambda_Corrector, WordsUnpackToTheSettingThatPacksThem)
{
    Lambda_Corrector_Setting zones;
    zones.Mode = Button::Correction;
    zones.Gas = true;
    zones.Petrol = true;
    zones.Limit_1 = 63;
    zones.Limit_2 = 24;
    zones.Zone_Values = { -16000, 96, 0 };
    Lambda_Corrector_Setting emulation;
    emulation.Mode = Button::Emulation;
    emulation.Period = 4000;
    emulation.Duty = 95;
    Lambda_Corrector_Setting same;
    same.Mode = Button::Correction;
    same.Same_Factors = true;
    same.Zone_Values = { -320, -320, -320 };
    for (const Lambda_Corrector_Setting& s : { zones, emulation, same }) {
        const Lambda_Words w = Lambda_Pack_Words(s);
        // Words are compared instead of settings, because fields that the mode does not use are
        // not stored.
        EXPECT_EQ(Lambda_Pack_Words(Lambda_Unpack_Words(w)), w);
    }
    EXPECT_EQ(Lambda_Unpack_Words(Lambda_Pack_Words(zones)).Zone_Values, zones.Zone_Values);
}

TEST(Lambda_Corrector, ModeDefaults)
{
    EXPECT_EQ(Lambda_Mode_Defaults(0x0000), (Lambda_Words {}));
    EXPECT_EQ(Lambda_Mode_Defaults(0x7FFF), (Lambda_Words { 0x5000, 250, 250 }));
    EXPECT_EQ(Lambda_Mode_Defaults(0x8123), (Lambda_Words { 0x9000, 0, 0 }));
    // 0xA000 is 40 << 10 and 0x2000 is 8 << 10, so the default limits are 40 and 8 with all three
    // zones at zero.
    EXPECT_EQ(Lambda_Mode_Defaults(0xC000), (Lambda_Words { 0xD000, 0xA000, 0x2000 }));
}

TEST(Lambda_Corrector, WordsAreKeptUnlessTheFitterEditsThem)
{
    Configuration_Class cfg;
    // The plus sign on a zero value is not what packing a zero gives, so a needless repack would
    // show up here.
    cfg.Lambda_Corr_U = 0xD200;
    cfg.Lambda_Corr_H = 0xA003;
    cfg.Lambda_Corr_L = 0x2000;
    Lambda_Corrector_Class corrector; // the dialog was never filled from the words
    corrector.Lambda_Controls_To_Config(cfg);
    EXPECT_EQ(cfg.Lambda_Corr_U, 0xD200);
    EXPECT_EQ(cfg.Lambda_Corr_H, 0xA003);

    corrector.Config_To_Controls(cfg);
    EXPECT_FALSE(corrector.Edited);
    Lambda_Corrector_Setting edited = corrector.Setting;
    edited.Zone_Values[0] = 64;
    corrector.Edit(edited);
    corrector.Lambda_Controls_To_Config(cfg);
    EXPECT_EQ(cfg.Lambda_Corr_U, 0xD000 | 0x200 | 2);
    EXPECT_EQ(cfg.Lambda_Corr_H, 0xA003);
}
