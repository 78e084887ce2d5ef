#pragma once
#include "ui3d/tools_averaging.h"
#include <QTimer>
#include <memory>
#include <optional>

class Injector_Adjust_View_3D;
class Injector_Panels_3D;
class Key_File;
class Sorvik_Adjust_Run;
class Sorvik_Program;
class Switch_Panel_3D;
class Vector_Button;
class Vector_Callout;
class Vector_Panel;

// The Control window's injector rows with their averages and the equalise hint, the switch panel with its lamps,
// and the adjustment mode of the rows with its automatic run.
class Sorvik_Injectors_3D
{
public:
    // `petrol`, `gas` and `pult` are the Control window's panels of the rows and of the switch.
    Sorvik_Injectors_3D(Sorvik_Program& program, Vector_Panel& petrol, Vector_Panel& gas, Vector_Panel& pult);
    ~Sorvik_Injectors_3D();
    Sorvik_Injectors_3D(const Sorvik_Injectors_3D&) = delete;
    Sorvik_Injectors_3D& operator=(const Sorvik_Injectors_3D&) = delete;

private:
    class Rows_Services;
    // What the rows ask of the program; it outlives them.
    std::unique_ptr<Rows_Services> Row_Services;

public:
    // The rows, built for the configuration's cylinder count.
    std::unique_ptr<Injector_Panels_3D> Rows;
    std::unique_ptr<Switch_Panel_3D> Pult;
    // The adjustment mode: factor rows, their edits and transmission; empty when the window has no adjustment
    // button.
    std::unique_ptr<Injector_Adjust_View_3D> Adjust;
    // The automatic adjustment run of those rows.
    std::unique_ptr<Sorvik_Adjust_Run> Adjust_Run;
    // What the rows show as averages, kept from every data reply.
    Tools_3D_Row_Averages Row_Averages;
    // The equalise hint after complete averages on both fuels; it lives 60 s.
    QTimer Timer_AC;
    // The averaging blink of the row lights after a work-mode change.
    QTimer Timer_AVR_Blink;

    // The controller's own cylinder count as its configuration was read; empty until then and for a new
    // controller.
    std::optional<int> Controller_Cylinders;
    // The rows follow the configuration's cylinder count (outside the adjustment mode) and the Control window says
    // when that count is not the controller's.
    void Follow_Configuration();

    // A data reply: the rows follow the cylinder count, the bars, lights, averages and lamps show it (in the
    // adjustment mode only the rows follow the count).
    void Live();
    // The live values were cleared: the bars are blank and the averages start again.
    void Live_Data_Lost();
    // A data reply in the adjustment mode: the rows follow the cylinder count, the bars stay away.
    void Adjust_Live();
    // The queued actions of the rows (the buttons taken, the value columns switched).
    void Run_Action(uint8_t action);
    // The Control window's adjustment button: the mode on or off (it stays on while a run holds the rows).
    void Toggle_Adjustment();
    bool Adjusting() const;
    // The factors in a key file over the configuration's cylinder count (the loader's safety copy); a load shows
    // them on the rows of the adjustment mode.
    void Save_Inject_Factors(Key_File& file);
    void Load_Inject_Factors(Key_File& file);

    // The colours were picked again: the switch panel's lamps and the rows take them now.
    void Apply_Colours();
    void Show_Mode_Lamps();
    // The switch page of the configuration window shows the same lamps.
    void Mirror_Lamps();
    void Show_Firm_Name();
    void Restart_Averaging();
    void Check_Averages_Ready();
    void Show_Equalise(bool on);
    void Reset_Averages();
    void Apply_Equalise();
    // The map point the engine works at: the first node at or beyond the live petrol time (at least 1).
    int Current_Point() const;

private:
    void Create_Adjustment(Vector_Panel& petrol, Vector_Panel& gas);
    void Take_Lamp_Colours();

    Sorvik_Program& Program;
    bool Petrol_Side_Ready = false;
    bool Gas_Side_Ready = false;
    // The last reply carried a petrol injection.
    bool Injecting = false;
    // The adjustment button and the frame it carries while the mode is on.
    Vector_Button* Adjust_Button = nullptr;
    Vector_Callout* Adjust_Frame = nullptr;
};
