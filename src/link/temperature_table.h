#pragma once
#include "platform/regular_file.h"
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// What the fitter calls the temperature parameter of a request code (0x41 switch-over, 0x5B map recording, 0x95
// gas-temperature support, 0x9C switch-back, 0x9E automatic injection, 0xAD preheating).
QString Temperature_Parameter_Name(int code);

// What the temperature table tells the user interface.
class Temperature_Table_Listener
{
public:
    virtual ~Temperature_Table_Listener() = default;
    // The table was not found where it was found before (or at the first use):
    // say so once and disable the temperature editors.
    virtual void Temperature_Table_Missing(const QString& path) = 0;
    // The file is there but is no temperature table (`reason` says why, naming it): taken as a missing table.
    virtual void Temperature_Table_Refused(const QString& path, const QString& /*reason*/)
    {
        Temperature_Table_Missing(path);
    }
    // The table is there again: enable the temperature editors.
    virtual void Temperature_Table_Found() = 0;
    // A temperature could not be sent: no table and no code from the controller.
    virtual void Temperature_Write_Refused(const QString& path) = 0;
    // Without the table a temperature parameter went out as the controller's own code: the program's value
    // (degrees C) of that parameter (its request code) was not written.
    virtual void Temperature_Kept_Back(int /*code*/, int /*degrees*/) { }
};

// The temperature table file (named after the program, extension "dat"): 1024
// signed 16-bit little-endian entries (2048 bytes), entry i = degrees C x 10 of
// the 10-bit ADC code i. A file of another size, or whose entries do not run one
// way (rising or falling) within the sensor's range, is no table and is taken
// as a missing one. It is looked at on every conversion, so replacing, changing
// or removing the file takes effect at the next one; its entries are read again
// only when the file is not the one read last.
class Temperature_Table
{
public:
    explicit Temperature_Table(QString path, Temperature_Table_Listener* listener = nullptr);

    const QString& Path() const { return Path_; }
    void Set_Listener(Temperature_Table_Listener* listener) { Listener_ = listener; }
    // True while the table was found at the last access (true at start).
    bool Table_Found() const { return Found_; }

    static constexpr int Table_Entries = 1024;
    // The sensor's range, degrees C x 10: every entry of a table lies within it.
    static constexpr int Lowest_Tenths = -600;
    static constexpr int Highest_Tenths = 2000;
    // Why these bytes are no temperature table (empty when they are one).
    static QString Refusal(const QByteArray& bytes, qint64 file_size);

    // Degrees C x 10 of a code (word AND 0x3FF); 0 without the table.
    int Unpack_Temperature(int word);
    // The same conversion: no value without the table.
    std::optional<int> Convert_Temperature(int word);
    // The code of the entry nearest to degrees x 10 (equal distances move on to
    // the later entry); nullopt without the table.
    std::optional<int> Pack_Temperature(int degrees);

    // Decoders of temperature parameters call this: it keeps the raw code of the
    // parameter (its request code) beside the converted value.
    int Unpack_Parameter(int code, int word);
    // Builders of temperature parameters call this. Without the table the raw
    // code last decoded for the parameter goes back unchanged; when none is
    // known the write is refused (nullopt) and the listener told.
    std::optional<int> Pack_Parameter(int code, int degrees);
    void Forget_Raw_Codes() { Raw_Codes_.clear(); }

private:
    // Reads the entries; reports a lost or returned table to the listener.
    bool Read(std::vector<int16_t>& entries);
    // The whole table as the file now holds it; null without the file.
    const std::vector<int16_t>* Entries();

    QString Path_;
    Temperature_Table_Listener* Listener_;
    bool Found_ = true;
    std::map<int, int> Raw_Codes_;
    // The entries of the file as it was when last read, and that file's stamp.
    std::vector<int16_t> Cached_;
    std::optional<File_Stamp> Cached_Stamp_;
};
