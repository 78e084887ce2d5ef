/*
 * Derives the program's name from its executable path, then builds the folder and file names from
 * that name and the base folder.
 */
#include "program/program_paths.h"
#include <QDir>

bool Program_Paths::Is_Other_Edition() const
{
    return Program_Name.compare(Product_Name, Qt::CaseInsensitive) != 0;
}

QString Program_Name_Of(const QString& executable_path)
{
    QString name = executable_path;
    // lastIndexOf gives -1 when a separator is absent, so a bare file name is kept whole by
    // mid(0).
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "Sorvik.old.exe" gives "Sorvik.old". A leading dot starts no
    // extension, so ".tool" stays whole.
    return dot > 0 ? name.left(dot) : name;
}

Program_Paths Derive_Program_Paths(const QString& base_folder, const QString& executable_path,
    const QString& install_folder, const QString& product_name)
{
    Program_Paths paths;
    // cleanPath turns "C:/App/" into "C:/App", so the help folder becomes "C:/App/Help".
    paths.Base_Folder = QDir::cleanPath(base_folder);
    paths.Install_Folder = QDir::cleanPath(install_folder);
    paths.Program_Name = Program_Name_Of(executable_path);
    paths.Product_Name = product_name;
    paths.Help_Folder = paths.Base_Folder + QStringLiteral("/Help");
    paths.Language_Folder = paths.Base_Folder + QStringLiteral("/Language");
    paths.Settings_File_Name = paths.Program_Name + QStringLiteral(".ini");
    paths.Temperature_Table_Name = paths.Program_Name + QStringLiteral(".dat");
    paths.Picture_Folder = paths.Base_Folder + QStringLiteral("/Config_PNG/");
    paths.Skin_Folder = paths.Base_Folder + QStringLiteral("/Skins");
    return paths;
}
