#pragma once
#include <QCursor>
#include <QGraphicsObject>
#include <QPointF>
#include <QSizeF>

class QRegion;

// One control of a vector window: a scene item named like the control (objectName), with its own size, a tag,
// a horizontal and vertical scale and a rotation about its top-left corner. Opacity multiplies into the children
// (the scene's own rule). With the hit test off the item is not under the pointer at all, so clicks reach what
// lies below it. Mouse and hover events arrive in the item's own coordinates.
class Vector_Item : public QGraphicsObject
{
    Q_OBJECT
public:
    // The opacity of a disabled input control, relative to its enabled look.
    static constexpr qreal Disabled_Opacity = 0.4;

    explicit Vector_Item(QGraphicsItem* parent = nullptr, const QString& name = {});

    QSizeF Size() const { return Size_; }
    void Set_Size(QSizeF size);
    qreal Width() const { return Size_.width(); }
    qreal Height() const { return Size_.height(); }
    // The place in the parent's coordinates (the item's top-left corner).
    void Set_Position(QPointF position) { setPos(position); }
    void Set_Bounds(qreal x, qreal y, qreal width, qreal height);

    int Tag = 0;

    qreal Scale_X() const { return Scale_X_; }
    qreal Scale_Y() const { return Scale_Y_; }
    void Set_Scale(qreal x, qreal y);
    // Degrees clockwise about the item's top-left corner.
    void Set_Rotation(qreal degrees);

    bool Hit_Test() const { return Hit_Test_; }
    void Set_Hit_Test(bool on);

    bool Enabled() const { return isEnabled(); }

    // The first item below this one (itself included) with the given name, or nullptr.
    Vector_Item* Find(const QString& name);
    template <class Item> Item* Find_As(const QString& name) { return dynamic_cast<Item*>(Find(name)); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    bool contains(const QPointF& point) const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // A plain background (a window's body, a panel): what it draws depends on its size and look alone and lies
    // under everything drawn after it, so its window may keep it in a layer drawn once (Vector_Window).
    virtual bool Plain_Background() const { return false; }
    // Set by the window while its background layer holds this item: the window's own repaints skip it; any other
    // rendering (a picture of the scene) still draws it.
    bool In_Background_Layer = false;
    // Counts the changes of what a plain background draws at the same size (a new fill).
    quint64 Look_Version() const { return Look; }

    // Set by a window around its own repaint: the viewport it paints and the region repainted there. An item
    // drawn for that viewport may leave out a part that lies wholly outside the region (Outside_Repaint).
    static void Set_Repaint_Region(const QWidget* viewport, const QRegion* region);

signals:
    void Mouse_Down(Qt::MouseButton button, QPointF position);
    void Mouse_Move(Qt::MouseButtons buttons, QPointF position);
    void Mouse_Up(Qt::MouseButton button, QPointF position);
    // A press and a release of the left button over the item.
    void Clicked();
    void Mouse_Enter();
    void Mouse_Leave();
    void Resized();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // A control enabled for its own reason inside a disabled group stays disabled (drawn so, taking no click) until
    // the group is enabled again; Qt would enable it alone.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // What a kind of control draws; the base draws nothing.
    virtual void Paint(QPainter& painter);
    // Input controls are drawn faded while disabled, so that a locked page shows it takes no input; shapes,
    // labels and panels keep their look.
    virtual bool Fades_When_Disabled() const { return false; }
    bool Is_Hovered() const { return Hovered; }
    // True while the item draws for its window's own repaint and `rect` (item coordinates, with all the ink a
    // part draws there) lies wholly outside what is repainted: drawing it would change no pixel. A neighbour's new
    // value repaints its own place, which the item's box may touch while the item's text is far from it.
    bool Outside_Repaint(const QPainter& painter, const QRectF& rect) const;
    // True unless the item draws for its window's own repaint and part of `rect` lies outside what is repainted:
    // then a closer look at what lies in `rect` may find it outside (Outside_Repaint).
    bool Wholly_Repainted(const QPainter& painter, const QRectF& rect) const;
    void Look_Changed() { ++Look; }

private:
    void Apply_Scale();

    QSizeF Size_;
    qreal Scale_X_ = 1.0;
    qreal Scale_Y_ = 1.0;
    bool Hit_Test_ = true;
    bool Hovered = false;
    quint64 Look = 0;
};

// An invisible container: it places and scales its children and takes no clicks of its own.
class Vector_Layout : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Layout(QGraphicsItem* parent = nullptr, const QString& name = {});
};
