#pragma once
#include "config/request_code.h"
#include "link/live_state.h"
#include "ui3d/injector_rows_3d.h"
#include <QColor>
#include <QGraphicsObject>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class Vector_Button;
class Vector_Callout;
class Vector_Label;
class Vector_Panel;
class Vector_Rectangle;

// What the injector rows need of the program: the deferred actions, the colours, the texts and the link.
class Injector_Panels_3D_Services
{
public:
    virtual ~Injector_Panels_3D_Services() = default;
    virtual void Queue_Action(uint8_t action, int delay_ms) = 0;
    virtual QColor Colour(const char* key) const = 0;
    virtual QString Lang_Text(const QString& key) const = 0;
    virtual bool Connected() const = 0;
    // The cause is the fitter's action behind the request (Read for a reading); the link's gate drops a write without
    // one.
    virtual void Set_Pending_Request(Request_Code request, Request_Cause cause) = 0;
    // The buttons as the force request reads them.
    virtual void Forced_Injectors(const std::array<bool, Live_Cylinders>& down) = 0;
    virtual void Equalise() = 0;
    // Why the controller takes no command from these buttons ("" while it does): they are disabled with it as their
    // hint, and a key or press that comes anyway is refused.
    virtual QString Not_Served() const = 0;
    // A press the controller would not take: the fitter is told why.
    virtual void Tell_Not_Served() = 0;

    // The rows' items were built (the fonts follow them).
    virtual void Font_Update(int /*id*/) { }
    // A left press on a petrol label opens its floating indicator (kind 10 on petrol, 11 on gas).
    virtual void Open_Indicator(int /*kind*/) { }
};

// The rows of the Control window's petrol and gas panels: lights, average labels and bars per cylinder, the
// cylinder buttons that force gas injectors, "*" for all of them, "=" and the two "D"/"V" buttons. The rows are
// built for the cylinder count; a reply only moves, resizes and relabels them.
class Injector_Panels_3D : public QObject
{
    Q_OBJECT
public:
    Injector_Panels_3D(Vector_Panel& petrol, Vector_Panel& gas, Injector_Panels_3D_Services& services);
    ~Injector_Panels_3D() override;

    struct Row {
        Vector_Button* Cylinder = nullptr;
        Vector_Callout* Frame = nullptr;
        Vector_Rectangle* Gas_Light = nullptr;
        Vector_Label* Gas_Label = nullptr;
        Vector_Rectangle* Gas_Bar = nullptr;
        Vector_Rectangle* Petrol_Light_1 = nullptr;
        Vector_Label* Petrol_Label_1 = nullptr;
        Vector_Rectangle* Petrol_Light_2 = nullptr;
        Vector_Label* Petrol_Label_2 = nullptr;
        Vector_Rectangle* Petrol_Bar = nullptr;
    };

    void Inject_3D_Build_Panels(int cylinders);
    // The colours were picked again: every row's lights, bars and frame take them now (the gas bars take the
    // preheat colour again at the next reply that reports it).
    void Recolour();
    void Inject_3D_Free_Panels();
    // One data reply: bars, labels and lights. `blinking`: the averaging blink owns the lights.
    void Inject_3D_Update_Bars(const Live_State& live, bool preheat, bool blinking);
    // Deferred action 4.
    void Inject_3D_Apply_Buttons();
    bool Inject_3D_Any_On();
    void Inject_3D_Set_All(bool down);
    // The buttons force while `on` (a controller answers); with mono injection only the all-injectors button does.
    // While a run owns the injectors they stay disabled whatever `on` says.
    void Inject_3D_Enable_Buttons(bool on);
    // An automatic calibration runs: it forces the injectors itself, and a click would disturb what it measures.
    void Set_Run_Owns_Injectors(bool owned);
    // The adjustment mode or a run owns the injectors: the buttons and keys force nothing.
    bool Injectors_Owned() const { return Adjustment_Mode || Run_Owned; }
    void Inject_3D_Set_Mono_Injection(bool mono);
    bool Mono_Injection() const { return Mono; }
    // Deferred actions 5 and 6.
    void Inject_3D_Toggle_Petrol_View();
    void Inject_3D_Toggle_Gas_View();
    void Inject_3D_Show_Big_Button();
    void Inject_3D_Remove_Big_Button();
    // Hot keys: 0 flips "*", 1..8 a cylinder button (nothing above the rows built).
    void Toggle_Injector(int n);
    // The equalise hint: "=" enabled and framed.
    void Show_Equalise(bool on);

    int Rows_Built() const { return int(Rows.size()); }
    const Row& Row_At(int i) const { return Rows[size_t(i)]; }
    const Inject_3D_Rows& Geometry() const { return Rows_Geometry; }
    bool Petrol_Time_Axis() const { return Petrol_View; }
    bool Gas_Time_Axis() const { return Gas_View; }
    bool Single_Selected() const { return Buttons.Single_Selected; }
    Vector_Button* All_Button() const { return All; }
    Vector_Callout* All_Frame() const { return All_Frame_; }
    Vector_Button* Equalise_Button() const { return Equalise; }
    Vector_Callout* Equalise_Frame() const { return Equalise_Frame_; }
    Vector_Button* Petrol_View_Button() const { return Petrol_D; }
    Vector_Button* Gas_View_Button() const { return Gas_D; }
    Vector_Button* Big_Button() const { return Big; }
    QTimer& Timer_Big_Gas_Btn() { return Big_Timer; }
    // The work state the rows were last updated in (the gas "D" button acts only in gas mode).
    int Work_State = 0;
    // In the adjustment mode the gas rows carry the factor buttons where the bars were: the big button, which would
    // lie over them and take their clicks, is not offered.
    bool Adjustment_Mode = false;

private:
    void Build_Headers();
    void Take_Buttons();
    // Every button up again and nothing forced (a press the controller would not take).
    void Release_Refused_Press();
    void Reset_Bars(bool petrol);
    void Place_Bar(Vector_Rectangle* bar, double left, double width, double row_top) const;

    Vector_Panel& Petrol;
    Vector_Panel& Gas;
    Injector_Panels_3D_Services& Services;
    std::vector<Row> Rows;
    Inject_3D_Rows Rows_Geometry;
    Inject_3D_Buttons Buttons;
    bool Petrol_View = false;
    bool Gas_View = false;
    bool Buttons_On = false;
    bool Run_Owned = false;
    bool Mono = false;
    Vector_Button* All = nullptr;
    Vector_Callout* All_Frame_ = nullptr;
    Vector_Button* Equalise = nullptr;
    Vector_Callout* Equalise_Frame_ = nullptr;
    Vector_Button* Petrol_D = nullptr;
    Vector_Callout* Petrol_D_Frame = nullptr;
    Vector_Button* Gas_D = nullptr;
    Vector_Callout* Gas_D_Frame = nullptr;
    Vector_Label* Petrol_Header = nullptr;
    Vector_Label* Gas_Header = nullptr;
    Vector_Button* Big = nullptr;
    QTimer Big_Timer;
    // Objects made at build time, freed together.
    std::vector<QPointer<QGraphicsObject>> Built;
};
