#pragma once
#include "platform/forms/vector_item.h"
#include <QFont>
#include <QTimer>
#include <optional>

// A push button of a vector window. One that stays pressed toggles on each click; buttons of the same group under
// one window are exclusive (pressing one releases the others). With repeat on, holding the left button clicks
// again and again until it is released.
class Vector_Button : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Button(QGraphicsItem* parent = nullptr, const QString& name = {}, const QString& text = {});
    QString Text() const { return Text_; }
    void Set_Text(const QString& text);
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);
    QColor Text_Colour_Of() const { return Text_Colour; }
    void Set_Text_Colour(const QColor& colour);

    bool Stays_Pressed = false;
    // Exclusive buttons share a group name; empty: no group.
    QString Group_Name;
    bool Repeat = false;
    // Milliseconds before the first repeat and between repeats.
    int Repeat_Delay = 400;
    int Repeat_Interval = 100;

    bool Is_Pressed() const { return Pressed; }
    // Sets the state without a click (settings restore the state this way).
    void Set_Pressed(bool pressed);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void Paint(QPainter& painter) override;

private:
    void Release_Group();
    void Repeat_Tick();

    QString Text_;
    QFont Font_;
    QColor Text_Colour { Qt::white };
    bool Pressed = false;
    bool Held = false;
    QTimer Repeat_Timer;
    // The font the caption was last fitted in, for that caption, font and size: a repaint does not fit it again.
    struct Fit {
        QString Text;
        QFont Font;
        QSizeF Size;
        QFont Fitted;
    };
    std::optional<Fit> Fitted;
};
