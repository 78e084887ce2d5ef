/*
 * Checks a firmware file and reads its information record. Verify_HEX_File loads the content under
 * the size limit and hands it to Verify_HEX_Bytes, which walks the records from byte 1, just after
 * the device letter. Each step decodes the header byte, tests that the record fits, tests the
 * check byte unless the record is scrambled, and moves on by the record's size. The raw length of
 * one record is carried to the next, because some headers only repeat it. The first failure ends
 * the walk.
 */
#include "link/firmware_file.h"
#include "link/controller_texts.h"
#include "link/frame_sum.h"
#include "platform/regular_file.h"
#include <QFile>
#include <algorithm>

namespace
{

// 34 is Info_Version 30 plus Info_Version_Length 4. Verify_HEX_Bytes compares a record's length
// with it, so Read_Info needs no bounds checks of its own.
constexpr int Info_Length = 34; // data bytes up to the end of the version text
constexpr int Info_Name = 2;
constexpr int Info_Name_Length = 15;
constexpr int Info_Date = 18;
constexpr int Info_Date_Length = 10;
constexpr int Info_Version = 30;
constexpr int Info_Version_Length = 4;

bool Fixed_Length_Letter(char letter)
{
    return letter == 'E' || letter == 'L' || letter == 'M' || letter == 'P' || letter == 'S' || letter == 'T';
}

// A text field of the information record: up to the first NUL, bytes outside
// the printable range shown as '?', outer blanks dropped.
QString Info_Text(const uint8_t* bytes, int count)
{
    QByteArray field(reinterpret_cast<const char*>(bytes), count);
    const qsizetype end = field.indexOf('\0');
    if (end >= 0)
        field.truncate(end);
    return Controller_Text(field).trimmed();
}

int Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

// Needs at least Info_Length readable bytes at data. The text "4.52" gives 100 * 4 + 10 * 5 + 2 =
// 452; another length, or a non-digit in one of the three digit places, leaves Version at 0.
void Read_Info(char letter, const uint8_t* data, HEX_File_Info& info)
{
    info.Device_Letter = letter;
    info.Model_Name = Info_Text(data + Info_Name, Info_Name_Length);
    info.Date = Info_Text(data + Info_Date, Info_Date_Length);
    info.Version_Text = Info_Text(data + Info_Version, Info_Version_Length);
    info.Version = 0;
    const QString& v = info.Version_Text;
    if (v.size() == 4) {
        const int a = Digit(v[0]), b = Digit(v[2]), c = Digit(v[3]);
        if (a >= 0 && b >= 0 && c >= 0)
            info.Version = 100 * a + 10 * b + c;
    }
    info.Has_Info = true;
}

} // namespace

int HEX_Info_Marker(char device_letter)
{
    if (device_letter == 'T')
        return 0xFF;
    if (Fixed_Length_Letter(device_letter))
        return 0xE0;
    return -1;
}

HEX_Record_Header Decode_HEX_Record_Header(char device_letter, uint8_t header, int previous_raw_length)
{
    HEX_Record_Header h;
    // Tested first, since these headers have bits 5 and 6 set as well and would pass for repeats
    // below. 0xF5 is a short record of 5 data bytes, 7 bytes in the file.
    if (header >= 0xF0) {
        h.Type = HEX_Type_Short;
        h.Data_Length = header & 0x0F;
        h.Raw_Length = h.Data_Length;
        return h;
    }
    const bool scrambled = (header & 0x80) != 0;
    h.Type = scrambled ? HEX_Type_Scrambled : HEX_Type_Plain;
    if ((header & 0x60) == 0x60) {
        if (Fixed_Length_Letter(device_letter))
            h.Raw_Length = scrambled ? (device_letter == 'T' ? 96 : 64) : 32;
        else
            h.Raw_Length = std::clamp(previous_raw_length, 0, 0x7F);
    } else {
        h.Raw_Length = header & 0x7F;
    }
    // For letter 'T', header 0xE0 gives raw length 96, so 98 data bytes and a record of 100 bytes;
    // header 0x20 gives 32, 34 and 36.
    h.Data_Length = h.Raw_Length + 2;
    return h;
}

QString HEX_File_Check::Reason() const
{
    switch (Status) {
    case HEX_File_Status::Intact:
        return {};
    case HEX_File_Status::Missing:
        return QStringLiteral("the file cannot be read");
    case HEX_File_Status::Too_Large:
        return QStringLiteral("the file is too large for a firmware file");
    case HEX_File_Status::Empty:
        return QStringLiteral("the file is empty");
    case HEX_File_Status::No_Records:
        return QStringLiteral("the file holds no records");
    case HEX_File_Status::Truncated:
        return QStringLiteral("the file ends inside the record at byte %1").arg(Failed_Offset);
    case HEX_File_Status::Bad_Check:
        return QStringLiteral("the check byte of the record at byte %1 is wrong").arg(Failed_Offset);
    }
    return {};
}

HEX_File_Check Verify_HEX_Bytes(const QByteArray& bytes)
{
    HEX_File_Check check;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 1) {
        check.Status = HEX_File_Status::Empty;
        return check;
    }
    if (size > HEX_File_Size_Limit) {
        check.Status = HEX_File_Status::Too_Large;
        return check;
    }
    const char letter = char(data[0]);
    check.Info.Device_Letter = letter;
    const int marker = HEX_Info_Marker(letter);
    qsizetype pos = 1;
    int previous_raw = 0;
    while (pos < size) {
        const HEX_Record_Header h = Decode_HEX_Record_Header(letter, data[pos], previous_raw);
        // Header, n data bytes and one check or key byte must all fit before the body is touched.
        if (pos + h.Data_Length + 2 > size) {
            check.Status = HEX_File_Status::Truncated;
            check.Failed_Offset = int(pos);
            return check;
        }
        // Added before the sum is tested: a record with a wrong check byte is in the list, a
        // truncated one is not.
        check.Records.push_back({ int(pos), data[pos], h.Type, h.Data_Length });
        if (h.Type == HEX_Type_Scrambled) {
            // Key byte and data are within the file; their sum needs the scheme.
            check.Has_Scrambled = true;
        } else {
            const uint8_t* body = data + pos + 1;
            if (Frame_Sum(body, size_t(h.Data_Length)) != body[h.Data_Length]) {
                check.Status = HEX_File_Status::Bad_Check;
                check.Failed_Offset = int(pos);
                return check;
            }
            if (h.Type == HEX_Type_Plain && h.Data_Length >= Info_Length && marker >= 0 && body[0] == 0
                && body[1] == marker)
                Read_Info(letter, body, check.Info);
        }
        // Moves on by at least 2 bytes, even for a record without data, so the walk ends.
        pos += h.Data_Length + 2;
        previous_raw = h.Raw_Length;
    }
    check.Status = check.Records.empty() ? HEX_File_Status::No_Records : HEX_File_Status::Intact;
    return check;
}

HEX_File_Check Verify_HEX_File(const QString& path, QByteArray* bytes)
{
    HEX_File_Check check;
    QFile file;
    QString error;
    if (!Open_Regular_File(file, path, error)) {
        check.Status = HEX_File_Status::Missing;
        return check;
    }
    if (file.size() > HEX_File_Size_Limit) {
        check.Status = HEX_File_Status::Too_Large;
        return check;
    }
    // The extra byte shows a file that has grown since size() was asked: Verify_HEX_Bytes then
    // reports it as too large.
    const QByteArray content = file.read(HEX_File_Size_Limit + 1);
    if (file.error() != QFileDevice::NoError) {
        check.Status = HEX_File_Status::Missing;
        return check;
    }
    check = Verify_HEX_Bytes(content);
    // Filled for a damaged file too, but left untouched by the early returns above, so a caller
    // looks at the status first.
    if (bytes)
        *bytes = content;
    return check;
}
