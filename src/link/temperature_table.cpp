#include "link/temperature_table.h"
#include "platform/regular_file.h"
#include <QDateTime>
#include <QFile>
#include <cstdlib>

namespace
{
constexpr int Table_Entries = 1024;
// How long a file must stay unchanged before its entries are kept between conversions.
constexpr qint64 Settled_Ms = 2000;
}

Temperature_Table::Temperature_Table(QString path, Temperature_Table_Listener* listener)
    : Path_(std::move(path))
    , Listener_(listener)
{
}

bool Temperature_Table::Read(std::vector<int16_t>& entries)
{
    entries.clear();
    QFile file;
    QString error;
    if (!Open_Regular_File(file, Path_, error)) {
        if (Found_) {
            Found_ = false;
            if (Listener_)
                Listener_->Temperature_Table_Missing(Path_);
        }
        return false;
    }
    if (!Found_) {
        Found_ = true;
        if (Listener_)
            Listener_->Temperature_Table_Found();
    }
    const QByteArray bytes = file.read(qint64(Table_Entries) * 2);
    const int count = int(bytes.size() / 2);
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto low = static_cast<uint8_t>(bytes[2 * i]);
        const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
        entries.push_back(static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8))));
    }
    return true;
}

const std::vector<int16_t>* Temperature_Table::Entries()
{
    const std::optional<File_Stamp> stamp = Regular_File_Stamp(Path_);
    if (stamp && stamp == Cached_Stamp_ && Found_)
        return &Cached_;
    Cached_Stamp_.reset();
    if (!Read(Cached_))
        return nullptr;
    // A file changed while it was read is read again at the next conversion, and so is one written within the
    // last seconds: a file system's clock can give two quick writes the same time.
    const qint64 settled_ns = (QDateTime::currentMSecsSinceEpoch() - Settled_Ms) * 1000000;
    if (stamp && stamp->Modified_Ns < settled_ns && Regular_File_Stamp(Path_) == stamp)
        Cached_Stamp_ = stamp;
    return &Cached_;
}

int Temperature_Table::Unpack_Temperature(int word)
{
    return Convert_Temperature(word).value_or(0);
}

std::optional<int> Temperature_Table::Convert_Temperature(int word)
{
    const int index = word & 0x3FF;
    const std::vector<int16_t>* entries = Entries();
    if (!entries)
        return std::nullopt;
    return index < int(entries->size()) ? (*entries)[index] : 0;
}

std::optional<int> Temperature_Table::Pack_Temperature(int degrees)
{
    const std::vector<int16_t>* table = Entries();
    if (!table)
        return std::nullopt;
    const std::vector<int16_t>& entries = *table;
    if (entries.empty())
        return 0;
    const long long target = static_cast<long long>(degrees) * 10;
    int index = 0;
    long long distance = std::llabs(entries[0] - target);
    while (index + 1 < int(entries.size())) {
        const long long next = std::llabs(entries[index + 1] - target);
        if (next > distance)
            break;
        ++index;
        distance = next;
    }
    return index;
}

int Temperature_Table::Unpack_Parameter(int code, int word)
{
    Raw_Codes_[code] = word;
    return Unpack_Temperature(word);
}

std::optional<int> Temperature_Table::Pack_Parameter(int code, int degrees)
{
    if (auto packed = Pack_Temperature(degrees))
        return packed;
    const auto raw = Raw_Codes_.find(code);
    if (raw != Raw_Codes_.end())
        return raw->second;
    if (Listener_)
        Listener_->Temperature_Write_Refused(Path_);
    return std::nullopt;
}
