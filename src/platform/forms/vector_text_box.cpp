/*
 * Wraps a QGraphicsTextItem child as a text field: the child holds text, cursor and font, while
 * the box paints the frame and, in password mode, the masks. Edits come back through the
 * document's contentsChanged signal, and Setting tells the program's changes from the user's.
 * Events for the child pass through sceneEventFilter first, which reports focus loss and presses
 * as the box's own signals.
 */
#include "platform/forms/vector_text_box.h"
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

Vector_Text_Box::Vector_Text_Box(QGraphicsItem* parent, const QString& name, bool multi_line)
    : Vector_Item(parent, name)
    , Editor(new QGraphicsTextItem(this))
    , Multi_Line_(multi_line)
{
    setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    // Without this, sceneEventFilter would not see the child's events.
    setFiltersChildEvents(true);
    Editor->setTextInteractionFlags(Qt::TextEditorInteraction);
    Editor->setDefaultTextColor(Qt::white);
    Editor->setOpacity(isEnabled() ? 1.0 : Disabled_Opacity);
    QFont font;
    font.setPixelSize(11);
    Editor->setFont(font);
    Editor->document()->setDocumentMargin(1);
    connect(Editor->document(), &QTextDocument::contentsChanged, this, [this] {
        if (!Multi_Line_ && Editor->toPlainText().contains(QLatin1Char('\n'))) {
            // One line only: a typed line break is dropped.
            Set_Text(Editor->toPlainText().remove(QLatin1Char('\n')));
            // Set_Text ran with Setting on, so the change is reported here by hand. Enter typed
            // after "ab" gives Text_Changed with "ab", though the text is the same as before, and
            // then Entered.
            emit Text_Changed(Text());
            emit Entered();
            return;
        }
        // The masks belong to the box, which an edit in the child does not repaint by itself.
        if (Password_Mode_)
            update();
        if (!Setting)
            emit Text_Changed(Text());
    });
    connect(this, &Vector_Item::Resized, this, [this] { Layout_Text(); });
}

QString Vector_Text_Box::Text() const
{
    return Editor->toPlainText();
}

void Vector_Text_Box::Set_Text(const QString& text)
{
    // Setting the text anew would reset the cursor and the undo history, so an equal text is left
    // alone.
    if (text == Text())
        return;
    Setting = true;
    Editor->setPlainText(text);
    Layout_Text();
    Setting = false;
}

QFont Vector_Text_Box::Font() const
{
    return Editor->font();
}

QColor Vector_Text_Box::Text_Colour_Of() const
{
    return Editor->defaultTextColor();
}

void Vector_Text_Box::Set_Font(const QFont& font)
{
    Editor->setFont(font);
    Layout_Text();
}

void Vector_Text_Box::Set_Text_Colour(const QColor& colour)
{
    // Kept in password mode too: the masks use it, and the editor gets it back when the mode ends.
    Text_Colour = colour;
    if (!Password_Mode_)
        Editor->setDefaultTextColor(colour);
}

void Vector_Text_Box::Set_Password_Mode(bool on)
{
    Password_Mode_ = on;
    // The editor still edits (cursor and keys as ever), but its glyphs are invisible; the box paints the masks.
    Editor->setDefaultTextColor(on ? QColor(Qt::transparent) : Text_Colour);
    update();
}

void Vector_Text_Box::Set_Alignment(Qt::Alignment alignment)
{
    Alignment = alignment;
    Layout_Text();
}

void Vector_Text_Box::Set_Read_Only(bool on)
{
    Read_Only_ = on;
    Editor->setTextInteractionFlags(on ? Qt::NoTextInteraction : Qt::TextEditorInteraction);
}

// Adds at the end, wherever the cursor was, and replaces no selection. Setting is off here, so the
// change is reported as typing is.
void Vector_Text_Box::Type_Text(const QString& text)
{
    if (Read_Only_)
        return;
    QTextCursor cursor = Editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    Editor->setTextCursor(cursor);
}

void Vector_Text_Box::Layout_Text()
{
    // The 4 pixels are the offset of 2 on both sides. Alignment needs a set width even without
    // wrapping, and a negative width would mean none, hence the minimum of 1.
    Editor->setTextWidth(std::max<qreal>(Width() - 4, 1));
    QTextOption option = Editor->document()->defaultTextOption();
    option.setAlignment(Alignment);
    option.setWrapMode(Multi_Line_ ? QTextOption::WordWrap : QTextOption::NoWrap);
    Editor->document()->setDefaultTextOption(option);
    // Measured after width and wrapping are set, as both affect it. One line of height 16 in a box
    // of 22 goes to y = 3; text taller than the box starts at 0.
    const qreal text_height = Editor->boundingRect().height();
    Editor->setPos(2, Multi_Line_ ? 2 : std::max<qreal>((Height() - text_height) / 2, 0));
}

void Vector_Text_Box::Paint(QPainter& painter)
{
    painter.setPen(QColor(255, 255, 255, isEnabled() ? 140 : 60));
    painter.setBrush(QColor(0, 0, 0, 70));
    painter.drawRoundedRect(QRectF(QPointF(0.5, 0.5), Size() - QSizeF(1, 1)), 3, 3);
    if (!Password_Mode_)
        return;
    painter.setPen(Text_Colour);
    painter.setFont(Editor->font());
    const QString masks(Text().size(), QChar(0x25CF));
    // The inset of 3 is the editor's offset of 2 plus its document margin of 1, which lines the
    // masks up with the hidden text.
    painter.drawText(QRectF(QPointF(3, 0), Size() - QSizeF(6, 0)), (Alignment | Qt::AlignVCenter).toInt(), masks);
}

QVariant Vector_Text_Box::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemEnabledHasChanged && Editor)
        Editor->setOpacity(isEnabled() ? 1.0 : Disabled_Opacity);
    return Vector_Item::itemChange(change, value);
}

bool Vector_Text_Box::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    if (watched == Editor && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching windows or opening a popup such as a context menu takes the focus only for a
        // while, so neither counts as leaving.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            emit Focus_Left();
    }
    if (watched == Editor && event->type() == QEvent::GraphicsSceneMousePress) {
        const auto* press = static_cast<QGraphicsSceneMouseEvent*>(event);
        // The press is in the editor's coordinates: (5, 4) in an editor placed at (2, 3) is
        // reported as (7, 7).
        emit Mouse_Down(press->button(), mapFromItem(Editor, press->pos()));
    }
    // The editor still takes the press (cursor, selection).
    return false;
}
