#include "ui3d/forms/view_turns_3d.h"
#include "platform/forms/vector_hud.h"
#include "platform/random_source.h"
#include <cmath>

View_Turns_3D::View_Turns_3D(Vector_HUD_Window& hud, Vector_Animator& animator, Random_Source& random)
    : Hud(hud)
    , Animator(animator)
    , Layer_(hud)
    , Sequence(animator)
{
    Random = &random;
}

void View_Turns_3D::Turn(double angle_y, double depth)
{
    // A view button pressed during a flip ends the flip where it stands.
    Sequence.Cancel();
    Animator.Animate(&Layer_, "RotationAngle_Y", angle_y, Seconds);
    Animator.Animate(&Layer_, "Position_Z", depth, Seconds);
}

void View_Turns_3D::Turn_Left()
{
    Turn(20, 50);
}

void View_Turns_3D::Turn_Right()
{
    Turn(-20, 50);
}

void View_Turns_3D::Center()
{
    Turn(0, 0);
}

void View_Turns_3D::Flip()
{
    Sequence.Clear();
    // A finished flip leaves the layer at 360 degrees, which looks the same as 0: the next flip starts from 0 so
    // that it turns forward by 90 degrees and not back by 270.
    Layer_.Set_Angle_X(std::fmod(Layer_.Angle_X(), 360.0));
    Vector_Sequence& s = Sequence;
    if (Layer_.Angle_Y() != 0)
        s.Animate(&Layer_, "RotationAngle_Y", 0, Seconds).Animate_Wait(&Layer_, "Position_Z", 0, Seconds);
    s.Animate(&Layer_, "Position_Z", 300, Seconds)
        .Animate_Wait(&Layer_, "RotationAngle_X", 90, Seconds)
        .Set(&Layer_, "RotationAngle_X", 270)
        .Then([this] {
            Vector_Fill fill = Hud.Fill();
            const int alpha = fill.Colour.alpha();
            const int red = Random->Next(0, 255);
            const int green = Random->Next(0, 255);
            const int blue = Random->Next(0, 255);
            fill.Colour = QColor(red, green, blue, alpha);
            Hud.Set_Fill(fill);
        })
        .Animate(&Layer_, "Position_Z", 0, Seconds)
        .Animate(&Layer_, "RotationAngle_X", 360, Seconds)
        .Then([this] {
            if (Look_Changed)
                Look_Changed();
        });
    s.Start();
}
