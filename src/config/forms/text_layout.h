#pragma once
#include <QFont>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QLineEdit;

// Text measured in a font on the screen, and the controls' side of the text
// utilities.

int Text_Width_In_Font(const QString& text, const QFont& font);
int Text_Height_In_Font(const QString& text, const QFont& font);

// Breaks the text into lines that fit width - 20 pixels in the canvas font.
// A line is cut before its last blank until it fits; the blank it was cut at
// begins the next line, and lines are joined by a line feed and a carriage
// return.  A word wider than the width stands unbroken on a line of its own;
// every line takes at least one word, so the text always comes to an end.
QString Wrap_Text_To_Width(int width, const QString& text, const QFont& canvas_font);

// The edit's text reduced to its digits (see the text form in text_utilities.h).
int Edit_Digits_To_Int(const QLineEdit* edit, bool* ok = nullptr);

// Index of the last item equal (exactly, letter case included) to the box's
// current text; -1 when none.
int Combo_Text_Index(const QComboBox* box);

// The drop-down list of the box, for lists that draw their items themselves.
QAbstractItemView* Combo_List_Handle(QComboBox* box);
