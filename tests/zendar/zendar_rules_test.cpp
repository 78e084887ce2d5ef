#include "calibration/calibration_map.h"
#include "zendar/forms/zendar_widgets.h"
#include "zendar/zendar_display_rules.h"
#include "zendar/zendar_state.h"
#include "zendar/zendar_texts.h"
#include <QFontMetricsF>
#include <QHash>
#include <gtest/gtest.h>

TEST(Zendar_Firmware, ServesOnlyItsBands)
{
    const std::pair<int, bool> cases[] = { { 0, false }, { 154, false }, { 155, true }, { 170, true }, { 199, true },
        { 200, false }, { 247, false }, { 248, true }, { 399, true }, { 400, false }, { 406, false }, { 407, true },
        { 409, true }, { 410, false }, { 427, false }, { 428, true }, { 448, true }, { 499, true }, { 500, false },
        { 509, true }, { 510, false }, { 528, true }, { 600, false }, { 607, true }, { 628, true }, { 799, true },
        { 800, false }, { 828, true }, { 899, true }, { 900, false } };
    for (const auto& [version, served] : cases)
        EXPECT_EQ(Zendar_Serves_Firmware(version), served) << version;
}

TEST(Zendar_Siblings, OnlyTheLastFoundInTheOrderIsAsked)
{
    EXPECT_EQ(Zendar_Sibling_To_Close({}), QString());
    EXPECT_EQ(Zendar_Sibling_To_Close({ "TForm_ViretoGAS" }), "TForm_ViretoGAS");
    // The order of the look-up decides, not the order they were found in.
    EXPECT_EQ(Zendar_Sibling_To_Close({ "TForm_CLB_3D", "TForm_ViretoGAS" }), "TForm_CLB_3D");
    EXPECT_EQ(Zendar_Sibling_To_Close({ "TForm_Zendar", "TForm_Dunmar" }), "TForm_Zendar");
    EXPECT_EQ(Zendar_Sibling_To_Close({ "TForm_Other" }), QString());
}

TEST(Zendar_Dials, NeedleAnglesFollowTheScaleWithoutClamping)
{
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::RPM, 0), 300);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::RPM, 4000), 180);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::RPM, 8000), 60);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::RPM, 9000), 30);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::Temperature, -550), 322);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::Temperature, 1750), 38);
    EXPECT_DOUBLE_EQ(Needle_Angle(Zendar_Dials::Power, 1300), 180);
}

TEST(Zendar_Dials, NeedlePointsOnTheRpmDial)
{
    // 117 wide: r 58, tip radius 58 - trunc(15 * 58 / 100) = 50, base trunc(7 * 58 / 100) = 4.
    const auto up = Needle_Points(Zendar_Dials::RPM, 4000, 117);
    EXPECT_EQ(up[0], QPoint(58, 8)); // 180 degrees points up
    EXPECT_EQ(up[1], QPoint(62, 58)); // a - 90 = 90: to the right
    EXPECT_EQ(up[2], QPoint(54, 58));
    const auto low_left = Needle_Points(Zendar_Dials::RPM, 0, 117);
    // 300 degrees: sin -0.866, cos 0.5 -> left and down.
    EXPECT_EQ(low_left[0], QPoint(58 - 43, 58 + 25));
    const auto past = Needle_Points(Zendar_Dials::RPM, 9000, 117);
    // 30 degrees: sin 30 is a hair below 0.5 in doubles, so the truncation gives 24.
    EXPECT_EQ(past[0], QPoint(58 + 24, 58 + 43));
}

// The printed scale of each dial, in the unit of its value label, at the ends and marked ticks of its arc.
TEST(Zendar_Dials, ScaleNumbersInTheValueLabelsUnit)
{
    const QLocale c = QLocale::c();
    struct Case {
        Dial_Scale Scale;
        int Intervals;
        QStringList Texts;
    };
    const Case cases[] = {
        { Zendar_Dials::RPM, 8, { "0", "1", "2", "3", "4", "5", "6", "7", "8" } },
        { Zendar_Dials::Pressure, 10, { "0.0", "1.0", "2.0", "2.5" } },
        { Zendar_Dials::Temperature, 10, { "-55", "60", "175" } },
        { Zendar_Dials::Power, 10, { "8", "10", "12", "14", "16", "18" } },
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Dial_Intervals(k.Scale), k.Intervals);
        const std::vector<Dial_Number> numbers = Dial_Numbers(k.Scale, c);
        QStringList texts;
        for (const Dial_Number& n : numbers)
            texts << n.Text;
        EXPECT_EQ(texts, k.Texts);
        // The first and last numbers sit at the scale's ends, where the needle points for the range's ends.
        EXPECT_DOUBLE_EQ(numbers.front().Deg, Needle_Angle(k.Scale, k.Scale.Min));
        EXPECT_DOUBLE_EQ(numbers.back().Deg, Needle_Angle(k.Scale, k.Scale.Max));
    }
}

TEST(Zendar_Switch_Panel, ModesAndBlinkOnAFakeClock)
{
    Switch_Panel panel;
    panel.Petrol();
    EXPECT_EQ(panel.Lit(), (std::array<bool, 7> { false, false, false, false, false, false, true }));
    EXPECT_EQ(panel.Timer_Ms(), 0);

    panel.Automatic();
    EXPECT_EQ(panel.Timer_Ms(), Switch_Panel::Blink_Ms);
    EXPECT_TRUE(panel.Lit()[5]);
    // Each tick in automatic toggles the left green LED.
    for (bool expected : { false, true, false }) {
        panel.Tick(2);
        EXPECT_EQ(panel.Lit()[5], expected);
        EXPECT_TRUE(panel.Lit()[6]);
    }
    panel.Petrol();
    EXPECT_EQ(panel.Lit(), (std::array<bool, 7> { false, false, false, false, false, false, true }));

    panel.Gas();
    EXPECT_EQ(panel.Lit(), (std::array<bool, 7> { false, true, true, true, true, true, false }));
    EXPECT_EQ(panel.Timer_Ms(), Switch_Panel::Gas_Hold_Ms);
    EXPECT_FALSE(panel.Follows_Level());
    panel.Show_Level(true, {}); // ignored by the caller while the hold runs; the rule itself just shows
    panel.Gas();
    panel.Tick(4);
    EXPECT_EQ(panel.Timer_Ms(), 0);
    EXPECT_TRUE(panel.Follows_Level());
    panel.Show_Level(false, { true, true, false, false, false });
    EXPECT_EQ(panel.Lit(), (std::array<bool, 7> { false, true, true, false, false, false, false }));

    panel.Off();
    EXPECT_EQ(panel.Lit(), (std::array<bool, 7> {}));
    EXPECT_EQ(panel.Timer_Ms(), 0);
}

TEST(Zendar_Level, SoftwareCountIn64Bits)
{
    EXPECT_DOUBLE_EQ(Software_Level_Value(0), 0);
    EXPECT_DOUBLE_EQ(Software_Level_Value(112500000), 1.0);
    // Above 2^31: a 32-bit product would wrap.
    EXPECT_NEAR(Software_Level_Value(3000000000u), 26.66667, 1e-5);
    EXPECT_NEAR(Software_Level_Value(0xFFFFFFFFu), 38.17748, 1e-5);
}

TEST(Zendar_Injectors, ButtonsAndHotKeysByCylinderCount)
{
    const std::pair<int, int> counts[] = { { 4, 4 }, { 5, 5 }, { 6, 6 }, { 8, 8 }, { 0, 4 } };
    for (const auto& [inject_num, buttons] : counts)
        EXPECT_EQ(Injector_Buttons_For(inject_num), buttons) << inject_num;
    const std::pair<int, int> keys[] = { { Qt::Key_Z, 1 }, { Qt::Key_X, 2 }, { Qt::Key_C, 3 }, { Qt::Key_V, 4 },
        { Qt::Key_B, 5 }, { Qt::Key_N, 6 }, { Qt::Key_M, 0 }, { Qt::Key_A, 0 } };
    for (const auto& [key, button] : keys)
        EXPECT_EQ(Injector_Hot_Key_Button(key), button) << key;
}

namespace
{
QString Fake_Text(const QString& key)
{
    static const QHash<QString, QString> texts
        = { { "GAS", "Gas" }, { "Dim_MS_Short", "ms" }, { "Idle_Run", "Idle" }, { "Start", "START" },
              { "Stop", "STOP" }, { "Not_Connect", "Not connect" }, { "Version", "Version" }, { "Date", "Date" },
              { "Gas", "Gas" }, { "Petrol", "Petrol" }, { "Dim_Hour_Short", "h" }, { "Automat", "Automat" } };
    return texts.value(key);
}
} // namespace

TEST(Zendar_Texts, CaptionsJoinKeysAndFixedTexts)
{
    QHash<QString, QString> captions;
    for (const Caption_Entry& entry : Zendar_Main_Captions())
        captions.insert(QLatin1String(entry.Control), Compose_Caption(entry, Fake_Text));
    EXPECT_EQ(captions.value("Label_Gas"), "Gas (ms)");
    EXPECT_EQ(captions.value("Label_D_Offset"), "Idle,ms");
    EXPECT_EQ(captions.value("Label_TempVap"), QString::fromUtf8(" (\u00B0C)"));
    EXPECT_EQ(Start_Caption(false, Fake_Text), "START");
    EXPECT_EQ(Start_Caption(true, Fake_Text), "STOP");
}

TEST(Zendar_Texts, StatusPanelsInTheLocalesSeparator)
{
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Status_Panel_Inputs in;
    in.Port_Name = "/dev/ttyUSB0";
    in.Connected = true;
    in.Program_Name = "Dunmar";
    in.Program_Version = "4.48";
    in.Program_Date = "2013.01.01";
    in.Work_Gas_Minutes = 90;
    in.Work_State = 2;
    Status_Panel_Texts texts = Zendar_Status_Panel_Texts(in, Fake_Text);
    QLocale::setDefault(old);
    EXPECT_EQ(texts.Port, "/dev/ttyUSB0");
    EXPECT_EQ(texts.Connect, "Dunmar");
    EXPECT_EQ(texts.Version, "Version : 4.48");
    EXPECT_EQ(texts.Work_Gas, "Gas : 1,50 h");
    EXPECT_EQ(texts.Work_Petrol, "Petrol : 0,00 h");
    EXPECT_EQ(texts.Mode, "Automat");
    EXPECT_FALSE(texts.Keep_Mode);

    in.Work_State = 3;
    EXPECT_TRUE(Zendar_Status_Panel_Texts(in, Fake_Text).Keep_Mode);

    in.Connected = false;
    texts = Zendar_Status_Panel_Texts(in, Fake_Text);
    EXPECT_EQ(texts.Port, "/dev/ttyUSB0");
    EXPECT_EQ(texts.Connect, "Not connect");
    EXPECT_TRUE(texts.Version.isEmpty());
    EXPECT_TRUE(texts.Work_Gas.isEmpty());
    EXPECT_TRUE(texts.Mode.isEmpty());
}

namespace
{
Calibration_Map_Class Map_Of(std::initializer_list<std::pair<int, int>> points)
{
    Calibration_Map_Class map;
    int i = 0;
    for (const auto& [petrol, gas] : points) {
        map.CLB_Petrol_Points[size_t(i)] = petrol;
        map.CLB_Gas_Points[size_t(i)] = gas;
        ++i;
    }
    map.CLB_Last_Point = i - 1;
    map.CLB_Petrol_Range = 25000;
    map.CLB_Gas_Range = 32000;
    return map;
}
} // namespace

TEST(Zendar_Map, OffsetAngleAndDiagramPoints)
{
    const QLocale c(QLocale::C);
    // Point 0 at gas 1234 us: 1.23 ms (the tens of microseconds dropped first).
    const Calibration_Map_Class map = Map_Of({ { 0, 1239 }, { 5000, 7000 }, { 15000, 22000 }, { 25000, 32000 } });
    EXPECT_EQ(Map_Offset_Text(map, c), "1.23");
    // 10 ms lies on the segment 5..15 ms, slope 1.5.
    EXPECT_EQ(Map_Angle_Text(map, c), "1.50");
    // A map that ends below 10 ms has no angle.
    EXPECT_EQ(Map_Angle_Text(Map_Of({ { 0, 1000 }, { 9000, 12000 } }), c), "0.00");
    // A falling segment gives its size.
    EXPECT_EQ(Map_Angle_Text(Map_Of({ { 0, 9000 }, { 20000, 7000 } }), c), "0.10");

    const std::vector<QPoint> points = Diagram_Points(map, 161, 77);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], QPoint(0, 77 - 2)); // trunc(1239 x 77 / 32000) = 2
    EXPECT_EQ(points[1], QPoint(32, 77 - 16));
    EXPECT_EQ(points[3], QPoint(161, 0));
}

TEST(Zendar_Level, SwitchPanelLedsByThresholds)
{
    const std::array<int, 5> levels { 100, 300, 500, 700, 900 };
    const struct {
        int Reading;
        bool Invert;
        Pult_Level Lit;
    } cases[] = {
        { 50, false, { true, { false, false, false, false, false } } }, // below all: red
        { 100, false, { false, { true, false, false, false, false } } },
        { 650, false, { false, { true, true, true, false, false } } },
        { 1023, false, { false, { true, true, true, true, true } } },
        { 50, true, { false, { true, true, true, true, true } } },
        { 650, true, { false, { false, false, false, true, true } } },
        { 900, true, { false, { false, false, false, false, false } } }, // equal to the last: not above all
        { 950, true, { true, { false, false, false, false, false } } }, // above all: red
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pult_Level_For(c.Reading, levels, c.Invert), c.Lit) << c.Reading << " " << c.Invert;
}

// A dial caption in a narrow column: its longest word is drawn whole in a smaller font, never cut at the edges; in a
// wide column the caption keeps its font.
TEST(Zendar_Caption, ALongWordTakesASmallerFontInsteadOfBeingCut)
{
    for (const int width : { 60, 400 }) {
        SCOPED_TRACE(width);
        Zendar_Caption caption;
        QFont font = caption.font();
        font.setPointSize(12);
        font.setBold(true);
        caption.setFont(font);
        caption.setText(QStringLiteral("Temperature vaporizer (\u00b0C)"));
        caption.resize(width, 80);
        (void)caption.grab();
        const double shown = caption.Shown_Point_Size();
        QFont drawn = font;
        drawn.setPointSizeF(shown);
        const double word = QFontMetricsF(drawn).horizontalAdvance(QStringLiteral("Temperature"));
        if (width == 400) {
            EXPECT_DOUBLE_EQ(shown, 12);
        } else {
            EXPECT_LT(shown, 12);
            EXPECT_TRUE(word <= caption.contentsRect().width() || shown == 7) << word;
        }
        // Another text is fitted again before it is drawn.
        caption.setText(QStringLiteral("R.P.M."));
        (void)caption.grab();
        EXPECT_DOUBLE_EQ(caption.Shown_Point_Size(), 12);
    }
}

TEST(Zendar_Trend_Picture, TheLineRunsThroughTheStretchedSamplesOnAWhiteField)
{
    // 300 x 60 samples on a widget twice as large each way: a sample at row r is drawn at 2 r.
    Zendar_Trend trend;
    trend.resize(600, 120);
    trend.Trend.Reset(300, 60, 1);
    for (int i = 0; i < 300; ++i)
        trend.Trend.Add(i < 150 ? 20 : 80);
    const QImage picture = trend.grab().toImage();
    const QColor line(0x80, 0x00, 0x80);
    for (const int k : { 40, 100, 200, 280 }) {
        SCOPED_TRACE(k);
        const int x = trend.Trend.X(k) * 2;
        const int y = trend.Trend.Row(k) * 2;
        EXPECT_EQ(picture.pixelColor(x - 2, y), line);
        int thickness = 0;
        for (int dy = -4; dy <= 4; ++dy)
            thickness += picture.pixelColor(x - 2, y + dy) == line ? 1 : 0;
        EXPECT_GE(thickness, 3) << "a 2-point line stretched twice";
        EXPECT_LE(thickness, 5);
        for (const int off : { y - 10, y + 10 }) {
            if (off > 0 && off < picture.height() - 1) {
                EXPECT_EQ(picture.pixelColor(x - 2, off), QColor(Qt::white)) << off;
            }
        }
    }
    // The step between the two levels is drawn too: every row between them has the line at the step.
    const int step_x = trend.Trend.X(150) * 2;
    const int high = trend.Trend.Row(149) * 2, low = trend.Trend.Row(150) * 2;
    for (int y = std::min(high, low) + 1; y < std::max(high, low); ++y) {
        bool found = false;
        for (int x = step_x - 4; x <= step_x + 4; ++x)
            found = found || picture.pixelColor(x, y) == line;
        EXPECT_TRUE(found) << y;
    }
}

TEST(Zendar_Tool_Window_Place, GrowsToItsLayoutWithinTheWorkAreaCentredOnceAndKeptInside)
{
    struct Case {
        const char* Name;
        QRect Area;
        QSize Client, Wanted;
        QPoint Position;
        QRect Over;
        bool First;
        QRect Expected; // frame top left, client size
    };
    const QSize frame(2, 31);
    const QRect main_1366(0, 0, 780, 520);
    const Case cases[] = {
        // The oscilloscope's design client is too low for its column: it grows, centred on the main window, and
        // the part above the screen is moved down into it.
        { "grows and stays on the small screen", { 0, 0, 1366, 768 }, { 780, 460 }, { 780, 571 }, {}, main_1366, true,
            { 0, 0, 780, 571 } },
        { "centred on a large screen", { 0, 0, 1920, 1080 }, { 780, 460 }, { 780, 571 }, {}, { 570, 280, 780, 520 },
            true, { 568, 238, 780, 571 } },
        // More than the screen holds: the whole work area less the frame.
        { "bounded by the work area", { 0, 0, 1366, 768 }, { 780, 460 }, { 1500, 900 }, {}, main_1366, true,
            { 0, 0, 1364, 737 } },
        { "never shrunk below its size", { 0, 0, 1920, 1080 }, { 780, 460 }, { 400, 200 }, {}, main_1366, true,
            { 0, 14, 780, 460 } },
        // Later shows keep the place the fitter gave it, pulled back inside when it would leave the screen.
        { "keeps its place", { 0, 0, 1920, 1080 }, { 780, 571 }, { 780, 571 }, { 900, 100 }, main_1366, false,
            { 900, 100, 780, 571 } },
        { "pulled back inside", { 0, 0, 1366, 768 }, { 780, 571 }, { 780, 571 }, { 1000, 500 }, main_1366, false,
            { 584, 166, 780, 571 } },
        { "a work area below a panel", { 0, 40, 1366, 728 }, { 780, 460 }, { 780, 571 }, {}, main_1366, true,
            { 0, 40, 780, 571 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tool_Window_Place_Input in;
        in.Area = c.Area;
        in.Client = c.Client;
        in.Wanted = c.Wanted;
        in.Frame = frame;
        in.Position = c.Position;
        in.Over = c.Over;
        in.First = c.First;
        const QRect place = Tool_Window_Place(in);
        EXPECT_EQ(place, c.Expected);
        EXPECT_TRUE(c.Area.contains(QRect(place.topLeft(), place.size() + frame)));
    }
}
