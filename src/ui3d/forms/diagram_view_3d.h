#pragma once
#include "calibration/calibration_map_editor.h"
#include "config/request_code.h"
#include "link/live_state.h"
#include "ui3d/diagram_3d.h"
#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <functional>
#include <vector>

class Vector_Item;
class Vector_Circle;
class Vector_Line;
class Vector_Label;
class Vector_Button;
class Vector_Rectangle;
class Vector_Panel;

// What the diagram asks of the program.
class Diagram_Services_3D
{
public:
    virtual ~Diagram_Services_3D() = default;
    virtual bool Connected() const = 0;
    // The main window is up (nothing is drawn before).
    virtual bool Ready() const = 0;
    // Sends the map (pending 4, the save stamp, the gauge).
    virtual void Transmit() = 0;
    // The cause is the fitter's action behind the request (Read for a reading); the link's gate drops a write without
    // one.
    virtual void Set_Pending(Request_Code code, Request_Cause cause) = 0;
    // True when the connected controller takes no map from this program (the program has told the fitter why);
    // the diagram then sends nothing and shows the curve as it was.
    virtual bool Map_Write_Refused() = 0;
    virtual QColor Colour(const char* item) const = 0;
    virtual QString Text(const QString& key) const = 0;
    virtual bool KR_Model() const = 0;
    virtual bool MAP_Lines() const = 0;
    virtual int RPM_Constant() const = 0;
    // The manifold pressure of MAP point k in 1/100 bar.
    virtual int MAP_Point_Pressure(int k) const = 0;
    virtual QChar Decimal_Point() const = 0;
    // The position line of the window.
    virtual void Show_Position(const QString& text) = 0;
    // The main window's deferred actions (1 closes the message panel, 2 and 3 remove the record marks); the
    // program runs them back through `Run_Deferred`.
    virtual void Queue_Action(int action, int delay_ms) = 0;

    // Built and freed groups (the fonts follow them).
    virtual void Group_Built(int /*font_id*/) { }
};

// The calibration diagram's objects on the main window and their handlers: built and freed only at their
// triggers; a reply moves, recolours and relabels them.
class Diagram_View_3D : public QObject
{
    Q_OBJECT
public:
    Diagram_View_3D(
        Vector_Item& diagram, Calibration_Map_Class& map, const Live_State& live, Diagram_Services_3D& services);
    ~Diagram_View_3D() override;

    Calibration_Map_Class& Map;
    Calibration_Map_Editor Editor;
    Diagram_Selection_3D Selection;
    Diagram_History_3D History;
    Transmit_Phases_3D Phases;
    Max_RPM_Record_3D Max_RPM;
    Min_Petrol_Record_3D Min_Petrol;
    bool View_MAP = true;
    bool View_Min_Petrol = false;
    bool View_Max_RPM = false;
    bool Idle_Ticked = false;
    bool Idle_Pair = false;

    void CLB_3D_Create_Diagram_Objects();
    void CLB_3D_Free_Diagram_Objects();
    bool Objects_Built() const { return Built; }
    void CLB_3D_Layout_Diagram_Curve();
    void CLB_3D_Draw_Diagram();
    void CLB_3D_Redraw_Diagram();
    void CLB_3D_Positions_To_Values();
    // The map was read or loaded: the node count may have changed, and a refused send puts back this curve.
    void Map_Changed();
    // The map is drawn again as it is in memory (the node count may have changed).
    void Show_Map();
    // The controller identified keeps a map that is not read here, and the curve in memory is another
    // controller's: no curve is shown (nor a node taken) until a map is read or loaded (Map_Changed).
    void Hide_Curve();
    bool Curve_Hidden() const { return Hidden; }
    // Another kind of controller was identified: the right-hand pressure scale goes for the KR model and comes
    // back for the others.
    void KR_Model_Changed();

    void CLB_3D_Select_Node(int node, int button);
    void CLB_3D_Release_Node(int button);
    void CLB_3D_Move_Selected(double dy, double dx);
    QString Position_Text() const { return Position_Line; }
    // Digits, arrows and Esc; true when the key was the diagram's.
    bool Key(int key);
    // A point-move button: one or two steps.
    void Button_Step(Map_Arrow first, int second = -1);

    void CLB_3D_Save_Diagram_History();
    void CLB_3D_History_Back();
    void CLB_3D_History_Forward();
    void CLB_3D_Open_History_Popup(double x, double y);
    void CLB_3D_Close_History_Popup();
    Vector_Panel* History_Popup() const { return Popup; }

    void CLB_3D_Map_Control_Count();
    void Message_Yes();
    void Message_No();
    int Message_Step = 0;
    QString Message_Key;
    bool Message_Open() const { return Message != nullptr; }
    void CLB_3D_Close_Message_Panel();
    // Where the message panel goes (the window's layout); unset: on the diagram.
    Vector_Item* Message_Parent = nullptr;
    QRectF Message_Area;

    void Clear_MAP_Gas() { Clear_MAP(Request_Code::Clear_MAP_Gas); }
    void Clear_MAP_Petrol() { Clear_MAP(Request_Code::Clear_MAP_Petrol); }
    void Set_Min_Petrol_View(bool on);
    void Set_Max_RPM_View(bool on);
    enum Deferred { Close_Message = 1, Remove_Min_Petrol = 2, Remove_Max_RPM = 3 };
    void Run_Deferred(int action);
    // A colour of the diagram was chosen (the items counted from 1), or all were set back.
    void Colour_Chosen(int item);
    void Refresh_Colours();

    // The transmit timer's clock; tests hand in their own.
    std::function<long long()> Now_Ms;
    QTimer Timer_CLB_3D_Transmit;
    QTimer Timer_CLB_3D_Btn;
    void Transmit_Timer_Fired();
    void CLB_3D_Restart_Transmit_Timer();

    // The items, named as the window names them.
    std::vector<Vector_Circle*> Node_Circles;
    std::vector<Vector_Line*> Segments;
    std::vector<Vector_Circle*> Corrected_Circles;
    std::vector<Vector_Line*> Corrected_Segments;
    std::vector<Vector_Circle*> MAP_Gas_Points, MAP_Petrol_Points;
    std::vector<Vector_Line*> MAP_Gas_Lines, MAP_Petrol_Lines;
    std::vector<Vector_Rectangle*> MAP_Pair_Lines;
    Vector_Circle* Gas_Mark = nullptr;
    Vector_Circle* Vacuum_Mark = nullptr;
    std::vector<Vector_Line*> Frame_Lines;
    Vector_Item* Min_Petrol_Mark = nullptr;
    Vector_Item* Max_RPM_Mark = nullptr;
    Diagram_Size_3D Size() const;

private:
    void Build_Scales();
    void Build_Nodes();
    void Node_Down(int node, Qt::MouseButton button, QPointF position);
    void Node_Move(int node, Qt::MouseButtons buttons, QPointF position);
    void Node_Up(int node, Qt::MouseButton button, QPointF position);
    void Area_Down(Qt::MouseButton button, QPointF position);
    void Area_Move(Qt::MouseButtons buttons, QPointF position);
    void Area_Up(Qt::MouseButton button, QPointF position);
    void Draw_MAP_Points();
    void Free_MAP_Points();
    void Create_Corrected_Curve();
    void Free_Corrected_Curve();
    void Show_Neighbour_Frame();
    void Hide_Neighbour_Frame();
    void Draw_Records(double live_x);
    void Free_Min_Petrol_Mark();
    void Free_Max_RPM_Mark();
    void Defer(int action, int delay_ms);
    Vector_Item* Build_Mark(const char* name, const char* colour, double x, double top_y, const QString& text,
        bool right_aligned, bool label_at_bottom, std::function<void()> reset);
    void Apply_History_Entry();
    void Clear_MAP(Request_Code code);
    // Before a change by the fitter: keeps the curve as it stood unless a change already waits to be sent.
    void Keep_Curve_Before_Change();
    // A refused send: the curve goes back to what it was before the change.
    void Put_Curve_Back();
    void Open_Message_Panel(bool with_no, const QString& key);
    void Show_Node_Info();
    void Show_Pointer_Info(double y, double x);
    void Redraw_When_Offline();
    int Nodes() const { return Hidden ? 0 : Map.CLB_Last_Point + 1; }
    QColor Colour(const char* item) const { return Services.Colour(item); }

    Vector_Item& Diagram;
    const Live_State& Live;
    Diagram_Services_3D& Services;
    bool Built = false;
    std::vector<Vector_Item*> Scale_Items;
    // The diagram size and ranges the scales were last built for.
    Diagram_Size_3D Scales_Built_For;
    // The scales were built for the KR model (without the pressure scale).
    bool Scales_Built_For_KR = false;
    Vector_Rectangle* Area = nullptr;
    bool Dragging = false;
    QPointF Grab;
    Vector_Panel* Popup = nullptr;
    Vector_Panel* Message = nullptr;
    QString Position_Line;
    int Built_Nodes = 0;
    bool Hidden = false;
    // Counts the builds of the curve's items, and the count the MAP points were last built over.
    int Curve_Builds = 0;
    int MAP_Points_Over = -1;
    QElapsedTimer Clock;
    std::array<int, Diagram_Nodes_Max> Corrected {};
    std::array<int, Diagram_Nodes_Max> Petrol_Before_Change {};
    std::array<int, Diagram_Nodes_Max> Gas_Before_Change {};
};
