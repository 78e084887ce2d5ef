#pragma once
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class Settings_Class;

// The font of the user interface: family, size and style through the system's font chooser, the colour through a
// colour chooser; the text-size offset, the indicator frame and the bar's font rule. Choices are written at once.
class TForm_Font : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Font(QWidget* parent = nullptr);

    void Attach(Settings_Class& settings);
    // Seams: the choosers (a cancel gives nothing) and what the program does with a change.
    std::function<std::optional<QFont>(const QFont&)> Choose_Font;
    std::function<std::optional<QColor>(const QColor&)> Choose_Colour;
    std::function<void()> Font_Changed; // the main window takes the font
    std::function<void(int step)> Graph_Text_Size_Changed;
    std::function<void()> ICO_Layout_All;
    // The main window's design fonts with the offset on them, and the bar's fixed fonts.
    std::function<void()> Reset_Fonts;
    std::function<void()> Bar_Fonts_Plain;
    // The texts of the dialog: a key's text, in English when asked (the caption follows the English menu).
    std::function<QString(const QString& key, bool english)> Text;
    std::function<bool()> English_Menu;
    // The configured font of the current language.
    static QFont Configured_Font(const Settings_Class& settings);
    // The settings key of a language's font name or character set: a key ends at its first blank.
    static QByteArray Font_Key(const QByteArray& language, char kind);

    QPushButton* Button_FONT_Setting;
    QPushButton* Button_FONT_Color;
    QPushButton* Button_FONT_Text_Size_M;
    QLabel* Label_FONT_Text_Size_Data;
    QPushButton* Button_FONT_Text_Size_P;
    QPushButton* Button_FONT_Data_Size_M;
    QLabel* Label_FONT_Data_Size_Data;
    QPushButton* Button_FONT_Data_Size_P;
    QPushButton* Button_FONT_ICO_OffSet_M;
    QLabel* Label_FONT_ICO_OffSet_Data;
    QPushButton* Button_FONT_ICO_OffSet_P;
    QCheckBox* CheckBox_FONT_Tools_Bar;
    QLabel* Label_FONT_Tools_Bar;
    QPushButton* Button_FONT_Default;

    void Show_Font_Settings();
    bool Save_Font_File();
    void Set_Font_Window_Captions();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Button_FONT_SettingClick();
    void Button_FONT_ColorClick();
    void Change_Graph_Text_Size(int step);
    void Change_ICO_OffSet(int step);
    void CheckBox_FONT_Tools_BarClick();
    void Button_FONT_DefaultClick();
    void Font_Written();

    Settings_Class* Settings = nullptr;
};
