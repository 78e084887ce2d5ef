/*
 * Translates colour numbers to Qt colours and back, and sets a box's background. Colour_To_QColor
 * sorts a number into one of two special values, a plain RGB number or a system colour looked up
 * in the caller's palette. Set_Box_Base writes one colour to both the palette and the box's own
 * style sheet, and keeps the text it added in a property of the box so that the next call can take
 * it out again.
 */
#include "platform/forms/colour_qt.h"
#include <QWidget>

QColor Colour_To_QColor(uint32_t number, const QPalette& palette)
{
    // Both special values are settled here, so neither can reach the switch and its Window
    // fallback.
    if (number == clNone)
        return QColor(Qt::transparent);
    if (number == clDefault)
        return QColor();
    if (!Is_System_Colour(number))
        return QColor(Colour_Red(number), Colour_Green(number), Colour_Blue(number));
    switch (number) {
    case clWindow:
        return palette.color(QPalette::Active, QPalette::Base);
    case clWindowText:
    case clMenuText:
        return palette.color(QPalette::Active, QPalette::Text);
    case clBtnFace:
    case clMenu:
    case clMenuBar:
    case clScrollBar:
    case clActiveBorder:
    case clInactiveBorder:
        return palette.color(QPalette::Active, QPalette::Button);
    case clBtnText:
        return palette.color(QPalette::Active, QPalette::ButtonText);
    case clBtnShadow:
        return palette.color(QPalette::Active, QPalette::Dark);
    case clBtnHighlight:
        return palette.color(QPalette::Active, QPalette::Light);
    case cl3DDkShadow:
    case clWindowFrame:
        return palette.color(QPalette::Active, QPalette::Shadow);
    case cl3DLight:
        return palette.color(QPalette::Active, QPalette::Midlight);
    case clHighlight:
    case clMenuHighlight:
    case clActiveCaption:
    case clGradientActiveCaption:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case clHighlightText:
    case clCaptionText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case clInactiveCaption:
    case clGradientInactiveCaption:
        return palette.color(QPalette::Inactive, QPalette::Highlight);
    case clInactiveCaptionText:
        return palette.color(QPalette::Inactive, QPalette::HighlightedText);
    case clGrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case clInfoBk:
        return palette.color(QPalette::Active, QPalette::ToolTipBase);
    case clInfoText:
        return palette.color(QPalette::Active, QPalette::ToolTipText);
    case clHotLight:
        return palette.color(QPalette::Active, QPalette::Link);
    case clBackground:
    case clAppWorkSpace:
        return palette.color(QPalette::Active, QPalette::Mid);
    // A system number without a case still gets a valid colour, the window background.
    default:
        return palette.color(QPalette::Active, QPalette::Window);
    }
}

uint32_t Colour_From_QColor(const QColor& colour)
{
    // The colours made for clNone and clDefault both read as red, green and blue 0 here, so
    // neither number survives a round trip.
    const QColor rgb = colour.toRgb();
    return Colour_Of_RGB(rgb.red(), rgb.green(), rgb.blue());
}

void Set_Box_Base(QWidget* box, const QColor& colour)
{
    if (!box)
        return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, colour);
    box->setPalette(palette);
    // The declaration added here replaces the one added before; a sheet with rules of its own is left alone.
    static const char* const Added = "Box_Base_Declaration";
    QString sheet = box->styleSheet();
    const QString before = box->property(Added).toString();
    if (!before.isEmpty())
        sheet.remove(before);
    // Stays empty for a sheet with braces, since a bare declaration cannot stand beside rules, and
    // for an invalid colour. The call then only withdraws the earlier text, such as
    // "background-color: #ffff00;".
    QString ours;
    if (!sheet.contains(QLatin1Char('{')) && colour.isValid())
        ours = QStringLiteral("background-color: %1;").arg(colour.name());
    sheet += ours;
    box->setProperty(Added, ours);
    // Setting a sheet makes Qt restyle the widget, so an unchanged one is not set again.
    if (sheet != box->styleSheet())
        box->setStyleSheet(sheet);
}
