#include "config/key_file.h"

#include <cstdint>
#include <cstdlib>

// The key/value reader on arbitrary bytes: it must not crash, must keep its
// three lists of one length, and what it writes must read back to the same
// values (keys short enough for the key column, values not the lone blank of a
// key-only line).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const Key_File_Variant variant : { Key_File_Variant::Standard, Key_File_Variant::Sorvik }) {
        Key_File file(variant);
        file.Key_File_Parse(bytes);
        if (file.Key_File_Keys.size() != file.Key_File_Values.size()
            || file.Key_File_Keys.size() != file.Key_File_Comments.size())
            std::abort();

        // An empty key or one cut to the key column is written as another key;
        // the round trip is checked only for files without such keys.
        bool plain_keys = true;
        for (const QByteArray& key : file.Key_File_Keys)
            plain_keys = plain_keys && !key.isEmpty() && key.size() < file.Key_Width();
        Key_File again(variant);
        again.Key_File_Parse(file.Key_File_Text());
        Key_File first(variant);
        first.Key_File_Parse(bytes);
        for (qsizetype i = 0; i < file.Key_File_Keys.size() && i < 64; ++i) {
            const QByteArray key = file.Key_File_Keys[i];
            if (!first.Key_File_Find(key) || first.Key_File_Index != i)
                continue;
            first.Key_File_Read_Int(key);
            first.Key_File_Read_Bool(key);
            if (!plain_keys || file.Key_File_Values[i] == " ")
                continue;
            if (!again.Key_File_Find(key) || again.Key_File_Value != file.Key_File_Values[i])
                std::abort();
        }

        Key_File cut(variant);
        cut.Key_File_Parse(bytes, size > 0 ? data[0] % 40 : 0);
        if (cut.Key_File_Keys.size() != file.Key_File_Keys.size())
            std::abort();
    }
    return 0;
}
