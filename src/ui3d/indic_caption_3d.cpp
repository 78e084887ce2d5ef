/*
 * Joins the caption from translated words and the given program data, with the installer's name at
 * the end when it applies.
 */
#include "ui3d/indic_caption_3d.h"

QString Indic_3D_Caption(const std::function<QString(const QString&)>& text, const Indic_3D_Caption_Input& in)
{
    QString info = in.Program_Name + QStringLiteral("  ") + text(QStringLiteral("Version")) + QLatin1Char(' ')
        + in.Version + QStringLiteral("  ") + text(QStringLiteral("Date")) + QLatin1Char(' ') + in.Date;
    // An empty name drops its label and the 15 spaces too.
    if (in.Check_Password && in.Shown_Once && !in.Installer_Name.isEmpty())
        info += QString(15, QLatin1Char(' ')) + text(QStringLiteral("Label_PSW_Name")) + QStringLiteral(" - ")
            + in.Installer_Name;
    return text(QStringLiteral("Window_3D_Indic")) + QStringLiteral("   ") + info;
}
