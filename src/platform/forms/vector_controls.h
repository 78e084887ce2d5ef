#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QFont>
#include <QStringList>
#include <memory>

class QListWidget;

// A titled frame around a group of controls.
class Vector_Group_Box : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Group_Box(QGraphicsItem* parent = nullptr, const QString& name = {}, const QString& text = {});
    QString Text() const { return Text_; }
    void Set_Text(const QString& text);
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);
    QColor Text_Colour_Of() const { return Text_Colour; }
    void Set_Text_Colour(const QColor& colour);

protected:
    void Paint(QPainter& painter) override;

private:
    QString Text_;
    QFont Font_;
    QColor Text_Colour { Qt::white };
};

// A box with a text beside it. A click anywhere on it toggles the box; Changed follows every change of state, set
// by a click or by the program (a handler of the program's own change runs as the user's would).
class Vector_Check_Box : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Check_Box(QGraphicsItem* parent = nullptr, const QString& name = {}, const QString& text = {});
    QString Text() const { return Text_; }
    void Set_Text(const QString& text);
    bool Is_Checked() const { return Checked; }
    void Set_Checked(bool on);
    QColor Text_Colour_Of() const { return Text_Colour; }
    void Set_Text_Colour(const QColor& colour);
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);

signals:
    void Changed(bool checked);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void Paint(QPainter& painter) override;
    bool Fades_When_Disabled() const override { return true; }
    // Radio buttons draw a round box and never untick themselves.
    virtual bool Round() const { return false; }
    virtual void Clicked_By_User() { Set_Checked(!Checked); }

private:
    QString Text_;
    QFont Font_;
    QColor Text_Colour { Qt::white };
    bool Checked = false;
};

// A check box of an exclusive group: radio buttons of one group name in one scene tick one at a time; a click on
// a ticked one leaves it ticked.
class Vector_Radio_Button : public Vector_Check_Box
{
    Q_OBJECT
public:
    explicit Vector_Radio_Button(QGraphicsItem* parent = nullptr, const QString& name = {}, const QString& text = {});
    QString Group_Name;
    // Ticks this one; the others of its group untick.
    void Set_Checked_In_Group();

protected:
    bool Round() const override { return true; }
    void Clicked_By_User() override { Set_Checked_In_Group(); }
};

// A drop-down list. Its list opens as a top-level window of its own below the box (it may reach outside the
// vector window); choosing an entry closes it and changes the index.
class Vector_Combo_Box : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Combo_Box(QGraphicsItem* parent = nullptr, const QString& name = {});
    ~Vector_Combo_Box() override;
    QStringList Items;
    int Item_Index() const { return Index; }
    // -1 clears the choice; an index outside the list is ignored.
    void Set_Item_Index(int index);
    QString Text() const { return Items.value(Index); }
    // Shown while no item is chosen: a value the list does not hold is still said (an error text, say).
    QString Unlisted_Text;
    void Open_Popup();
    void Close_Popup();
    // The list window while it is open, else nullptr.
    QListWidget* Popup() const;
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);
    QColor Text_Colour_Of() const { return Text_Colour; }
    void Set_Text_Colour(const QColor& colour);

signals:
    void Changed(int index);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void Paint(QPainter& painter) override;
    bool Fades_When_Disabled() const override { return true; }

private:
    int Index = -1;
    QFont Font_;
    QColor Text_Colour { Qt::white };
    std::unique_ptr<QListWidget> Popup_;
};

// A horizontal slider between a minimum and a maximum. A press or drag on the track sets the value the pointer
// points at (whole steps of Frequency from the minimum).
class Vector_Track_Bar : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Track_Bar(QGraphicsItem* parent = nullptr, const QString& name = {});
    qreal Min = 0;
    qreal Max = 100;
    qreal Frequency = 1;
    // Vertical: the minimum at the top.
    bool Vertical = false;
    qreal Value() const { return Value_; }
    // Clamped to the range.
    void Set_Value(qreal value);
    // The value at a place along the track (x, or y when vertical) in the item.
    qreal Value_At(qreal x) const;

signals:
    void Changed(qreal value);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void Paint(QPainter& painter) override;
    bool Fades_When_Disabled() const override { return true; }

private:
    void Paint_Track(QPainter& painter, qreal length, qreal thickness);
    static constexpr qreal Thumb = 10;
    qreal Value_ = 0;
};

// A bar filled from the left for a value between a minimum and a maximum.
class Vector_Progress_Bar : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Progress_Bar(QGraphicsItem* parent = nullptr, const QString& name = {});
    qreal Min = 0;
    qreal Max = 100;
    qreal Value = 0;
    QColor Bar_Colour { 0x53, 0xA3, 0x3B };
    // The filled part of the width, 0 .. 1 (0 for an empty range).
    qreal Fraction() const;
    void Set_Value(qreal value);

protected:
    void Paint(QPainter& painter) override;
};
