#pragma once
#include "config/program_variant.h"
#include "config/settings_seams.h"
#include "program/color_items.h"
#include "program/language.h"
#include "program/ui_settings_access.h"
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Key_File;
class Settings_Class;

// The font keys of the settings file with their values, in the order they are written (without comments) by the
// settings Save, the exit and the font dialog.
std::vector<std::pair<QByteArray, QByteArray>> Font_Key_Values(const Settings_Class& settings);
void Save_Font_Keys(const Settings_Class& settings, Key_File& file);

// Ui_Settings_Access over the program's Settings_Class; texts of the settings are
// 8-bit in the program's code page.  Until a settings object is attached it
// answers the creation values ("English", colours and skin on).
class Settings_Ui_Access : public Ui_Settings_Access
{
public:
    void Attach(Settings_Class& settings) { Settings = &settings; }
    bool Attached() const { return Settings != nullptr; }

    QString Language() const override;
    void Set_Language(const QString& language) override;
    bool English_Menu() const override;
    int Language_Charset() const override;
    int Program_Code_Page() const override;
    void Set_Language_Names(const QStringList& names) override;
    bool Colors_ON() const override;
    void Set_Colors_ON(bool on) override;
    bool Skin_On() const override;
    uint32_t Font_Color() const override;

private:
    Settings_Class* Settings = nullptr;
    mutable std::optional<QString> Decoded_Language;
    mutable QByteArray Decoded_From;
    mutable QByteArray Decoded_Code_Page;
    QString Unattached_Language = QStringLiteral("English");
    bool Unattached_Colors_ON = true;
};

// The language layer and the colour items of one program, and what the settings
// object asks of them (the language list, key comments, font defaults, colour
// keys).  The program's context object owns it; the settings object gets it as
// its language seam and its colour hooks, then is attached:
//
//   Language_Services services(Program_Variant::ViretoGAS, folder + "/Language");
//   Settings_Class settings(environment, &services, services.Settings_Hooks_For({}));
//   services.Attach(settings);
//   settings.Settings_Create();
class Language_Services : public Settings_Language_Seam
{
public:
    Language_Services(Program_Variant variant, const QString& language_folder);

    void Attach(Settings_Class& settings);
    // The hooks given, with the colour keys and colour defaults filled in.
    Settings_Hooks Settings_Hooks_For(Settings_Hooks hooks);

    Language_Layer& Language() { return Layer; }
    Color_Items& Colors() { return Items; }
    Ui_Settings_Access& Access() { return Settings_Access; }

    // Settings_Language_Seam
    void Set_Font_Defaults(Settings_Class& settings) override;
    void List_Languages(Settings_Class& settings) override;
    void Load_Language_File() override;
    void Release_Language() override;
    QString Get_Lang_Text(const QString& key) override;

private:
    Settings_Ui_Access Settings_Access;
    Language_Layer Layer;
    Color_Items Items;
};
