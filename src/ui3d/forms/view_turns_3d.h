#pragma once
#include "platform/forms/vector_animation.h"
#include "platform/forms/vector_layer_3d.h"
#include <functional>

class Random_Source;
class Vector_HUD_Window;

// The main window's view buttons: "<" and ">" turn the window's scene about its vertical axis and push it back a
// little, "o" brings it home, and Flip turns it over about the horizontal axis, giving the window a new random
// fill colour on the way; the new look then goes to the windows that copy it.
class View_Turns_3D
{
public:
    View_Turns_3D(Vector_HUD_Window& hud, Vector_Animator& animator, Random_Source& random);

    static constexpr double Seconds = 0.3;
    void Turn_Left();
    void Turn_Right();
    void Center();
    void Flip();

    // Flip's colours; tests put a fixed source in.
    Random_Source* Random = nullptr;
    // After Flip has coloured the main window (the Control and Indication windows take the look here).
    std::function<void()> Look_Changed;

    Vector_Layer_3D& Layer() { return Layer_; }
    bool Busy() const { return Sequence.Running(); }

private:
    void Turn(double angle_y, double depth);

    Vector_HUD_Window& Hud;
    Vector_Animator& Animator;
    Vector_Layer_3D Layer_;
    Vector_Sequence Sequence;
};
