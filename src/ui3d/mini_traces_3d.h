#pragma once
#include "link/live_state.h"
#include <QString>
#include <optional>
#include <vector>

// The lambda trace, the two-trace mini oscilloscope and the injector-time zone bar: their buffers, scales and
// geometry. The windows draw them.

// One trace buffer of y positions in an image of the given size; the oldest point goes when it is full.
struct Trace_Buffer_3D {
    int Capacity = 150;
    double Height = 0, Width = 0;
    double Scale = 0; // pixels per unit
    double Step = 0; // pixels per point
    int Count = -1; // -1 empty
    std::vector<double> Y;
    void Set_Scale(double maximum);
    void Clear();
    void Push(double value); // one sample: y = height - 2 - value x scale
};

class Lambda_Trace_3D
{
public:
    void Set_Image(double width, double height) { Trace.Width = width, Trace.Height = height; }
    void Set_Capacity(int capacity);
    void Reset(); // maximum 100 and cleared
    void Rescale(); // scales recomputed, cleared
    // A lambda above the maximum raises it and starts the trace afresh.
    void Add_Sample(int lambda);
    int Maximum = 100;
    Trace_Buffer_3D Trace;
};

enum class OSC_Kind_3D { Gas, Petrol, Temp_Gas, Temp_Vap, Press_Vap, Press_Coll, Press_Diff, RPM, Power };
inline constexpr int OSC_Kinds_3D = 9;

struct OSC_Words_3D {
    QString Gas, Petrol, TempGas, TempVap, PressVap, PressColl, PressDiff, RPM, Power;
    QString Ms, Degree, Bar, Volt, RPM_Unit;
};

int Mini_OSC_Value(int kind, const Live_State& live, int petrol_range, int gas_range);
QString Mini_OSC_Value_Text(
    int kind, const Live_State& live, int petrol_range, int gas_range, const OSC_Words_3D& words, QChar decimal_point);
QString Mini_OSC_Name_Text(int kind, const OSC_Words_3D& words);
const char* Mini_OSC_Colour_Item(int kind);

// The channel kind at a position of the full list (-1: none). The KR model has no manifold or differential
// pressure and no gas temperature: its list is Gas, Petrol, TempVap, RPM, Power.
int KR_3D_Map_Channel(int position, bool kr_model);
std::vector<int> Mini_OSC_Full_List(bool kr_model);
std::vector<int> Mini_OSC_Partners(int kind, bool kr_model);

class Mini_OSC_3D
{
public:
    bool KR_Model = false;
    int First = -1, Second = -1;
    bool Partner_Pending = false;
    std::vector<int> List; // the kinds the combo box offers, in its order
    int Maximum = 0;
    Trace_Buffer_3D Trace1, Trace2;

    Mini_OSC_3D() { Fill_List(); }
    void Fill_List();
    void Set_Image(double width, double height);
    void Set_Capacity(int capacity);
    // A pick at a position of the current list.
    void Choose(int position);
    void Clear_Choice(); // "S"
    void Reset();
    // The maximum rose: the kept points are scaled to the new maximum.
    void Rescale(int new_maximum);
    // Values of the set channels; true when the maximum rose with this sample.
    bool Add_Sample(int value1, int value2);
};

// Sorvik's zone bar: five rectangles and the 4-pixel marker over the idle range of the injector type.
struct Zone_Bar_3D {
    bool Valid = false;
    int Bar_Width = 0;
    int Lower = 0; // microseconds at the bar's left end
    double K = 0; // pixels per microsecond
    struct Rect {
        int Left = 0, Width = 0;
    };
    Rect Red_L, Yellow_L, Green, Yellow_R, Red_R;
    static constexpr int Marker_Width = 4;
    bool Bar_Visible(int rpm) const;
    // Nothing when the marker is hidden; a left edge of -3 .. -1 is on the bar (r = 0 .. 2 less 3).
    std::optional<int> Marker_Left(int live_gas) const;
};
Zone_Bar_3D GEN_Jets_3D_Prepare(int range_min, int range_max, int bar_width);
