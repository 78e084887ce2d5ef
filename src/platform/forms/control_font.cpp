#include "platform/forms/control_font.h"

#include "platform/forms/colour_qt.h"

#include <QWidget>

void Apply_Font_To_Control(QWidget* control, const Control_Font& font, unsigned parts)
{
    if (!control)
        return;
    QFont f = control->font();
    if ((parts & Font_Part_Name) && !font.Name.isEmpty())
        f.setFamilies({ font.Name });
    if (font.Full && (parts & Font_Part_Size) && font.Size > 0)
        f.setPointSize(font.Size);
    if (font.Full && (parts & Font_Part_Style)) {
        f.setBold(font.Style & 1);
        f.setItalic(font.Style & 2);
        f.setUnderline(font.Style & 4);
        f.setStrikeOut(font.Style & 8);
    }
    control->setFont(f);
    if (font.Full && (parts & Font_Part_Colour)) {
        QPalette palette = control->palette();
        const QColor colour = Colour_To_QColor(font.Colour, palette);
        if (colour.isValid()) {
            palette.setColor(QPalette::WindowText, colour);
            palette.setColor(QPalette::ButtonText, colour);
            palette.setColor(QPalette::Text, colour);
            control->setPalette(palette);
        }
    }
}
