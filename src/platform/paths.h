#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// Paths of the program: built with "/", while names read from files, settings
// or the user may still carry the Windows separator "\".

// The folder and the name joined by one "/"; an empty folder gives the name.
QString Path_Join(const QString& folder, const QString& name);

// The pieces of a path split at "\" and at "/"; empty pieces (doubled or
// trailing separators) are dropped, so "C:\Cars\\x.cfg" gives C:, Cars, x.cfg.
QStringList Path_Split(const QString& path);

// The path with every "\" turned into "/".
QString Path_With_Slashes(const QString& path);

// The last piece of a path split at either separator ("" for a path that
// ends in a separator).
QString Path_File_Name(const QString& path);

// True for a plain file name: not empty, no separator, not "." or "..", no
// NUL character.  A name that passes can be joined to a folder without
// leaving it.
bool Is_Plain_File_Name(const QString& name);

// The path of the entry of the folder whose name equals the given plain name
// without regard to letter case; the exactly matching entry is preferred, then
// the first in sorted order.  Empty when the name is not plain or nothing matches.
std::optional<QString> Find_File_No_Case(const QString& folder, const QString& name);
