#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QFont>

class QGraphicsTextItem;

// An editable text field of a vector window: one line, or several for a memo. Typing changes the text and
// reports each change; a read-only box shows its text only.
class Vector_Text_Box : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Text_Box(QGraphicsItem* parent = nullptr, const QString& name = {}, bool multi_line = false);

    QString Text() const;
    // Sets the text without reporting a change.
    void Set_Text(const QString& text);
    QFont Font() const;
    void Set_Font(const QFont& font);
    QColor Text_Colour_Of() const;
    void Set_Text_Colour(const QColor& colour);
    void Set_Alignment(Qt::Alignment alignment);
    void Set_Read_Only(bool on);
    bool Read_Only() const { return Read_Only_; }
    bool Multi_Line() const { return Multi_Line_; }
    // Typing as the user would (tests and key routing).
    void Type_Text(const QString& text);
    // A password box keeps what is typed but shows one mask character for each.
    void Set_Password_Mode(bool on);
    bool Password_Mode() const { return Password_Mode_; }

signals:
    void Text_Changed(const QString& text);
    // Enter in a one-line box.
    void Entered();
    // The focus went from the box to another item of its window (a switch to another window keeps it in the box).
    void Focus_Left();

protected:
    void Paint(QPainter& painter) override;
    bool Fades_When_Disabled() const override { return true; }
    // The typed text is a child item of its own: it fades with the box.
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    // A press lands on the typed text's own item: the box reports it as its own press too.
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;

private:
    void Layout_Text();
    QGraphicsTextItem* Editor = nullptr;
    bool Multi_Line_ = false;
    bool Read_Only_ = false;
    bool Password_Mode_ = false;
    QColor Text_Colour { Qt::white };
    bool Setting = false;
    Qt::Alignment Alignment = Qt::AlignLeft;
};

// The memo: a text box of several lines.
class Vector_Memo : public Vector_Text_Box
{
    Q_OBJECT
public:
    explicit Vector_Memo(QGraphicsItem* parent = nullptr, const QString& name = {})
        : Vector_Text_Box(parent, name, true)
    {
    }
};
