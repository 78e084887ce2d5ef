#include "link/temperature_table.h"
#include "platform/regular_file.h"
#include <QFile>
#include <cstdlib>

namespace
{
constexpr int Table_Entries = 1024;
}

Temperature_Table::Temperature_Table(QString path, Temperature_Table_Listener* listener)
    : Path_(std::move(path))
    , Listener_(listener)
{
}

bool Temperature_Table::Read(std::vector<int16_t>& entries, int limit)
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
    const QByteArray bytes = file.read(qint64(limit) * 2);
    const int count = int(bytes.size() / 2);
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto low = static_cast<uint8_t>(bytes[2 * i]);
        const auto high = static_cast<uint8_t>(bytes[2 * i + 1]);
        entries.push_back(static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8))));
    }
    return true;
}

int Temperature_Table::Unpack_Temperature(int word)
{
    const int index = word & 0x3FF;
    std::vector<int16_t> entries;
    if (!Read(entries, index + 1))
        return 0;
    return index < int(entries.size()) ? entries[index] : 0;
}

std::optional<int> Temperature_Table::Pack_Temperature(int degrees)
{
    std::vector<int16_t> entries;
    if (!Read(entries, Table_Entries))
        return std::nullopt;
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
