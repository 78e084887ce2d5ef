#include "config/client_search.h"
#include "config/settings.h"
#include "fuzz_folder.h"

#include <QDir>
#include <cstdint>
#include <cstdlib>

// The client database walks every car file of the configuration folder, whoever wrote them. The input is cut into
// up to eight car files at "\n--\n" lines. Reading must not crash; every file gives a row or a note of why it was
// skipped (a row of empty values when unreadable files are kept), and sorting by any column keeps every row.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString folder = Fuzz_Path(QStringLiteral("Config"));
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
    const QList<QByteArray> parts = Fuzz_Parts(data, size);
    int files = 0;
    for (const QByteArray& part : parts) {
        if (files == 8)
            break;
        if (!Fuzz_Write(dir.filePath(QStringLiteral("CAR%1.cfg").arg(files)), part))
            std::abort();
        ++files;
    }
    Settings_Environment environment;
    environment.Program_Folder = Fuzz_Folder().path();
    environment.Access_Code_Hash.clear();
    static Settings_Class settings(environment);
    for (const bool keep : { false, true }) {
        Client_Table table = Read_Client_Table(folder, settings, keep);
        if (int(table.Rows.size()) + (keep ? 0 : int(table.Skipped.size())) != files)
            std::abort();
        for (int column = 0; column <= 10; ++column) {
            Sort_Client_Table(table.Rows, column);
            if (int(table.Rows.size()) + (keep ? 0 : int(table.Skipped.size())) != files)
                std::abort();
        }
    }
    return 0;
}
