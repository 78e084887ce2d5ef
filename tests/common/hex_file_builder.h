#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <vector>

// Builds firmware files record by record with right check bytes, so that a
// test can damage exactly the byte it means to.
class Hex_File_Builder
{
public:
    explicit Hex_File_Builder(char letter) { Bytes.append(letter); }

    // A record of type 0x40 or 0xC0 with a header of its own choosing; the data
    // must have the length the header gives.  Type 0x40 gets its check byte.
    Hex_File_Builder& Plain(uint8_t header, const QByteArray& data)
    {
        Record_Offsets.push_back(int(Bytes.size()));
        Records.push_back({ 0x40, data });
        Bytes.append(char(header)).append(data).append(char(Sum(data)));
        return *this;
    }
    // Type 0x40 with the length in the header (n = header + 2, header below 0x60).
    Hex_File_Builder& Plain(const QByteArray& data) { return Plain(uint8_t(data.size() - 2), data); }
    // Type 0x80: up to 15 data bytes.
    Hex_File_Builder& Short(const QByteArray& data)
    {
        Plain(uint8_t(0xF0 | data.size()), data);
        Records.back().Type = 0x80;
        return *this;
    }
    // Type 0xC0: key byte and the stored bytes, with the length in the header.
    Hex_File_Builder& Scrambled(uint8_t key, const QByteArray& stored)
    {
        return Scrambled_With(uint8_t(0x80 | (stored.size() - 2)), key, stored);
    }
    Hex_File_Builder& Scrambled_With(uint8_t header, uint8_t key, const QByteArray& stored)
    {
        Record_Offsets.push_back(int(Bytes.size()));
        // The loader gets the stored bytes with the key last.
        Records.push_back({ 0xC0, stored + char(key) });
        Bytes.append(char(header)).append(char(key)).append(stored);
        return *this;
    }
    // The information record (34 data bytes behind a header with bits 5 and 6 set).
    Hex_File_Builder& Info(const QByteArray& model, const QByteArray& date, const QByteArray& version)
    {
        QByteArray data(34, ' ');
        data[0] = 0;
        data[1] = char(Bytes[0] == 'T' ? 0xFF : 0xE0);
        data.replace(2, std::min<qsizetype>(15, model.size()), model.left(15));
        data.replace(18, std::min<qsizetype>(10, date.size()), date.left(10));
        data.replace(30, std::min<qsizetype>(4, version.size()), version.left(4));
        return Plain(0x60, data);
    }
    // Some plain program records.
    Hex_File_Builder& Program(int records, int length = 20, uint8_t seed = 1)
    {
        for (int r = 0; r < records; ++r) {
            QByteArray data(length, '\0');
            for (int i = 0; i < length; ++i)
                data[i] = char(seed * 31 + r * 7 + i * 3);
            Plain(data);
        }
        return *this;
    }

    bool Write(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
    }

    static uint8_t Sum(const QByteArray& data)
    {
        uint8_t s = 0;
        for (char c : data)
            s = uint8_t(s + uint8_t(c));
        return s;
    }

    // Each record as built: its type (0x40, 0x80, 0xC0) and the bytes a loader must receive of it.
    struct Record {
        uint8_t Type;
        QByteArray Payload;
    };

    QByteArray Bytes;
    std::vector<int> Record_Offsets;
    std::vector<Record> Records;
};

// A firmware file of a model and version with a few program records.
inline QByteArray Firmware_Image(
    char letter, const QByteArray& model, const QByteArray& version, int records = 4, uint8_t seed = 1)
{
    Hex_File_Builder b(letter);
    b.Program(1, 12, seed).Info(model, "2014.03.25", version).Program(records, 20, seed).Short("\x01\x02\x03");
    return b.Bytes;
}
