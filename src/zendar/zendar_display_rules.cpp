/*
 * Works out what the gauges, switch panel and tool windows show as plain values, leaving the
 * painting to the caller. Needle and spinner geometry both go through Point_At, and the numbers
 * shown as text end in Fixed_Text, so the locale's separator applies throughout. Switch_Panel
 * alone holds state between calls: a mode method sets the LEDs and the timer, Tick blinks or ends
 * that timer, and in gas mode its end lets the caller pass levels to Show_Level.
 */
#include "zendar/zendar_display_rules.h"
#include "calibration/calibration_map.h"
#include <QtCore/qnamespace.h>
#include <algorithm>
#include <cmath>
#include <numbers>

// The angle falls as the value rises, so the needle turns clockwise. On the RPM dial 4000 gives
// 300 - 4000 / (8000 / 240) = 180, straight up. Range and angle span must both be non-zero, since
// each ends up in a divisor.
double Needle_Angle(const Dial_Scale& scale, double value)
{
    return scale.Start_Deg - (value - scale.Min) / ((scale.Max - scale.Min) / (scale.Start_Deg - scale.End_Deg));
}

namespace
{
// A point at a radius from the centre (r, r); degrees from straight down, counter-clockwise on screen.
QPoint Point_At(int r, double degrees, int radius)
{
    const double rad = degrees * std::numbers::pi / 180;
    // Screen y grows downwards, so a positive cosine lies below the centre. Truncation rounds each
    // offset towards the centre, which keeps the point within the radius.
    return QPoint(r + int(std::trunc(std::sin(rad) * radius)), r + int(std::trunc(std::cos(rad) * radius)));
}
} // namespace

// With width 200 and the RPM dial at 4000, the tip radius is 100 - 15 = 85 and the base 7, giving
// (100, 15), (107, 100) and (93, 100).
std::array<QPoint, 3> Needle_Points(const Dial_Scale& scale, double value, int width)
{
    const int r = width / 2;
    auto pct = [r](int p) { return int(std::trunc(double(p) * r / 100)); };
    const double a = Needle_Angle(scale, value);
    auto at = [r](double degrees, int radius) { return Point_At(r, degrees, radius); };
    const int tip = r - pct(scale.Tip_Inset_Percent);
    const int base = pct(scale.Base_Percent);
    return { at(a, tip), at(a - 90, base), at(a + 90, base) };
}

void Switch_Panel::Off()
{
    Current = Mode::Off;
    Timer = 0;
    LED.fill(false);
}

void Switch_Panel::Petrol()
{
    Current = Mode::Petrol;
    Timer = 0;
    LED.fill(false);
    LED[6] = true;
}

void Switch_Panel::Automatic()
{
    Current = Mode::Automatic;
    LED.fill(false);
    LED[5] = true;
    LED[6] = true;
    // A running timer is what lets Tick blink LED 5; Off and Petrol set it to 0, so ticks change
    // nothing there.
    Timer = Blink_Ms;
}

void Switch_Panel::Gas()
{
    Current = Mode::Gas;
    LED.fill(false);
    for (int i = 1; i <= 5; ++i)
        LED[size_t(i)] = true;
    Timer = Gas_Hold_Ms;
}

void Switch_Panel::Tick(int work_state)
{
    if (Timer == 0)
        return;
    // While the controller still reports automatic (2) the timer keeps running, in gas mode too,
    // so the hold lasts until another state arrives. That first other state stops the timer, and
    // Follows_Level can then become true.
    if (work_state == 2) {
        LED[5] = !LED[5];
        return;
    }
    Timer = 0;
}

// Leaves the yellow LED 6 as it is and does not check the mode; the caller asks Follows_Level
// first.
void Switch_Panel::Show_Level(bool red, const std::array<bool, 5>& green)
{
    LED[0] = red;
    for (int i = 0; i < 5; ++i)
        LED[size_t(i + 1)] = green[size_t(i)];
}

double Software_Level_Value(uint32_t count)
{
    // Widened before the multiplication, because 32 bits would overflow from a count of 134217728.
    return double(uint64_t(count) * 32) / 3600000000.0;
}

QString Fixed_Text(double value, int decimals, const QLocale& locale)
{
    return locale.toString(value, 'f', decimals);
}

QString Work_Hours_Text(int minutes, const QLocale& locale)
{
    return Fixed_Text(minutes / 60.0, 2, locale);
}

int Injector_Buttons_For(int inject_num)
{
    // Counts between the real ones round down and small ones up: 7 gives 6 buttons, 2 gives 4.
    if (inject_num >= 8)
        return 8;
    return std::clamp(inject_num, 4, 6);
}

int Injector_Hot_Key_Button(int key)
{
    static constexpr int Keys[] = { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B, Qt::Key_N };
    for (int i = 0; i < 6; ++i)
        if (Keys[i] == key)
            return i + 1;
    return 0;
}

QString Map_Offset_Text(const Calibration_Map_Class& map, const QLocale& locale)
{
    // The integer division drops the last digit before formatting, so 1239 shows as 1.23 and is
    // not rounded up to 1.24.
    return Fixed_Text((map.CLB_Gas_Points[0] / 10) / 100.0, 2, locale);
}

QString Map_Angle_Text(const Calibration_Map_Class& map, const QLocale& locale)
{
    constexpr int Angle_Petrol_Us = 10000;
    const int last = std::clamp(map.CLB_Last_Point, 0, CLB_Points_Max - 1);
    const int gas0 = map.CLB_Gas_Points[0];
    for (int i = 0; i < last; ++i) {
        const int p0 = map.CLB_Petrol_Points[size_t(i)];
        const int p1 = map.CLB_Petrol_Points[size_t(i + 1)];
        // Requiring p1 > p0 skips segments of no length, which would divide by zero. When a point
        // lies exactly at 10 ms, the earlier segment wins.
        if (p0 <= Angle_Petrol_Us && Angle_Petrol_Us <= p1 && p1 > p0) {
            const double slope
                = double(map.CLB_Gas_Points[size_t(i + 1)] - map.CLB_Gas_Points[size_t(i)]) / double(p1 - p0);
            // The slope counts without its sign. Petrol 8000 to 12000 with gas 9000 to 14000 gives
            // 5000 / 4000 = 1.25, then 12500 over gas0, shown as 1.25.
            const int g = int(std::lround(std::fabs(slope) * Angle_Petrol_Us)) + gas0;
            return Fixed_Text((g - gas0) / double(Angle_Petrol_Us), 2, locale);
        }
    }
    // Also reached when the map starts above 10 ms.
    return Fixed_Text(0, 2, locale);
}

std::vector<QPoint> Diagram_Points(const Calibration_Map_Class& map, int width, int height)
{
    std::vector<QPoint> points;
    const int last = std::clamp(map.CLB_Last_Point, 0, CLB_Points_Max - 1);
    // A range of zero or less gives factor 0, which puts the points on the picture's edge instead
    // of dividing by zero.
    const double horizontal = map.CLB_Petrol_Range > 0 ? double(width) / map.CLB_Petrol_Range : 0;
    const double vertical = map.CLB_Gas_Range > 0 ? double(height) / map.CLB_Gas_Range : 0;
    for (int i = 0; i <= last; ++i)
        points.emplace_back(int(std::trunc(map.CLB_Petrol_Points[size_t(i)] * horizontal)),
            height - int(std::trunc(map.CLB_Gas_Points[size_t(i)] * vertical)));
    return points;
}

// With thresholds 100 to 500 in steps of 100, a reading of 250 lights greens 0 and 1, or greens 2
// to 4 when inverted. Red needs the reading beyond every threshold: 50 normally, 600 when
// inverted.
Pult_Level Pult_Level_For(int reading, const std::array<int, 5>& levels, bool invert)
{
    Pult_Level lit;
    bool beyond_all = true;
    for (size_t i = 0; i < 5; ++i) {
        lit.Green[i] = invert ? reading < levels[i] : reading >= levels[i];
        beyond_all = beyond_all && (invert ? reading > levels[i] : reading < levels[i]);
    }
    lit.Red = beyond_all;
    return lit;
}

int Next_Spinner_Step(int step)
{
    return step + 1 >= Spinner_Spokes || step + 1 < 0 ? 0 : step + 1;
}

QPoint Spinner_Spoke_End(int index, int width)
{
    const int r = width / 2;
    // Spokes advance clockwise: 0 points straight down, 10 straight up, and 20 reaches 0 degrees,
    // the same place as spoke 0.
    return Point_At(r, 360 - 18.0 * index, r);
}

int Dial_Intervals(const Dial_Scale& scale)
{
    return scale.Max - scale.Min == 8000 ? 8 : 10;
}

std::vector<Dial_Number> Dial_Numbers(const Dial_Scale& scale, const QLocale& locale)
{
    // The unit each dial's value label shows: thousands of rpm, degrees, volts and bar.
    double divisor = 100;
    int every = 4;
    int decimals = 1;
    // The dials are told apart by their range alone, so a changed or added range in Zendar_Dials
    // can fall under another dial's rules. Pressure takes the defaults: ticks 0, 4, 8 and 10 read
    // 0.0, 1.0, 2.0 and 2.5.
    if (scale.Max - scale.Min == 8000) {
        divisor = 1000;
        every = 1;
        decimals = 0;
    } else if (scale.Min < 0) {
        divisor = 10;
        // Ticks 0, 5 and 10 of -550 to 1750 read -55, 60 and 175.
        every = 5;
        decimals = 0;
    } else if (scale.Min > 0) {
        every = 2;
        decimals = 0;
    }
    const int intervals = Dial_Intervals(scale);
    std::vector<Dial_Number> numbers;
    for (int i = 0; i <= intervals; ++i) {
        // The scale's end is always numbered.
        if (i % every != 0 && i != intervals)
            continue;
        const double value = scale.Min + i * (scale.Max - scale.Min) / intervals;
        numbers.push_back({ scale.Start_Deg - i * (scale.Start_Deg - scale.End_Deg) / intervals,
            Fixed_Text(value / divisor, decimals, locale) });
    }
    return numbers;
}

QRect Tool_Window_Place(const Tool_Window_Place_Input& in)
{
    const QSize room = (in.Area.size() - in.Frame).expandedTo(QSize(1, 1));
    // The client grows but does not shrink to the wanted size; bounding comes last, so the
    // screen's room wins over both.
    const QSize client = in.Client.expandedTo(in.Wanted).boundedTo(room);
    const QSize outer = client + in.Frame;
    QPoint top_left = in.Position;
    if (in.First)
        top_left = in.Over.center() - QPoint(outer.width() / 2, outer.height() / 2);
    // QRect's right() is the last pixel inside, hence the + 1. The max keeps the upper limit from
    // falling below the lower one when the frame is larger than the area, as std::clamp requires.
    const int right_most = std::max(in.Area.left(), in.Area.right() + 1 - outer.width());
    const int lowest = std::max(in.Area.top(), in.Area.bottom() + 1 - outer.height());
    top_left.setX(std::clamp(top_left.x(), in.Area.left(), right_most));
    top_left.setY(std::clamp(top_left.y(), in.Area.top(), lowest));
    return { top_left, client };
}
