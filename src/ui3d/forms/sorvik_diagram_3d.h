#pragma once
#include <memory>

class Diagram_View_3D;
class Live_Traces_View_3D;
class Sorvik_Program;
class Vector_Item;

// The calibration diagram on Sorvik's main window with its check boxes, map buttons, point-move cluster and keys,
// and the live traces beneath it: what the program hands them and what reaches them after every reply.
class Sorvik_Diagram_3D
{
public:
    // `area` is the main window's diagram layout.
    Sorvik_Diagram_3D(Sorvik_Program& program, Vector_Item& area);
    ~Sorvik_Diagram_3D();
    Sorvik_Diagram_3D(const Sorvik_Diagram_3D&) = delete;
    Sorvik_Diagram_3D& operator=(const Sorvik_Diagram_3D&) = delete;

private:
    class Diagram_Services;
    // The diagram's answers; they outlive the diagram.
    std::unique_ptr<Diagram_Services> Services;

public:
    std::unique_ptr<Diagram_View_3D> View;
    std::unique_ptr<Live_Traces_View_3D> Traces;

    // After every current-data reply: the traces take a sample (the mini oscilloscope not while the
    // auto-calibration panel is open) and the diagram its live marks.
    void Live_Reply();
    // The live values were cleared: the traces start again and the diagram's live marks go.
    void Live_Data_Lost();
    // A map was stored (read, loaded or changed by a tool): its curve is the one a refused send puts back.
    void Map_Received();
    // A MAP-point reply was stored: the curve and a change of it waiting to be sent stay as they are.
    void MAP_Points_Received();
    // A map reply was decoded: its curve goes into the diagram's history.
    void Curve_Received();
    // A car file's map was loaded: its curve is shown.
    void File_Loaded();
    // A controller whose map is not read here was identified: a curve read from an earlier controller is not
    // shown for it (a car file's stays).
    void Map_Not_Read();

private:
    void Connect_Controls();

    Sorvik_Program& Program;
    // The curve in memory was read from a controller (not loaded from a car file, nor the program's own).
    bool Curve_From_Controller = false;
};
