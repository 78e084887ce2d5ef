#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QFileDevice>
#include <QString>

// The configuration history: every saved car file (and the loader's Temp.cfg)
// leaves a dated copy below the car-file folder:
//
//   <car folder>/History/<car number>/<yyyy.mm>/<dd>_<hh.mm>.cfg
//
// A second save within the same minute replaces that minute's copy.

inline constexpr const char* History_Folder_Name = "History";

// The path of the copy of a car file saved at the given time. Empty when the
// file name is not a plain file name (it would leave the folder).
QString CFG_History_Copy_Path(const QString& folder, const QString& file_name, const QDateTime& when);

struct History_Copy_Result {
    bool Copied = false;
    QString Copy_Path;
    QString Error; // what failed, for the status ring
};

// Creates the missing levels of the tree and copies folder/file_name to the
// copy's path, replacing an earlier copy of the same minute atomically.
History_Copy_Result CFG_History_Copy(const QString& folder, const QString& file_name, const QDateTime& when);

// What a save is about to replace: read before the save, written into the history only once the save succeeded
// (a failed save leaves the file itself). Needed when the file on disk differs from the newest copy of its history
// or has none, so that what was there is never lost.
struct History_Kept_File {
    bool Needed = false;
    QByteArray Content;
    QDateTime Modified;
    QFileDevice::Permissions Permissions;
    QString Error; // the file could not be read
};
History_Kept_File CFG_History_Read_Before_Save(const QString& folder, const QString& file_name);
// Writes the kept file into the history, dated by its own modification time, never in the place of the copy that
// the save made at `when`. Copied stays false, without an error, when nothing was needed.
History_Copy_Result CFG_History_Keep(
    const QString& folder, const QString& file_name, const History_Kept_File& kept, const QDateTime& when);

// A copy of a car file's content written into its history without the file itself being saved (the configuration
// the program holds, kept before something replaces it in the controller). Its name is the minute's with `tag`
// after it (<dd>_<hh.mm>_<tag>.cfg, a number added when that exists): no save of the same minute replaces it.
History_Copy_Result CFG_History_Write_Copy(const QString& folder, const QString& file_name, const QByteArray& content,
    const QDateTime& when, const QString& tag);

// What choosing a file in the Load dialog or the client database sets.
struct Taken_File_Path {
    QString Folder; // the car-file folder (setting CFG_File_Path)
    QString File_Name; // the car file (setting CFG_File_Name)
    QString Load_Path; // the file that is loaded: always the chosen one
};

// A chosen file in a history copy's folder (<car folder>/History/<client>/<yyyy.mm>)
// makes the client's main file <car folder>/<client>.cfg the current car file,
// so that the next save does not overwrite the copy; any other file is taken as
// it is. Either separator is accepted in the folder.
Taken_File_Path CFG_Take_File_Path(const QString& folder, const QString& file_name);

// True when the folder has the history shape: its last three levels are
// "History", a client name and a month "yyyy.mm".
bool Is_History_Copy_Folder(const QString& folder);
