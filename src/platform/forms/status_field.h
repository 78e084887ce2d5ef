#pragma once
#include <QHash>
#include <QLabel>
#include <QStringList>

// A field of a status bar that tells a state in words (the port, the connection, the controller's program). Its
// text is drawn on one line when it fits and on two when it does not, broken between words or where a device path
// may break (after a slash or a dash), never inside a value. The field always keeps the height of two lines, so that
// the bar and the window above it stay where they are whatever text comes. Only a text that two lines cannot hold is
// shortened, with an ellipsis where the elide mode puts it, and then shows whole in the field's hint.
class Status_Field : public QLabel
{
public:
    explicit Status_Field(QWidget* parent = nullptr, Qt::TextElideMode elide = Qt::ElideRight);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines as drawn in the field's present size; each holds its part of the text as it stands (a space it was
    // broken at included), so that the lines of a text shown whole make up the text.
    QStringList Shown_Lines() const;
    // The text as drawn, its lines joined: the text itself when it shows whole.
    QString Shown_Text() const { return Shown_Lines().join(QString()); }
    // A value field keeps the width of its widest value, so that the bar does not move while the value changes.
    void Set_Widest_Text(const QString& text);
    // A field that must be read whole (the link's state with its cause) is never made narrower than its text needs
    // on two lines: the fields beside it give way, or the window grows.
    void Set_Whole_Text(bool whole);
    // Room kept free left and right of the text.
    void Set_Side_Margin(int margin);

    // The lines `text` takes at `width` pixels in `font`: none when it needs more than two.
    static QStringList Lines_At(const QString& text, const QFont& font, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The least text width that holds `text` on two lines, in the field's font.
    int Two_Line_Width(const QString& text) const;
    int Text_Room() const;
    // Width of frame and margins around the text.
    int Around() const;

    Qt::TextElideMode Elide;
    QString Widest_Text;
    bool Whole_Text = false;
    int Whole_Text_Floor = 0;
    int Side_Margin = 0;
    // Two-line widths already measured, for the font they were measured in.
    mutable QHash<QString, int> Two_Line_Widths;
};
