#include "link/temperature_table.h"
#include "fuzz_folder.h"

#include <QtEndian>
#include <cstdint>
#include <cstdlib>

// The temperature table (<program>.dat) may be any file a fitter copies in. The first four bytes choose a code to
// unpack and a temperature to pack, the rest is the table. Unpacking gives the table's entry of the code (0 beyond a
// short table); packing gives a code of the table, whose entry is no farther from the temperature than the first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    static const QString path = Fuzz_Path(QStringLiteral("Fuzz.dat"));
    const QByteArray table(reinterpret_cast<const char*>(data + 4), qsizetype(size - 4));
    if (!Fuzz_Write(path, table))
        std::abort();
    const int word = qFromLittleEndian<quint16>(data);
    const int degrees = qFromLittleEndian<qint16>(data + 2);
    const int entries = int(std::min<qsizetype>(table.size() / 2, 1024));
    const auto entry = [&table](int i) { return int(qFromLittleEndian<qint16>(table.constData() + 2 * i)); };

    Temperature_Table t(path);
    // A file that is no table (not 2,048 bytes of entries running one way within the sensor's range) is taken as a
    // missing one: no value, no code, and a parameter's raw code goes back unchanged.
    if (!Temperature_Table::Refusal(table, table.size()).isEmpty()) {
        if (t.Convert_Temperature(word) || t.Pack_Temperature(degrees))
            std::abort();
        t.Unpack_Parameter(7, word);
        if (t.Pack_Parameter(7, degrees) != word)
            std::abort();
        QFile::remove(path);
        return 0;
    }
    const int index = word & 0x3FF;
    if (t.Unpack_Temperature(word) != (index < entries ? entry(index) : 0))
        std::abort();
    const std::optional<int> code = t.Pack_Temperature(degrees);
    if (!code || *code < 0 || (entries > 0 && *code >= entries) || (entries == 0 && *code != 0))
        std::abort();
    if (entries > 0 && std::llabs(entry(*code) - 10LL * degrees) > std::llabs(entry(0) - 10LL * degrees))
        std::abort();
    // A parameter's raw code goes back unchanged when the table is gone.
    t.Unpack_Parameter(7, word);
    QFile::remove(path);
    if (t.Pack_Parameter(7, degrees) != word)
        std::abort();
    return 0;
}
