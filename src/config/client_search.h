#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class Car_File_Class;
class Configuration_Class;
class Settings_Class;

// The car files of the configuration folder that the client search and the
// client database walk: regular "*.cfg" files (any letter case of the
// extension), not hidden, in name order. Folders, links to folders, devices
// and hidden files are left out.
QStringList Car_Files_In_Folder(const QString& folder);

// The labels the search highlights, in the order of the client values.
enum Client_Label {
    Label_Car_Num,
    Label_Car_Model,
    Label_Car_Engine,
    Label_Car_Jet,
    Label_Date_Save,
    Label_Date_Mounting,
    Label_User_Name,
    Label_User_Phone,
    Label_User_Address,
    Label_User_eMail,
    Client_Label_Count
};
using Client_Highlight = std::array<bool, Client_Label_Count>;

// The incremental client search of the Configuration page: while the fitter
// types, the car files are walked until one has a client value (model, engine,
// jet, either date, name, phone, address) that begins with the text in any
// letter case, or whose car number is the text exactly; that client becomes
// the current car file and is shown. "Again" goes on with the next file and
// wraps around. Leaving the search without a find brings back the car file
// that was current before it.
class Client_Search
{
public:
    Client_Search(Car_File_Class& car_files, Configuration_Class& config, Settings_Class& settings);

    // Search mode on: the current car file is remembered.
    void Begin();
    // Search mode off. True when nothing was found and the remembered car file
    // became current again with its owner data (the page then shows the configuration).
    bool End();
    bool Active() const { return Search_Mode; }

    // The search text changed: an empty text clears the client; any other starts from the first file.
    void Text_Changed(const QString& text);
    // "Again": the next matching file after the one shown, wrapping around.
    void Again();

    // The last step found a client.
    bool Found() const { return Found_; }
    // The labels to highlight for the client shown (all false when none).
    const Client_Highlight& Highlight() const { return Highlighted; }
    // Car files that could not be read during the last walk.
    const QStringList& Unreadable() const { return Unreadable_; }

private:
    bool Match_File(const QString& file_name);
    void Take_File(const QString& file_name);
    void Clear_Client();
    void Search_Highlight(const QString& file_name);
    void Walk_From(int first);
    void Close();

    Car_File_Class& Car_Files;
    Configuration_Class& Config;
    Settings_Class& Settings;
    bool Search_Mode = false;
    bool Found_ = false;
    QString Text;
    QString Remembered_File;
    // The open directory search: the entries and the index of the one shown.
    QStringList Entries;
    int Position = -1;
    bool Open = false;
    Client_Highlight Highlighted {};
    QStringList Unreadable_;
};

// One row of the client database: the car number and the ten values.
struct Client_Row {
    QString Number;
    std::array<QString, 10> Values; // model, engine, jet, save, mounting, name, phone, address, e-mail, comments
};

struct Client_Table {
    std::vector<Client_Row> Rows;
    // Files skipped because they could not be read (with the reason).
    QStringList Skipped;
};

// Every car file's client and car data, in folder order; a file that cannot be read is skipped with a note, or,
// with `keep_unreadable`, gives a row of empty values (and the note) so that every file in the folder shows.
Client_Table Read_Client_Table(const QString& folder, const Settings_Class& settings, bool keep_unreadable = false);
// Sorts ascending by a column (0 the car number, 1..10 the values) as text, ignoring letter case.
void Sort_Client_Table(std::vector<Client_Row>& rows, int column);
