#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// What the language layer, the colour items and the message window read and
// write of the program settings.  The settings object of the program provides
// it; tests fake it.
class Ui_Settings_Access
{
public:
    virtual ~Ui_Settings_Access() = default;

    // "English" (compared case-sensitively) means the built-in texts.
    virtual QString Language() const = 0;
    virtual void Set_Language(const QString& language) = 0;
    virtual bool English_Menu() const = 0;
    // The font character set of the current language (its "_C" key); -1 when
    // the settings hold none.
    virtual int Language_Charset() const = 0;
    // The program's own single-byte code page (a Windows code-page number).
    virtual int Program_Code_Page() const = 0;
    // The 20 language-name slots of the Settings page.
    virtual void Set_Language_Names(const QStringList& names) = 0;

    virtual bool Colors_ON() const = 0;
    virtual void Set_Colors_ON(bool on) = 0;
    virtual bool Skin_On() const = 0;
    virtual uint32_t Font_Color() const = 0;
};
