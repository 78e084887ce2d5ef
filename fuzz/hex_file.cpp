#include "link/firmware_file.h"
#include "link/firmware_rules.h"

#include <cstdint>
#include <cstdlib>

// The firmware-file reader on arbitrary bytes: it must not read past the end,
// and the records of an intact file must lie end to end within it, from the
// byte after the device letter to the last byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const HEX_File_Check check = Verify_HEX_Bytes(bytes);
    qsizetype next = 1;
    for (const HEX_Record& record : check.Records) {
        if (record.Offset != next || record.Data_Length < 0 || record.Data_Length > 0x7F + 2)
            std::abort();
        next += record.Size();
        if (next > bytes.size())
            std::abort();
    }
    if (check.Intact() && next != bytes.size())
        std::abort();
    if (!check.Intact() && check.Reason().isEmpty())
        std::abort();
    if (check.Info.Version < 0 || check.Info.Version > 999)
        std::abort();

    HEX_Compat_Context context;
    context.Loader_Letter = bytes.isEmpty() ? 0 : bytes[0];
    context.Filter.Filter_Mode = true;
    (void)Is_HEX_File_Compatible(check, context);
    (void)HEX_List_Line(QStringLiteral("f.hex"), HEX_Model_Display_Name(check.Info.Model_Name), check.Info, {});
    return 0;
}
