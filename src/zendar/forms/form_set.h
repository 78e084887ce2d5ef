#pragma once
#include <QDialog>
#include <QFont>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Settings_Class;
class Link_Control;
struct Zendar_Own_Settings;

// The program settings of Zendar: port, reply delay, language and font, window behaviour, hints, updates,
// password check and mouse-wheel stepping; Save, Load and Default act on the whole settings file.
class TForm_SET : public QDialog
{
public:
    // What the window needs of the program besides the settings themselves.
    struct Links {
        std::function<QString(const QString&)> Text;
        // The languages offered: "English" first, then the language files found.
        std::function<QStringList()> List_Languages;
        // The serial-port setup dialog: the port it names when left with OK.
        std::function<std::optional<QString>(const QString& current)> Choose_Port;
        std::function<std::optional<QFont>(const QFont& current)> Choose_Font;
        Link_Control* Link = nullptr;
        // The main window's port panel after a reopen.
        std::function<void(const QString& port)> Port_Reopened;
        // The language's font on every window, the texts of every window, the English-menu texts.
        std::function<void()> Language_Applied;
        std::function<void()> Fonts_Applied;
        std::function<void()> English_Menu_Applied;
        std::function<void()> Show_Hint_Applied;
        // The reply delay or its compensation changed (the RPM window's step counts).
        std::function<void()> Reply_Timing_Changed;
        // After Default: the oscilloscope window shows its settings again.
        std::function<void()> Defaults_Applied;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
        std::function<void(const QString& failure)> Report_Failure;
        std::function<void(bool on)> Loader_Filter_Changed;
    };
    TForm_SET(Settings_Class& settings, Zendar_Own_Settings& own, QWidget* parent = nullptr);
    void Set_Links(Links links) { Link = std::move(links); }
    // The links as set (a test answers the dialogs through them).
    Links& Window_Links() { return Link; }

    QWidget* Panel_SET;
    QGroupBox* GroupBox_Setup_Ports;
    QLabel* Label_Port_Name;
    QLineEdit* Edit_Port_Name;
    QCheckBox* CheckBox_Search_Port;
    QLabel* Label_Search_Port;
    QPushButton* Button_Setup_Port;
    QGroupBox* GroupBox_Language;
    QCheckBox* CheckBox_English_Menu;
    QLabel* Label_English_Menu;
    QComboBox* ComboBox_Language;
    QPushButton* Button_Setup_Font;
    QGroupBox* GroupBox_Reply_Delay;
    QSpinBox* Edit_Reply_Delay;
    QSpinBox* Edit_INI_Delay_Compensation;
    QLabel* Label_Wheel_Compensation;
    QSpinBox* Edit_Wheel_Compensation;
    QCheckBox* CheckBox_Demonstration;
    QCheckBox* CheckBox_Full_Screen;
    QLabel* Label_Full_Screen;
    QCheckBox* CheckBox_Form_Style;
    QLabel* Label_Form_Style;
    QCheckBox* CheckBox_Show_Hint;
    QLabel* Label_Show_Hint;
    QCheckBox* CheckBox_UpDate;
    QLabel* Label_UpDate;
    QCheckBox* CheckBox_checkPassword;
    QLabel* Label_checkPassword;
    QCheckBox* CheckBox_Loader_AutoFilter;
    QLabel* Label_Loader_AutoFilter;
    QPushButton* Button_INI_Save;
    QPushButton* Button_INI_Load;
    QPushButton* Button_INI_Default;

    // Not stored: the firmware loader filters its file list only while this is on.
    bool Loader_AutoFilter = true;

    // Every control from the settings (start-up, Load, Default).
    void Settings_Refresh();
    void FormActivate();
    void Button_Setup_PortClick();
    void Button_Setup_FontClick();
    void Button_INI_SaveClick();
    void Button_INI_LoadClick();
    void Button_INI_DefaultClick();
    void ComboBox_LanguageChange();
    // The languages into the combo, the English-menu box shown for another language than English.
    void Settings_Show_Language();
    void Apply_Own_Hints();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Colour_Reply_Delay();
    QString Text(const char* key) const;
    Settings_Class& Settings;
    Zendar_Own_Settings& Own;
    Links Link;
    bool Refreshing = false;
};
