/*
 * Converts between the controller's 10-bit temperature codes and degrees by way of a table file
 * that may be replaced while the program runs. Both directions of conversion get their table from
 * Entries, which compares the file's stamp with the one kept and calls Read when they differ or
 * none is kept. Read has Refusal check the bytes and tells the listener only when the table is
 * lost or comes back. The parameter functions also remember the last raw code of each request, so
 * that a write without a table can return that code.
 */
#include "link/temperature_table.h"
#include "platform/regular_file.h"
#include <QDateTime>
#include <QFile>
#include <cstdlib>

namespace
{
// How long a file must stay unchanged before its entries are kept between conversions.
constexpr qint64 Settled_Ms = 2000;
}

QString Temperature_Parameter_Name(int code)
{
    switch (code) {
    case 0x41:
        return QStringLiteral("switch-over vaporizer temperature");
    case 0x5B:
        return QStringLiteral("map-recording vaporizer temperature");
    case 0x95:
        return QStringLiteral("gas-temperature support");
    case 0x9C:
        return QStringLiteral("switch-back vaporizer temperature");
    case 0x9E:
        return QStringLiteral("automatic-injection gas temperature");
    case 0xAD:
        return QStringLiteral("preheating temperature");
    default:
        // The digits are put in upper case on their own so that the prefix stays "0x": code 0x7a
        // gives "temperature of request 0x7A".
        return QStringLiteral("temperature of request 0x%1").arg(QString::number(code, 16).toUpper());
    }
}

Temperature_Table::Temperature_Table(QString path, Temperature_Table_Listener* listener)
    : Path_(std::move(path))
    , Listener_(listener)
{
}

namespace
{
// The caller must have checked that bytes holds entry i. The bytes 0x9C 0xFF give 0xFF9C, which as
// a signed value is -100, or -10.0 °C.
int16_t Entry(const QByteArray& bytes, int i)
{
    // Without the cast to an unsigned byte, a low byte of 0x80 or more could be sign-extended and
    // overwrite the high byte in the OR.
    const auto low = static_cast<uint8_t>(bytes[2 * i]);
    const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}
} // namespace

QString Temperature_Table::Refusal(const QByteArray& bytes, qint64 file_size)
{
    // Read fetches at most 2048 bytes, so a longer file shows only in file_size and a short read
    // only in bytes.size(). Entry may index freely once both agree.
    if (file_size != qint64(Table_Entries) * 2 || bytes.size() != file_size)
        return QStringLiteral("it holds %1 bytes where a temperature table holds %2")
            .arg(file_size)
            .arg(Table_Entries * 2);
    int rising = 0;
    int falling = 0;
    for (int i = 0; i < Table_Entries; ++i) {
        const int entry = Entry(bytes, i);
        if (entry < Lowest_Tenths || entry > Highest_Tenths)
            return QStringLiteral("its entry %1 is %2 °C, outside the sensor's range of %3 to %4 °C")
                .arg(i)
                .arg(entry / 10.0, 0, 'f', 1)
                .arg(Lowest_Tenths / 10)
                .arg(Highest_Tenths / 10);
        if (i > 0) {
            const int previous = Entry(bytes, i - 1);
            // Equal neighbours count as neither rising nor falling, so a table may hold runs of
            // the same temperature.
            rising += entry > previous;
            falling += entry < previous;
        }
    }
    // Pack_Temperature stops at the first entry that lies farther away, which finds the nearest
    // one only in a table that runs one way.
    if (rising > 0 && falling > 0)
        return QStringLiteral("its entries do not run one way: they rise %1 times and fall %2 times")
            .arg(rising)
            .arg(falling);
    if (rising == 0 && falling == 0)
        return QStringLiteral("all its entries are %1 °C").arg(Entry(bytes, 0) / 10.0, 0, 'f', 1);
    return {};
}

bool Temperature_Table::Read(std::vector<int16_t>& entries)
{
    entries.clear();
    QFile file;
    QString error;
    const bool opened = Open_Regular_File(file, Path_, error);
    QString refusal;
    QByteArray bytes;
    if (opened) {
        // Never more than a table's bytes are read, whatever the file's size.
        bytes = file.read(qint64(Table_Entries) * 2);
        refusal = Refusal(bytes, file.size());
    }
    if (!opened || !refusal.isEmpty()) {
        // Found_ starts as true, so a table missing at the first use is reported once and one
        // present from the start is not announced.
        if (Found_) {
            Found_ = false;
            if (Listener_ && opened)
                Listener_->Temperature_Table_Refused(Path_,
                    QStringLiteral("%1 is no temperature table: %2. Temperatures are not shown or sent until the "
                                   "program's table is put in its place.")
                        .arg(Path_, refusal));
            else if (Listener_)
                Listener_->Temperature_Table_Missing(Path_);
        }
        return false;
    }
    if (!Found_) {
        Found_ = true;
        if (Listener_)
            Listener_->Temperature_Table_Found();
    }
    entries.reserve(Table_Entries);
    for (int i = 0; i < Table_Entries; ++i)
        entries.push_back(Entry(bytes, i));
    return true;
}

const std::vector<int16_t>* Temperature_Table::Entries()
{
    const std::optional<File_Stamp> stamp = Regular_File_Stamp(Path_);
    // Two empty optionals compare equal, so stamp is tested first: a file without a stamp must not
    // match an empty cache.
    if (stamp && stamp == Cached_Stamp_ && Found_)
        return &Cached_;
    // Read clears Cached_ before it tries the file, so the old stamp must go first or it would
    // vouch for an empty table.
    Cached_Stamp_.reset();
    if (!Read(Cached_))
        return nullptr;
    // A file changed while it was read is read again at the next conversion, and so is one written within the
    // last seconds: a file system's clock can give two quick writes the same time.
    const qint64 settled_ns = (QDateTime::currentMSecsSinceEpoch() - Settled_Ms) * 1000000;
    // The stamp taken before the read must still hold after it. With the clock at 10 000 ms, a
    // file modified at 7 500 ms is kept and one modified at 8 500 ms is read again.
    if (stamp && stamp->Modified_Ns < settled_ns && Regular_File_Stamp(Path_) == stamp)
        Cached_Stamp_ = stamp;
    return &Cached_;
}

// A result of 0 can also be a true 0.0 °C; Convert_Temperature tells the two apart.
int Temperature_Table::Unpack_Temperature(int word)
{
    return Convert_Temperature(word).value_or(0);
}

std::optional<int> Temperature_Table::Convert_Temperature(int word)
{
    const std::vector<int16_t>* entries = Entries();
    if (!entries)
        return std::nullopt;
    // The mask limits the index to 0..1023, the exact extent of a table: word 0x0C05 reads entry
    // 5.
    return (*entries)[size_t(word & 0x3FF)];
}

// Walks from entry 0 for as long as the distance does not grow. With entries 1000, 950, 900 and 93
// degrees, the distances to 930 are 70, 20 and 30, so the code is 1.
std::optional<int> Temperature_Table::Pack_Temperature(int degrees)
{
    const std::vector<int16_t>* table = Entries();
    if (!table)
        return std::nullopt;
    const std::vector<int16_t>& entries = *table;
    const long long target = static_cast<long long>(degrees) * 10;
    int index = 0;
    long long distance = std::llabs(entries[0] - target);
    while (index + 1 < int(entries.size())) {
        const long long next = std::llabs(entries[index + 1] - target);
        // An equal distance must not stop the walk, or a run of equal entries would hold it far
        // from the target.
        if (next > distance)
            break;
        ++index;
        distance = next;
    }
    return index;
}

int Temperature_Table::Unpack_Parameter(int code, int word)
{
    // The whole word is kept, unmasked and even without a table, because Pack_Parameter may have
    // to send it back as it came.
    Raw_Codes_[code] = word;
    return Unpack_Temperature(word);
}

std::optional<int> Temperature_Table::Pack_Parameter(int code, int degrees)
{
    if (auto packed = Pack_Temperature(degrees))
        return packed;
    const auto raw = Raw_Codes_.find(code);
    if (raw != Raw_Codes_.end()) {
        if (Listener_)
            Listener_->Temperature_Kept_Back(code, degrees);
        return raw->second;
    }
    if (Listener_)
        Listener_->Temperature_Write_Refused(Path_);
    return std::nullopt;
}
