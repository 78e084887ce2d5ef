/*
 * Finds a client by walking the folder's car files and comparing the search text with a few keys
 * from each. Each file's keys are kept in a cache checked by size and time, which Prime can fill
 * ahead so that later searches mostly compare strings. Find lists the folder and walks from the
 * first file, while Again continues after the current hit on the list Find made. A hit loads the
 * file's client data into the shared configuration, which Matching_Elements then reads to tell
 * which fields to mark.
 */
#include "ui3d/config_window/client_search_3d.h"
#include "config/car_file.h"
#include "config/client_search.h"
#include "config/configuration.h"
#include "config/key_file.h"
#include "config/settings.h"
#include <QDir>
#include <QFileInfo>

namespace
{

struct Search_Key {
    const char* Key;
    int Page;
};

// Tried in this order; only the keys of the page shown count.
const Search_Key Page_Keys[] = {
    { "Car_Model", Client_Search_3D::Car_Page },
    { "Car_Engine", Client_Search_3D::Car_Page },
    { "Car_Jet", Client_Search_3D::Car_Page },
    { "Date_Mounting", Client_Search_3D::Car_Page },
    { "User_Name", Client_Search_3D::Owner_Page },
    { "User_Phone", Client_Search_3D::Owner_Page },
    { "User_Address", Client_Search_3D::Owner_Page },
};

// Both sides are put in upper case, so "iva" fits "Ivanov". An empty text fits every value, so
// callers that do not want this must test for it.
bool Begins_With(const QString& value, const QString& text)
{
    return value.left(int(text.size())).toUpper() == text.toUpper();
}

} // namespace

QString Client_Miss_Text(const QString& text)
{
    return QStringLiteral("no client found for %1: a new client is started").arg(text);
}

Client_Search_3D::Client_Search_3D(Car_File_Class& car_files, Configuration_Class& config, Settings_Class& settings)
    : Car_Files(car_files)
    , Config(config)
    , Settings(settings)
{
}

QString Client_Search_3D::Current_File() const
{
    return Position >= 0 && Position < Entries.size() ? Entries[Position] : QString();
}

const Client_Search_3D::Cached_File& Client_Search_3D::Read_Keys(const QString& path)
{
    const QFileInfo info(path);
    Cached_File& cached = Cache[path];
    // A new entry has size -1, which no file reports, so it is always read the first time.
    if (cached.Size == info.size() && cached.Modified == info.lastModified())
        return cached;
    cached = {};
    // Size and time are stored before the checks below, so an unreadable file is remembered as
    // such and not tried again until it changes.
    cached.Size = info.size();
    cached.Modified = info.lastModified();
    ++Files_Read_;
    Key_File file(Key_File_Variant::Sorvik);
    // A file that is not a sane car file does not match; the walk goes on.
    if (!info.isFile() || info.size() > Car_File_Size_Limit || !file.Key_File_Load(path))
        return cached;
    cached.Readable = true;
    for (size_t k = 0; k < std::size(Page_Keys); ++k)
        if (file.Key_File_Find(QByteArray(Page_Keys[k].Key)))
            cached.Values[k] = Settings.Program_Code_Page().Decode(file.Key_File_Value).trimmed();
    return cached;
}

bool Client_Search_3D::Try_File(const QString& file_name, const QString& text, int page)
{
    const Cached_File& keys = Read_Keys(QDir(Car_Files.Car_Folder()).filePath(file_name));
    if (!keys.Readable)
        return false;
    // The file name must equal the text in full and in the same letter case, unlike the keys,
    // which need only begin with it.
    bool match = File_Name_Without_Ext(file_name) == text;
    // A key missing from the file leaves a null string, which is skipped so that even an empty
    // search text does not match it.
    for (size_t k = 0; k < std::size(Page_Keys) && !match; ++k)
        match = Page_Keys[k].Page == page && !keys.Values[k].isNull() && Begins_With(keys.Values[k], text);
    if (match)
        Car_Files.CFG_Load_Client_Data(file_name);
    return match;
}

bool Client_Search_3D::Walk(int first, const QString& text, int page)
{
    for (int i = first; i < Entries.size(); ++i) {
        if (Try_File(Entries[i], text, page)) {
            Position = i;
            // The hit names the car; the current file is left unnamed until the fitter saves under that number.
            Settings.CFG_File_Name.clear();
            Car_Number = File_Name_Without_Ext(Entries[i]);
            return true;
        }
    }
    Position = -1;
    return false;
}

void Client_Search_3D::Prime()
{
    const QDir folder(Car_Files.Car_Folder());
    const QStringList entries = Car_Files_In_Folder(folder.path());
    QHash<QString, Cached_File> kept;
    kept.reserve(entries.size());
    for (const QString& entry : entries) {
        const QString path = folder.filePath(entry);
        Read_Keys(path);
        kept.insert(path, Cache.value(path));
    }
    // Files gone from the folder (or another folder) are dropped, so the kept keys do not grow without end.
    Cache.swap(kept);
}

bool Client_Search_3D::Find(const QString& text, int page)
{
    Entries = Car_Files_In_Folder(Car_Files.Car_Folder());
    Position = -1;
    No_Car_Files = Entries.isEmpty();
    // Leaves before anything is cleared, so the client data and car number stay as they were.
    if (No_Car_Files)
        return false;
    if (Walk(0, text, page))
        return true;
    Car_Files.CFG_Clear_Client_Data();
    Settings.CFG_File_Name.clear();
    Car_Number.clear();
    Search_Mode = true;
    return false;
}

bool Client_Search_3D::Again(const QString& text, int page)
{
    // When the rest of the list has no hit, Walk has set Position to -1 and Find starts over from
    // a fresh folder list. That round can return to the same file when it is the only match.
    if (Position >= 0 && Walk(Position + 1, text, page))
        return true;
    return Find(text, page);
}

std::vector<uint8_t> Client_Search_3D::Matching_Elements(const QString& text) const
{
    const std::pair<uint8_t, const QString*> fields[]
        = { { 120, &Car_Number }, { 121, &Config.Car_Model }, { 122, &Config.Car_Engine }, { 123, &Config.Car_Jet },
              { 125, &Config.Date_Mounting }, { 126, &Config.User_Name }, { 127, &Config.User_Phone },
              { 128, &Config.User_Address }, { 160, &Config.User_eMail } };
    std::vector<uint8_t> ids;
    // Without this test Begins_With would accept every field and all frames would be marked.
    if (text.isEmpty())
        return ids;
    for (const auto& [id, value] : fields)
        if (Begins_With(*value, text))
            ids.push_back(id);
    return ids;
}
