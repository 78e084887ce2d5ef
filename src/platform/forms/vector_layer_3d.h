#pragma once
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QTransform>

class Vector_Item;

// The view of an item of the given size turned about its centre's horizontal (x) and vertical (y) axis, in
// degrees, with the perspective of an eye 1024 units before it, and pushed back by `depth` units (shrinking about
// the centre). All zero gives the identity.
QTransform Layer_3D_Transform(QSizeF size, qreal angle_x, qreal angle_y, qreal depth);

// The 3D layer of a vector window's scene: the named properties that the view animations move. Each change turns
// and pushes the item it holds (the HUD window with everything on it).
class Vector_Layer_3D : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal RotationAngle_X READ Angle_X WRITE Set_Angle_X)
    Q_PROPERTY(qreal RotationAngle_Y READ Angle_Y WRITE Set_Angle_Y)
    Q_PROPERTY(qreal Position_Z READ Depth WRITE Set_Depth)
public:
    explicit Vector_Layer_3D(Vector_Item& item, QObject* parent = nullptr);

    qreal Angle_X() const { return Angle_X_; }
    qreal Angle_Y() const { return Angle_Y_; }
    qreal Depth() const { return Depth_; }
    void Set_Angle_X(qreal degrees);
    void Set_Angle_Y(qreal degrees);
    void Set_Depth(qreal depth);

private:
    void Apply();

    QPointer<Vector_Item> Item;
    qreal Angle_X_ = 0;
    qreal Angle_Y_ = 0;
    qreal Depth_ = 0;
};
