#pragma once
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// One dial: its range, the angles of its scale ends (degrees from straight down, counter-clockwise on screen)
// and the needle's tip inset and base half-width in percent of the radius.
struct Dial_Scale {
    double Min = 0;
    double Max = 0;
    double Start_Deg = 0;
    double End_Deg = 0;
    int Tip_Inset_Percent = 0;
    int Base_Percent = 0;
};

namespace Zendar_Dials
{
inline constexpr Dial_Scale RPM { 0, 8000, 300, 60, 15, 7 };
inline constexpr Dial_Scale Pressure { 0, 250, 305, 55, 20, 6 };
inline constexpr Dial_Scale Temperature { -550, 1750, 322, 38, 20, 6 };
inline constexpr Dial_Scale Power { 800, 1800, 280, 80, 20, 6 };
} // namespace Zendar_Dials

// The dial's scale: its tick intervals (every 1000 rpm on the RPM dial, tenths of the range elsewhere) and the
// numbers printed at its marked ticks, in the unit of the dial's value label.
struct Dial_Number {
    double Deg = 0;
    QString Text;
};
int Dial_Intervals(const Dial_Scale& scale);
std::vector<Dial_Number> Dial_Numbers(const Dial_Scale& scale, const QLocale& locale = QLocale());

// The needle's angle for a value; values outside the range point beyond the scale ends.
double Needle_Angle(const Dial_Scale& scale, double value);
// The needle's triangle in a square picture of `width`: tip, then the two base points.
std::array<QPoint, 3> Needle_Points(const Dial_Scale& scale, double value, int width);

// The wait spinner: 21 spokes drawn from the centre, the current one in red; after spoke 20 comes spoke 0.
inline constexpr int Spinner_Spokes = 21;
inline constexpr int Spinner_Design_Size = 44;
int Next_Spinner_Step(int step);
// The outer end of spoke `index` in a square picture of `width` (angles as the dials': 360 - 18 x index degrees).
QPoint Spinner_Spoke_End(int index, int width);

// The switch panel's LEDs: 0 red, 1..5 green (1 right end, 5 left end), 6 yellow; and its blink timer.
class Switch_Panel
{
public:
    enum class Mode { Off, Petrol, Automatic, Gas };
    static constexpr int Blink_Ms = 500;
    static constexpr int Gas_Hold_Ms = 2000;

    void Off();
    void Petrol();
    void Automatic();
    void Gas();
    // A tick of the panel's timer with the controller's work state.
    void Tick(int work_state);
    // The timer's interval while it runs; 0 when it is off.
    int Timer_Ms() const { return Timer; }
    // In gas mode, after the hold: the LEDs follow the level.
    bool Follows_Level() const { return Current == Mode::Gas && Timer == 0; }
    void Show_Level(bool red, const std::array<bool, 5>& green);
    const std::array<bool, 7>& Lit() const { return LED; }
    Mode Current_Mode() const { return Current; }

private:
    std::array<bool, 7> LED {};
    Mode Current = Mode::Off;
    int Timer = 0;
};

// The SOFTWARE level sensor's consumption count in the unit the configuration shows (count x 32 / 3.6e9).
double Software_Level_Value(uint32_t count);

// A fixed-point text with the locale's decimal separator.
QString Fixed_Text(double value, int decimals, const QLocale& locale = QLocale());
// Work hours from the controller's minutes counter: minutes / 60 with 2 decimals.
QString Work_Hours_Text(int minutes, const QLocale& locale = QLocale());

// The per-cylinder gas-injector buttons that exist for an injector count (4, 5, 6 or 8).
int Injector_Buttons_For(int inject_num);
// The button (1..6) a hot key toggles, 0 for other keys; Qt key codes.
int Injector_Hot_Key_Button(int key);

class Calibration_Map_Class;

// The calibration map's offset: the gas time of point 0 in milliseconds, 2 decimals.
QString Map_Offset_Text(const Calibration_Map_Class& map, const QLocale& locale = QLocale());
// The map's angle: the slope of the segment that holds petrol time 10 ms, 2 decimals; 0.00 when the map ends
// below 10 ms.
QString Map_Angle_Text(const Calibration_Map_Class& map, const QLocale& locale = QLocale());
// The map's points in a picture of this size (petrol to the right, gas up).
std::vector<QPoint> Diagram_Points(const Calibration_Map_Class& map, int width, int height);

// The switch panel's level LEDs for a level reading (0..1023) and the five thresholds: green i lit at or above
// threshold i (below it when inverted); red lit when the reading is below all five (above all when inverted).
struct Pult_Level {
    bool Red = false;
    std::array<bool, 5> Green {};
    bool operator==(const Pult_Level&) const = default;
};
Pult_Level Pult_Level_For(int reading, const std::array<int, 5>& levels, bool invert);

// Where a tool window (injection view, oscilloscope, calibration map) shows: its client grows to what its layout
// asks for within the screen's work area less the frame; the first time it is centred over the main window's
// frame, later it keeps its place; either way its frame stays inside the work area.
struct Tool_Window_Place_Input {
    QRect Area; // the screen's work area
    QSize Client; // the window's client now
    QSize Wanted; // what its layout asks for
    QSize Frame; // frame size less client size
    QPoint Position; // the frame's top left now
    QRect Over; // the main window's frame
    bool First = false;
};
// The frame's top left and the client's size.
QRect Tool_Window_Place(const Tool_Window_Place_Input& in);
