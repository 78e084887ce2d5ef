#pragma once
#include <QString>

// The controller's wiring picture in the language folder: "<program>_<first three letters of the language>.jpg",
// else "<program>_Eng.jpg", found without regard to letter case. Empty when the controller's program name is not
// a plain file name (a name from the wire never reaches outside the folder) or neither picture exists.
QString Zendar_Scheme_File(const QString& language_folder, const QString& program_name, const QString& language);
