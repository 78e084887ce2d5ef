#pragma once
#include "config/request_code.h"
#include "program/delayed_event_queue.h"
#include "ui3d/injector_adjust_3d.h"
#include <QColor>
#include <QGraphicsObject>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class Injector_Panels_3D;
class Vector_Button;
class Vector_Callout;
class Vector_Label;
class Vector_Panel;

// What the adjustment mode needs of the program.
struct Injector_Adjust_3D_Services {
    std::function<bool()> Connected;
    // The cause is the fitter's action behind the request (Read for a reading).
    std::function<void(Request_Code request, Request_Cause cause)> Set_Pending_Request;
    std::function<QColor(const char* key)> Colour;
    std::function<QString(const QString& key)> Lang_Text;
    std::function<void(int id)> Font_Update;
    // The run button ("Start"/"Stop"); empty: the run is not offered.
    std::function<void(bool start)> Run;
    // True (the fitter told why) when the controller takes no command: the run, "Clear" and the factor buttons
    // change nothing.
    std::function<bool()> Refused;
};

// The adjustment mode of the Control window's injector rows: each gas row shows its cylinder's factor with "-",
// "+" and "C" buttons, the headers carry the run and "Clear" buttons, and the petrol labels wait for the run's
// reference and test times. The factors are the program's; edits go to the controller a second after the last
// press.
class Injector_Adjust_View_3D : public QObject
{
    Q_OBJECT
public:
    Injector_Adjust_View_3D(Injector_Panels_3D& rows, Vector_Panel& petrol, Vector_Panel& gas,
        Injector_Factors_Class& factors, Injector_Adjust_3D_Services services);
    ~Injector_Adjust_View_3D() override;

    // The adjustment button: the rows are rebuilt for the mode; on, the factors are read from the controller.
    void ADJ_3D_Toggle_Mode(bool on, int cylinders);
    bool Mode() const { return ADJ_Mode_3D; }
    // Every row's gas label from the stored factors (only in the mode).
    void ADJ_3D_Show_Factors();
    // The factor, run and clear buttons.
    void Enable_Buttons(bool on);
    // A run's times on a row: label 1 the reference, label 2 the test (tens of microseconds).
    void Show_Times(int cylinder, int reference, int test);
    // Both times of every row back to "0,00" (a run starts).
    void Clear_Times();
    void Set_Run_Pressed(bool pressed);

    struct Factor_Row {
        Vector_Button* Minus = nullptr;
        Vector_Button* Plus = nullptr;
        Vector_Button* One = nullptr;
    };
    int Factor_Rows() const { return int(Factor_Rows_.size()); }
    const Factor_Row& Factor_Row_At(int i) const { return Factor_Rows_[size_t(i)]; }
    Vector_Button* Run_Button() const { return Run; }
    Vector_Callout* Run_Button_Frame() const { return Run_Frame; }
    Vector_Button* Clear_Button() const { return Clear; }
    ADJ_3D_Factor_Editor& Editor() { return *Editor_; }
    QTimer_Event_Timer& Timer_3D_Tools_ADJ_Transmit() { return Transmit_Timer; }

private:
    bool Refused() const;
    void Build();
    void Free();

    Injector_Panels_3D& Rows;
    Vector_Panel& Petrol;
    Vector_Panel& Gas;
    Injector_Factors_Class& Factors;
    Injector_Adjust_3D_Services S;
    QTimer_Event_Timer Transmit_Timer;
    std::unique_ptr<ADJ_3D_Factor_Editor> Editor_;
    bool ADJ_Mode_3D = false;
    std::vector<Factor_Row> Factor_Rows_;
    Vector_Button* Run = nullptr;
    Vector_Callout* Run_Frame = nullptr;
    Vector_Button* Clear = nullptr;
    std::vector<QPointer<QGraphicsObject>> Built;
};
