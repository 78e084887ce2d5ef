/*
 * Keeps settings in public fields behind the settings interface, so a test presets a value or
 * inspects what was stored by direct access. PrintTo() stands in the global namespace beside
 * QString, where GoogleTest finds it by argument-dependent lookup.
 */
#pragma once
#include "program/ui_settings_access.h"
#include <ostream>

// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// Plain settings for the tests of the language layer, colours and message window.
struct Fake_Ui_Settings : Ui_Settings_Access {
    QString Language_Value = QStringLiteral("English");
    bool English_Menu_Value = false;
    int Charset = -1;
    int Code_Page = 1252;
    // Replaced whole by Set_Language_Names(); no getter here returns it, so a test reads the
    // field.
    QStringList Names;
    bool Colors_ON_Value = true;
    bool Skin_On_Value = true;
    uint32_t Font_Color_Value = 0;

    QString Language() const override { return Language_Value; }
    // Changes the name alone: Charset and Code_Page keep their values until a test assigns them.
    void Set_Language(const QString& language) override { Language_Value = language; }
    bool English_Menu() const override { return English_Menu_Value; }
    int Language_Charset() const override { return Charset; }
    int Program_Code_Page() const override { return Code_Page; }
    void Set_Language_Names(const QStringList& names) override { Names = names; }
    bool Colors_ON() const override { return Colors_ON_Value; }
    void Set_Colors_ON(bool on) override { Colors_ON_Value = on; }
    bool Skin_On() const override { return Skin_On_Value; }
    uint32_t Font_Color() const override { return Font_Color_Value; }
};
