#pragma once
#include "config/input_wizard.h"
#include "config/request_code.h"
#include <QColor>
#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>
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

// What the wizard needs of its program beyond the Configuration page. The program implements it; every answer
// is pure, so a program that forgets one does not compile. Only the language bracket at the end is optional.
class QG_Input_Services
{
public:
    virtual ~QG_Input_Services() = default;

    // ---- the controller and the link
    virtual const Configuration_Class* Configuration() = 0;
    virtual bool Connected() = 0;
    virtual bool Engine_Running() = 0;
    virtual int Firmware_Version() = 0;
    virtual int Work_State() = 0;
    // The link runs the code after its next reply; the cause is the fitter's action behind it (Read for a reading).
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // The last step's transmission: the configuration alone, once.
    virtual void Transmit() = 0;

    // ---- the main window and the windows the wizard opens
    virtual void Enable_Main_Window(bool enabled) = 0;
    // "Run autocalibration": the AutoCalibration page opens and, unless mono injection, its run starts.
    virtual void Start_Autocalibration() = 0;
    // "Auto detect": the detection window opens over the wizard; closed runs however it closes.
    virtual void Open_Detection(QWidget* wizard, std::function<void()> closed) = 0;
    virtual void Close_Detection() = 0;
    virtual void Show_RPM_Scaler() = 0;

    // ---- files and questions
    // The configuration-file dialog (an empty path: cancelled) and the load of the chosen file.
    virtual QString Choose_CFG_File() = 0;
    virtual bool Load_CFG_File(const QString& path) = 0;
    virtual void Show_Error(const QString& key) = 0;
    // The car number names a file that exists: overwrite it, or choose another (false: nothing chosen).
    virtual bool Ask_Overwrite() = 0;
    // The comment of a car-file key (the language text, English with "English menu").
    virtual QByteArray Comment(const QString& key) = 0;
    virtual QByteArray Encode(const QString& text) = 0;
    // The car file: its folder, its name (the car number + ".cfg"), naming it, and its state's language key.
    virtual QString Car_Folder() = 0;
    virtual QString Car_File_Name() = 0;
    virtual void Car_Number_Changed(const QString& number) = 0;
    virtual QString Car_File_State_Key() = 0;
    virtual void Car_File_Named(bool named) = 0;
    // The car number and current car file at the wizard's opening: kept, and set again by Cancel (the car the
    // fitter had loaded is not forgotten, and no file named only ".cfg" is left to save).
    virtual void Keep_Car_File() = 0;
    virtual void Restore_Car_File() = 0;
    virtual bool Tech_Box_Show() = 0;
    virtual QString Tech_Box_Name() = 0;

    // ---- texts, fonts, colours and hints
    virtual QString Text(const QString& key) = 0;
    // The program's font setting on a control (Control_Font_Part bits).
    virtual void Apply_Font(QWidget* control, unsigned parts) = 0;
    // The program has an English text of the key (a caption key at all).
    virtual bool Has_English(const QString& key) = 0;
    // The window caption under the "English menu" rule.
    virtual QString Window_Caption() = 0;
    // Hints: shown at all, and a text word-wrapped to the hint length.
    virtual bool Show_Hints() = 0;
    virtual QString Wrap_Hint(const QString& text) = 0;
    // The reduced (KR) controller has a preheating of its own, and its own hint.
    virtual bool KR_Model() = 0;
    // A colour item of the language's colour table (52 marks values off their defaults).
    virtual QColor Colour_Item(int item) = 0;

    // ---- optional
    // Opens (true) and frees (false) the language file around a run of texts.
    virtual void Language_Bracket(bool /*open*/) { }
};

// The new-car wizard: one panel a step; its editors are twins of the Configuration page's and every change
// goes through the page's own editor, so the page stores, sends and marks it as it always does.
class TForm_QG_Input : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_QG_Input(QWidget* parent = nullptr);

    void Attach(Configuration_Page* page, std::unique_ptr<QG_Input_Services> services);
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
    // How often the window's size was measured or fixed since it was made.
    int Size_Handler_Runs() const { return Size_Handler_Count; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The title names the step ("Step n of 13"); Cancel reads "Close" once the last step's transfer is over.
    void Show_Step_Texts();
    // The window caption and Cancel's caption in the language, as the texts were applied.
    QString Caption_Text;
    QString Cancel_Text;
    // The window never shrinks between steps: it takes the largest size the steps asked for so far. Measuring
    // (polishing every step and activating the layout again) is done on opening and on a font or style change.
    void Keep_Size_Still(bool measure);
    QSize Largest_Size;
    int Size_Handler_Count = 0;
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

    // The steps' panels, one row of the table a step, built by one loop.
    struct Step_Item;
    struct Step_Row;
    static const std::vector<Step_Row>& Step_Table();
    void Build_Panels();
    // The steps' own pieces, each laid from the row given on.
    void Build_Connect_State(QGroupBox* box, int& row);
    void Build_Car_File_State(QGroupBox* box, int& row);
    void Build_Dates(QGroupBox* box, int& row);
    void Build_Comments(QGroupBox* box, int& row);
    void Build_CFG_Load(QGroupBox* box, int& row);
    void Build_RPM_Buttons(QGroupBox* box, int& row);
    void Build_Polarity(QGroupBox* box, int& row);
    void Build_Inject_Detect(QGroupBox* box, int& row);
    void Build_ACB(QGroupBox* box, int& row);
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
    // False when the fitter kept an existing car file from being overwritten: the step does not change.
    bool Save_Input_Steps(int up_to);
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
    // Quiet answers until the program attaches its own.
    std::unique_ptr<QG_Input_Services> Services;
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
