#include "screenshots.h"
#include "zendar/forms/form_inject.h"
#include "zendar/zendar_injection.h"
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

namespace
{

// A current-data reply built from the field positions of the injection diagnostics: positions count from the
// byte after the class and command bytes, values high byte first; from firmware 400 on the controller sends every
// 16-bit word low byte first, so the finished reply has its byte pairs turned.
class Diag_Reply
{
public:
    explicit Diag_Reply(bool wide)
        : Wide(wide)
        , Bytes(96, 0)
    {
        Bytes[0] = 0x35;
        Bytes[1] = '#';
    }
    Diag_Reply& Put(int position, int width, uint32_t value)
    {
        for (int i = 0; i < width; ++i)
            Bytes[size_t(position + 2 + i)] = uint8_t(value >> (8 * (width - 1 - i)));
        return *this;
    }
    // The reply as it arrives (with its sum byte), cut to `received` bytes when given.
    std::vector<uint8_t> Wire(int received = -1) const
    {
        std::vector<uint8_t> wire = Bytes;
        if (Wide)
            for (size_t n = 2; n + 1 < wire.size(); n += 2)
                std::swap(wire[n], wire[n + 1]);
        wire.push_back(0x5A); // sum (not checked here)
        if (received >= 0)
            wire.resize(size_t(received));
        return wire;
    }

private:
    bool Wide;
    std::vector<uint8_t> Bytes;
};

Diag_Reply Full_Reply(bool wide)
{
    Diag_Reply r(wide);
    for (int i = 0; i < 4; ++i) {
        r.Put(18 + 2 * i, 2, 3000 + 100 * i); // petrol 1..4
        r.Put(26 + 2 * i, 2, 2000 + 100 * i); // gas 1..4
    }
    if (!wide) {
        r.Put(42, 3, 0x0186A0); // period 100000
        r.Put(45, 3, 5000).Put(48, 3, 10000).Put(51, 3, 15000);
        return r;
    }
    r.Put(50, 4, 0x000186A0);
    r.Put(54, 4, 5000).Put(58, 4, 10000).Put(62, 4, 15000);
    r.Put(36, 2, 3400).Put(66, 4, 20000).Put(40, 2, 2400); // injector 5
    r.Put(38, 2, 3500).Put(70, 4, 25000).Put(42, 2, 2500); // injector 6
    r.Put(76, 2, 3600).Put(84, 4, 30000).Put(80, 2, 2600); // injector 7
    r.Put(78, 2, 3700).Put(88, 4, 0x01000000).Put(82, 2, 2700); // injector 8, a start above 24 bits
    return r;
}

Inject_Diag_Values Decoded(const std::vector<uint8_t>& wire, int firmware, int cylinders, Inject_Diag_Values v = {})
{
    Zendar_Decode_Inject_Diag(wire.data(), int(wire.size()), firmware, cylinders, v);
    return v;
}

} // namespace

TEST(Zendar_Inject_Diag, BelowFirmware400ReadsFourInjectorsAnd24BitTimes)
{
    Inject_Diag_Values old;
    old.Petrol_Time[4] = 999;
    old.Start[6] = 999;
    old.Gas_Time[5] = 777;
    const Inject_Diag_Values v = Decoded(Full_Reply(false).Wire(), 350, 6, old);
    EXPECT_EQ(v.Petrol_Time, (std::array<int32_t, 8> { 3000, 3100, 3200, 3300, 0, 0, 0, 0 }));
    EXPECT_EQ(v.Gas_Time, (std::array<int32_t, 8> { 2000, 2100, 2200, 2300, 0, 777, 0, 0 }));
    EXPECT_EQ(v.Start, (std::array<int32_t, 8> { 0, 5000, 10000, 15000, 0, 0, 0, 0 }));
    EXPECT_EQ(v.Period, 100000);
}

TEST(Zendar_Inject_Diag, From400TheTurnedWordsGiveEachInjectorByTheCount)
{
    struct Case {
        int Cylinders;
        std::array<int32_t, 8> Petrol, Gas, Start;
    };
    const Case cases[] = {
        { 4, { 3000, 3100, 3200, 3300, 0, 0, 0, 0 }, { 2000, 2100, 2200, 2300, 0, 0, 0, 0 },
            { 0, 5000, 10000, 15000, 0, 0, 0, 0 } },
        { 5, { 3000, 3100, 3200, 3300, 3400, 0, 0, 0 }, { 2000, 2100, 2200, 2300, 2400, 0, 0, 0 },
            { 0, 5000, 10000, 15000, 20000, 0, 0, 0 } },
        // Seven injectors read no more than six.
        { 7, { 3000, 3100, 3200, 3300, 3400, 3500, 0, 0 }, { 2000, 2100, 2200, 2300, 2400, 2500, 0, 0 },
            { 0, 5000, 10000, 15000, 20000, 25000, 0, 0 } },
        { 8, { 3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700 }, { 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700 },
            { 0, 5000, 10000, 15000, 20000, 25000, 30000, 0x01000000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cylinders);
        const Inject_Diag_Values v = Decoded(Full_Reply(true).Wire(), 448, c.Cylinders);
        EXPECT_EQ(v.Petrol_Time, c.Petrol);
        EXPECT_EQ(v.Gas_Time, c.Gas);
        EXPECT_EQ(v.Start, c.Start);
        EXPECT_EQ(v.Period, 100000);
    }
}

TEST(Zendar_Inject_Diag, AShortReplyReadsOnlyTheFieldsThatArrived)
{
    Inject_Diag_Values old;
    old.Period = 4242;
    old.Start[3] = 77;
    old.Petrol_Time[7] = 55;
    // Cut inside the period (position 50 is byte 52): the period and the starts keep their values, the times are
    // read; the sum byte is not data.
    const Inject_Diag_Values v = Decoded(Full_Reply(true).Wire(55), 448, 8, old);
    EXPECT_EQ(v.Petrol_Time[0], 3000);
    EXPECT_EQ(v.Gas_Time[3], 2300);
    EXPECT_EQ(v.Period, 4242);
    EXPECT_EQ(v.Start[3], 77);
    EXPECT_EQ(v.Petrol_Time[7], 0); // times 5..8 start from 0 on every reply
    // Nothing at all arrived: nothing is read.
    const Inject_Diag_Values none = Decoded({}, 448, 8, old);
    EXPECT_EQ(none.Period, 4242);
}

TEST(Zendar_Inject_Geometry, GasShiftAndSpanFollowTheirRules)
{
    Inject_Diag_Values v;
    v.Petrol_Time = { 3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700 };
    v.Gas_Time = { 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700 };
    v.Start = { 0, 5000, 10000, 15000, 20000, 25000, 30000, 35000 };
    v.Period = 10000;
    struct Case {
        const char* Name;
        int Cylinders;
        bool Gas_Mode;
        int32_t Gas1;
        int32_t Period;
        int32_t Shift;
        int64_t Span;
        int Rows;
    };
    const Case cases[] = {
        // Gas pulse 1 shorter than petrol 1 + 300: it ends 300 us after it.
        { "shifted", 4, true, 2000, 10000, 1300, 15000 + 1300 + 3300, 4 },
        { "not shorter", 4, true, 3300, 10000, 0, 18300, 4 },
        { "gas 1 zero", 4, true, 0, 10000, 0, 18300, 4 },
        { "petrol mode", 4, false, 2000, 10000, 0, 18300, 4 },
        { "period longer", 4, true, 2000, 40000, 1300, 40000, 4 },
        { "fewer than four use the fourth", 2, false, 2000, 0, 0, 18300, 4 },
        { "seven: six rows, seventh's span", 7, false, 2000, 0, 0, 30000 + 3600, 6 },
        { "eight", 8, false, 2000, 0, 0, 35000 + 3700, 8 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Inject_Diag_Values in = v;
        in.Gas_Time[0] = c.Gas1;
        in.Period = c.Period;
        const Inject_Frame f = Zendar_Inject_Frame(in, { c.Cylinders, c.Gas_Mode, false, false, 0 });
        EXPECT_EQ(f.Gas_Shift, c.Shift);
        EXPECT_EQ(f.Time_Span, c.Span);
        EXPECT_DOUBLE_EQ(f.Scale, 506.0 / double(c.Span));
        EXPECT_EQ(f.Rows, c.Rows);
        ASSERT_EQ(f.Petrol_Bars.size(), size_t(c.Rows));
        EXPECT_EQ(f.Gas_Bars.size(), c.Gas_Mode ? size_t(c.Rows) : 0u);
        // Injector 1 from 0 to its time, injector k from its start on.
        EXPECT_DOUBLE_EQ(f.Petrol_Bars[0].X1, 3000 * f.Scale);
        EXPECT_DOUBLE_EQ(f.Petrol_Bars[1].X0, 5000 * f.Scale);
        EXPECT_DOUBLE_EQ(f.Petrol_Bars[1].X1, 8100 * f.Scale);
        if (c.Gas_Mode) {
            EXPECT_DOUBLE_EQ(f.Gas_Bars[0].X0, c.Shift * f.Scale);
            EXPECT_DOUBLE_EQ(f.Gas_Bars[0].X1, (c.Shift + c.Gas1) * f.Scale);
            EXPECT_DOUBLE_EQ(f.Gas_Bars[2].X0, (10000 + c.Shift) * f.Scale);
            EXPECT_DOUBLE_EQ(f.Gas_Bars[2].X1, (10000 + c.Shift + 2200) * f.Scale);
        }
    }
}

TEST(Zendar_Inject_Geometry, TheSpanIsKeptForAnUnknownCountAndAnEmptySpanDrawsNoBars)
{
    Inject_Diag_Values v;
    v.Petrol_Time[3] = 1000;
    v.Start[3] = 9000;
    const Inject_Frame kept = Zendar_Inject_Frame(v, { 9, false, true, true, 25000 });
    EXPECT_EQ(kept.Time_Span, 25000);
    // Before any value arrived the span is 0: backgrounds and row lines only.
    const Inject_Frame empty = Zendar_Inject_Frame({}, { 4, true, true, true, 0 });
    EXPECT_EQ(empty.Time_Span, 0);
    EXPECT_EQ(empty.Scale, 0);
    EXPECT_TRUE(empty.Petrol_Bars.empty());
    EXPECT_TRUE(empty.Gas_Bars.empty());
    EXPECT_TRUE(empty.Gas_Lines.empty());
    EXPECT_TRUE(empty.Petrol_Lines.empty());
}

TEST(Zendar_Inject_Geometry, VerticalLinesMarkEveryStartWithAndWithoutTheShift)
{
    Inject_Diag_Values v;
    v.Petrol_Time = { 3000, 3000, 3000, 3000, 3000, 3000, 0, 0 };
    v.Gas_Time = { 1000, 1000, 1000, 1000, 1000, 1000, 0, 0 };
    v.Start = { 0, 5000, 10000, 15000, 20000, 25000, 0, 0 };
    const Inject_Frame f = Zendar_Inject_Frame(v, { 6, true, true, true, 0 });
    ASSERT_EQ(f.Gas_Shift, 2300);
    const double s = f.Scale;
    EXPECT_EQ(f.Gas_Lines,
        (std::vector<double> { 2300 * s + 1, 7300 * s, 12300 * s, 17300 * s, 22300 * s, 27300 * s, 506.0 }));
    EXPECT_EQ(
        f.Petrol_Lines, (std::vector<double> { 1.0, 5000 * s, 10000 * s, 15000 * s, 20000 * s, 25000 * s, 506.0 }));
}

namespace
{
struct Zendar_Inject_Window : ::testing::Test {
    Zendar_Inject_Window()
    {
        TForm_Inject::Links links;
        links.Inject_Num = [this] { return Cylinders; };
        links.Gas_Mode = [this] { return Gas; };
        links.Line_Changed = [this](bool gas, bool on) { Lines.push_back({ gas, on }); };
        Window.Set_Links(std::move(links));
        Window.Values.Petrol_Time = { 3000, 3100, 3200, 3300, 3400, 3500, 3600, 3700 };
        Window.Values.Gas_Time = { 2000, 2100, 2200, 2300, 2400, 2500, 2600, 2700 };
        Window.Values.Start = { 0, 5000, 10000, 15000, 20000, 25000, 30000, 35000 };
        Window.Values.Period = 10000;
    }
    QImage Shot() { return Window.grab().toImage(); }
    int Cylinders = 4;
    bool Gas = true;
    std::vector<std::pair<bool, bool>> Lines;
    TForm_Inject Window;
};
} // namespace

TEST_F(Zendar_Inject_Window, BoxesFollowTheCountAndGasBoxesKeepTheirNumbersOutsideGasMode)
{
    Window.show();
    Window.Inject_Diag_Update();
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[3]->text(), "3300");
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[4]->text(), "0"); // 4 injectors: boxes 5..8 keep "0"
    EXPECT_EQ(Window.Edit_Inject_Gas_ON[0]->text(), "2000");
    EXPECT_EQ(Window.Edit_Inject_Period->text(), "10000");
    Gas = false;
    Window.Values.Gas_Time[0] = 1;
    Window.Values.Petrol_Time[0] = 2900;
    Window.Inject_Diag_Update();
    EXPECT_EQ(Window.Edit_Inject_Gas_ON[0]->text(), "2000");
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[0]->text(), "2900");
    Cylinders = 7;
    Window.Inject_Diag_Update();
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[5]->text(), "3500");
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[6]->text(), "0");
}

TEST_F(Zendar_Inject_Window, HiddenItKeepsItsFrameAndTheLineBoxesGoToTheSettings)
{
    Window.Inject_Diag_Update();
    EXPECT_EQ(Window.Last_Frame().Time_Span, 0);
    EXPECT_EQ(Window.Edit_Inject_Petrol_ON[0]->text(), "0");
    Window.show();
    EXPECT_EQ(Window.Last_Frame().Time_Span, 19600);
    Window.CheckBox_Inject_Gas_Line->click();
    EXPECT_EQ(Lines, (std::vector<std::pair<bool, bool>> { { true, true } }));
    EXPECT_EQ(Window.Last_Frame().Gas_Lines.size(), 5u);
    // Set by the main window at opening: no settings change reported.
    Window.Set_Lines(false, true);
    EXPECT_EQ(Lines.size(), 1u);
    EXPECT_TRUE(Window.Last_Frame().Gas_Lines.empty());
    EXPECT_EQ(Window.Last_Frame().Petrol_Lines.size(), 5u);
}

TEST_F(Zendar_Inject_Window, BarsAreDrawnInTheirRowsAndColours)
{
    Window.show();
    Window.Inject_Diag_Update();
    const QImage image = Shot();
    test_support::Keep_Picture(Window, QStringLiteral("zendar_inject.png"));
    ASSERT_EQ(image.size(), QSize(601, 460));
    const double scale = 506.0 / 19600;
    const auto x_of = [scale](int us) { return 88 + int(us * scale); };
    // Petrol plot rows from y 262, gas plot rows from y 32, 23.875 pixels each.
    const QColor olive(110, 110, 0), dark_green(0, 128, 0), yellow(255, 255, 0), lime(0, 255, 0);
    EXPECT_EQ(image.pixelColor(x_of(1500), 262 + 12), olive); // injector 1, petrol
    EXPECT_EQ(image.pixelColor(x_of(6500), 262 + 24 + 12), olive); // injector 2 from its start
    EXPECT_EQ(image.pixelColor(x_of(1500), 262 + 24 + 12), yellow); // before injector 2's start
    EXPECT_EQ(image.pixelColor(x_of(16500), 262 + 3 * 24 + 12), olive); // injector 4
    EXPECT_EQ(image.pixelColor(x_of(16500), 262 + 4 * 24 + 12), yellow); // row 5 stays empty
    // Gas pulse 1 shifted by 1300 us: starts after petrol's start.
    EXPECT_EQ(image.pixelColor(x_of(600), 32 + 12), lime);
    EXPECT_EQ(image.pixelColor(x_of(2000), 32 + 12), dark_green);
    // Row lines in red between the rows.
    EXPECT_EQ(image.pixelColor(x_of(500), 262 + 191 - 24), QColor(Qt::red));
    // The field's background around the plot, the window's blue between the fields.
    EXPECT_EQ(image.pixelColor(84, 300), yellow);
    EXPECT_EQ(image.pixelColor(84, 100), lime);
}
