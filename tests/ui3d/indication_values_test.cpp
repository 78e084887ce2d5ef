/*
 * Tests the table that turns raw integers of a Live_State into display text. Each entry selects
 * one field, scales it and writes it with a fixed number of decimals in the default locale. The
 * expectations with a point therefore need a default locale that uses one.
 */
#include "ui3d/indication_values.h"
#include <QLocale>
#include <gtest/gtest.h>

TEST(Indication_Values, EachValueIsScaledAndWrittenAsTheWindowShowsIt)
{
    Live_State live;
    live.Valid = true;
    live.Engine_Speed = 2450;
    live.Power_Input = 1385; // volts x 100
    live.Controller_Temperature = 415; // degrees x 10
    live.Pressure_Difference = 105;
    live.Manifold_Pressure = 37;
    live.Vaporizer_Temperature = -25;
    live.Gas_Temperature = 0;
    live.Average_Gas_Time = 4505; // microseconds
    live.Average_Petrol_Time = 3204;
    // In table order. The times are microseconds shown as milliseconds: 4505 is 4.505 and rounds
    // up to 4.51, 3204 gives 3.20.
    const char* const expected[Indication_Value_Count]
        = { "2450", "13.85", "41.5", "1.05", "0.37", "-2.5", "0.0", "4.51", "3.20" };
    const auto& values = Indication_Values();
    for (int i = 0; i < Indication_Value_Count; ++i)
        EXPECT_EQ(Indication_Value_Text(values[size_t(i)], live), QString::fromLatin1(expected[i]))
            << values[size_t(i)].Data_Label;
}

TEST(Indication_Values, RoundingAndSignAtTheEdges)
{
    // Picked by position, so reordering the table breaks these tests: entry 1 reads Power_Input,
    // entry 8 Average_Petrol_Time.
    const Indication_Value& power = Indication_Values()[1];
    const Indication_Value& petrol = Indication_Values()[8];
    struct Case {
        const Indication_Value* Value;
        int Raw;
        const char* Text;
    };
    // 1.005 has no exact binary form and lies slightly lower, so formatting it as a double could
    // give 1.00.
    const Case cases[] = {
        { &power, 0, "0.00" },
        { &power, -5, "-0.05" },
        { &petrol, 1005, "1.01" }, // half up, no binary drift
        { &petrol, 4, "0.00" },
        { &petrol, -4, "0.00" }, // no "-0.00"
        { &petrol, 65535, "65.54" },
        { &power, 2147483647, "21474836.47" },
    };
    for (const Case& c : cases) {
        Live_State live;
        live.Valid = true;
        // Both fields get the raw value; the entry under test decides which one is read.
        live.Power_Input = c.Raw;
        live.Average_Petrol_Time = c.Raw;
        EXPECT_EQ(Indication_Value_Text(*c.Value, live), QString::fromLatin1(c.Text)) << c.Raw;
    }
}

// The values take the locale's decimal separator, as every number of the 3D windows beside them.
TEST(Indication_Values, TheCommaLocaleShowsItsSeparator)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Live_State live;
    live.Valid = true;
    live.Power_Input = 1385;
    EXPECT_EQ(Indication_Value_Text(Indication_Values()[1], live), QStringLiteral("13,85"));
    // The default locale belongs to the whole process, so it is put back for later tests. The
    // check above is an EXPECT, which does not return early on failure.
    QLocale::setDefault(old);
}

TEST(Indication_Values, NamesAreUniqueAndCarryTheirKeys)
{
    QStringList labels;
    for (const Indication_Value& v : Indication_Values()) {
        // Both names go into one list, so a data label equal to a text label is caught too.
        labels << QString::fromLatin1(v.Data_Label) << QString::fromLatin1(v.Text_Label);
        EXPECT_TRUE(QString::fromLatin1(v.Name_Key).startsWith(QStringLiteral("Label_CLB_3D_")));
    }
    labels.removeDuplicates();
    EXPECT_EQ(labels.size(), 2 * Indication_Value_Count);
}
