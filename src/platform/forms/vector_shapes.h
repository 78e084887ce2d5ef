#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QImage>
#include <functional>

// A shape with a fill and an optional outline (none while its colour is transparent or its thickness 0).
class Vector_Filled_Shape : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Filled_Shape(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Fill(const QColor& fill);
    QColor Fill() const { return Fill_; }
    void Set_Stroke(const QColor& stroke, qreal thickness = 1.0);
    QColor Stroke() const { return Stroke_; }

protected:
    // Sets the brush and the pen; returns how far the outline reaches into the box.
    qreal Prepare(QPainter& painter) const;

private:
    QColor Fill_ { Qt::white };
    QColor Stroke_ { Qt::transparent };
    qreal Thickness = 1.0;
};

// A filled rectangle with an optional outline and rounded corners.
class Vector_Rectangle : public Vector_Filled_Shape
{
    Q_OBJECT
public:
    explicit Vector_Rectangle(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Corner_Radius(qreal radius);

protected:
    void Paint(QPainter& painter) override;

private:
    qreal Radius = 0.0;
};

// A filled circle (an ellipse in its box) with an optional outline.
class Vector_Circle : public Vector_Filled_Shape
{
    Q_OBJECT
public:
    explicit Vector_Circle(QGraphicsItem* parent = nullptr, const QString& name = {});

protected:
    void Paint(QPainter& painter) override;
};

// A straight line along its box: a horizontal one runs through the middle of its height from its start (the
// left end) and turns about that start; a vertical one runs down the middle of its width from its top.
class Vector_Line : public Vector_Item
{
    Q_OBJECT
public:
    enum class Type { Horizontal, Vertical };
    explicit Vector_Line(QGraphicsItem* parent = nullptr, const QString& name = {}, Type type = Type::Horizontal);
    Type Line_Type() const { return Type_; }
    void Set_Stroke(const QColor& stroke, qreal thickness = 1.0);
    QColor Stroke() const { return Stroke_; }
    qreal Thickness() const { return Thickness_; }
    // A horizontal line from one point to another in the parent's coordinates: length and turn follow.
    void Set_Ends(QPointF from, QPointF to);
    // The start point in the parent's coordinates.
    QPointF Start() const;

protected:
    void Paint(QPainter& painter) override;

private:
    void Place_Pivot();
    Type Type_;
    QColor Stroke_ { Qt::white };
    qreal Thickness_ = 1.0;
};

// An outline only: a rectangle's stroke with nothing inside and no hit test, so clicks reach what lies below.
class Vector_Callout : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Callout(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Stroke(const QColor& stroke, qreal thickness = 1.0);
    QColor Stroke() const { return Stroke_; }
    qreal Stroke_Thickness() const { return Thickness; }
    void Set_Corner_Radii(qreal x, qreal y);

protected:
    void Paint(QPainter& painter) override;

private:
    QColor Stroke_ { Qt::black };
    qreal Thickness = 1.0;
    qreal Radius_X = 0.0;
    qreal Radius_Y = 0.0;
};

// A picture stretched over its box.
class Vector_Image : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Image(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Image(const QImage& image);
    // The image is drawn by the source when the item is next painted or read: a picture that changes with every
    // reply costs one drawing per frame, and none while its window is hidden. The source holds what it draws.
    void Set_Image_Source(std::function<QImage()> source);
    const QImage& Image() const;

protected:
    void Paint(QPainter& painter) override;

private:
    mutable QImage Image_;
    mutable std::function<QImage()> Source_;
};

// A picture drawn by a function straight onto the window, in the item's coordinates and clipped to its box. A
// picture that changes with every reply then costs neither an image of its own nor a scaled copy of one: it is
// drawn once per repaint, at the window's resolution. The function holds what it draws.
class Vector_Drawing : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Drawing(QGraphicsItem* parent = nullptr, const QString& name = {});
    void Set_Drawing(std::function<void(QPainter&)> drawing);

protected:
    void Paint(QPainter& painter) override;

private:
    std::function<void(QPainter&)> Drawing;
};
