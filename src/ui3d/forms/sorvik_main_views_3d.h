#pragma once
#include "platform/forms/vector_animation.h"
#include <memory>

class Sorvik_Program;
class View_Turns_3D;

// The main window's view buttons (the turns of its 3D look), its maximise button and the drag of the point-move
// cluster and of the auto-calibration button over the diagram, whose places the settings file keeps.
class Sorvik_Main_Views_3D
{
public:
    explicit Sorvik_Main_Views_3D(Sorvik_Program& program);
    ~Sorvik_Main_Views_3D();
    Sorvik_Main_Views_3D(const Sorvik_Main_Views_3D&) = delete;
    Sorvik_Main_Views_3D& operator=(const Sorvik_Main_Views_3D&) = delete;

    // The maximise button: the diagram takes the traces' room (on) or gives it back.
    void Set_Max_View(bool on);

    // The view animations of the 3D windows; a duration factor of 0 makes them jump to their end.
    Vector_Animator Animator;
    std::unique_ptr<View_Turns_3D> Turns;
    // The point-move cluster or the auto-calibration button is being dragged.
    bool Cluster_Dragging = false;
    bool ACB_Dragging = false;

private:
    Sorvik_Program& Program;
};
