/*
 * Joins the language layer and the colour items to the settings object through one adapter,
 * Settings_Ui_Access, on which both are built. The adapter turns the settings' 8-bit texts into
 * QString and back, and falls back to fixed answers or its own members while nothing is attached.
 * Calls from the settings object come the other way, through the seam methods and the colour
 * hooks. A language or colour switch set before Attach stays in the adapter and is not carried
 * into the settings.
 */
#include "program/language_services.h"
#include "config/key_file.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "platform/colour_number.h"

std::vector<std::pair<QByteArray, QByteArray>> Font_Key_Values(const Settings_Class& settings)
{
    // The flag is spelled True or False and the sizes as decimal digits, so every caller that
    // saves these keys gets the same text.
    return {
        { "Tools_Bar", settings.Tools_Bar ? "True" : "False" },
        { "Font_Size", QByteArray::number(settings.Font_Size) },
        { "Font_Style", Font_Style_To_Text(settings.Font_Style).toLatin1() },
        { "Font_Color", Colour_To_Text(settings.Font_Color).toLatin1() },
        { "Graph_Text_Size", QByteArray::number(settings.Graph_Text_Size) },
        { "Graph_Data_Size", QByteArray::number(settings.Graph_Data_Size) },
        { "ICO_Disp_OffSet", QByteArray::number(settings.ICO_Disp_OffSet) },
    };
}

void Save_Font_Keys(const Settings_Class& settings, Key_File& file)
{
    for (const auto& [key, value] : Font_Key_Values(settings))
        file.Key_File_Write(key, value, QByteArray());
}

QString Settings_Ui_Access::Language() const
{
    if (!Settings)
        return Unattached_Language;
    // Every text lookup asks for the language: it is decoded again only when the setting or its code page changed.
    if (!Decoded_Language || Decoded_From != Settings->Language || Decoded_Code_Page != Settings->Code_Page) {
        // The source bytes and code page are kept beside the decoded text, so a change made
        // directly in the settings object, not only through Set_Language, is noticed at the next
        // call.
        Decoded_Language = Settings->Program_Code_Page().Decode(Settings->Language);
        Decoded_From = Settings->Language;
        Decoded_Code_Page = Settings->Code_Page;
    }
    return *Decoded_Language;
}

void Settings_Ui_Access::Set_Language(const QString& language)
{
    if (!Settings) {
        Unattached_Language = language;
        return;
    }
    // The cached text needs no reset here, because Language compares the stored bytes with its
    // copy.
    Settings->Language = Settings->Program_Code_Page().Encode(language);
}

bool Settings_Ui_Access::English_Menu() const
{
    return Settings && Settings->English_Menu;
}

int Settings_Ui_Access::Language_Charset() const
{
    return Settings ? Settings->Language_Font_Char : -1;
}

int Settings_Ui_Access::Program_Code_Page() const
{
    return Settings ? Settings->Program_Code_Page().Number() : ::Code_Page().Number();
}

void Settings_Ui_Access::Set_Language_Names(const QStringList& names)
{
    if (!Settings)
        return;
    const ::Code_Page code_page = Settings->Program_Code_Page();
    // Every slot is written: those past the end of the list are emptied, so no name of an earlier,
    // longer list survives, and names beyond the last slot are dropped.
    for (int i = 0; i < Settings_Class::Language_Name_Slots; ++i)
        Settings->Language_Names[i] = i < names.size() ? code_page.Encode(names[i]) : QByteArray();
}

bool Settings_Ui_Access::Colors_ON() const
{
    return Settings ? Settings->Colors_ON : Unattached_Colors_ON;
}

void Settings_Ui_Access::Set_Colors_ON(bool on)
{
    if (Settings)
        Settings->Colors_ON = on;
    else
        Unattached_Colors_ON = on;
}

bool Settings_Ui_Access::Skin_On() const
{
    return Settings ? Settings->Skin_On : true;
}

uint32_t Settings_Ui_Access::Font_Color() const
{
    return Settings ? Settings->Font_Color : 0;
}

// Settings_Access is declared before Layer and Items, so it exists when they receive it; keep that
// member order.
Language_Services::Language_Services(Program_Variant variant, const QString& language_folder)
    : Layer(variant, language_folder, Settings_Access)
    , Items(Settings_Access)
{
}

void Language_Services::Attach(Settings_Class& settings)
{
    Settings_Access.Attach(settings);
}

Settings_Hooks Language_Services::Settings_Hooks_For(Settings_Hooks hooks)
{
    // The hooks capture this object, so it must stay in place for as long as they can be called.
    // Hooks other than these three are returned as given.
    hooks.Load_Color_Keys = [this](Key_File& file) { Items.Load_Color_Keys(file); };
    hooks.Save_Color_Keys = [this](Key_File& file) { Items.Save_Color_Keys(file); };
    hooks.Set_Color_Defaults = [this] { Items.Set_Color_Defaults(); };
    return hooks;
}

void Language_Services::Set_Font_Defaults(Settings_Class& settings)
{
    settings.Language_Font_Name = QByteArrayLiteral("Tahoma");
    settings.Font_Size = 10;
    settings.Font_Style = 1; // bold
    settings.Font_Color = 0; // black
    settings.Graph_Text_Size = 0;
    settings.Graph_Data_Size = 0;
    settings.ICO_Disp_OffSet = 4;
    settings.Tools_Bar = false;
}

void Language_Services::List_Languages(Settings_Class& settings)
{
    // The settings object may ask for the list before Attach was called, and without this the
    // names would be discarded. An object already attached is kept.
    if (!Settings_Access.Attached())
        Settings_Access.Attach(settings);
    Layer.List_Languages();
}

void Language_Services::Load_Language_File()
{
    Layer.Load_Language_File();
}

void Language_Services::Release_Language()
{
    Layer.Release_Language();
}

QString Language_Services::Get_Lang_Text(const QString& key)
{
    return Layer.Get_Lang_Text(key);
}
