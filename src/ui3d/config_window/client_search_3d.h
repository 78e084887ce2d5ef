#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class Car_File_Class;

// The help line's word after a search that found nobody: the car was emptied and a new client starts.
QString Client_Miss_Text(const QString& text);
class Configuration_Class;
class Settings_Class;

// The client search of the configuration window's car (14) and owner (15) pages. Typing walks the car files of the
// folder in name order; a file matches when one of the page's keys begins with the text in any letter case, or when
// its name without extension is the text exactly. A hit takes the file's car and owner data; no hit clears them and
// leaves the search mode on for another text. "Again" goes on after the hit and wraps to the first file.
class Client_Search_3D
{
public:
    Client_Search_3D(Car_File_Class& car_files, Configuration_Class& config, Settings_Class& settings);

    static constexpr int Car_Page = 14;
    static constexpr int Owner_Page = 15;

    // Reads the search keys of every car file of the folder, so that the first keystroke only compares; the car and
    // owner pages call it when they open. Files saved later are read again at the next keystroke.
    void Prime();
    bool Find(const QString& text, int page);
    bool Again(const QString& text, int page);

    // On while the search box takes input (a search without a hit switches it on).
    bool Search_Mode = false;
    // The last search found no car file in the folder at all: it changed nothing, not even the car number.
    bool No_Car_Files = false;
    // The car number the page shows: the hit's file name without extension, empty without a hit.
    QString Car_Number;
    // The file the search stands on (empty: no open search).
    QString Current_File() const;
    // The elements whose frames mark the match: car number 120, car fields 121..123, 125, owner fields 126..128, 160.
    std::vector<uint8_t> Matching_Elements(const QString& text) const;
    // How many car files were read from disk so far (not answered from the kept keys).
    int Files_Read() const { return Files_Read_; }

private:
    bool Try_File(const QString& file_name, const QString& text, int page);
    bool Walk(int first, const QString& text, int page);

    Car_File_Class& Car_Files;
    Configuration_Class& Config;
    Settings_Class& Settings;
    QStringList Entries;
    int Position = -1;
    // The search keys of each file read, kept while its size and time stay: a keystroke reads only changed files.
    struct Cached_File {
        qint64 Size = -1;
        QDateTime Modified;
        bool Readable = false;
        std::array<QString, 7> Values;
    };
    QHash<QString, Cached_File> Cache;
    int Files_Read_ = 0;
    const Cached_File& Read_Keys(const QString& path);
};
