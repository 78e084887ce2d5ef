#pragma once
#include "platform/forms/scoped_connection.h"
#include <QDialog>
#include <QFont>
#include <memory>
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

// What Zendar's settings window needs of the program besides the settings themselves. The program implements
// every answer; only the port panel's notice at the end is optional.
class Settings_Window_Services
{
public:
    virtual ~Settings_Window_Services() = default;

    virtual QString Text(const QString& key) = 0;
    // The languages offered: "English" first, then the language files found.
    virtual QStringList List_Languages() = 0;
    // The serial-port setup dialog: the port it names when left with OK.
    virtual std::optional<QString> Choose_Port(const QString& current) = 0;
    virtual std::optional<QFont> Choose_Font(const QFont& current) = 0;
    // The link that reopens on a chosen port the system lists (none: the port is only remembered).
    virtual Link_Control* Link() = 0;
    // The language's font on every window, the texts of every window, the English-menu texts.
    virtual void Language_Applied() = 0;
    virtual void Fonts_Applied() = 0;
    virtual void English_Menu_Applied() = 0;
    virtual void Show_Hint_Applied() = 0;
    // The reply delay or its compensation changed (the RPM window's step counts).
    virtual void Reply_Timing_Changed() = 0;
    // After Default: the oscilloscope window shows its settings again.
    virtual void Defaults_Applied() = 0;
    virtual void Apply_Fonts_And_Caption(QWidget* window) = 0;
    virtual void Report_Failure(const QString& failure) = 0;
    virtual void Loader_Filter_Changed(bool on) = 0;
};

// The answers before the program sets its own, and a test's: the keys as texts, English alone, no link, nothing
// set off; the port and font dialogs answer what is put in (nothing by default).
class Quiet_Settings_Window_Services : public Settings_Window_Services
{
public:
    QString Text(const QString& key) override { return key; }
    QStringList List_Languages() override { return { QStringLiteral("English") }; }
    std::optional<QString> Choose_Port(const QString&) override { return Port_Answer; }
    std::optional<QFont> Choose_Font(const QFont&) override { return Font_Answer; }
    Link_Control* Link() override { return Port_Link; }
    void Language_Applied() override { }
    void Fonts_Applied() override { }
    void English_Menu_Applied() override { }
    void Show_Hint_Applied() override { }
    void Reply_Timing_Changed() override { }
    void Defaults_Applied() override { }
    void Apply_Fonts_And_Caption(QWidget*) override { }
    void Report_Failure(const QString&) override { }
    void Loader_Filter_Changed(bool) override { }

    std::optional<QString> Port_Answer;
    std::optional<QFont> Font_Answer;
    Link_Control* Port_Link = nullptr;
};

// The program settings of Zendar: port, reply delay, language and font, window behaviour, hints, updates,
// password check and mouse-wheel stepping; Save, Load and Default act on the whole settings file.
class TForm_SET : public QDialog
{
public:
    TForm_SET(Settings_Class& settings, Zendar_Own_Settings& own, QWidget* parent = nullptr);
    // The program's answers (until then: the keys as texts, English alone, no dialogs, no link).
    void Set_Services(std::unique_ptr<Settings_Window_Services> services);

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
    void Colour_Port_Name();
    void Colour_Reply_Delay();
    QString Text(const char* key) const;
    Settings_Class& Settings;
    Zendar_Own_Settings& Own;
    std::unique_ptr<Settings_Window_Services> Services;
    bool Refreshing = false;

private:
    // The typed entry's end of editing, cut before the window's own part is destroyed.
    Scoped_Connection Entry_Edited;
};
