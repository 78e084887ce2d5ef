/*
 * Searches the car files of a folder by client data and reads them all into a sortable table.
 * During a search, each new text starts a walk from the first file and Again continues it from the
 * stored position; the walk reads files from disk until one matches, then loads that one as the
 * current car. Begin must come first, since it remembers the file that End may bring back. The
 * search changes the car-file object and the settings it was given by reference, so these must
 * outlive it. The table reader uses key files of its own and leaves the current car alone.
 */
#include "config/client_search.h"
#include "config/car_file.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace
{

// The client values the search compares, in order, with their labels.
struct Client_Value {
    const char* Key;
    Client_Label Label;
    // Points at the configuration field that holds the same value as Key does in the file:
    // matching reads the file through Key, highlighting reads the loaded car through Member.
    QString Configuration_Class::*Member;
};

const Client_Value Search_Values[] = {
    { "Car_Model", Label_Car_Model, &Configuration_Class::Car_Model },
    { "Car_Engine", Label_Car_Engine, &Configuration_Class::Car_Engine },
    { "Car_Jet", Label_Car_Jet, &Configuration_Class::Car_Jet },
    { "Date_Save", Label_Date_Save, &Configuration_Class::Date_Save },
    { "Date_Mounting", Label_Date_Mounting, &Configuration_Class::Date_Mounting },
    { "User_Name", Label_User_Name, &Configuration_Class::User_Name },
    { "User_Phone", Label_User_Phone, &Configuration_Class::User_Phone },
    { "User_Address", Label_User_Address, &Configuration_Class::User_Address },
};

// The database columns 1..10 by their car-file keys.
const char* const Table_Keys[10] = { "Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting", "User_Name",
    "User_Phone", "User_Address", "User_eMail", "Car_Comments" };

QString Base_Name(const QString& file_name)
{
    // Only the last extension is cut: "AB.12.cfg" gives "AB.12".
    const int dot = file_name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? file_name : file_name.left(dot);
}

// Loads a car file that is safe to read: a regular file of sane size.
bool Load_Car_File(const QString& path, Key_File& file, QString* reason)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *reason = QStringLiteral("not a regular file");
        return false;
    }
    // The size is checked before loading, so an oversized file is never read in.
    if (info.size() > Car_File_Size_Limit) {
        *reason = QStringLiteral("larger than a car file can be");
        return false;
    }
    if (!file.Key_File_Load(path)) {
        *reason = QStringLiteral("cannot be read");
        return false;
    }
    return true;
}

QString Value_Of(Key_File& file, const char* key, const Settings_Class& settings)
{
    // A successful find leaves the value in the key file's Key_File_Value, which must be read
    // before the next find. A missing key gives an empty text.
    if (!file.Key_File_Find(QByteArray(key)))
        return {};
    return settings.Program_Code_Page().Decode(file.Key_File_Value).trimmed();
}

} // namespace

QStringList Car_Files_In_Folder(const QString& folder)
{
    QStringList names;
    // An empty path would make QDir list the program's working directory.
    if (folder.isEmpty())
        return names;
    const QDir dir(folder);
    // Hidden files are not listed without QDir::Hidden; symbolic links are followed to what they name.
    const QFileInfoList entries
        = dir.entryInfoList({ QStringLiteral("*.cfg") }, QDir::Files | QDir::Readable, QDir::Name);
    // The test for a leading dot also drops such names on platforms where a dot does not make a
    // file hidden.
    for (const QFileInfo& info : entries)
        if (info.isFile() && !info.fileName().startsWith(QLatin1Char('.')))
            names << info.fileName();
    return names;
}

Client_Search::Client_Search(Car_File_Class& car_files, Configuration_Class& config, Settings_Class& settings)
    : Car_Files(car_files)
    , Config(config)
    , Settings(settings)
{
}

void Client_Search::Begin()
{
    Search_Mode = true;
    Found_ = false;
    Text.clear();
    Remembered_File = Car_Files.Car_File_Name();
    Highlighted.fill(false);
}

bool Client_Search::End()
{
    Close();
    Search_Mode = false;
    Text.clear();
    Highlighted.fill(false);
    // A found car stays; so does the current one when nothing was searched, with whatever owner data the
    // fitter has typed and not yet saved.
    if (!Car_Files.Car_Number().isEmpty())
        return false;
    // The last search found nothing: the car file of before comes back with its owner data.
    Settings.CFG_File_Name = QFile::encodeName(Remembered_File);
    Car_Files.CFG_Load_Client_Data(Remembered_File);
    return true;
}

void Client_Search::Text_Changed(const QString& text)
{
    if (!Search_Mode)
        return;
    // Stored before the walk, because Match_File and Search_Highlight compare against this member.
    Text = text;
    Highlighted.fill(false);
    if (text.isEmpty()) {
        Clear_Client();
        Close();
        return;
    }
    // A new search from the first file.
    Close();
    Entries = Car_Files_In_Folder(Car_Files.Car_Folder());
    Open = true;
    Position = -1;
    Unreadable_.clear();
    Walk_From(0);
    // Without a match the client on show is cleared, but a folder with no car files leaves it as
    // it is.
    if (!Found_ && !Entries.isEmpty()) {
        Clear_Client();
        Close();
    }
}

void Client_Search::Again()
{
    if (!Search_Mode || Text.isEmpty())
        return;
    if (!Open) {
        // The entries ran out before: start again from the first file.
        Entries = Car_Files_In_Folder(Car_Files.Car_Folder());
        Open = true;
        Position = -1;
    }
    // After a restart the position is -1, so the walk begins at index 0; otherwise it begins just
    // behind the file last shown.
    Walk_From(Position + 1);
    // Nothing matched in the rest of the list. The folder is listed afresh, and the walk may come
    // back to the same file if it is the only match.
    if (!Found_) {
        // Wrap around once: the search is started again from the first file.
        Entries = Car_Files_In_Folder(Car_Files.Car_Folder());
        Position = -1;
        Walk_From(0);
    }
}

void Client_Search::Walk_From(int first)
{
    Found_ = false;
    // Stops at the first match, so later files are not opened.
    for (int i = std::max(0, first); i < Entries.size(); ++i) {
        if (Match_File(Entries[i])) {
            Position = i;
            Found_ = true;
            Take_File(Entries[i]);
            return;
        }
    }
    // Running out of files puts the position past the last entry and marks the list as closed,
    // which makes Again list the folder anew.
    Position = int(Entries.size());
    Open = false;
}

bool Client_Search::Match_File(const QString& file_name)
{
    Key_File file;
    QString reason;
    if (!Load_Car_File(QDir(Car_Files.Car_Folder()).filePath(file_name), file, &reason)) {
        // An unreadable file is noted and counts as no match, so it does not stop the walk.
        Unreadable_ << file_name + QStringLiteral(": ") + reason;
        return false;
    }
    const int n = int(Text.size());
    const QString wanted = Text.toUpper();
    // Compares only as many characters as were typed: "di" has n = 2 and matches an engine
    // "Diesel", whose first two letters become "DI".
    for (const Client_Value& value : Search_Values)
        if (Value_Of(file, value.Key, Settings).left(n).toUpper() == wanted)
            return true;
    // The car number needs the whole text, letter case included; a typed beginning is not enough.
    return Base_Name(file_name) == Text;
}

void Client_Search::Take_File(const QString& file_name)
{
    Car_Files.CFG_Load_Client_Data(file_name);
    Settings.CFG_File_Name = QFile::encodeName(file_name);
    // Comes after the load, because it compares the values now in the configuration.
    Search_Highlight(file_name);
}

void Client_Search::Clear_Client()
{
    Car_Files.CFG_Clear_Client_Data();
    Settings.CFG_File_Name.clear();
    Found_ = false;
}

void Client_Search::Search_Highlight(const QString& file_name)
{
    Highlighted.fill(false);
    const int n = int(Text.size());
    const QString wanted = Text.toUpper();
    Highlighted[Label_Car_Num] = Base_Name(file_name) == wanted;
    // Matching stops at the first fitting value, but here each one is checked, so several labels
    // can be highlighted at once.
    for (const Client_Value& value : Search_Values)
        Highlighted[value.Label] = (Config.*value.Member).left(n).toUpper() == wanted;
    // The e-mail is not among the values that make a file match; it is only highlighted when a
    // file found otherwise has a fitting one.
    Highlighted[Label_User_eMail] = Config.User_eMail.left(n).toUpper() == wanted;
}

void Client_Search::Close()
{
    // Drops only the file list and the place in it; the text, the found flag and the highlights
    // are left to the callers.
    Entries.clear();
    Position = -1;
    Open = false;
}

Client_Table Read_Client_Table(const QString& folder, const Settings_Class& settings, bool keep_unreadable)
{
    Client_Table table;
    for (const QString& name : Car_Files_In_Folder(folder)) {
        // The loader's copy of a controller's configuration before an update is the program's file, not a client.
        if (name.compare(QLatin1String(Temp_Car_File_Name), Qt::CaseInsensitive) == 0)
            continue;
        // A fresh key file and row for each name keep values from one car out of the next.
        Key_File file;
        QString reason;
        Client_Row row;
        // Set before loading, so that a kept row of an unreadable file still shows its car number.
        row.Number = Base_Name(name);
        if (!Load_Car_File(QDir(folder).filePath(name), file, &reason)) {
            table.Skipped << name + QStringLiteral(": ") + reason;
            if (keep_unreadable)
                table.Rows.push_back(std::move(row));
            continue;
        }
        // The order of Table_Keys fixes the place of each value, and Sort_Client_Table relies on
        // it: column 4 is Values[3], the save date.
        for (int i = 0; i < 10; ++i)
            row.Values[size_t(i)] = Value_Of(file, Table_Keys[i], settings);
        table.Rows.push_back(std::move(row));
    }
    return table;
}

void Sort_Client_Table(std::vector<Client_Row>& rows, int column)
{
    // Column numbers outside the table are pulled to the nearest end: -1 sorts by car number, 14
    // by comments.
    const int c = std::clamp(column, 0, 10);
    auto text
        = [c](const Client_Row& row) -> const QString& { return c == 0 ? row.Number : row.Values[size_t(c - 1)]; };
    // The stable sort keeps equal rows in their earlier order, so sorting by name and then by
    // model leaves the names in order within each model.
    std::stable_sort(rows.begin(), rows.end(), [&](const Client_Row& a, const Client_Row& b) {
        return QString::compare(text(a), text(b), Qt::CaseInsensitive) < 0;
    });
}
