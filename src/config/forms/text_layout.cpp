#include "config/forms/text_layout.h"
#include "config/text_utilities.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>

int Text_Width_In_Font(const QString& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int Text_Height_In_Font(const QString& text, const QFont& font)
{
    // A line's height, whatever its letters, as the canvas measures it.
    Q_UNUSED(text);
    return QFontMetrics(font).height();
}

QString Wrap_Text_To_Width(int width, const QString& text, const QFont& canvas_font)
{
    const QFontMetrics metrics(canvas_font);
    const int room = width - 20;
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    QString result;
    QString rest = text;
    while (!rest.isEmpty()) {
        // The shortest line there can be: leading blanks and the first word.
        qsizetype first_word_end = 0;
        while (first_word_end < rest.size() && rest[first_word_end] == u' ')
            ++first_word_end;
        const qsizetype after_blanks = first_word_end;
        while (first_word_end < rest.size() && rest[first_word_end] != u' ')
            ++first_word_end;

        QString line = rest;
        while (metrics.horizontalAdvance(line) > room) {
            const qsizetype blank = line.lastIndexOf(u' ');
            if (blank < 0)
                break; // a single word wider than the room stays whole
            if (blank <= after_blanks) {
                // Cutting here would leave no word on the line, and the same
                // rest would come round again.
                line = rest.left(first_word_end);
                break;
            }
            line.truncate(blank);
        }
        result += line;
        rest.remove(0, line.size());
        if (!rest.isEmpty())
            result += QStringLiteral("\n\r");
    }
    return result;
}

int Edit_Digits_To_Int(const QLineEdit* edit, bool* ok)
{
    return Edit_Digits_To_Int(edit ? edit->text() : QString(), ok);
}

int Combo_Text_Index(const QComboBox* box)
{
    if (!box)
        return -1;
    const QString current = box->currentText();
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemText(i) == current)
            return i;
    return -1;
}

QAbstractItemView* Combo_List_Handle(QComboBox* box)
{
    return box ? box->view() : nullptr;
}
