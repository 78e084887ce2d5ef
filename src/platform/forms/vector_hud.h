#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QFont>
#include <vector>

class Vector_Button;
class Vector_Label;

// How a HUD window is filled.
enum class Vector_Brush_Style { Solid, Gradient };

// The look a 3D window copies from the main window: fill colour, style and the gradient's colours (top to bottom).
struct Vector_Fill {
    QColor Colour { 0x14, 0x24, 0x3C, 0xD0 };
    Vector_Brush_Style Style = Vector_Brush_Style::Solid;
    std::vector<QColor> Gradient;
    bool operator==(const Vector_Fill&) const = default;
};

// The frame of a vector window: a rounded translucent body with a title bar, optional close button and size grip.
// Dragging the title bar or the grip reports the pointer's screen movement; the window moves or resizes itself.
class Vector_HUD_Window : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_HUD_Window(QGraphicsItem* parent = nullptr, const QString& name = {});
    // Height of the title bar in scene units.
    static constexpr qreal Title_Height = 22;
    static constexpr qreal Grip_Size = 14;

    void Set_Title(const QString& title);
    QString Title() const;
    void Set_Fill(const Vector_Fill& fill);
    const Vector_Fill& Fill() const { return Fill_; }
    void Set_Close_Button(bool on);
    void Set_Size_Grip(bool on);
    bool Has_Size_Grip() const { return Grip_On; }
    Vector_Button* Close_Button() const { return Close; }
    Vector_Label* Title_Label() const { return Title_; }
    bool Plain_Background() const override { return true; }

signals:
    void Close_Clicked();
    // The pointer went down on the title bar (start) and moved to a new screen place.
    void Title_Drag_Started(QPoint screen_position);
    void Title_Dragged(QPoint screen_position);
    void Title_Drag_Ended();
    void Grip_Drag_Started(QPoint screen_position);
    void Grip_Dragged(QPoint screen_position);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void Paint(QPainter& painter) override;

private:
    enum class Drag { None, Title, Grip };
    void Place_Parts();

    Vector_Fill Fill_;
    Vector_Label* Title_ = nullptr;
    Vector_Button* Close = nullptr;
    bool Grip_On = false;
    Drag Dragging = Drag::None;
};

// A translucent rounded panel that groups controls.
class Vector_Panel : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Panel(QGraphicsItem* parent = nullptr, const QString& name = {});
    bool Plain_Background() const override { return true; }
    // How many pictures of panel boxes have been made since the start (panels of one size share one).
    static int Pictures_Made();

protected:
    void Paint(QPainter& painter) override;
};

// A text colour as drawn inside a vector window: a colour that would hardly stand out from the window's fill
// (pure blue on the dark design fill) is drawn lighter, or darker on a light fill, until it reads; the colour the
// control keeps and the settings store stay as chosen.
QColor Readable_On_HUD(const QGraphicsItem* item, const QColor& colour);
