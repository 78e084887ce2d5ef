/*
 * Puts chosen parts of a font setting (family, size, style, colour) onto drawn items.
 * Font_3D_Apply_Below walks the tree under a root and hands each item to Apply_One, which picks
 * the routine for its type; single labels and buttons can also be set directly. These routines
 * build the new font with Styled from the item's present one, and set font or colour only when it
 * differs, so applying the same settings again leaves the items alone.
 */
#include "ui3d/forms/font_apply_3d.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"

namespace
{

// Works on a copy of the item's font, so parts that aren't selected keep their present values.
QFont Styled(QFont f, const Font_3D_Settings& font, Font_3D_Parts parts)
{
    if (parts.Family)
        f.setFamily(font.Family);
    if (parts.Size)
        f.setPixelSize(std::clamp(font.Size, Font_3D_Min_Size, Font_3D_Max_Size));
    if (parts.Style) {
        // Style is a set of bits: 5 (1 + 4) gives bold and underline, and also switches italic and
        // strike-out off.
        f.setBold(font.Style & 1);
        f.setItalic(font.Style & 2);
        f.setUnderline(font.Style & 4);
        f.setStrikeOut(font.Style & 8);
    }
    return f;
}

// Check boxes, radio buttons, combo boxes, group boxes, text boxes and memos: each has a font and a text colour.
template <class Control>
void Font_3D_Apply_To_Styled(Control& control, const Font_3D_Settings& font, Font_3D_Parts parts)
{
    const QFont f = Styled(control.Font(), font, parts);
    if (f != control.Font())
        control.Set_Font(f);
    if (parts.Colour && control.Text_Colour_Of().rgba() != font.Colour)
        control.Set_Text_Colour(QColor::fromRgba(font.Colour));
}

void Apply_One(QGraphicsItem* item, const Font_3D_Settings& font, Font_3D_Parts parts)
{
    // Plain graphics items have no QObject side to test the type by and are skipped; so are object
    // types not listed below.
    auto* object = item->toGraphicsObject();
    if (!object)
        return;
    if (auto* label = qobject_cast<Vector_Label*>(object))
        Font_3D_Apply_To_Text(*label, font, parts);
    else if (auto* button = qobject_cast<Vector_Button*>(object))
        Font_3D_Apply_To_Button(*button, font, parts);
    else if (auto* box = qobject_cast<Vector_Check_Box*>(object))
        Font_3D_Apply_To_Styled(*box, font, parts);
    else if (auto* combo = qobject_cast<Vector_Combo_Box*>(object))
        Font_3D_Apply_To_Styled(*combo, font, parts);
    else if (auto* group = qobject_cast<Vector_Group_Box*>(object))
        Font_3D_Apply_To_Styled(*group, font, parts);
    else if (auto* text = qobject_cast<Vector_Text_Box*>(object))
        Font_3D_Apply_To_Styled(*text, font, parts);
}

} // namespace

void Font_3D_Apply_To_Text(Vector_Label& label, const Font_3D_Settings& font, Font_3D_Parts parts)
{
    const QFont f = Styled(label.Font(), font, parts);
    if (f != label.Font())
        label.Set_Font(f);
    // The comparison is by RGBA, so a change of transparency alone also counts.
    if (parts.Colour && label.Colour().rgba() != font.Colour)
        label.Set_Colour(QColor::fromRgba(font.Colour));
}

void Font_3D_Apply_To_Button(Vector_Button& button, const Font_3D_Settings& font, Font_3D_Parts parts)
{
    const QFont f = Styled(button.Font(), font, parts);
    if (f != button.Font())
        button.Set_Font(f);
    if (parts.Colour && button.Text_Colour_Of().rgba() != font.Colour)
        button.Set_Text_Colour(QColor::fromRgba(font.Colour));
}

void Font_3D_Apply_Below(Vector_Item& root, const Font_3D_Settings& font, Font_3D_Parts parts,
    std::initializer_list<Font_3D_Exception> exceptions)
{
    // The walk starts at the children; the root itself isn't changed.
    QList<QGraphicsItem*> items = root.childItems();
    while (!items.isEmpty()) {
        QGraphicsItem* item = items.takeFirst();
        // Children are queued even when their parent takes no font, so texts inside plain
        // containers are reached too.
        items += item->childItems();
        // An exception replaces the parts as a whole for the item of that name, not for its
        // children. If a name is listed twice, the last entry counts.
        Font_3D_Parts own = parts;
        if (auto* object = item->toGraphicsObject())
            for (const Font_3D_Exception& e : exceptions)
                if (object->objectName() == QLatin1String(e.Name))
                    own = e.Parts;
        Apply_One(item, font, own);
    }
}
