#pragma once
#include "platform/forms/vector_item.h"
#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QTextLayout>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A text in its own box: font, colour with alpha, alignment and word wrap. A label takes no clicks unless its
// hit test is switched on (value labels that open something when pressed).
class Vector_Label : public Vector_Item
{
    Q_OBJECT
public:
    explicit Vector_Label(QGraphicsItem* parent = nullptr, const QString& name = {}, const QString& text = {});
    QString Text() const { return Text_; }
    void Set_Text(const QString& text);
    QFont Font() const { return Font_; }
    void Set_Font(const QFont& font);
    QColor Colour() const { return Colour_; }
    void Set_Colour(const QColor& colour);
    void Set_Alignment(Qt::Alignment alignment);
    Qt::Alignment Alignment_Of() const { return Alignment; }
    void Set_Word_Wrap(bool on);
    bool Word_Wrap() const { return Wrap; }
    // A word-wrapped label breaks a word longer than a line (a device path) where the line ends; otherwise only
    // at blanks, as the painter does.
    void Set_Break_Long_Words(bool on);
    bool Break_Long_Words() const { return Break_Words; }
    // The height of its text in its font broken into lines `width` wide as it breaks it when word-wrapped.
    qreal Wrapped_Height(qreal width) const;

protected:
    void Paint(QPainter& painter) override;

private:
    // Lines of their own (wrapped, or broken at line feeds) laid out in the box as the painter lays out a text in a
    // rectangle, kept for the next paint.
    struct Lines {
        QTextLayout Layout;
        // Each line's ink with its laid-out box, from the line's left end on its top; found when first needed.
        std::vector<QRectF> Ink;
        qreal Dpi_X = 0, Dpi_Y = 0;
        QSizeF Box;
        qreal Height = 0; // of all lines
        qreal Width = 0; // of the widest line
    };
    void Lay_Out_Lines(const QPainter& painter);
    void Paint_Lines(QPainter& painter);
    // The ink of `text` laid out in the label's font from the top-left corner of a line `line_height` high whose
    // baseline lies `ascent` below it, together with the line's own box `width` wide: every pixel drawing the text
    // may change lies in it.
    QRectF Ink_Of(const QString& text, qreal ascent, qreal width, qreal line_height) const;

    // A text laid out for the font it was last drawn with (one line, or lines of their own in its box): a label
    // drawn again with the same text (a neighbour's repaint, the window's) does not lay it out again.
    QStaticText Laid_Out;
    std::unique_ptr<Lines> Laid_Out_Lines;
    bool Laid_Out_Valid = false;
    // The ink of the one-line text, from its top-left corner; found when first needed.
    std::optional<QRectF> Laid_Out_Ink;
    // The last height asked of the text broken into lines, with the width it was asked for.
    mutable std::optional<std::pair<qreal, qreal>> Wrapped;
    // The text, its font or its breaking changed: laid out again at the next paint.
    void Lay_Out_Again();
    QString Text_;
    QFont Font_;
    QColor Colour_ { Qt::white };
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool Wrap = false;
    bool Break_Words = false;
};
