#pragma once
#include "config/input_wizard.h"
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <vector>

class CFG_Up_Down;
class Configuration_Class;
class Configuration_Page;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

// What the wizard needs of its program beyond the Configuration page.
struct QG_Input_Seams {
    std::function<const Configuration_Class*()> Configuration;
    std::function<bool()> Connected;
    std::function<bool()> Engine_Running;
    std::function<int()> Firmware_Version;
    std::function<int()> Work_State;
    std::function<void(int code)> Set_Pending_Request;
    // The last step's transmission: the configuration alone, once.
    std::function<void()> Transmit;
    std::function<void(bool enabled)> Enable_Main_Window;
    // "Run autocalibration": the AutoCalibration page opens and, unless mono injection, its run starts.
    std::function<void()> Start_Autocalibration;
    // "Auto detect": the detection window opens over the wizard; closed runs however it closes.
    std::function<void(QWidget* wizard, std::function<void()> closed)> Open_Detection;
    std::function<void()> Close_Detection;
    // The configuration-file dialog (an empty path: cancelled) and the load of the chosen file.
    std::function<QString()> Choose_CFG_File;
    std::function<bool(const QString& path)> Load_CFG_File;
    std::function<void(const QString& key)> Show_Error;
    // The car number names a file that exists: overwrite it, or choose another (false: nothing chosen).
    std::function<bool()> Ask_Overwrite;
    std::function<void()> Show_RPM_Scaler;
    std::function<QString(const QString& key)> Text;
    // The program's font setting on a control (Control_Font_Part bits).
    std::function<void(QWidget* control, unsigned parts)> Apply_Font;
    // The program has an English text of the key (a caption key at all).
    std::function<bool(const QString& key)> Has_English;
    // Opens (true) and frees (false) the language file around a run of texts.
    std::function<void(bool open)> Language_Bracket;
    // The window caption under the "English menu" rule.
    std::function<QString()> Window_Caption;
    // Hints: shown at all, and a text word-wrapped to the hint length.
    std::function<bool()> Show_Hints;
    std::function<QString(const QString& text)> Wrap_Hint;
    // The reduced (KR) controller has a preheating of its own, and its own hint.
    std::function<bool()> KR_Model;
    // A colour item of the language's colour table (52 marks values off their defaults).
    std::function<QColor(int item)> Colour_Item;
    // The comment of a car-file key (the language text, English with "English menu").
    std::function<QByteArray(const QString& key)> Comment;
    std::function<QByteArray(const QString& text)> Encode;
    // The car file: its folder, its name (the car number + ".cfg"), naming it, and its state's language key.
    std::function<QString()> Car_Folder;
    std::function<QString()> Car_File_Name;
    std::function<void(const QString& number)> Car_Number_Changed;
    std::function<QString()> Car_File_State_Key;
    std::function<void(bool named)> Car_File_Named;
    std::function<bool()> Tech_Box_Show;
    std::function<QString()> Tech_Box_Name;
};

// The new-car wizard: one panel a step; its editors are twins of the Configuration page's and every change
// goes through the page's own editor, so the page stores, sends and marks it as it always does.
class TForm_QG_Input : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Input(QWidget* parent = nullptr);

    void Attach(Configuration_Page* page, QG_Input_Seams seams);
    // Opening by "Step by step" or "New car".
    void Open_Wizard();

    Input_Wizard Logic;

    // Link events while open.
    void Wizard_Engine(bool running);
    void Wizard_Saved();
    void Wizard_Transfer_Failed();
    void Wizard_Link_Reset();

    void Show_Input_Values();
    void Sync_Input_Enabled();
    // Captions, fonts and hints from the language (English where it has none).
    void Apply_Input_Texts();
    void Show_Input_Step();

    void Button_IN_NextClick();
    void Button_IN_BackClick();
    void Button_IN_CancelClick();
    void Button_IN_Start_ACBClick();
    void Button_IN_CFG_LoadClick();
    void Timer_Wait_SaveTimer();

    QWidget* Panel_QG_Input;
    QStackedWidget* Steps;
    std::vector<QWidget*> Panels; // Panel_IN_Connect .. Panel_IN_ACB
    QPushButton* Button_IN_Back;
    QPushButton* Button_IN_Next;
    QPushButton* Button_IN_Cancel;
    QPushButton* Button_IN_Start_ACB;
    QPushButton* Button_IN_CFG_Load;
    QPushButton* Button_Inject_Detect;
    QLabel* Label_ConnectStatus;
    QLabel* Label_EngineStatus;
    QLineEdit* Edit_Car_Num;
    QLabel* Label_Car_File;
    QPlainTextEdit* Memo_Car_Comments;
    QLabel* Label_IN_ACB_Wait;
    QLabel* Label_IN_About_Technic;
    QLabel* Label_IN_About_Technic_Email;
    QTimer* Timer_Wait_Save;
    QLabel* Image_IN_Polarity = nullptr;
    QLabel* Image_IN_Plius = nullptr;
    QLabel* Image_IN_Minus = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The window never shrinks between steps: it takes the largest size the steps asked for so far.
    void Keep_Size_Still();
    QSize Largest_Size;
    struct Up_Down_Twin {
        CFG_Up_Down* Own = nullptr;
        QLineEdit* Edit = nullptr;
        QLabel* Label = nullptr;
        QString Twin;
        int Divisor = 1;
    };
    struct Button_Twin {
        QAbstractButton* Own = nullptr;
        QString Twin;
    };
    struct Text_Twin {
        QLineEdit* Own = nullptr;
        QString Twin;
    };

    void Build_Panels();
    QWidget* Add_Panel(const QString& name, QWidget* box);
    QGroupBox* Box(const QString& name);
    void Add_Up_Down(QGroupBox* box, int row, const QString& label, const QString& twin, int divisor);
    QCheckBox* Add_Check(QGroupBox* box, int row, const QString& name, const QString& twin);
    QRadioButton* Add_Radio(QGroupBox* box, int row, const QString& name, const QString& twin);
    QLineEdit* Add_Text(QGroupBox* box, int row, const QString& label, const QString& edit_name, const QString& twin);
    void Up_Down_Clicked(const Up_Down_Twin& row, bool up);
    void Button_Toggled(const Button_Twin& row, bool on);
    void Choice_Selected(const QString& group, int index);
    void Fill_Choices(QGroupBox* group, QButtonGroup* buttons, const QStringList& items, int selected);
    void Edit_Car_NumChange(const QString& text);
    void Show_Car_File_State();
    void Enable_Input_Car_Fields(bool on);
    void Save_Input_Steps(int up_to);
    void Apply_Move(const Input_Move& move);
    void Refresh_Buttons();
    void Close_Wizard();
    void Draw_Polarity(bool plus);
    void Draw_Sign(QLabel* sign, bool plus, const QColor& colour);
    void Apply_Input_Hints();
    // A key pressed in a text field of steps 2 and 3, seen before the field: true when the wizard took it.
    bool Text_Field_Key(QKeyEvent* event);
    void Tick_Polarity(bool plus);
    void Mark_Input_Non_Defaults();
    void Move_Field(bool down);
    void Enter_Field();
    bool Buttons_Plus_Ticked() const;
    // Cancel's work: the main window back, the car number emptied, the configuration read back when asked.
    void Cancel_Run(bool read_back);
    QWidget* Twin(const QString& name) const;
    QString Text(const QString& key, const QString& english) const;

    QPointer<Configuration_Page> Page;
    QG_Input_Seams Seams;
    std::vector<Up_Down_Twin> Up_Downs;
    std::vector<Button_Twin> Buttons;
    std::vector<Text_Twin> Texts;
    QButtonGroup* RPM_Sources = nullptr;
    QButtonGroup* Inject_Gas = nullptr;
    QButtonGroup* Lambda = nullptr;
    QButtonGroup* MAP = nullptr;
    QGroupBox* RadioGroup_IN_RPM_Source = nullptr;
    QGroupBox* RadioGroup_IN_Inject_Gas = nullptr;
    QGroupBox* RadioGroup_IN_Lambda = nullptr;
    QGroupBox* RadioGroup_IN_MAP = nullptr;
    std::vector<QWidget*> Value_Edits_To_Panel; // a press moves the focus to their step panel
    bool Filling = false;
    bool Closing_Handled = false;
    // A controller answered since the opening: only then does the link's fall-back close the wizard.
    bool Seen_Controller = false;
};
