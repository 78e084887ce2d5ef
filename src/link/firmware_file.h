#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Controller firmware files (*.hex in the HEX folder): raw bytes, a device
// letter and then records, each a header byte and a body.  These files come
// from outside: the reader never reads past the end, and a damaged or
// truncated file fails its check with the reason.

// Record types, in the high two bits of the loader's header frame.
constexpr uint8_t HEX_Type_Plain = 0x40; // data, then a check byte (8-bit sum of the data)
constexpr uint8_t HEX_Type_Short = 0x80; // up to 15 data bytes, then a check byte
constexpr uint8_t HEX_Type_Scrambled = 0xC0; // key byte, then scrambled data

// Largest firmware file read; a controller's program memory is far smaller.
constexpr qint64 HEX_File_Size_Limit = 1 << 20;

struct HEX_Record_Header {
    uint8_t Type = HEX_Type_Plain;
    // Data bytes of the record (n); the record occupies n + 2 bytes.
    int Data_Length = 0;
    // The length the next record of a letter without fixed lengths builds on:
    // n for type 0x80, n - 2 otherwise.
    int Raw_Length = 0;
};

// Type and length of a record from its header byte.  Records with bits 5 and
// 6 set have fixed lengths by device letter; for other letters they repeat
// the previous record's raw length.
HEX_Record_Header Decode_HEX_Record_Header(char device_letter, uint8_t header, int previous_raw_length);

// One record of a file: where its header byte is and what it decodes to.
struct HEX_Record {
    int Offset = 0;
    uint8_t Header = 0;
    uint8_t Type = HEX_Type_Plain;
    int Data_Length = 0;
    int Size() const { return Data_Length + 2; }
};

// What the information record of a file says.
struct HEX_File_Info {
    char Device_Letter = 0;
    QString Model_Name; // as stored (blanks are ignored when compared)
    QString Date;
    QString Version_Text; // "4.52"
    int Version = 0; // 452; 0 when the text is not digit, point, digit, digit
    bool Has_Info = false;
};

enum class HEX_File_Status {
    Intact,
    Missing, // cannot be opened
    Too_Large,
    Empty, // not even a device letter
    No_Records,
    Truncated, // a record claims more bytes than are left
    Bad_Check, // a record's check byte is not the sum of its data
};

struct HEX_File_Check {
    HEX_File_Status Status = HEX_File_Status::Empty;
    HEX_File_Info Info;
    std::vector<HEX_Record> Records;
    // Offset of the record that failed (Truncated, Bad_Check).
    int Failed_Offset = -1;
    // Records of type 0xC0 were checked for their structure only: their sum
    // needs the scrambling scheme, which this program does not know.
    bool Has_Scrambled = false;

    bool Intact() const { return Status == HEX_File_Status::Intact; }
    // Why the file failed, for the list and the log (English; empty when intact).
    QString Reason() const;
};

// Checks every record of the bytes of a firmware file and reads its
// information record (the last one wins).
HEX_File_Check Verify_HEX_Bytes(const QByteArray& bytes);
// Reads the file (read-only, at most HEX_File_Size_Limit) and checks it.
HEX_File_Check Verify_HEX_File(const QString& path, QByteArray* bytes = nullptr);

// Marker of the information record of a device letter (second data byte);
// -1 for letters without one.
int HEX_Info_Marker(char device_letter);
