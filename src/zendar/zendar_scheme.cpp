/*
 * Finds the wiring picture of a controller by trying the language's file name first and the
 * English one second.
 */
#include "zendar/zendar_scheme.h"
#include "platform/paths.h"

QString Zendar_Scheme_File(const QString& language_folder, const QString& program_name, const QString& language)
{
    if (!Is_Plain_File_Name(program_name))
        return {};
    // A language text shorter than three letters is used whole; German gives _Ger, then _Eng.
    for (const QString& suffix : { language.left(3), QStringLiteral("Eng") }) {
        const QString name = program_name + QLatin1Char('_') + suffix + QStringLiteral(".jpg");
        // The whole name must stay plain once the language's letters are added.
        if (!Is_Plain_File_Name(name))
            continue;
        if (const std::optional<QString> found = Find_File_No_Case(language_folder, name))
            return *found;
    }
    return {};
}
