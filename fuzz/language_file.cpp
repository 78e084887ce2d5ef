#include "fuzz_folder.h"
#include "platform/code_page.h"
#include "program/language.h"
#include "program/ui_settings_access.h"

#include <array>
#include <cstdint>
#include <cstdlib>

// Language files (*.lng) come with the program but are edited by dealers and fitters, in any code page. The first
// byte chooses the program's code page and the language's font character set (so every code page the programs
// accept is decoded), the rest is the file. Loading must not crash, must refuse a file holding a NUL byte and decode
// any other with a code page the converters know, and every lookup must give a text; the file's first line is never
// an entry.
namespace
{

struct Fuzz_Settings final : Ui_Settings_Access {
    int Charset = -1;
    int Code_Page = 1250;
    QString Language() const override { return QStringLiteral("Fuzz"); }
    void Set_Language(const QString&) override { }
    bool English_Menu() const override { return false; }
    int Language_Charset() const override { return Charset; }
    int Program_Code_Page() const override { return Code_Page; }
    void Set_Language_Names(const QStringList&) override { }
    bool Colors_ON() const override { return true; }
    void Set_Colors_ON(bool) override { }
    bool Skin_On() const override { return false; }
    uint32_t Font_Color() const override { return 0; }
};

// Character sets of the fonts the language files name, and the programs' own code pages.
constexpr std::array<int, 16> Charsets { -1, 0, 1, 2, 77, 128, 129, 130, 134, 136, 161, 162, 163, 177, 178, 204 };
constexpr std::array<int, 12> Code_Pages { 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 874, 932, 0 };

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QString folder = Fuzz_Path(QStringLiteral("Language"));
    static const QString path = folder + QStringLiteral("/Fuzz.lng");
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (!Fuzz_Write(path, text))
        std::abort();
    Fuzz_Settings settings;
    settings.Charset = Charsets[data[0] % Charsets.size()];
    settings.Code_Page = Code_Pages[(data[0] / Charsets.size()) % Code_Pages.size()];
    for (const Program_Variant variant : { Program_Variant::ViretoGAS, Program_Variant::Sorvik }) {
        Language_Layer layer(variant, folder, settings);
        if (layer.List_Languages().value(1) != QStringLiteral("Fuzz"))
            std::abort();
        layer.Load_Language_File();
        // A file holding a NUL byte (binary, UTF-16) is refused with its reason and loads nothing; any other is
        // decoded with a code page the converters know.
        const bool refused = text.contains('\0');
        if (refused != !layer.Language_File_Error().isEmpty())
            std::abort();
        if (refused ? layer.Loaded_Code_Page() != 0 : !Code_Page_Is_Known(layer.Loaded_Code_Page()))
            std::abort();
        // Keys of the file's own lines, as a window would ask for them.
        const QList<QByteArray> lines = text.split('\n');
        for (qsizetype n = 1; n < lines.size() && n < 40; ++n) {
            const QByteArray key = lines[n].trimmed().split(' ').value(0);
            const QString shown = layer.Get_Lang_Text(QString::fromLatin1(key));
            if (variant == Program_Variant::Sorvik && shown.isEmpty() && !key.isEmpty())
                std::abort(); // Sorvik falls back to English, then to the key
        }
        // The first line is the file's title, never a key.
        const QByteArray first = lines.value(0).trimmed().split(' ').value(0);
        if (!first.isEmpty() && !first.contains('{'))
            layer.Get_Lang_Text(QString::fromLatin1(first));
        layer.Get_Lang_Text(QStringLiteral("Error_Message"));
        layer.Release_Language();
        layer.Read_Language_Code_Page();
    }
    return 0;
}
