#pragma once
#include "calibration/calibration_map.h"

#include <QByteArray>

#include <array>

// Editing rules of the calibration map, free of windows: picking, moving a
// point with the hinge, the corner of the last point and the gas check, the
// keyboard, the factor view and map control. The charts of the three
// programs map pixels to times and draw; everything else happens here.

// What differs between the programs' editors.
struct Map_Editor_Options {
    int Pick_Tolerance_Pixels = 6;
    // Where the plotting area lies in the image, in pixels from its left and top edges.
    int Plot_Left = 30;
    int Plot_Top = 20;
};

// Zendar's map window: points are picked within 3 pixels, and its plotting area starts 24 pixels from the left.
inline constexpr Map_Editor_Options Zendar_Map_Editor_Options { 3, 24, 20 };

enum class Map_Cursor { Default, Vertical_Resize, Move_All, Vertical_Split, Horizontal_Split };
enum class Map_Arrow { Left, Right, Up, Down };

// The boxes of map control; the page shows them, tests answer them.
class Map_Control_Questions
{
public:
    virtual ~Map_Control_Questions() = default;
    virtual void Warning(const QString& text_key) = 0;
    virtual bool Ask(const QString& text_key) = 0;
    // The proposal is ready to be drawn over the map before the second question.
    virtual void Show_Proposal() { }
};

class Calibration_Map_Editor
{
public:
    explicit Calibration_Map_Editor(Calibration_Map_Class& map, Map_Editor_Options options = {});

    Calibration_Map_Class& Map;
    Map_Editor_Options Options;

    void Set_Firmware(int firmware_version);
    bool Free_Gas_Order = true;
    bool Idle_Pair = true;

    // The plotting area in pixels (the image less 60 x 40).
    void Set_Plot_Size(int width, int height);
    int Plot_Width = 1;
    int Plot_Height = 1;
    int X_Of_Petrol(int petrol) const;
    int Y_Of_Gas(int gas) const;
    int Petrol_Of_X(int x) const;
    int Gas_Of_Y(int y) const;
    // The same from and to positions in the image, the plotting area's offset included.
    int Image_X_Of_Petrol(int petrol) const { return Options.Plot_Left + X_Of_Petrol(petrol); }
    int Image_Y_Of_Gas(int gas) const { return Options.Plot_Top + Y_Of_Gas(gas); }
    int Petrol_Of_Image_X(int x) const { return Petrol_Of_X(x - Options.Plot_Left); }
    int Gas_Of_Image_Y(int y) const { return Gas_Of_Y(y - Options.Plot_Top); }

    // Mouse, with times already converted from the pixel position.
    void Mouse_Down(bool left_button);
    void Mouse_Move(int petrol, int gas);
    void Mouse_Up(int petrol, int gas);
    // The 200 ms window after a press while hinge marking is armed; the chart
    // owns the timer and reports its tick.
    bool Timer_KnikPoint_Running = false;
    void Timer_KnikPointTimer() { Timer_KnikPoint_Running = false; }

    // Picks a point (not dragging a selected one) or moves the selected one.
    void CLB_Move_Point(int petrol, int gas);

    // Keys: digits select or release a point; with O armed a digit is a left
    // click, with P held a right click (hinge marking).
    void CLB_Key_Select_Point(int point);
    bool CLB_Key_Move_Point(Map_Arrow arrow);
    void Key_Digit(int point, bool point_editor);
    void Key_Arrow(Map_Arrow arrow);
    void Key_Release(); // Esc
    void Key_Arm_Left_Click(); // O
    void Key_Hold_P(bool held);
    bool Left_Click_Armed = false;
    bool P_Held = false;

    void Set_Idle_Marking(bool on);
    bool Idle_Marking = false;

    // Editing state.
    int CLB_Break_Point = 0;
    bool Dragging = false;
    bool Key_Selection = false;
    bool Right_Marking = false;
    bool Hinge_Mode = false;
    int Origin_Petrol = 0;
    int Origin_Gas = 0;
    Map_Cursor Cursor = Map_Cursor::Default;
    // Whether the point may be picked (idle marking holds the idle point and,
    // with the pair capability, the one before it).
    bool Pickable(int point) const;
    int Last() const { return Map.CLB_Last_Point; }

    // Factor view.
    std::array<int, CLB_Points_Max> Factors {};
    std::array<int, CLB_Points_Max> Factor_Backup {};
    int Factor_Selected = -1;
    int Factor_Step = 2000; // CLB_Gas_Range x 2 / 25
    void Compute_Factors();
    // Rebuilds the gas times of the points whose factor or petrol time changed since the factors were computed.
    void Map_From_Factors();
    // Applies the view (after CLB_Diagram changed).
    void CLB_Switch_Diagram(bool on);
    // Axis after a factor drag: 25000 or top + 1000.
    void Factor_Axis_After_Edit();
    // Axis while drawing: 25000 or top + 2000; true when it changed.
    bool Factor_Axis_While_Drawing();
    void Factor_Move_Point(int petrol, int factor);
    void Factor_Key_Select_Point(int point);
    bool Factor_Key_Move_Point(Map_Arrow arrow);

    // Sorvik's diagram edits its nodes directly: a node goes where it is put, held on the 50 us grid, inside the
    // axes and between its neighbours; no hinge, no corner, nothing else moves. True when the node changed.
    bool CLB_Move_Node(int petrol, int gas);
    // An arrow key or point-move button: 50 us on its axis times the repeat counter. A step while the 300 ms
    // repeat timer still runs raises the counter (at most 20); the window restarts the timer on every step and
    // reports its expiry. Only while the step permission is set (a node chosen by a digit or a move button).
    bool CLB_Step_Node(Map_Arrow arrow);
    void Step_Timer_Expired();
    bool Step_Permission = false;
    bool Step_Timer_Running = false;
    int Step_Repeat = 1;
    // Sorvik's slopes: a segment of equal petrol times has slope 0 and the factor 1.875, any other factor 1.
    void CLB_Compute_Slopes();
    std::array<double, CLB_Points_Max> Slope_Factors {};
    // Sorvik's corrected curve from the collected corrections: the map control's first method with the tail
    // extended, into Corrected_Map.
    void CLB_Corrected_Curve(int inject_range_ms);

    // Map control.
    std::array<int, CLB_Points_Max> Correction_Sums {};
    std::array<int, CLB_Points_Max> Correction_Counts {};
    std::array<int, CLB_Points_Max> Corrected_Map {};
    bool Corrected_Present() const;
    // Runs the tool; true when the corrected map was accepted (the caller sends it).
    bool CLB_Map_Control(Map_Control_Questions& questions, bool method1, bool method2, int inject_range_ms);
    // The steps on their own: collecting answers the warning key, or empty when
    // a proposal can be computed.
    QString Collect_Corrections();
    void Method_1(bool extrapolate, int inject_range_ms);
    void Method_2();

private:
    void Pick(int petrol, int gas);
    // The first pickable point within the pick tolerance of the position, -1 none.
    int Point_At(int petrol, int value, const std::array<int, CLB_Points_Max>& values) const;
    void Key_Select(int point, bool factor);
    void Select(int point);
    void Move_Selected(int a, int b);
    void Rescale_Gas(int moved, int target, int anchor, int first, int last);
    void Rescale_Petrol(int anchor, int target);
    void Turn_Corner(int target_petrol, int anchor);
    void Gas_Check();
    void Hinge_Marking(int point);
    void Rescale_Factors(int moved, int target, int anchor, int first, int last);
    void Set_Factor_Axis(int range);
    int Anchor_Idle_Or_Hinge() const;
    std::array<int, CLB_Points_Max> Petrol_Backup {};
    bool Border_Backup = true;
    int Factor_Origin_Petrol = 0;
    int Factor_Origin = 0;
    // The factors and petrol times as last computed from the map or rebuilt into it, and each point's own factor
    // (point 0 shows point 1's).
    std::array<int, CLB_Points_Max> Shown_Factors {};
    std::array<int, CLB_Points_Max> Shown_Petrol {};
    std::array<int, CLB_Points_Max> Own_Factors {};
};
