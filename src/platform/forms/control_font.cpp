/*
 * Applies the font setting to a control, its size scaled to the window that holds it, and runs a
 * caller's function when that scale changes. Apply_Font_To_Control sets the control's own font
 * first, then carries a new size to descendants that still show the old one. The resize filter
 * changes no font itself; that is left to the function it was given.
 */
#include "platform/forms/control_font.h"

#include "platform/forms/colour_qt.h"
#include "platform/text_scale.h"

#include <QEvent>
#include <QWidget>

namespace
{

// Being a child of the window, the filter is deleted with it, and parent() is the window to
// compare with.
class Text_Scale_Filter : public QObject
{
public:
    Text_Scale_Filter(QWidget* window, std::function<void()> apply)
        : QObject(window)
        , Apply(std::move(apply))
        , Tenths(Window_Text_Scale_Tenths(window))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent()) {
            const int tenths = Window_Text_Scale_Tenths(static_cast<QWidget*>(watched));
            if (tenths != Tenths) {
                // Stored before the call, so a resize during Apply is compared with the new scale.
                Tenths = tenths;
                if (Apply)
                    Apply();
            }
        }
        return false;
    }

private:
    std::function<void()> Apply;
    int Tenths;
};

// Widgets under a style sheet keep the size they resolved first when an ancestor's font changes: the new size is
// carried to every one that still shows the old size and has no font of its own (one given its own design size
// keeps it).
void Carry_Size_To_Followers(QWidget* control, double before, double after)
{
    static const char* const Follows = "Font_Size_Follows_Parent";
    for (QWidget* w : control->findChildren<QWidget*>()) {
        // The setFont below sets WA_SetFont just as a font of its own does. The property tells the
        // two apart, so a widget carried from 10 to 12 points can be carried again from 12 to 14.
        if (w->isWindow() || (w->testAttribute(Qt::WA_SetFont) && !w->property(Follows).toBool()))
            continue;
        if (w->font().pointSizeF() != before)
            continue;
        // Only the size is set in this font, so family and style still come from the parent.
        QFont size_only;
        size_only.setPointSizeF(after);
        w->setFont(size_only);
        w->setProperty(Follows, true);
    }
}

} // namespace

int Window_Text_Scale_Tenths(const QWidget* control)
{
    if (!control)
        return 10;
    const QWidget* window = control->window();
    return Text_Scale_Tenths(window->width(), window->height());
}

void Follow_Text_Scale(QWidget* window, std::function<void()> apply)
{
    if (window)
        new Text_Scale_Filter(window, std::move(apply));
}

void Apply_Font_To_Control(QWidget* control, const Control_Font& font, unsigned parts)
{
    if (!control)
        return;
    QFont f = control->font();
    const double before = f.pointSizeF();
    if ((parts & Font_Part_Name) && !font.Name.isEmpty())
        f.setFamilies({ font.Name });
    if (font.Full && (parts & Font_Part_Size) && font.Size > 0)
        f.setPointSizeF(Text_Scaled_Points(font.Size, Window_Text_Scale_Tenths(control)));
    if (font.Full && (parts & Font_Part_Style)) {
        // Each bit is written, set or clear: 5 gives bold and underline, and turns italic and
        // strike-out off.
        f.setBold(font.Style & 1);
        f.setItalic(font.Style & 2);
        f.setUnderline(font.Style & 4);
        f.setStrikeOut(font.Style & 8);
    }
    control->setFont(f);
    // A font sized in pixels reports -1 points, which leaves no old size to match.
    if (before > 0 && f.pointSizeF() != before)
        Carry_Size_To_Followers(control, before, f.pointSizeF());
    if (font.Full && (parts & Font_Part_Colour)) {
        QPalette palette = control->palette();
        const QColor colour = Colour_To_QColor(font.Colour, palette);
        // clDefault gives an invalid colour, which leaves the palette as it is.
        if (colour.isValid()) {
            palette.setColor(QPalette::WindowText, colour);
            palette.setColor(QPalette::ButtonText, colour);
            palette.setColor(QPalette::Text, colour);
            control->setPalette(palette);
        }
    }
}
