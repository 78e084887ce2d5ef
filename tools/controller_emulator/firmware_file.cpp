/*
 * Builds a firmware image in memory: the device letter, then a chain of records. Program records
 * hold bytes computed from version, record number and position, while the information record holds
 * model, date and version text at fixed offsets. Both kinds go through one helper that adds the
 * header and the sum.
 */
#include "controller_emulator/firmware_file.h"

#include "controller_emulator/controller_state.h"

namespace emulator
{

namespace
{

// A plain record: header (data length - 2, bits 5 and 6 not both set), the data and their sum.
void Append_Record(QByteArray& file, uint8_t header, const QByteArray& data)
{
    uint8_t sum = 0;
    for (char c : data)
        sum = uint8_t(sum + uint8_t(c));
    file.append(char(header)).append(data).append(char(sum));
}

void Append_Program(QByteArray& file, int records, int version, int first)
{
    for (int r = first; r < first + records; ++r) {
        QByteArray data(20, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char((version * 7 + r * 31 + i * 3) & 0xFF);
        Append_Record(file, uint8_t(data.size() - 2), data);
    }
}

} // namespace

bool Is_Firmware_Device_Letter(char letter)
{
    return QByteArrayView("ELMPST").contains(letter);
}

QByteArray Firmware_File(const Controller_State& state, int version)
{
    const char letter = state.Loader_Device_Letter;
    // The version limits keep the text at exactly four characters, so it fits bytes 30 to 33: 405
    // gives "4.05".
    if (!Is_Firmware_Device_Letter(letter) || version < 100 || version > 999)
        return {};
    QByteArray file(1, letter);
    Append_Program(file, 2, version, 0);
    // The information record: 34 data bytes behind a header with bits 5 and 6 set.
    QByteArray info(34, ' ');
    info[0] = '\0';
    info[1] = char(letter == 'T' ? 0xFF : 0xE0);
    const QByteArray model = state.Model.toLatin1().left(15);
    // Replacing equal lengths keeps info at 34 bytes; the name ends by byte 16, before the date at
    // 18.
    info.replace(2, model.size(), model);
    const QByteArray date = state.Firmware_Date.toLatin1().left(10);
    info.replace(18, date.size(), date);
    const QByteArray text
        = QByteArray::number(version / 100) + '.' + QByteArray::number(version % 100).rightJustified(2, '0');
    info.replace(30, 4, text);
    Append_Record(file, 0x60, info);
    Append_Program(file, 8, version, 2);
    return file;
}

} // namespace emulator
