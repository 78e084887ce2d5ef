/*
 * Draws a title bar button as a circle of 17 by 17 with its sign as child items, and turns the
 * pointer's events on the circle into a change of opacity and a call of the press function. The
 * constructor makes the parts that the kind needs, and the others stay null. Only the Maximise
 * kind has two looks: Set_Look switches them by visibility and Shows_Restore reads that back. The
 * destructor deletes the items itself, so the button must go before the scene that holds them.
 */
#include "ui3d/forms/title_buttons_3d.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_shapes.h"
#include <QCursor>

namespace
{

Vector_Line* Make_Line(Vector_Circle* circle, const QString& name, Vector_Line::Type type, QRectF box)
{
    auto* line = new Vector_Line(circle, name, type);
    line->Set_Bounds(box.x(), box.y(), box.width(), box.height());
    line->Set_Stroke(Qt::black, 3);
    // The circle takes the pointer for all its parts.
    line->Set_Hit_Test(false);
    return line;
}

} // namespace

Title_Button_3D::Title_Button_3D(Vector_HUD_Window& hud, const QString& name, Kind kind, std::function<void()> press)
    : Kind_(kind)
{
    Circle_ = new Vector_Circle(&hud, name);
    Circle_->Set_Size(QSizeF(17, 17));
    Circle_->Set_Fill(Qt::white);
    Circle_->Set_Stroke(Qt::white, 0);
    Circle_->setOpacity(Rest_Opacity);
    Circle_->setCursor(Qt::PointingHandCursor);
    // Hover covers the circle's children too, so the pointer over the line keeps it lit.
    connect(Circle_, &Vector_Item::Mouse_Enter, this, [this] { Circle_->setOpacity(1.0); });
    connect(Circle_, &Vector_Item::Mouse_Leave, this, [this] { Circle_->setOpacity(Rest_Opacity); });
    // The action runs when the left button goes down, not on its release; an empty function is
    // allowed.
    connect(Circle_, &Vector_Item::Mouse_Down, this, [press = std::move(press)](Qt::MouseButton button, QPointF) {
        if (button == Qt::LeftButton && press)
            press();
    });

    switch (kind) {
    case Kind::Maximise:
        Line_ = Make_Line(Circle_, name + QStringLiteral("_Line"), Vector_Line::Type::Horizontal, { 3, 3, 11, 2 });
        {
            // The first box is the large rectangle, the other two are the small ones, shifted by 3
            // against each other to overlap.
            const std::array<QRectF, 3> boxes { QRectF(3, 3, 11, 12), QRectF(6, 3, 8, 9), QRectF(3, 6, 8, 9) };
            for (size_t i = 0; i < boxes.size(); ++i) {
                auto* rectangle = new Vector_Callout(Circle_, name + QStringLiteral("_Rect%1").arg(i + 1));
                rectangle->Set_Bounds(boxes[i].x(), boxes[i].y(), boxes[i].width(), boxes[i].height());
                rectangle->Set_Stroke(Qt::black, 2);
                rectangle->hide();
                Rectangles[i] = rectangle;
            }
        }
        // Line and rectangles all start hidden, so the circle stays bare until Set_Look is called.
        Line_->hide();
        break;
    case Kind::Minimise:
        Line_ = Make_Line(Circle_, name + QStringLiteral("_Line"), Vector_Line::Type::Horizontal, { 3, 11, 11, 2 });
        break;
    case Kind::Plus:
        // Both bars are centred on the circle's middle: 2 + 13 / 2 and 7 + 3 / 2 are both 8.5,
        // half of 17.
        Line_ = Make_Line(Circle_, name + QStringLiteral("_Line"), Vector_Line::Type::Horizontal, { 2, 7, 13, 3 });
        Line_2 = Make_Line(Circle_, name + QStringLiteral("_Line2"), Vector_Line::Type::Vertical, { 7, 2, 3, 13 });
        break;
    }
}

Title_Button_3D::~Title_Button_3D()
{
    // The children go first: the circle would delete them with itself and leave these pointers
    // dangling.
    delete Line_;
    delete Line_2;
    for (Vector_Callout* rectangle : Rectangles)
        delete rectangle;
    delete Circle_;
}

void Title_Button_3D::Place(QPointF position)
{
    Circle_->Set_Position(position);
}

void Title_Button_3D::Set_Look(bool maximised)
{
    // The other kinds have no rectangles, so the lines below would use null pointers.
    if (Kind_ != Kind::Maximise)
        return;
    Line_->setVisible(!maximised);
    Rectangles[0]->setVisible(!maximised);
    Rectangles[1]->setVisible(maximised);
    Rectangles[2]->setVisible(maximised);
}

bool Title_Button_3D::Shows_Restore() const
{
    return Kind_ == Kind::Maximise && Rectangles[1]->isVisible();
}
