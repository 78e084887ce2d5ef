#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

// The program's one font setting as every dialog takes it on its own controls when shown: a name per language,
// one size, style set and colour. The character set of the setting only decodes texts here, so it sets nothing on
// a Qt font.
struct Control_Font {
    QString Name = QStringLiteral("Tahoma");
    int Size = 10; // points
    int Style = 1; // bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    uint32_t Colour = 0; // colour number 0x00BBGGRR
    // Size, style and colour are applied only while this is set (a language change after start changes the
    // family alone).
    bool Full = true;
};

enum Control_Font_Part : unsigned {
    Font_Part_Name = 1,
    Font_Part_Charset = 2,
    Font_Part_Size = 4,
    Font_Part_Style = 8,
    Font_Part_Colour = 16,
    Font_Part_Name_Charset = Font_Part_Name | Font_Part_Charset,
    Font_Part_All = 31,
};

// Sets the chosen parts of one control's font (and its text colour) from the setting; the children inherit what
// they do not set themselves. The size grows with the control's window as the text scale gives it, so a window
// that fills a large screen shows its texts larger.
void Apply_Font_To_Control(QWidget* control, const Control_Font& font, unsigned parts);

// The text scale of the window that holds the control, in tenths, from the window's client size.
int Window_Text_Scale_Tenths(const QWidget* control);

// Runs `apply` each time a resize changes the window's text scale, so the window takes its fonts at the new scale.
void Follow_Text_Scale(QWidget* window, std::function<void()> apply);
