#pragma once
#include "platform/forms/scoped_connection.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <map>
#include <memory>

class CFG_Up_Down;
class Settings_Class;

// What the Settings page asks of the rest of the program. The program showing the page implements every call.
class Settings_Page_Services
{
public:
    virtual ~Settings_Page_Services() = default;

    // ---- answers
    virtual bool Main_Window_Shown() = 0;
    // The skin names the look knows, and the current one.
    virtual QStringList Skin_Names() = 0;
    virtual QString Current_Skin() = 0;
    // The chooser of the car-file name: folder and preset name in, the chosen path out (empty: cancelled).
    virtual QString Choose_CFG_File(const QString& folder, const QString& name) = 0;
    // Colour of a colour item (the marking of values that are not the defaults).
    virtual QColor Colour_Item(int item) = 0;

    // ---- what a change of a setting sets off
    // The reply delay or the compensation changed: runs prepared from the poll period derive their steps again.
    virtual void Timing_Changed() = 0;
    // The main window stays on top of other windows or not.
    virtual void Stay_On_Top(bool on) = 0;
    // Hints of the main window's controls on or off.
    virtual void Show_Hints(bool on) = 0;
    // The texts, fonts and lists of the chosen language are applied again (language or English menu changed).
    virtual void Apply_Language() = 0;
    virtual void Show_Font_Dialog() = 0;
    virtual void Show_Color_Dialog() = 0;
    // The colour items are applied again to the main window and the colour dialog.
    virtual void Colors_Changed() = 0;
    // Averaging switched on (restart the sums) or off.
    virtual void Averaging_Switched(bool on) = 0;
    // The General page's "A" button follows the box when its label is pressed.
    virtual void Averaging_Button_Down(bool down) = 0;
    virtual void Loader_Auto_Filter(bool on) = 0;
    // A delayed event (kind, delay in ms).
    virtual void Queue_Event(int kind, int delay_ms) = 0;
    virtual void Use_Skin(const QString& name) = 0;
    // A failed write of the settings file, with what failed.
    virtual void Report(const QString& error) = 0;
    // The fitter chose another language (its texts are applied already): a file that cannot be read is said.
    virtual void Language_Chosen() = 0;
    // Other modules' settings after Default (oscilloscope, automatic calibration).
    virtual void Show_Module_Settings() = 0;
};

// The Settings page (TabSheet_Settings) of the main window. Every control writes one field of the settings at
// once; the file is written by Save, by "Set" (priority) and "New File Name", and at exit.
class Settings_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Settings_Page(QWidget* parent = nullptr);

    // The page shows the settings; the program's services join later, once its other windows exist (until then
    // a change sets nothing off).
    void Attach(Settings_Class& settings);
    void Set_Services(std::unique_ptr<Settings_Page_Services> services);
    Settings_Class* Settings() const { return Settings_; }

    QGroupBox* GroupBox_Reply_Delay;
    QLineEdit* Edit_Reply_Delay;
    CFG_Up_Down* UpDown_Reply_Delay;
    QLabel* Label_INI_Delay_Compensation;
    QLineEdit* Edit_INI_Delay_Compensation;
    CFG_Up_Down* UpDown_INI_Delay_Compensation;
    QGroupBox* GroupBox_Priority;
    QComboBox* ComboBox_Priority;
    QPushButton* Button_INI_Priority;
    QCheckBox* CheckBox_Show_Dialogs;
    QLabel* Label_Show_Dialogs;
    QCheckBox* CheckBox_Save_Dir;
    QLabel* Label_Save_Dir;
    QCheckBox* CheckBox_SaveLoadData;
    QLabel* Label_SaveLoadData;
    QCheckBox* CheckBox_Transmit_Now;
    QLabel* Label_Transmit_Now;
    QLineEdit* Edit_CFG_File_Path;
    QLineEdit* Edit_CFG_File_Name;
    QPushButton* Button_File_Name;
    QPushButton* Button_File_Name_Default;
    QComboBox* ComboBox_Language;
    QCheckBox* CheckBox_English_Menu;
    QLabel* Label_English_Menu;
    QPushButton* Button_Setup_Font;
    QCheckBox* CheckBox_Full_Screen;
    QLabel* Label_Full_Screen;
    QCheckBox* CheckBox_Select_Page;
    QLabel* Label_Select_Page;
    QCheckBox* CheckBox_Save_by_Closed;
    QLabel* Label_Save_by_Closed;
    QCheckBox* CheckBox_Form_Style;
    QLabel* Label_Form_Style;
    QCheckBox* CheckBox_Show_Hint;
    QLabel* Label_Show_Hint;
    QCheckBox* CheckBox_UpDate;
    QLabel* Label_UpDate;
    QCheckBox* CheckBox_CheckPassword;
    QLabel* Label_checkPassword;
    QCheckBox* CheckBox_New_Car;
    QLabel* Label_New_Car;
    QLineEdit* Edit_Port_Name;
    QPushButton* Button_Setup_Port;
    QCheckBox* CheckBox_Search_Port;
    QLabel* Label_Search_Port;
    QPushButton* Button_INI_Sound;
    QCheckBox* CheckBox_Sim;
    QLabel* Label_Sim;
    QGroupBox* GroupBox_Averaging;
    QCheckBox* CheckBox_GEN_Averaging;
    QLabel* Label_GEN_Averaging;
    QLineEdit* Edit_GEN_Averaging;
    CFG_Up_Down* UpDown_GEN_Averaging;
    QCheckBox* CheckBox_Loader_AutoFilter;
    QLabel* Label_Loader_AutoFilter;
    QGroupBox* GroupBox_Skins;
    QCheckBox* CheckBox_Skinned;
    QLabel* Label_Skinned;
    QComboBox* ComboBox_Skins;
    QGroupBox* GroupBox_Colors;
    QCheckBox* CheckBox_Colors;
    QLabel* Label_Colors;
    QPushButton* Button_Colors;
    QPushButton* Button_INI_Save;
    QPushButton* Button_INI_Load;
    QPushButton* Button_INI_Default;

    // Every setting on the page (start-up, Load, Default).
    void Settings_Show();
    // The language list, the English-menu box and the texts of the chosen language (applied again when the
    // language or the English menu differs from what the page last applied, or when forced).
    void Settings_Show_Language(bool force_apply = false);
    // Reply delay other than 60 and priority other than "High" are marked.
    void Settings_Mark_Non_Defaults();
    // The label beside a box: a press toggles the box as a press on the box would.
    QLabel* Label_Of(QCheckBox* box) const;

    void UpDown_Reply_DelayClick();
    void UpDown_INI_Delay_CompensationClick();
    void Button_INI_PriorityClick();
    void ComboBox_PriorityChange();
    void Button_File_NameClick();
    void Button_File_Name_DefaultClick();
    void ComboBox_LanguageChange();
    void CheckBox_English_MenuClick();
    void CheckBox_GEN_AveragingClick();
    void Label_GEN_AveragingClick();
    // The General page's "A": the box follows the button (down: ticked).
    void Button_GEN_Averaging_Petrol_GasClick(bool down);
    // The configuration's petrol pass: averaging is usable only without it; petrol pass unticks the box (as a click
    // does, so the setting follows) and releases the General page's "A".
    void Petrol_Pass_Applied(bool pass);
    void UpDown_GEN_AveragingClick();
    void ActionSkinnedExecute();
    void ComboBox_SkinsChange();
    void CheckBox_ColorsClick();
    void Button_INI_SaveClick();
    void Button_INI_LoadClick();
    void Button_INI_DefaultClick();
    // The read-only edits hand the focus back to the page.
    void Edit_Port_NameClick();
    // The skin switch is complete (the delayed events enable the box again).
    void Skin_Switch_Done();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The car file may have changed behind the page (the Configuration page's Save with Save_Dir on).
    void showEvent(QShowEvent* event) override;

private:
    void Pair(QCheckBox* box, QLabel* label);
    void Box_Clicked(QCheckBox* box);
    void Show_Box(QCheckBox* box, bool on);
    void Show_CFG_File();
    void Apply_Language();
    void Report_Failure();

    Settings_Class* Settings_ = nullptr;
    std::unique_ptr<Settings_Page_Services> Services;
    std::map<QLabel*, QCheckBox*> Label_Boxes;
    bool Showing = false;
    // What the texts were last applied for (the main window applies them at its creation).
    QByteArray Applied_Language;
    bool Applied_English_Menu = false;

private:
    // The typed entry's end of editing, cut before the window's own part is destroyed.
    Scoped_Connection Entry_Edited;
};
