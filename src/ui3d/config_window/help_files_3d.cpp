/*
 * Chooses the folder, suffix and filter for a kind of help file, lets the caller's function pick a
 * file with them, and passes the picked name to the given opener or, without one, to the desktop.
 */
#include "ui3d/config_window/help_files_3d.h"
#include "program/program_context.h"
#include <QDesktopServices>
#include <QUrl>

Help_File_Dialog Help_File_Dialog_Of(Help_File_Kind kind, const QString& help_folder, const QString& language_folder)
{
    if (kind == Help_File_Kind::PDF)
        return { help_folder, QStringLiteral("pdf"), QStringLiteral("help (*.pdf)") };
    return { language_folder, QStringLiteral("jpg"), QStringLiteral("help (*.jpg)") };
}

bool Open_Help_File(const Help_File_Dialog& dialog, const std::function<QString(const Help_File_Dialog&)>& choose,
    Document_Opener* opener)
{
    // A missing chooser counts as a cancel.
    if (!choose)
        return false;
    const QString chosen = choose(dialog);
    if (chosen.isEmpty())
        return false;
    // The viewer's result is not reported: a file type without a viewer gives no message here.
    if (opener)
        opener->Open_Document(chosen);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(chosen));
    return true;
}
