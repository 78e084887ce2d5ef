#pragma once
#include <QString>

// Names and folders that the main window derives once at creation. The base folder is the current folder of
// the process, not the executable's folder; the installation folder is the executable's (the separate
// updater and loader live there).
struct Program_Paths {
    QString Base_Folder;
    QString Install_Folder;
    QString Program_Name;
    // The product the running program is (ViretoGAS, Sorvik, Zendar), given by the program itself.
    QString Product_Name;
    QString Help_Folder;
    QString Language_Folder;
    QString Settings_File_Name; // in the base folder
    QString Temperature_Table_Name;
    QString Picture_Folder; // ends with "/"
    QString Skin_Folder;

    QString Settings_File_Path() const { return Base_Folder + QLatin1Char('/') + Settings_File_Name; }
    // An executable of another name is an edition of its own; letter case does not count.
    bool Is_Other_Edition() const;
};

// The program name is the executable's file name without folder and without its last extension.
QString Program_Name_Of(const QString& executable_path);
// The program name comes from the name the executable was started under (a copy or a link of another name is
// an edition of its own); the installation folder is where the executable really lies.
Program_Paths Derive_Program_Paths(const QString& base_folder, const QString& executable_path,
    const QString& install_folder, const QString& product_name);
