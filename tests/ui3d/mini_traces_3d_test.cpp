#include "ui3d/mini_traces_3d.h"
#include <gtest/gtest.h>

TEST(Lambda_Trace_3D, ResetScaleAndAHigherValueStartsAfresh)
{
    Lambda_Trace_3D t;
    t.Set_Image(600, 60);
    t.Set_Capacity(150);
    EXPECT_EQ(t.Maximum, 100);
    EXPECT_EQ(t.Trace.Count, -1);
    EXPECT_DOUBLE_EQ(t.Trace.Scale, 0.56); // (60 - 4) / 100
    EXPECT_DOUBLE_EQ(t.Trace.Step, 4);
    t.Add_Sample(50);
    t.Add_Sample(50);
    EXPECT_DOUBLE_EQ(t.Trace.Y.back(), 30); // 60 - 2 - 50 x 0.56
    t.Add_Sample(150);
    EXPECT_EQ(t.Maximum, 150);
    EXPECT_EQ(t.Trace.Count, 0); // the old points went
    ASSERT_EQ(t.Trace.Y.size(), 1u);
    EXPECT_DOUBLE_EQ(t.Trace.Y[0], 2);
    t.Reset();
    EXPECT_EQ(t.Maximum, 100);
    EXPECT_TRUE(t.Trace.Y.empty());
}

TEST(Lambda_Trace_3D, FullTraceShiftsByOnePoint)
{
    Lambda_Trace_3D t;
    t.Set_Image(600, 60);
    t.Set_Capacity(150);
    // 151 points stand at x = 0 .. 150 x 4 = 600: the whole width, nothing shifted yet.
    for (int i = 0; i < 151; ++i)
        t.Add_Sample(i % 100);
    EXPECT_EQ(t.Trace.Count, 150);
    ASSERT_EQ(t.Trace.Y.size(), 151u);
    EXPECT_DOUBLE_EQ(t.Trace.Y.front(), 58);
    t.Add_Sample(10);
    EXPECT_EQ(t.Trace.Count, 150);
    ASSERT_EQ(t.Trace.Y.size(), 151u);
    EXPECT_DOUBLE_EQ(t.Trace.Y.front(), 58 - 0.56); // the second sample (1) is now the first
    EXPECT_DOUBLE_EQ(t.Trace.Y.back(), 58 - 5.6);
}

TEST(Mini_OSC_3D, PartnersByKind)
{
    struct Case {
        int Kind;
        bool KR;
        std::vector<int> Partners;
    };
    const Case cases[] = {
        { 0, false, { 1 } },
        { 1, false, { 0 } },
        { 2, false, { 3 } },
        { 3, false, { 2 } },
        { 3, true, {} },
        { 4, false, { 5, 6 } },
        { 5, false, { 4, 6 } },
        { 6, false, { 4, 5 } },
        { 7, false, {} },
        { 8, false, {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mini_OSC_Partners(c.Kind, c.KR), c.Partners) << c.Kind << c.KR;
    EXPECT_EQ(Mini_OSC_Full_List(true), (std::vector<int> { 0, 1, 3, 7, 8 }));
}

TEST(Mini_OSC_3D, ChoosingChannels)
{
    Mini_OSC_3D m;
    m.Choose(7); // RPM: one trace, the full list back
    EXPECT_EQ(m.First, 7);
    EXPECT_EQ(m.Second, -1);
    EXPECT_FALSE(m.Partner_Pending);
    EXPECT_EQ(m.List.size(), 9u);
    m.Choose(5); // manifold pressure offers only the other two pressures
    EXPECT_TRUE(m.Partner_Pending);
    EXPECT_EQ(m.List, (std::vector<int> { 4, 6 }));
    m.Choose(1);
    EXPECT_EQ(m.First, 5);
    EXPECT_EQ(m.Second, 6);
    EXPECT_FALSE(m.Partner_Pending);
    EXPECT_EQ(m.List.size(), 9u);
    // The window's show picks position 0 twice: gas, then petrol.
    m.Choose(0);
    m.Choose(0);
    EXPECT_EQ(m.First, 0);
    EXPECT_EQ(m.Second, 1);
    m.Clear_Choice();
    EXPECT_EQ(m.First, -1);
    EXPECT_EQ(m.Second, -1);

    Mini_OSC_3D kr;
    kr.KR_Model = true;
    kr.Fill_List();
    kr.Choose(2); // the KR list's third place is the vaporizer temperature, alone there
    EXPECT_EQ(kr.First, 3);
    EXPECT_FALSE(kr.Partner_Pending);
}

TEST(Mini_OSC_3D, AHigherValueRescalesTheKeptPoints)
{
    Mini_OSC_3D m;
    m.Set_Image(600, 60);
    m.Set_Capacity(150);
    m.Choose(0);
    m.Choose(0); // gas and petrol; maximum 0
    EXPECT_EQ(m.Maximum, 0);
    EXPECT_TRUE(m.Add_Sample(50, 25));
    EXPECT_EQ(m.Maximum, 50);
    EXPECT_NEAR(m.Trace1.Y.back(), 2, 1e-9); // 58 - 50 x 56 / 50
    EXPECT_NEAR(m.Trace2.Y.back(), 30, 1e-9);
    EXPECT_TRUE(m.Add_Sample(40, 100));
    EXPECT_EQ(m.Maximum, 100);
    ASSERT_EQ(m.Trace1.Y.size(), 2u); // kept, not cleared
    EXPECT_NEAR(m.Trace1.Y[0], 30, 1e-9); // 50 at the new scale 0.56
    EXPECT_NEAR(m.Trace2.Y[0], 44, 1e-9);
    EXPECT_NEAR(m.Trace2.Y[1], 2, 1e-9);
    EXPECT_FALSE(m.Add_Sample(10, 10));
}

TEST(Mini_OSC_3D, ValuesAndTexts)
{
    Live_State live;
    live.Average_Gas_Time = 4505;
    live.Average_Petrol_Time = 40000;
    live.Gas_Temperature = -25;
    live.Manifold_Pressure = 37;
    live.Engine_Speed = 2450;
    live.Power_Input = 1385;
    OSC_Words_3D w;
    w.Ms = QStringLiteral("ms");
    w.Degree = QStringLiteral("deg");
    w.Bar = QStringLiteral("bar");
    w.Volt = QStringLiteral("V");
    w.RPM_Unit = QStringLiteral("rpm");
    w.PressColl = QStringLiteral("MAP");
    EXPECT_EQ(Mini_OSC_Value(1, live, 25000, 32000), 25000); // held at the axis
    EXPECT_EQ(Mini_OSC_Value(2, live, 25000, 32000), 525); // the trace adds 550
    const QChar comma(QLatin1Char(','));
    EXPECT_EQ(Mini_OSC_Value_Text(0, live, 25000, 32000, w, comma), QStringLiteral("4,51 ms"));
    EXPECT_EQ(Mini_OSC_Value_Text(2, live, 25000, 32000, w, comma), QStringLiteral("-2,5 deg"));
    EXPECT_EQ(Mini_OSC_Value_Text(5, live, 25000, 32000, w, comma), QStringLiteral("0,37 bar"));
    EXPECT_EQ(Mini_OSC_Value_Text(7, live, 25000, 32000, w, comma), QStringLiteral("2450 rpm"));
    EXPECT_EQ(Mini_OSC_Value_Text(8, live, 25000, 32000, w, comma), QStringLiteral("13,85 V"));
    EXPECT_EQ(Mini_OSC_Name_Text(5, w), QStringLiteral(", MAP"));
    EXPECT_STREQ(Mini_OSC_Colour_Item(6), "Color_3D_OSC_PressDiff");
    // Without the temperature table a temperature is no value: blank, the other values as they are.
    live.Temperatures_Known = false;
    EXPECT_EQ(Mini_OSC_Value_Text(2, live, 25000, 32000, w, comma), QString());
    EXPECT_EQ(Mini_OSC_Value_Text(3, live, 25000, 32000, w, comma), QString());
    EXPECT_EQ(Mini_OSC_Value_Text(7, live, 25000, 32000, w, comma), QStringLiteral("2450 rpm"));
}

TEST(Zone_Bar_3D, ZonesAndMarker)
{
    const Zone_Bar_3D z = GEN_Jets_3D_Prepare(4000, 5500, 300);
    ASSERT_TRUE(z.Valid);
    EXPECT_EQ(z.Lower, 3050); // 4000 - 4750 x 20 / 100; upper end 6450
    EXPECT_DOUBLE_EQ(z.K, 300.0 / 3400);
    // e1..e4 = 41, 83, 216, 258
    EXPECT_EQ(z.Red_L.Left, 0);
    EXPECT_EQ(z.Red_L.Width, 42);
    EXPECT_EQ(z.Yellow_L.Left, 41);
    EXPECT_EQ(z.Yellow_L.Width, 43);
    EXPECT_EQ(z.Green.Left, 83); // 4000 us
    EXPECT_EQ(z.Green.Left + z.Green.Width - 1, 216); // 5500 us
    EXPECT_EQ(z.Yellow_R.Left, 216);
    EXPECT_EQ(z.Yellow_R.Width, 43);
    EXPECT_EQ(z.Red_R.Left, 258);
    EXPECT_EQ(z.Red_R.Left + z.Red_R.Width, 300);

    EXPECT_TRUE(z.Bar_Visible(1199));
    EXPECT_FALSE(z.Bar_Visible(1200));
    struct Case {
        int Gas;
        std::optional<int> Left;
    };
    const Case cases[] = {
        { 0, std::nullopt }, { -5, std::nullopt }, // hidden
        { 4000, 80 }, // 83 - 3
        { 6450, 297 }, // exactly the upper end is still on the bar
        { 7000, 296 }, // beyond: the bar's right end less the marker
        { 3000, 0 }, // below the lower end
        { 3050, -3 }, // r = 0 is on the bar, r - 3
        { 3075, -1 }, // r = 2: still on the bar, not hidden
    };
    for (const Case& c : cases)
        EXPECT_EQ(z.Marker_Left(c.Gas), c.Left) << c.Gas;
    EXPECT_FALSE(GEN_Jets_3D_Prepare(0, 0, 300).Valid);
}
