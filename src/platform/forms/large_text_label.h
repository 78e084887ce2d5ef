#pragma once
#include <QHash>
#include <QLabel>
#include <QPixmap>

// A label for a live value in a large font. Qt keeps the glyphs of text up to 64 pixels in its glyph cache; larger
// ones it shapes, hints and fills as outlines at every paint, which for the General page's speed costs more than
// the rest of the window's repaint. This label draws each character of a single-line plain text from a picture
// made once per character, font and colour; any other text, and text in a font Qt caches itself, it leaves to
// QLabel.
class Large_Text_Label : public QLabel
{
public:
    explicit Large_Text_Label(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph {
        // The character's ink (and a pixel around it for the smoothing), and where it stands from the pen.
        QPixmap Picture;
        QPointF Offset;
        qreal Advance = 0;
    };
    bool Draws_Itself() const;
    const Glyph& Glyph_Of(QChar c, const QColor& colour);

    // Per character and colour; emptied when the font, the style or the screen's pixel ratio changes.
    QHash<QPair<char16_t, QRgb>, Glyph> Glyphs;
    qreal Glyphs_Ratio = 0;
};
