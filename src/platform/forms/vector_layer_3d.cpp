/*
 * Turns, shrinks and pushes back a scene item in perspective by rebuilding its whole transform
 * from two angles, a depth and its size whenever one of them is set or the item is resized.
 */
#include "platform/forms/vector_layer_3d.h"
#include "platform/forms/vector_item.h"

namespace
{
constexpr qreal Eye_Distance = 1024;
}

QTransform Layer_3D_Transform(QSizeF size, qreal angle_x, qreal angle_y, qreal depth)
{
    const qreal cx = size.width() / 2;
    const qreal cy = size.height() / 2;
    // An item pushed behind the eye never flips over: the depth stops short of it.
    const qreal shrink = Eye_Distance / std::max<qreal>(1, Eye_Distance + depth);
    // A point goes through these calls from last to first: centre to origin, turn about y, turn
    // about x, shrink, move back. A depth of 1024 shrinks by 1024 / 2048 = 0.5.
    QTransform t;
    t.translate(cx, cy);
    t.scale(shrink, shrink);
    t.rotate(angle_x, Qt::XAxis);
    t.rotate(angle_y, Qt::YAxis);
    t.translate(-cx, -cy);
    return t;
}

Vector_Layer_3D::Vector_Layer_3D(Vector_Item& item, QObject* parent)
    : QObject(parent)
    , Item(&item)
{
    connect(&item, &Vector_Item::Resized, this, &Vector_Layer_3D::Apply);
}

void Vector_Layer_3D::Set_Angle_X(qreal degrees)
{
    Angle_X_ = degrees;
    Apply();
}

void Vector_Layer_3D::Set_Angle_Y(qreal degrees)
{
    Angle_Y_ = degrees;
    Apply();
}

void Vector_Layer_3D::Set_Depth(qreal depth)
{
    Depth_ = depth;
    Apply();
}

void Vector_Layer_3D::Apply()
{
    if (Item)
        Item->setTransform(Layer_3D_Transform(Item->Size(), Angle_X_, Angle_Y_, Depth_));
}
