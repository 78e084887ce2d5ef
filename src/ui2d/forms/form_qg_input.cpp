/*
 * Walks the user through setting up a car in numbered steps. Most controls are twins of controls
 * on the configuration page: a click here is handed to the page's control, and Show_Input_Values
 * then reads the twins back, so page and configuration stay the source of the values. Logic
 * decides the current step and which buttons are enabled; Refresh_Buttons and Show_Input_Step put
 * that on the screen. Connection, files, texts and requests go through Services. Attach must come
 * before Open_Wizard for real data. Widgets are built from Step_Table and often found again by
 * object name, so renaming one can break a lookup.
 */
#include "ui2d/forms/form_qg_input.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/control_font.h"
#include "platform/forms/key_gate.h"
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace
{

// The parent owns the widget. Box passes no parent, and the box is adopted later when Add_Panel
// puts it into a layout.
template <class T> T* Named_In(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

// Values are held as whole numbers scaled by a power of ten. The number of decimals follows from
// the divisor: 250 with divisor 100 has log10 of 2 and shows as 2.50, with the locale's decimal
// sign. A divisor of 1 or less shows the plain number.
QString Divided(int value, int divisor)
{
    if (divisor <= 1)
        return QString::number(value);
    const int decimals = int(std::lround(std::log10(double(divisor))));
    return QLocale().toString(double(value) / divisor, 'f', decimals);
}

// The caption label of a text field: "Edit_Car_Model" has "Label_Car_Model", "Edit_Date_Mounting_set"
// "Label_Date_Mounting".
QString Caption_Label_Of(const QString& edit_name)
{
    // The prefix is cut by length without being checked, so the name must begin with "Edit_".
    QString stem = edit_name.mid(QStringLiteral("Edit_").size());
    if (stem.endsWith(QLatin1String("_set")))
        stem.chop(4);
    return QStringLiteral("Label_") + stem;
}

// Labels that show values, not captions: the language never names their text.
bool Is_Value_Label(const QString& name)
{
    // Apply_Input_Texts skips these labels; otherwise a change of language would overwrite the
    // state or date they show with a caption.
    return name.endsWith(QLatin1String("_set")) || name.startsWith(QLatin1String("Image_"))
        || name == QLatin1String("Label_ConnectStatus") || name == QLatin1String("Label_EngineStatus")
        || name == QLatin1String("Label_Car_File") || name == QLatin1String("Label_IN_About_Technic_Email");
}

// Indexed by step minus one, in the same order as Step_Table. Build_Panels reads both with one
// index, so a step added to the table needs its name at the same place here.
const char* const Panel_Names[Input_Step_Last] = { "Panel_IN_Connect", "Panel_IN_Car", "Panel_IN_Information",
    "Panel_IN_Config", "Panel_IN_RPM", "Panel_IN_GasType", "Panel_IN_Inject_Gas", "Panel_IN_Inject_Petrol",
    "Panel_IN_Switch_Gas", "Panel_IN_Switch_Petrol", "Panel_IN_Lambda", "Panel_IN_MAP", "Panel_IN_ACB" };

// The wizard's answers before its program attaches: no controller, no configuration, no file, the design's
// English texts.
class Unattached_Input_Services : public QG_Input_Services
{
public:
    // With no configuration Show_Input_Values, Mark_Input_Non_Defaults and the saving of steps
    // return before they touch any value.
    const Configuration_Class* Configuration() override { return nullptr; }
    bool Connected() override { return false; }
    bool Engine_Running() override { return false; }
    int Firmware_Version() override { return 0; }
    int Work_State() override { return 0; }
    void Set_Pending_Request(Request_Code, Request_Cause) override { }
    void Transmit() override { }
    void Enable_Main_Window(bool) override { }
    void Start_Autocalibration() override { }
    void Open_Detection(QWidget*, std::function<void()>) override { }
    void Close_Detection() override { }
    void Show_RPM_Scaler() override { }
    QString Choose_CFG_File() override { return {}; }
    bool Load_CFG_File(const QString&) override { return false; }
    void Show_Error(const QString&) override { }
    bool Ask_Overwrite() override { return false; }
    QByteArray Comment(const QString&) override { return {}; }
    QByteArray Encode(const QString& text) override { return text.toUtf8(); }
    QString Car_Folder() override { return {}; }
    QString Car_File_Name() override { return {}; }
    void Car_Number_Changed(const QString&) override { }
    QString Car_File_State_Key() override { return {}; }
    void Car_File_Named(bool) override { }
    void Keep_Car_File() override { }
    void Restore_Car_File() override { }
    bool Tech_Box_Show() override { return false; }
    QString Tech_Box_Name() override { return {}; }
    QString Text(const QString&) override { return {}; }
    void Apply_Font(QWidget*, unsigned) override { }
    // Sends the captions through Text, whose empty answer here makes the kept design text appear.
    bool Has_English(const QString&) override { return true; }
    QString Window_Caption() override { return {}; }
    bool Show_Hints() override { return false; }
    QString Wrap_Hint(const QString& text) override { return text; }
    bool KR_Model() override { return false; }
    QColor Colour_Item(int) override { return Qt::yellow; }
};

} // namespace

// Services is filled in the initialiser list because the text pass at the end of the constructor
// already calls through it.
TForm_QG_Input::TForm_QG_Input(QWidget* parent)
    : QDialog(parent)
    , Services(std::make_unique<Unattached_Input_Services>())
{
    setObjectName(QStringLiteral("Form_QG_Input"));
    setWindowTitle(QStringLiteral("Step-by-step for settings new car"));
    // Setting the flags outright leaves out the minimise and maximise buttons and keeps the wizard
    // above the main window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    // The window keeps the largest size any step needed (Keep_Size_Still), so Back and Next stay under the pointer.
    auto* outer = new QVBoxLayout(this);
    Panel_QG_Input = Named_In<QWidget>(this, QStringLiteral("Panel_QG_Input"));
    outer->addWidget(Panel_QG_Input);
    auto* layout = new QVBoxLayout(Panel_QG_Input);
    Steps = new QStackedWidget(Panel_QG_Input);
    layout->addWidget(Steps, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_IN_Back = Named_In<QPushButton>(Panel_QG_Input, QStringLiteral("Button_IN_Back"));
    Button_IN_Next = Named_In<QPushButton>(Panel_QG_Input, QStringLiteral("Button_IN_Next"));
    Button_IN_Cancel = Named_In<QPushButton>(Panel_QG_Input, QStringLiteral("Button_IN_Cancel"));
    // Decorated with "<", ">" and the accelerators when the texts are applied.
    Button_IN_Back->setText(QStringLiteral("Back"));
    Button_IN_Next->setText(QStringLiteral("Next"));
    Button_IN_Cancel->setText(QStringLiteral("Cancel"));
    for (QPushButton* b : { Button_IN_Back, Button_IN_Next, Button_IN_Cancel }) {
        b->setMinimumSize(89, 30);
        // Push buttons in a QDialog take Enter by default. Enter has to reach keyPressEvent
        // instead, where it moves between the text fields.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    Button_IN_Back->setEnabled(false);
    Button_IN_Next->setEnabled(false);
    layout->addLayout(buttons);
    Timer_Wait_Save = new QTimer(this);
    Timer_Wait_Save->setObjectName(QStringLiteral("Timer_Wait_Save"));
    Timer_Wait_Save->setSingleShot(true);
    // The interval is more than a duration: Timer_Wait_SaveTimer compares it to tell the wait for
    // the save from a short refresh.
    Timer_Wait_Save->setInterval(Input_Wait_Save_Ms);
    connect(Timer_Wait_Save, &QTimer::timeout, this, &TForm_QG_Input::Timer_Wait_SaveTimer);
    connect(Button_IN_Next, &QPushButton::clicked, this, &TForm_QG_Input::Button_IN_NextClick);
    connect(Button_IN_Back, &QPushButton::clicked, this, &TForm_QG_Input::Button_IN_BackClick);
    connect(Button_IN_Cancel, &QPushButton::clicked, this, &TForm_QG_Input::Button_IN_CancelClick);
    // The panels come first, since the text pass dereferences labels and buttons that are created
    // there.
    Build_Panels();
    Apply_Input_Texts();
}

// The lookup may answer a missing text with nothing or with the key itself; both count as missing
// and give the English text.
QString TForm_QG_Input::Text(const QString& key, const QString& english) const
{
    const QString text = Services->Text(key);
    return text.isEmpty() || text == key ? english : text;
}

// The grid layout is part of the agreement: the Add_ and Build_ methods cast the box's layout to
// QGridLayout without a check.
QGroupBox* TForm_QG_Input::Box(const QString& name)
{
    auto* box = Named_In<QGroupBox>(nullptr, name);
    new QGridLayout(box);
    return box;
}

// Steps and Panels grow together, so step n sits at index n - 1 in both.
QWidget* TForm_QG_Input::Add_Panel(const QString& name, QWidget* box)
{
    auto* panel = Named_In<QWidget>(Steps, name);
    auto* layout = new QGridLayout(panel);
    layout->addWidget(box, 0, 0, Qt::AlignCenter);
    Steps->addWidget(panel);
    Panels.push_back(panel);
    return panel;
}

// Names are derived from the twin: "UpDown_CFG_RPM_Filter" gives "Label_CFG_RPM_Filter" and
// "Edit_CFG_RPM_Filter". The edit is read-only, so the value changes through the arrows alone.
void TForm_QG_Input::Add_Up_Down(QGroupBox* box, int row, const QString& label, const QString& twin, int divisor)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    QString suffix = twin.mid(QStringLiteral("UpDown_").size());
    auto* caption = Named_In<QLabel>(box, QStringLiteral("Label_") + suffix);
    caption->setText(label);
    auto* edit = Named_In<QLineEdit>(box, QStringLiteral("Edit_") + suffix);
    edit->setReadOnly(true);
    edit->setFixedWidth(70);
    edit->setAlignment(Qt::AlignRight);
    auto* up_down = Named_In<CFG_Up_Down>(box, twin);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(up_down, row, 2);
    Up_Downs.push_back({ up_down, edit, caption, twin, divisor });
    // The handler keeps an index, not a reference, because later rows can make the vector move its
    // elements.
    const size_t index = Up_Downs.size() - 1;
    connect(up_down, &CFG_Up_Down::Clicked, this, [this, index](bool up) { Up_Down_Clicked(Up_Downs[index], up); });
}

// Uses clicked rather than toggled, so that copying the twin's state into the box does not come
// back as a user's choice. The caller sets the caption.
QCheckBox* TForm_QG_Input::Add_Check(QGroupBox* box, int row, const QString& name, const QString& twin)
{
    auto* check = Named_In<QCheckBox>(box, name);
    static_cast<QGridLayout*>(box->layout())->addWidget(check, row, 0, 1, 3);
    Buttons.push_back({ check, twin });
    const size_t index = Buttons.size() - 1;
    connect(check, &QCheckBox::clicked, this, [this, index](bool on) { Button_Toggled(Buttons[index], on); });
    return check;
}

// Radio buttons share the Buttons list with the tick boxes; Button_Toggled tells them apart by
// their class.
QRadioButton* TForm_QG_Input::Add_Radio(QGroupBox* box, int row, const QString& name, const QString& twin)
{
    auto* radio = Named_In<QRadioButton>(box, name);
    static_cast<QGridLayout*>(box->layout())->addWidget(radio, row, 0, 1, 3);
    Buttons.push_back({ radio, twin });
    const size_t index = Buttons.size() - 1;
    connect(radio, &QRadioButton::clicked, this, [this, index](bool on) { Button_Toggled(Buttons[index], on); });
    return radio;
}

// With an empty twin the field is not entered in Texts, so it is neither filled from the page nor
// disabled with the other car fields. The car number relies on this: it must stay open for typing
// while the rest is locked.
QLineEdit* TForm_QG_Input::Add_Text(
    QGroupBox* box, int row, const QString& label, const QString& edit_name, const QString& twin)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* caption = Named_In<QLabel>(box, Caption_Label_Of(edit_name));
    caption->setText(label);
    auto* edit = Named_In<QLineEdit>(box, edit_name);
    edit->setMinimumWidth(260);
    // Left and Right step the wizard before the field sees them.
    edit->installEventFilter(this);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1, 1, 2);
    if (twin.isEmpty())
        return edit;
    Texts.push_back({ edit, twin });
    // textEdited reports the user's typing and not setText, so filling the field from the page
    // does not send the text back.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, twin](const QString& text) {
        // The page's edit stores the field as the fitter's own typing would.
        if (auto* other = qobject_cast<QLineEdit*>(Twin(twin))) {
            // setText does not send textEdited, so the signal is sent by hand to run what the page
            // has connected to it.
            other->setText(text);
            emit other->textEdited(text);
        }
    });
    return edit;
}

// One row of a step's panel: a control the wizard lays out the same way in every step, or a piece of its own.
struct TForm_QG_Input::Step_Item {
    enum Kind {
        Text, // a caption and a text field: Label, Name (the field), Twin (none: the field is the wizard's own)
        Up_Down, // a caption, a value and its arrows: Label, Twin, Divisor; Name renames the label, Own the three
        Check, // a tick box: Name, Twin, Label (its design text)
        Radio, // a radio button: Name, Twin, Label
        Choice, // a group of radio buttons filled from the configuration: Group, Buttons
        Own, // a piece of the step's own: Build lays it out from the row it is given and moves the row on
    };
    // Says which of the fields below Build_Panels reads; the rest keep their defaults. Short rows
    // in the table fill the members by position, in the order kind, name, twin, label, divisor,
    // own name, so this order must not change without the table.
    Kind Is;
    const char* Name = nullptr;
    const char* Twin = nullptr;
    const char* Label = nullptr;
    int Divisor = 1;
    const char* Own_Name = nullptr;
    // The row comes by reference and must be left on the first free one; otherwise the next item
    // is laid over this piece.
    void (TForm_QG_Input::*Build)(QGroupBox* box, int& row) = nullptr;
    // A pointer to member lets the one static table say which member receives the widget,
    // whichever wizard object is being built.
    QGroupBox* TForm_QG_Input::*Group = nullptr;
    QButtonGroup* TForm_QG_Input::*Buttons = nullptr;
};

// A step's panel: its box (a choice group when the step is one choice) and the rows the box holds.
struct TForm_QG_Input::Step_Row {
    const char* Box;
    std::vector<Step_Item> Items;
    // The step's radio buttons are one button group.
    bool Radios_Grouped = false;
    // The step is one choice: the box is the group of its radio buttons.
    QGroupBox* TForm_QG_Input::*Group = nullptr;
    QButtonGroup* TForm_QG_Input::*Buttons = nullptr;
};

const std::vector<TForm_QG_Input::Step_Row>& TForm_QG_Input::Step_Table()
{
    using I = Step_Item;
    // Built at the first call and shared afterwards. The place in the table fixes the step number,
    // and other code counts on it: steps 5, 9 and 10 get a focus policy in Build_Panels, 2 and 3
    // have a field order for the keys, and leaving step 2 asks about overwriting.
    static const std::vector<Step_Row> steps = {
        // 1: connection and engine
        { "GroupBox_IN_Connect", { { .Is = I::Own, .Build = &TForm_QG_Input::Build_Connect_State } } },
        // 2: car
        { "GroupBox_IN_Car",
            {
                { I::Text, "Edit_Car_Num", nullptr, "Car number" },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_Car_File_State },
                { I::Text, "Edit_Car_Model", "Edit_Car_Model", "Car model" },
                { I::Text, "Edit_Car_Engine", "Edit_Car_Engine", "Engine volume" },
                { I::Text, "Edit_Car_Jet", "Edit_Car_Jet", "Jet diameter" },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_Dates },
                { I::Text, "Edit_Date_Mounting_set", "Edit_Date_Mounting_set", "Mounting date" },
            } },
        // 3: owner
        { "GroupBox_IN_Information",
            {
                { I::Text, "Edit_User_Name", "Edit_User_Name", "Owner" },
                { I::Text, "Edit_User_Phone", "Edit_User_Phone", "Phone" },
                { I::Text, "Edit_User_Address", "Edit_User_Address", "Address" },
                { I::Text, "Edit_User_eMail", "Edit_User_eMail", "E-mail" },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_Comments },
            } },
        // 4: configuration file
        { "GroupBox_IN_Config", { { .Is = I::Own, .Build = &TForm_QG_Input::Build_CFG_Load } } },
        // 5: RPM
        { "GroupBox_IN_RPM",
            {
                { .Is = I::Choice,
                    .Name = "RadioGroup_IN_RPM_Source",
                    .Group = &TForm_QG_Input::RadioGroup_IN_RPM_Source,
                    .Buttons = &TForm_QG_Input::RPM_Sources },
                { I::Up_Down, nullptr, "UpDown_CFG_RPM_Sensitiv", "Sensitivity", 100 },
                { I::Check, "CheckBox_CFG_RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter", "Auto filter" },
                { I::Up_Down, nullptr, "UpDown_CFG_RPM_Filter", "Filter, ms", 10 },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_RPM_Buttons },
            } },
        // 6: gas type
        { "GroupBox_IN_GasType",
            {
                { I::Radio, "RadioButton_IN_LPG", "RadioButton_CFG_LPG", "LPG" },
                { I::Radio, "RadioButton_IN_CNG", "RadioButton_CFG_CNG", "CNG" },
                { I::Check, "CheckBox_IN_CNG_Variator", "CheckBox_CFG_CNG_Variator", "CNG variator" },
            } },
        // 7: gas injectors
        { "RadioGroup_IN_Inject_Gas", {}, false, &TForm_QG_Input::RadioGroup_IN_Inject_Gas,
            &TForm_QG_Input::Inject_Gas },
        // 8: petrol injection
        { "GroupBox_IN_Inject_Petrol",
            {
                { I::Radio, "RadioButton_CFG_SequentInjection", "RadioButton_CFG_SequentInjection", "Sequential" },
                { I::Radio, "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection",
                    "Non-sequential" },
                { I::Radio, "RadioButton_CFG_MonoInjection", "RadioButton_CFG_MonoInjection", "Mono" },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_Polarity },
                { I::Check, "CheckBox_IN_Petrol_Pass_ON", "CheckBox_CFG_Petrol_Pass_ON", "Petrol pass" },
                { I::Check, "CheckBox_IN_Petrol_Filter_ON", "CheckBox_CFG_Petrol_Filter_ON", "Petrol signal filter" },
                // The wizard's own names for the filter's editors.
                { I::Up_Down, nullptr, "UpDown_CFG_Petrol_Filter", "Filter", 1000, "IN_Petrol_Filter" },
                { .Is = I::Own, .Build = &TForm_QG_Input::Build_Inject_Detect },
            },
            true },
        // 9: petrol to gas
        { "GroupBox_IN_Switch_Gas",
            {
                { I::Up_Down, nullptr, "UpDown_CFG_PG_Temper", "Temperature", 1 },
                { I::Up_Down, nullptr, "UpDown_CFG_PG_Pressure", "Pressure", 10 },
                { I::Up_Down, nullptr, "UpDown_CFG_PG_RPM", "RPM", 1 },
                { I::Up_Down, nullptr, "UpDown_CFG_PG_Time", "Time, s", 10 },
                { I::Up_Down, nullptr, "UpDown_CFG_PG_Delay", "Delay after ignition, s", 1 },
                { I::Check, "CheckBox_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating", "Preheating" },
                // The box carries the preheating's caption; the time's label is the wizard's own.
                { I::Up_Down, "Label_IN_PG_Preheating_ms", "UpDown_CFG_PG_Preheating", "Preheating, ms", 1 },
            } },
        // 10: gas to petrol
        { "GroupBox_IN_Switch_Petrol",
            {
                { I::Up_Down, nullptr, "UpDown_CFG_GP_Pressure", "Pressure", 10 },
                { I::Up_Down, nullptr, "UpDown_CFG_GP_TempVap", "Vaporizer temperature", 1 },
                { I::Up_Down, nullptr, "UpDown_CFG_GP_Time", "Time, s", 10 },
            } },
        // 11, 12: lambda and MAP sensor
        { "RadioGroup_IN_Lambda", {}, false, &TForm_QG_Input::RadioGroup_IN_Lambda, &TForm_QG_Input::Lambda },
        { "RadioGroup_IN_MAP", {}, false, &TForm_QG_Input::RadioGroup_IN_MAP, &TForm_QG_Input::MAP },
        // 13: transmit and automatic calibration
        { "GroupBox_IN_ACB", { { .Is = I::Own, .Build = &TForm_QG_Input::Build_ACB } } },
    };
    return steps;
}

// Goes through the table once, creating each step's box, its rows and then its panel. The choice
// groups stay empty here, because their radio buttons come from the page's lists in Fill_Choices.
void TForm_QG_Input::Build_Panels()
{
    const std::vector<Step_Row>& steps = Step_Table();
    for (size_t step = 0; step < steps.size(); ++step) {
        const Step_Row& row_of = steps[step];
        QGroupBox* box = Box(QLatin1String(row_of.Box));
        // When the whole step is one choice, the step's box itself serves as the group, so the
        // member points at the box.
        if (row_of.Group) {
            this->*row_of.Group = box;
            this->*row_of.Buttons = new QButtonGroup(this);
        }
        // Just the petrol injection step asks for this: its three kinds of injection exclude each
        // other, while the tick boxes in the same box stay independent.
        QButtonGroup* radios = row_of.Radios_Grouped ? new QButtonGroup(this) : nullptr;
        auto* grid = static_cast<QGridLayout*>(box->layout());
        int row = 0;
        for (const Step_Item& item : row_of.Items) {
            // A null pointer from the table becomes an empty string, which is how Add_Text learns
            // that the car number has no twin.
            const QString name = QLatin1String(item.Name);
            const QString twin = QLatin1String(item.Twin);
            const QString label = QLatin1String(item.Label);
            switch (item.Is) {
            case Step_Item::Text:
                Add_Text(box, row++, label, name, twin);
                break;
            case Step_Item::Up_Down:
                Add_Up_Down(box, row++, label, twin, item.Divisor);
                // Add_Up_Down has named the label after its twin; a name in the table replaces
                // that one, while the twin used for the lookup stays as it was.
                if (item.Name)
                    Up_Downs.back().Label->setObjectName(name);
                if (item.Own_Name) {
                    // "IN_Petrol_Filter" gives "UpDown_IN_Petrol_Filter", "Edit_IN_Petrol_Filter"
                    // and "Label_IN_Petrol_Filter". The hints look these names up, whereas values
                    // still come from the page's "UpDown_CFG_Petrol_Filter".
                    const QString own = QLatin1String(item.Own_Name);
                    Up_Downs.back().Own->setObjectName(QStringLiteral("UpDown_") + own);
                    Up_Downs.back().Edit->setObjectName(QStringLiteral("Edit_") + own);
                    Up_Downs.back().Label->setObjectName(QStringLiteral("Label_") + own);
                }
                break;
            case Step_Item::Check:
                Add_Check(box, row++, name, twin)->setText(label);
                break;
            case Step_Item::Radio: {
                QRadioButton* radio = Add_Radio(box, row++, name, twin);
                if (radios)
                    radios->addButton(radio);
                radio->setText(label);
                break;
            }
            case Step_Item::Choice: {
                // Here the choice is one row among others, so it gets a nested group box with a
                // grid of its own.
                QGroupBox* group = Named_In<QGroupBox>(box, name);
                new QGridLayout(group);
                this->*item.Group = group;
                this->*item.Buttons = new QButtonGroup(this);
                grid->addWidget(group, row++, 0, 1, 3);
                break;
            }
            case Step_Item::Own:
                (this->*item.Build)(box, row);
                break;
            }
        }
        Add_Panel(QLatin1String(Panel_Names[step]), box);
    }
    // Connected after the loop, because the four button groups do not exist before it. idClicked
    // comes from a user's click, not from setChecked, so refilling the lists does not count as a
    // choice.
    for (auto [group, name] :
        { std::pair { RPM_Sources, "RadioGroup_IN_RPM_Source" }, std::pair { Inject_Gas, "RadioGroup_IN_Inject_Gas" },
            std::pair { Lambda, "RadioGroup_IN_Lambda" }, std::pair { MAP, "RadioGroup_IN_MAP" } }) {
        const QString group_name = QLatin1String(name);
        connect(group, &QButtonGroup::idClicked, this, [this, group_name](int id) { Choice_Selected(group_name, id); });
    }
    for (QGroupBox* group :
        { RadioGroup_IN_RPM_Source, RadioGroup_IN_Inject_Gas, RadioGroup_IN_Lambda, RadioGroup_IN_MAP })
        group->setMinimumWidth(260);
    // A press on a value edit of the RPM and switch-over steps gives the keys to the step's panel, not a caret
    // in a read-only field.
    for (const Up_Down_Twin& row : Up_Downs) {
        const bool step_5_or_9 = row.Edit->parentWidget()->objectName() == QLatin1String("GroupBox_IN_RPM")
            || row.Edit->parentWidget()->objectName() == QLatin1String("GroupBox_IN_Switch_Gas");
        if (step_5_or_9 || row.Twin == QLatin1String("UpDown_CFG_GP_Pressure")
            || row.Twin == QLatin1String("UpDown_CFG_GP_TempVap")) {
            // The list is what eventFilter searches to tell these read-only edits from the text
            // fields, which need their caret.
            Value_Edits_To_Panel.push_back(row.Edit);
            row.Edit->installEventFilter(this);
        }
    }
    // These are the steps whose value edits hand the focus over; a click on the panel's free area
    // focuses it too.
    for (int step : { 5, 9, 10 })
        Panels[size_t(step - 1)]->setFocusPolicy(Qt::ClickFocus);
}

void TForm_QG_Input::Build_Connect_State(QGroupBox* box, int& row)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* prompt = Named_In<QLabel>(box, QStringLiteral("Label_IN_Prompt_Connect"));
    prompt->setText(QStringLiteral("Connect the adapter and switch the ignition on"));
    auto* prompt_engine = Named_In<QLabel>(box, QStringLiteral("Label_IN_Prompt_Engine"));
    prompt_engine->setText(QStringLiteral("Start the engine"));
    Label_ConnectStatus = Named_In<QLabel>(box, QStringLiteral("Label_ConnectStatus"));
    auto* engine_panel = Named_In<QWidget>(box, QStringLiteral("Panel_EngineStatus"));
    engine_panel->setAutoFillBackground(true);
    auto* engine_layout = new QHBoxLayout(engine_panel);
    Label_EngineStatus = Named_In<QLabel>(engine_panel, QStringLiteral("Label_EngineStatus"));
    engine_layout->addWidget(Label_EngineStatus);
    for (QLabel* l : { Label_ConnectStatus, Label_EngineStatus }) {
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumSize(260, 32);
        // The state is shown through the palette's Window colour, which a label paints only when
        // it fills its background.
        l->setAutoFillBackground(true);
    }
    grid->addWidget(prompt, row++, 0);
    grid->addWidget(Label_ConnectStatus, row++, 0);
    grid->addWidget(prompt_engine, row++, 0);
    grid->addWidget(engine_panel, row++, 0);
}

void TForm_QG_Input::Build_Car_File_State(QGroupBox* box, int& row)
{
    // The car number's field, the row above, names the car file shown beneath it.
    Edit_Car_Num = box->findChild<QLineEdit*>(QStringLiteral("Edit_Car_Num"));
    // Connected to typing only: the number that code puts into the field must not name a car file
    // again.
    connect(Edit_Car_Num, &QLineEdit::textEdited, this, &TForm_QG_Input::Edit_Car_NumChange);
    Label_Car_File = Named_In<QLabel>(box, QStringLiteral("Label_Car_File"));
    static_cast<QGridLayout*>(box->layout())->addWidget(Label_Car_File, row++, 1, 1, 2);
}

// The two value labels stay empty here. Open_Wizard writes today's date, and Show_Input_Values
// copies the saved date from the page.
void TForm_QG_Input::Build_Dates(QGroupBox* box, int& row)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* today = Named_In<QLabel>(box, QStringLiteral("Label_Date_Current"));
    today->setText(QStringLiteral("Today"));
    auto* today_value = Named_In<QLabel>(box, QStringLiteral("Label_Date_Current_set"));
    auto* saved = Named_In<QLabel>(box, QStringLiteral("Label_Date_Save"));
    saved->setText(QStringLiteral("Saved"));
    auto* saved_value = Named_In<QLabel>(box, QStringLiteral("Label_Date_Save_set"));
    // The row moves on with the value label, so that caption and value share one line.
    grid->addWidget(today, row, 0);
    grid->addWidget(today_value, row++, 1);
    grid->addWidget(saved, row, 0);
    grid->addWidget(saved_value, row++, 1);
}

void TForm_QG_Input::Build_Comments(QGroupBox* box, int& row)
{
    Memo_Car_Comments = Named_In<QPlainTextEdit>(box, QStringLiteral("Memo_Car_Comments"));
    Memo_Car_Comments->setFixedHeight(90);
    // Lets Left and Right step the wizard from inside the memo as well, as in the text fields.
    Memo_Car_Comments->installEventFilter(this);
    static_cast<QGridLayout*>(box->layout())->addWidget(Memo_Car_Comments, row++, 0, 1, 3);
    // Unlike a line edit's textEdited, textChanged also fires when code sets the text, hence the
    // test of Filling before anything is written to the page.
    connect(Memo_Car_Comments, &QPlainTextEdit::textChanged, this, [this] {
        if (Filling)
            return;
        // The page's memo stores the lines on one line of the file.
        if (auto* other = qobject_cast<QPlainTextEdit*>(Twin(QStringLiteral("Memo_Car_Comments"))))
            other->setPlainText(Memo_Car_Comments->toPlainText());
    });
}

void TForm_QG_Input::Build_CFG_Load(QGroupBox* box, int& row)
{
    auto* label = Named_In<QLabel>(box, QStringLiteral("Label_IN_CFG"));
    label->setText(QStringLiteral("A prepared configuration file can be loaded (optional)."));
    label->setWordWrap(true);
    Button_IN_CFG_Load = Named_In<QPushButton>(box, QStringLiteral("Button_IN_CFG_Load"));
    Button_IN_CFG_Load->setText(QStringLiteral("Load"));
    static_cast<QGridLayout*>(box->layout())->addWidget(label, row++, 0);
    static_cast<QGridLayout*>(box->layout())->addWidget(Button_IN_CFG_Load, row++, 0, Qt::AlignCenter);
    connect(Button_IN_CFG_Load, &QPushButton::clicked, this, &TForm_QG_Input::Button_IN_CFG_LoadClick);
}

// The three buttons work in three ways. "Set" is a checkable twin kept in step with the page,
// "Scaler" opens through Services, and "Transmit" presses the page's button.
void TForm_QG_Input::Build_RPM_Buttons(QGroupBox* box, int& row)
{
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, text] : { std::pair { "Button_CFG_RPM_set", "Set" },
             std::pair { "Button_CFG_Transmitt", "Transmit" }, std::pair { "Button_CFG_RPM_Scaler", "Scaler" } }) {
        auto* button = Named_In<QPushButton>(box, QLatin1String(name));
        button->setText(QLatin1String(text));
        button->setAutoDefault(false);
        buttons->addWidget(button);
        const QString twin = QLatin1String(name);
        if (twin == QLatin1String("Button_CFG_RPM_set")) {
            button->setCheckable(true);
            // Entered in Buttons like a tick box, so its pressed state is refreshed and enabled
            // together with the others.
            Buttons.push_back({ button, twin });
            const size_t index = Buttons.size() - 1;
            connect(
                button, &QPushButton::clicked, this, [this, index](bool on) { Button_Toggled(Buttons[index], on); });
        } else if (twin == QLatin1String("Button_CFG_RPM_Scaler")) {
            connect(button, &QPushButton::clicked, this, [this] { Services->Show_RPM_Scaler(); });
        } else {
            // The twin is looked up at the click, since no page is attached yet when the panels
            // are built.
            connect(button, &QPushButton::clicked, this, [this, twin] {
                if (auto* other = qobject_cast<QPushButton*>(Twin(twin)))
                    other->click();
            });
        }
    }
    static_cast<QGridLayout*>(box->layout())->addLayout(buttons, row++, 0, 1, 3);
}

void TForm_QG_Input::Build_Polarity(QGroupBox* box, int& row)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* polarity = Named_In<QLabel>(box, QStringLiteral("Label_CFG_Polarity_Pulse"));
    polarity->setText(QStringLiteral("Polarity of pulses"));
    grid->addWidget(polarity, row++, 0, 1, 3);
    // Each box is captioned by its sign picture; the pulse picture shows the chosen polarity.
    QCheckBox* plus = Add_Check(
        box, row, QStringLiteral("CheckBox_CFG_Polarity_Plius"), QStringLiteral("CheckBox_CFG_Polarity_Plius"));
    QCheckBox* minus = Add_Check(
        box, row, QStringLiteral("CheckBox_CFG_Polarity_Minus"), QStringLiteral("CheckBox_CFG_Polarity_Minus"));
    // Add_Check has put both boxes into the same grid cell, as the row was not moved on. They are
    // taken out and set beside their sign pictures in one line instead.
    grid->removeWidget(plus);
    grid->removeWidget(minus);
    Image_IN_Plius = Named_In<QLabel>(box, QStringLiteral("Image_IN_Plius"));
    Image_IN_Minus = Named_In<QLabel>(box, QStringLiteral("Image_IN_Minus"));
    Image_IN_Polarity = Named_In<QLabel>(box, QStringLiteral("Image_IN_Polarity"));
    // The size has to be fixed before drawing: Draw_Polarity and Draw_Sign make their pictures
    // exactly as large as the label.
    Image_IN_Polarity->setFixedSize(110, 50);
    auto* signs = new QHBoxLayout;
    for (QLabel* sign : { Image_IN_Plius, Image_IN_Minus }) {
        sign->setFixedSize(14, 14);
        signs->addWidget(sign == Image_IN_Plius ? plus : minus);
        signs->addWidget(sign);
        signs->addSpacing(16);
    }
    signs->addWidget(Image_IN_Polarity);
    signs->addStretch();
    // The pictures can be pressed like the boxes; eventFilter turns a press into a choice of
    // polarity.
    for (QLabel* picture : { Image_IN_Plius, Image_IN_Minus, Image_IN_Polarity })
        picture->installEventFilter(this);
    grid->addLayout(signs, row++, 0, 1, 3);
}

// Pressing the button in opens the detection and releasing it closes the detection. The function
// handed over is for the detection's own end, where the button has to come up without a click.
void TForm_QG_Input::Build_Inject_Detect(QGroupBox* box, int& row)
{
    Button_Inject_Detect = Named_In<QPushButton>(box, QStringLiteral("Button_Inject_Detect"));
    Button_Inject_Detect->setText(QStringLiteral("Auto detect"));
    Button_Inject_Detect->setCheckable(true);
    Button_Inject_Detect->setAutoDefault(false);
    static_cast<QGridLayout*>(box->layout())->addWidget(Button_Inject_Detect, row++, 0, 1, 3);
    connect(Button_Inject_Detect, &QPushButton::clicked, this, [this](bool down) {
        if (down)
            Services->Open_Detection(this, [this] {
                // setChecked sends no clicked signal, so this does not run the branch that closes
                // the detection.
                Button_Inject_Detect->setChecked(false);
                // The short interval asks the wait for a refresh of every value, not for the save.
                Timer_Wait_Save->start(Input_Refresh_Ms);
            });
        else
            Services->Close_Detection();
    });
}

void TForm_QG_Input::Build_ACB(QGroupBox* box, int& row)
{
    auto* grid = static_cast<QGridLayout*>(box->layout());
    auto* label = Named_In<QLabel>(box, QStringLiteral("Label_IN_ACB"));
    label->setText(QStringLiteral("The configuration goes to the controller."));
    Label_IN_ACB_Wait = Named_In<QLabel>(box, QStringLiteral("Label_IN_ACB_Wait"));
    Label_IN_ACB_Wait->setText(QStringLiteral("Wait for save configuration data"));
    Button_IN_Start_ACB = Named_In<QPushButton>(box, QStringLiteral("Button_IN_Start_ACB"));
    Button_IN_Start_ACB->setText(QStringLiteral("Run autocalibration"));
    // Stays disabled until Refresh_Buttons finds Start_ACB_Enabled set by the logic.
    Button_IN_Start_ACB->setEnabled(false);
    Button_IN_Start_ACB->setAutoDefault(false);
    Label_IN_About_Technic = Named_In<QLabel>(box, QStringLiteral("Label_IN_About_Technic"));
    Label_IN_About_Technic->setWordWrap(true);
    Label_IN_About_Technic->setMaximumWidth(360);
    Label_IN_About_Technic_Email = Named_In<QLabel>(box, QStringLiteral("Label_IN_About_Technic_Email"));
    // Both labels remain hidden until Wizard_Saved finds that the technician's box is to be shown.
    Label_IN_About_Technic->hide();
    Label_IN_About_Technic_Email->hide();
    grid->addWidget(label, row++, 0);
    grid->addWidget(Label_IN_ACB_Wait, row++, 0);
    grid->addWidget(Button_IN_Start_ACB, row++, 0, Qt::AlignCenter);
    grid->addWidget(Label_IN_About_Technic, row++, 0);
    grid->addWidget(Label_IN_About_Technic_Email, row++, 0);
    connect(Button_IN_Start_ACB, &QPushButton::clicked, this, &TForm_QG_Input::Button_IN_Start_ACBClick);
}

// Takes over the services, but only keeps a pointer to the page, which must stay alive while
// attached. The page may be null, as Twin then finds nothing; the services may not, since the next
// call uses them.
void TForm_QG_Input::Attach(Configuration_Page* page, std::unique_ptr<QG_Input_Services> services)
{
    Page = page;
    Services = std::move(services);
    Apply_Input_Texts();
}

// Can run any number of times: each pass starts from the language's text or the kept design text,
// not from what the widgets show now. Fonts go first, the panel before the single labels, so that
// the narrower font parts are applied last.
void TForm_QG_Input::Apply_Input_Texts()
{
    // The panel takes the whole font; the prompts and state labels keep their own size.
    Services->Apply_Font(Panel_QG_Input, Font_Part_All);
    for (const char* name : { "Label_ConnectStatus", "Panel_EngineStatus", "Label_IN_Prompt_Connect",
             "Label_IN_Prompt_Engine", "Label_Car_File", "Label_Car_Num", "Label_IN_CFG", "Label_IN_ACB",
             "Label_IN_ACB_Wait", "Label_IN_About_Technic" })
        Services->Apply_Font(
            findChild<QWidget*>(QLatin1String(name)), Font_Part_Name_Charset | Font_Part_Style | Font_Part_Colour);
    for (QWidget* w :
        { static_cast<QWidget*>(Label_IN_About_Technic_Email), static_cast<QWidget*>(Button_IN_Start_ACB) })
        Services->Apply_Font(w, Font_Part_Name_Charset);
    // Paired with the call with false after the hints, so no return may be added between the two.
    Services->Language_Bracket(true);
    const QString window_caption = Services->Window_Caption();
    setWindowTitle(window_caption.isEmpty() || window_caption == QLatin1String("Form_QG_Input")
            ? Text(QStringLiteral("Form_QG_Input"), QStringLiteral("Step-by-step for settings new car"))
            : window_caption);
    // The design's text is the fall-back where the language has none; kept at the first application.
    const auto english = [](QWidget* w, const QString& design) {
        // From the second pass on, the text handed in is already translated and decorated. The
        // property holds the first one, so a language lacking a key falls back to English and not
        // to the previous language.
        const QVariant kept = w->property("English_Text");
        if (kept.isValid())
            return kept.toString();
        w->setProperty("English_Text", design);
        return design;
    };
    // Only keys the program knows in English are captions; the wizard's own controls keep their design text.
    const auto caption = [this, &english](QWidget* w, const QString& key, const QString& design) {
        // Called even when the key turns out to be known, because the first pass is the moment at
        // which the design text can be recorded.
        const QString fallback = english(w, design);
        return Services->Has_English(key) ? Text(key, fallback) : fallback;
    };
    // The radio buttons inside these groups take their texts from the page's lists, so the loop
    // passes them over and translates just the group's title.
    const std::vector<QWidget*> choice_groups
        = { RadioGroup_IN_RPM_Source, RadioGroup_IN_Inject_Gas, RadioGroup_IN_Lambda, RadioGroup_IN_MAP };
    for (QWidget* w : findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty()
            || std::find(choice_groups.begin(), choice_groups.end(), w->parentWidget()) != choice_groups.end())
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (Is_Value_Label(name))
                continue;
            // The language stores this text under a key spelled differently from the label's name.
            const QString key
                = name == QLatin1String("Label_IN_About_Technic") ? QStringLiteral("Label_Abou_Technic") : name;
            QString text = caption(label, key, label->text());
            // The sign is added after the lookup, to a text that does not hold it yet, so repeated
            // passes do not pile up signs.
            if (name == QLatin1String("Label_CFG_PG_Temper") || name == QLatin1String("Label_CFG_PG_Pressure")
                || name == QLatin1String("Label_CFG_PG_RPM"))
                text += QStringLiteral(" >");
            else if (name == QLatin1String("Label_CFG_GP_Pressure") || name == QLatin1String("Label_CFG_GP_TempVap"))
                text += QStringLiteral(" <");
            label->setText(text);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            // The polarity boxes are captioned by their sign pictures.
            if (name.startsWith(QLatin1String("CheckBox_CFG_Polarity_")))
                continue;
            // For example, "RadioButton_IN_LPG" looks up "Label_IN_LPG". Push buttons match
            // neither prefix and use their own name.
            QString key = name;
            // A box or radio button carries the text of its caption label.
            for (const char* prefix : { "CheckBox_", "RadioButton_" })
                if (name.startsWith(QLatin1String(prefix)))
                    key = QStringLiteral("Label_") + name.mid(int(qstrlen(prefix)));
            QString text = caption(button, key, button->text());
            // The scaler's caption depends on the configuration and the firmware: the page's twin knows it.
            if (auto* scaler = qobject_cast<QPushButton*>(Twin(name));
                scaler && name == QLatin1String("Button_CFG_RPM_Scaler") && !scaler->text().isEmpty())
                text = scaler->text();
            // The & makes the next letter the keyboard accelerator: "Back" becomes "< &Back" and
            // "Next" becomes "&Next >".
            if (button == Button_IN_Back)
                button->setText(QStringLiteral("< &") + text);
            else if (button == Button_IN_Next)
                button->setText(QStringLiteral("&") + text + QStringLiteral(" >"));
            else if (button == Button_IN_Cancel || button == Button_IN_CFG_Load)
                button->setText(QStringLiteral("&") + text);
            else
                button->setText(text);
        } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
            // The car-data box has no caption in either look.
            box->setTitle(name == QLatin1String("GroupBox_IN_Car") ? QString() : caption(box, name, box->title()));
        }
    }
    Apply_Input_Hints();
    Services->Language_Bracket(false);
    // Kept without the step number, because Show_Step_Texts builds the title from this text every
    // time; starting from windowTitle would add one suffix after another. The Cancel text is kept
    // likewise, as the button can turn into Close.
    Caption_Text = windowTitle();
    Cancel_Text = Button_IN_Cancel->text();
    Show_Step_Texts();
}

// Writes the title's step count and the caption of the Cancel button. Refresh_Buttons calls it
// after each change of the logic, so both follow the current step.
void TForm_QG_Input::Show_Step_Texts()
{
    if (Caption_Text.isEmpty())
        return;
    // A step number outside the wizard's range is shown as the nearest valid step.
    const int step = std::clamp(Logic.Input_Step, Input_Step_First, Input_Step_Last);
    // A translation that lacks either marker would drop a number, so the English words replace it.
    QString words = Text(QStringLiteral("IN_Step_Of"), QStringLiteral("Step %1 of %2"));
    if (!words.contains(QLatin1String("%1")) || !words.contains(QLatin1String("%2")))
        words = QStringLiteral("Step %1 of %2");
    // arg fills the lowest-numbered marker first, so the step goes to %1 and the total to %2
    // wherever the language places them: "Step 3 of 13".
    setWindowTitle(Caption_Text + QStringLiteral(" - ") + words.arg(step).arg(Input_Step_Last));
    // Once the last step's transfer is over nothing is left to cancel: the button closes the wizard.
    const bool finished = Logic.Input_Step == Input_Step_Last && !Logic.Waiting_Save;
    Button_IN_Cancel->setText(finished
            ? QStringLiteral("&") + Text(QStringLiteral("Button_IN_Close"), QStringLiteral("Close"))
            : Cancel_Text);
}

// Serves for switching the hints on and off: when they are off, the same rows get an empty tooltip
// and lose their help cursor.
void TForm_QG_Input::Apply_Input_Hints()
{
    const bool on = Services->Show_Hints();
    // Chooses between the two preheating texts below.
    const bool kr = Services->KR_Model();
    struct Hint_Row {
        std::initializer_list<const char*> Controls;
        const char* Key; // none: only the help cursor
        bool Help_Cursor;
    };
    const Hint_Row rows[] = {
        { { "RadioGroup_IN_RPM_Source" }, "RPM_Source_Hint", true },
        { { "Button_CFG_RPM_Scaler" }, "RPM_Scaler_Hint", false },
        { { "Label_CFG_Polarity_Pulse", "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus", "Image_IN_Plius",
              "Image_IN_Minus", "Image_IN_Polarity" },
            "Polarity_Pulse_Hint", true },
        { { "RadioButton_CFG_SequentInjection" }, "SequentInjection_Hint", true },
        // The mono button carries the mono label, which shows the non-sequential hint.
        { { "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection" }, "NoSequentInjection_Hint", true },
        { { "CheckBox_IN_Petrol_Pass_ON" }, "Petrol_Pass_Hint", false },
        { { "CheckBox_IN_Petrol_Filter_ON", "Label_IN_Petrol_Filter", "UpDown_IN_Petrol_Filter" }, "Petrol_Filter_Hint",
            false },
        { { "Button_Inject_Detect" }, "Button_Inject_Detect_Hint", false },
        { { "Label_CFG_PG_Temper" }, "PG_Temper_Hint", true },
        { { "UpDown_CFG_PG_Temper" }, "PG_Temper_Hint", false },
        { { "Label_CFG_PG_Pressure" }, "PG_Pressure_Hint", true },
        { { "UpDown_CFG_PG_Pressure" }, "PG_Pressure_Hint", false },
        { { "Label_CFG_PG_RPM" }, "PG_RPM_Hint", true },
        { { "UpDown_CFG_PG_RPM" }, "PG_RPM_Hint", false },
        { { "Label_CFG_PG_Time" }, "PG_Time_Hint", true },
        { { "UpDown_CFG_PG_Time" }, "PG_Time_Hint", false },
        { { "Label_CFG_PG_Delay" }, "PG_Delay_Hint", true },
        { { "UpDown_CFG_PG_Delay" }, "PG_Delay_Hint", false },
        { { "CheckBox_CFG_PG_Preheating", "Label_IN_PG_Preheating_ms" },
            kr ? "PG_Preheating_KR_Hint" : "PG_Preheating_MP_Hint", true },
        { { "UpDown_CFG_PG_Preheating" }, kr ? "PG_Preheating_KR_Hint" : "PG_Preheating_MP_Hint", false },
        { { "Label_CFG_GP_Pressure" }, "GP_Pressure_Hint", true },
        { { "UpDown_CFG_GP_Pressure" }, "GP_Pressure_Hint", false },
        { { "Label_CFG_GP_Time" }, "GP_Time_Hint", true },
        { { "UpDown_CFG_GP_Time" }, "GP_Time_Hint", false },
        { { "Label_CFG_GP_TempVap" }, nullptr, true },
    };
    for (const Hint_Row& row : rows) {
        QString hint;
        if (on && row.Key) {
            // The empty fall-back means that a hint the language lacks shows no tooltip rather
            // than its key.
            hint = Text(QLatin1String(row.Key), QString());
            hint = Services->Wrap_Hint(hint);
        }
        for (const char* name : row.Controls) {
            QWidget* w = findChild<QWidget*>(QLatin1String(name));
            if (!w)
                continue;
            // A row without a key leaves the tooltip as it is and sets just the cursor.
            if (row.Key)
                w->setToolTip(hint);
            if (!row.Help_Cursor)
                continue;
            if (on)
                w->setCursor(Qt::WhatsThisCursor);
            else
                w->unsetCursor();
        }
    }
}

// Gives null without a page or when the page has no such control. qobject_cast passes null
// through, so one test after the cast covers both cases and a control of another class.
QWidget* TForm_QG_Input::Twin(const QString& name) const
{
    return Page ? Page->Control(name) : nullptr;
}

// Begins a run. The car file is noted before anything can change it, the window is shown, texts
// and values are filled in, and then the logic starts and the steps are measured. Filling before
// measuring matters, since the lists taken from the page decide how large some steps are.
void TForm_QG_Input::Open_Wizard()
{
    // Arms closeEvent again; the previous run left the flag set.
    Closing_Handled = false;
    Services->Keep_Car_File();
    // Showing runs showEvent and with it Logic.Opened, which thus comes before Logic.Start below.
    show();
    raise();
    Apply_Input_Texts();
    // The main window stays disabled for the whole run. The ways out enable it again: Cancel_Run
    // for a cancel, a close or a lost link, and the start of the calibration.
    Services->Enable_Main_Window(false);
    // The car's other data stay locked until a number has been typed, because the number names the
    // file they belong to.
    Enable_Input_Car_Fields(false);
    Label_Car_File->clear();
    findChild<QLabel*>(QStringLiteral("Label_Date_Current_set"))
        ->setText(QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
    const bool connected = Services->Connected();
    // Remembered for Wizard_Link_Reset, which ends the run only if a controller was there at some
    // time.
    Seen_Controller = connected;
    // The connection as it stands at opening.
    // In the colour items of the main window's connection label (connected 36/37, not connected 48/49).
    const int item = connected ? 36 : 48;
    // Each state takes two neighbouring colour items, the background and then the text: 36 and 37
    // when connected, 48 and 49 when not.
    QPalette palette = Label_ConnectStatus->palette();
    palette.setColor(QPalette::Window, Services->Colour_Item(item));
    palette.setColor(QPalette::WindowText, Services->Colour_Item(item + 1));
    Label_ConnectStatus->setPalette(palette);
    Label_ConnectStatus->setText(connected
            ? Text(QStringLiteral("Panel_ConnectStatus_Connect"), QStringLiteral("Connect"))
            : Text(QStringLiteral("Panel_ConnectStatus_Not_Connect"), QStringLiteral("Disconnect")));
    Wizard_Engine(Services->Engine_Running());
    Edit_Car_Num->clear();
    Show_Input_Values();
    // Start's answer can carry a request for the controller, which Apply_Move passes on.
    Apply_Move(Logic.Start(connected, Services->Engine_Running()));
    // Every step is measured once before the first is shown, so that the window does not grow on the way.
    Keep_Size_Still(true);
    Show_Input_Step();
}

void TForm_QG_Input::Show_Input_Step()
{
    Steps->setCurrentIndex(std::clamp(Logic.Input_Step, Input_Step_First, Input_Step_Last) - 1);
    Refresh_Buttons();
}

// The one place where the logic's flags reach the buttons, so it has to follow each change made to
// Logic.
void TForm_QG_Input::Refresh_Buttons()
{
    Button_IN_Back->setEnabled(Logic.Back_Enabled);
    Button_IN_Next->setEnabled(Logic.Next_Enabled);
    Button_IN_Cancel->setEnabled(Logic.Cancel_Enabled);
    Button_IN_Start_ACB->setEnabled(Logic.Start_ACB_Enabled);
    Show_Step_Texts();
}

void TForm_QG_Input::Apply_Move(const Input_Move& move)
{
    // The wizard's Start and Next put the controller on petrol: the fitter's buttons.
    if (move.Pending_Request != Request_Code::None)
        Services->Set_Pending_Request(move.Pending_Request, Request_Cause::Control);
}

// Saves the step being left, moves the logic on and, on reaching the last step, transmits and
// starts the wait. The saving comes before Logic.Next because a refused overwrite must leave the
// wizard where it is.
void TForm_QG_Input::Button_IN_NextClick()
{
    // The arrow and letter keys end here too, so the method does not rely on the button being
    // disabled.
    if (!Logic.Next_Enabled)
        return;
    const bool connected = Services->Connected();
    // Kept, since Logic.Next changes Input_Step and the test below needs to know whether the last
    // step has just been entered.
    const int leaving = Logic.Input_Step;
    if (Logic.Car_File_Set && !Save_Input_Steps(leaving))
        return;
    const Input_Move move = Logic.Next(connected, Services->Work_State());
    Apply_Move(move);
    if (Logic.Input_Step == Input_Step_Last && leaving != Input_Step_Last) {
        if (auto* saved = findChild<QLabel*>(QStringLiteral("Label_Date_Save_set")); saved && Page)
            if (auto* page_saved = Page->Control_As<QLabel>(QStringLiteral("Label_Date_Save_set")))
                saved->setText(page_saved->text());
        // Without a controller there is no save to wait for, so the notice stays hidden.
        Label_IN_ACB_Wait->setVisible(connected);
        Label_IN_About_Technic->hide();
        Label_IN_About_Technic_Email->hide();
        if (move.Transmit)
            Services->Transmit();
        // Copied a second time, so that a date which changes on the page during the transmit is
        // shown as well.
        if (auto* saved = findChild<QLabel*>(QStringLiteral("Label_Date_Save_set")); saved && Page)
            if (auto* page_saved = Page->Control_As<QLabel>(QStringLiteral("Label_Date_Save_set")))
                saved->setText(page_saved->text());
        // Passing the interval sets it anew; after a detection the timer may still hold the short
        // refresh interval, which the timeout handler would take for a refresh.
        if (move.Start_Wait)
            Timer_Wait_Save->start(Input_Wait_Save_Ms);
    }
    Show_Input_Step();
}

void TForm_QG_Input::Button_IN_BackClick()
{
    if (!Logic.Back_Enabled)
        return;
    // A wait begun at the last step must not run out after the user has gone back.
    Timer_Wait_Save->stop();
    Logic.Back();
    Show_Input_Step();
}

void TForm_QG_Input::Close_Wizard()
{
    // Set before close(), whose closeEvent would otherwise take this for a close by the window
    // manager and cancel the run.
    Closing_Handled = true;
    Timer_Wait_Save->stop();
    // Unticking from code sends no clicked signal, so the detection has to be closed explicitly.
    if (Button_Inject_Detect->isChecked()) {
        Button_Inject_Detect->setChecked(false);
        Services->Close_Detection();
    }
    close();
}

// Undoes a run: enables the main window, ends the logic's run, clears the car number and restores
// the car file noted at opening. With read_back false the logic is told that there is no
// connection, which suits a link that has just been lost.
void TForm_QG_Input::Cancel_Run(bool read_back)
{
    Services->Enable_Main_Window(true);
    const bool connected = read_back && Services->Connected();
    const Request_Code code = Logic.Cancel(connected, Services->Firmware_Version());
    {
        const QSignalBlocker block(Edit_Car_Num);
        Edit_Car_Num->clear();
    }
    Label_Car_File->hide();
    Services->Restore_Car_File();
    // The fitter's Cancel reads the configuration back (code 18 goes through the RPM settings' exchange first).
    if (code != Request_Code::None)
        Services->Set_Pending_Request(code, Request_Cause::Control);
}

// Cancel_Run goes first; Close_Wizard then marks the closing as handled, so the cancelling is not
// done twice.
void TForm_QG_Input::Button_IN_CancelClick()
{
    if (!Logic.Cancel_Enabled)
        return;
    Cancel_Run(true);
    Close_Wizard();
}

// Leaves without Cancel_Run, so the car file chosen in the wizard is not put back and no read-back
// is requested.
void TForm_QG_Input::Button_IN_Start_ACBClick()
{
    if (!Logic.Start_ACB_Enabled)
        return;
    Services->Enable_Main_Window(true);
    Services->Start_Autocalibration();
    Close_Wizard();
}

void TForm_QG_Input::Wizard_Link_Reset()
{
    // Waiting on step 1 for a controller, the port search's failures are no loss.
    if (!isVisible() || !Seen_Controller)
        return;
    // No controller to read back from.
    Cancel_Run(false);
    Close_Wizard();
}

void TForm_QG_Input::closeEvent(QCloseEvent* event)
{
    // The window manager's close acts as Cancel, so the main window never stays disabled.
    if (!Closing_Handled) {
        Closing_Handled = true;
        Cancel_Run(true);
        Timer_Wait_Save->stop();
    }
    QDialog::closeEvent(event);
}

// The base class handles the event first, so the sizes read below come from a layout that is
// already up to date.
bool TForm_QG_Input::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // The layout has just been activated: a step that grew (a longer text) widens the window. Nothing is
        // measured again here, since a measurement invalidates the layout and so asks for the next request.
        if (layout() && isVisible()) {
            // Only growth counts. A step that needs less room leaves the window as it is, so the
            // buttons do not move.
            const QSize wanted = layout()->sizeHint().expandedTo(layout()->minimumSize());
            if (wanted.width() > Largest_Size.width() || wanted.height() > Largest_Size.height())
                Keep_Size_Still(false);
        }
        break;
    // A new font or style can change the size of each step, not just the visible one, so all are
    // measured again.
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (isVisible())
            Keep_Size_Still(true);
        break;
    default:
        break;
    }
    return handled;
}

// Fixes the window at the largest size needed so far. With measure set it visits every step;
// without it, it looks only at the layout as it stands. Largest_Size never shrinks, since each
// comparison starts from its old value.
void TForm_QG_Input::Keep_Size_Still(bool measure)
{
    if (!layout())
        return;
    ++Size_Handler_Count;
    QSize largest = Largest_Size;
    if (measure) {
        // The style and fonts reach the steps when polished, and a step's fields count in the layout only once
        // the step has been shown: each step is made current in turn and measured.
        ensurePolished();
        for (QWidget* child : findChildren<QWidget*>())
            child->ensurePolished();
        // Remembered, because the loop makes each step current in turn and must end on the one the
        // user was on.
        const int shown = Steps->currentIndex();
        for (int step = 0; step < Steps->count(); ++step) {
            Steps->setCurrentIndex(step);
            layout()->invalidate();
            layout()->activate();
            // expandedTo takes the larger width and the larger height separately: 400 x 300 with
            // 350 x 320 gives 400 x 320.
            largest = largest.expandedTo(layout()->sizeHint()).expandedTo(layout()->minimumSize());
        }
        Steps->setCurrentIndex(shown);
    }
    largest = largest.expandedTo(layout()->sizeHint()).expandedTo(layout()->minimumSize());
    // Leaves a window that already has the right size alone; setting it again could bring on
    // further layout requests.
    if (largest == Largest_Size && size() == largest)
        return;
    Largest_Size = largest;
    setFixedSize(Largest_Size);
}

void TForm_QG_Input::showEvent(QShowEvent* event)
{
    // Opening and closing are reported to the logic from the show and hide events, so it follows
    // the window's visibility however that changes.
    Logic.Opened();
    QDialog::showEvent(event);
}

void TForm_QG_Input::hideEvent(QHideEvent* event)
{
    Logic.Closed();
    QDialog::hideEvent(event);
}

// Shows the engine's state and passes it to the logic. Open_Wizard uses it for the state at
// opening, so later changes can take the same path.
void TForm_QG_Input::Wizard_Engine(bool running)
{
    // A controller that turns up after opening counts as seen from here on, and losing it then
    // ends the wizard.
    if (isVisible() && Services->Connected())
        Seen_Controller = true;
    QPalette palette = Label_EngineStatus->palette();
    palette.setColor(QPalette::Window, running ? QColor(0, 255, 0) : QColor(255, 0, 0));
    palette.setColor(QPalette::WindowText, running ? QColor(0, 0, 255) : QColor(255, 255, 255));
    Label_EngineStatus->setPalette(palette);
    Label_EngineStatus->setText(running ? Text(QStringLiteral("Error_Engine_on"), QStringLiteral("Engine on"))
                                        : Text(QStringLiteral("Error_Engine_off"), QStringLiteral("Engine off")));
    // The logic is told before the buttons are refreshed, since the engine's state can change what
    // it allows.
    Logic.Engine_State(running);
    Refresh_Buttons();
}

void TForm_QG_Input::Wizard_Saved()
{
    // A save that is neither awaited nor reported on the last step does not concern the wizard.
    if (!Logic.Waiting_Save && Logic.Input_Step != Input_Step_Last)
        return;
    // The save has arrived, so the timeout must not report it as missing afterwards.
    Timer_Wait_Save->stop();
    Logic.Saved(Services->Connected());
    Label_IN_ACB_Wait->hide();
    if (Services->Tech_Box_Show()) {
        Label_IN_About_Technic->show();
        Label_IN_About_Technic_Email->setText(Services->Tech_Box_Name());
        Label_IN_About_Technic_Email->show();
    }
    Refresh_Buttons();
}

// Ends the wait after a failed transfer and shows whichever step the logic then stands on, so the
// step as well as the buttons is refreshed.
void TForm_QG_Input::Wizard_Transfer_Failed()
{
    if (!isVisible())
        return;
    Timer_Wait_Save->stop();
    Logic.Transfer_Failed();
    Show_Input_Step();
}

// One timer does two jobs, told apart by the interval it was last started with. The long one means
// that the save did not arrive in time; any other, such as Input_Refresh_Ms after a detection,
// only asks for the values to be read again. The two constants must therefore differ.
void TForm_QG_Input::Timer_Wait_SaveTimer()
{
    if (Timer_Wait_Save->interval() == Input_Wait_Save_Ms) {
        Logic.Wait_Timed_Out();
        Refresh_Buttons();
    } else {
        Show_Input_Values();
    }
}

// A cancelled chooser gives an empty path and is reported like a file that cannot be loaded. The
// tests run from left to right, so loading is tried only with a path.
void TForm_QG_Input::Button_IN_CFG_LoadClick()
{
    const QString path = Services->Choose_CFG_File();
    if (path.isEmpty() || QFileInfo(path).path().isEmpty() || !Services->Load_CFG_File(path)) {
        Services->Show_Error(QStringLiteral("Error_CFG_file_not_select"));
        return;
    }
    // The loaded file has changed the configuration, so the wizard's controls are read again
    // before the controller is asked.
    Show_Input_Values();
    Services->Set_Pending_Request(Input_Request_Config_Item, Request_Cause::Control);
}

// Takes the typed number as the name of the car file. The order matters: the accepted text is
// computed against the old name, then Services learns the new number, and only then is the file's
// state asked for.
void TForm_QG_Input::Edit_Car_NumChange(const QString& text)
{
    const auto encode = [this](const QString& t) { return Services->Encode(t); };
    // Compares with the number of the file named so far, or with an empty one when no file is set
    // yet.
    const Car_Number_Check check = Check_Car_Number(
        Logic.Car_File_Set ? QFileInfo(Services->Car_File_Name()).completeBaseName() : QString(), text, encode);
    if (check.Text != text) {
        // The corrected text goes back into the field with signals blocked, so putting it there
        // does not count as another edit.
        const QSignalBlocker block(Edit_Car_Num);
        Edit_Car_Num->setText(check.Text);
    }
    Logic.Car_File_Set = !check.Text.isEmpty();
    // Each change of the number asks for confirmation anew; Show_Car_File_State withdraws the
    // question when the file is the current one.
    Logic.Car_File_Ask_Overwrite = Logic.Car_File_Set;
    Services->Car_Number_Changed(check.Text);
    Services->Car_File_Named(Logic.Car_File_Set);
    Enable_Input_Car_Fields(Logic.Car_File_Set);
    Show_Car_File_State();
}

// Shows whether the number stands for the current file in green, another existing one in red or a
// new one in blue. Without a number there is no file to describe and the label is hidden.
void TForm_QG_Input::Show_Car_File_State()
{
    if (Edit_Car_Num->text().isEmpty()) {
        Label_Car_File->hide();
        return;
    }
    const QString key = Services->Car_File_State_Key();
    Label_Car_File->show();
    QPalette palette = Label_Car_File->palette();
    if (key == QLatin1String("Error_CurrentWrite")) {
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        // Writing to the car file already in use overwrites no other car's data, so Next need not
        // ask.
        Logic.Car_File_Ask_Overwrite = false;
        Label_Car_File->setText(Text(key, QStringLiteral("File : current")));
    } else if (key == QLatin1String("Error_ExistWrite")) {
        palette.setColor(QPalette::WindowText, Qt::red);
        Label_Car_File->setText(Text(key, QStringLiteral("File : exists")));
    } else {
        // Any key other than the two above is shown as a new file.
        palette.setColor(QPalette::WindowText, Qt::blue);
        Label_Car_File->setText(Text(QStringLiteral("Error_NewWrite"), QStringLiteral("File : new")));
    }
    Label_Car_File->setPalette(palette);
}

// Goes through Texts, which does not hold the car number, so the number stays editable while the
// fields that depend on it are locked.
void TForm_QG_Input::Enable_Input_Car_Fields(bool on)
{
    for (const Text_Twin& text : Texts) {
        text.Own->setEnabled(on);
        // The caption is found by its derived name: "Edit_Date_Mounting_set" greys
        // "Label_Date_Mounting" along with the field.
        if (auto* label = findChild<QLabel*>(Caption_Label_Of(text.Own->objectName())))
            label->setEnabled(on);
    }
    Memo_Car_Comments->setEnabled(on);
    for (const char* name : { "Label_Date_Save", "Label_Date_Save_set" })
        findChild<QLabel*>(QLatin1String(name))->setEnabled(on);
}

// Writes the steps done so far into the car file. It returns false in one case, a refused
// overwrite, which keeps the wizard on its step; with no file, no configuration or a failed save
// the wizard still goes on.
bool TForm_QG_Input::Save_Input_Steps(int up_to)
{
    if (!Logic.Car_File_Set)
        return true;
    QString path = QDir(Services->Car_Folder()).filePath(Services->Car_File_Name());
    // The question belongs to leaving the car step, the one where the number is typed.
    if (up_to == 2) {
        if (Logic.Car_File_Ask_Overwrite && QFileInfo(path).isFile()) {
            // No to the overwrite and no other file chosen: the file keeps what it holds, and the wizard stays at
            // the car's data, where another number can be typed (Next asks again).
            if (!Services->Ask_Overwrite()) {
                Edit_Car_Num->setFocus();
                return false;
            }
            // The question may have ended in the choice of another file, so number and path are
            // both taken again from Services.
            const QString number = QFileInfo(Services->Car_File_Name()).completeBaseName();
            const QSignalBlocker block(Edit_Car_Num);
            Edit_Car_Num->setText(number);
            path = QDir(Services->Car_Folder()).filePath(Services->Car_File_Name());
        }
        // Once answered, the question does not return when the user goes back and forth, unless
        // the number is edited.
        Logic.Car_File_Ask_Overwrite = false;
        QPalette palette = Label_Car_File->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
        Label_Car_File->setPalette(palette);
        Label_Car_File->setText(Text(QStringLiteral("Error_CurrentWrite"), QStringLiteral("File : current")));
    }
    if (up_to == 1)
        Sync_Input_Enabled();
    // Only a car file that exists takes the steps; a new one is written whole after the transmit.
    Key_File file;
    // The file is loaded before it is written, so the step's keys go into its existing contents.
    if (!QFileInfo(path).isFile() || !file.Key_File_Load(path))
        return true;
    const auto comment = [this](const QString& key) { return Services->Comment(key); };
    const auto encode = [this](const QString& t) { return Services->Encode(t); };
    const Configuration_Class* config = Services->Configuration();
    if (!config)
        return true;
    Input_Write_Step_Keys(file, *config, up_to, comment, encode);
    // A failed save is shown to the user but does not hold the wizard back.
    if (!file.Key_File_Save(path))
        Services->Show_Error(file.Key_File_Error);
    return true;
}

// Rebuilds the radio buttons of a choice from scratch, since the page's list may have changed in
// length or language. A selected index of -1, or one past the end, leaves none ticked.
void TForm_QG_Input::Fill_Choices(QGroupBox* group, QButtonGroup* buttons, const QStringList& items, int selected)
{
    // buttons() returns a list of its own, so taking buttons out of the group does not disturb the
    // loop.
    for (QAbstractButton* b : buttons->buttons()) {
        buttons->removeButton(b);
        delete b;
    }
    auto* layout = static_cast<QGridLayout*>(group->layout());
    // Long lists take two columns, so the wizard fits a 768-pixel screen.
    const int rows = items.size() > 10 ? int(items.size() + 1) / 2 : int(items.size());
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], group);
        radio->setObjectName(group->objectName() + QString::number(i));
        // The list index becomes the button's id, and that id is what Choice_Selected receives.
        buttons->addButton(radio, i);
        layout->addWidget(radio, i % std::max(rows, 1), i / std::max(rows, 1));
        radio->setChecked(i == selected);
    }
}

// Brings the whole wizard in line with the page and the configuration, and does nothing while
// either is missing. The handlers call it after passing on a change, so a value that was refused
// or adjusted there shows here as it really is.
void TForm_QG_Input::Show_Input_Values()
{
    if (!Page)
        return;
    const Configuration_Class* config_ptr = Services->Configuration();
    if (!config_ptr)
        return;
    const Configuration_Class& config = *config_ptr;
    // Handlers test this flag and ignore changes made while the controls are being filled; the
    // signal blockers below do the same for single widgets.
    Filling = true;
    // Car and owner data.
    {
        const QSignalBlocker block(Edit_Car_Num);
        Edit_Car_Num->setText(Logic.Car_File_Set ? QFileInfo(Services->Car_File_Name()).completeBaseName() : QString());
    }
    for (const Text_Twin& text : Texts)
        if (auto* other = qobject_cast<QLineEdit*>(Twin(text.Twin))) {
            const QSignalBlocker block(text.Own);
            text.Own->setText(other->text());
        }
    {
        const QSignalBlocker block(Memo_Car_Comments);
        Memo_Car_Comments->setPlainText(Load_Comments(config.Car_Comments));
    }
    if (auto* saved = Page->Control_As<QLabel>(QStringLiteral("Label_Date_Save_set")))
        findChild<QLabel*>(QStringLiteral("Label_Date_Save_set"))->setText(saved->text());
    // Twins: position, range and increment of every up-down, the state of every box and button.
    for (const Up_Down_Twin& row : Up_Downs)
        if (auto* other = qobject_cast<CFG_Up_Down*>(Twin(row.Twin))) {
            const QSignalBlocker block(row.Own);
            // The range goes first, so that the position is set against the limits it belongs to
            // and not against the old ones.
            row.Own->setRange(other->minimum(), other->maximum());
            row.Own->Set_Increment(other->Increment());
            row.Own->Set_Position(other->Position());
            // The text comes from the twin's position: 35 with divisor 10 reads 3.5.
            row.Edit->setText(Divided(other->Position(), row.Divisor));
        }
    for (const Button_Twin& row : Buttons)
        if (auto* other = qobject_cast<QAbstractButton*>(Twin(row.Twin))) {
            const QSignalBlocker block(row.Own);
            row.Own->setChecked(other->isChecked());
        }
    // A list missing from the page gives no items, and so an empty choice group.
    const auto combo_items = [this](const char* name) {
        QStringList items;
        if (auto* combo = Page->Control_As<QComboBox>(QLatin1String(name)))
            for (int i = 0; i < combo->count(); ++i)
                items += combo->itemText(i);
        return items;
    };
    // A missing list gives -1, which ticks no radio button.
    const auto combo_index = [this](const char* name) {
        auto* combo = Page->Control_As<QComboBox>(QLatin1String(name));
        return combo ? combo->currentIndex() : -1;
    };
    Fill_Choices(RadioGroup_IN_RPM_Source, RPM_Sources, combo_items("ComboBox_CFG_RPM_Source"),
        combo_index("ComboBox_CFG_RPM_Source"));
    // The generic injector type, the list's last, has no item of its own.
    QStringList injectors = combo_items("ComboBox_CFG_Inject_Type");
    // An index that points at the dropped entry then lies past the end, so no injector is ticked.
    // The test protects removeLast, which needs a list that is not empty.
    if (!injectors.isEmpty())
        injectors.removeLast();
    Fill_Choices(RadioGroup_IN_Inject_Gas, Inject_Gas, injectors, combo_index("ComboBox_CFG_Inject_Type"));
    // "Disconnect" goes in front, so the radio ids are one higher than the page's indexes: page
    // index 2 is radio 3, and radio 0 means no sensor.
    const QStringList lambda_types
        = QStringList { Text(QStringLiteral("RadioGroup_IN_Lambda_Desconnect"), QStringLiteral("Disconnect")) }
        + combo_items("ComboBox_CFG_Liambda_Type");
    Fill_Choices(RadioGroup_IN_Lambda, Lambda, lambda_types,
        config.Liambda_Sensor ? combo_index("ComboBox_CFG_Liambda_Type") + 1 : 0);
    // Only the first two sensor types are offered; when the page stands on a later one, neither is
    // ticked.
    Fill_Choices(
        RadioGroup_IN_MAP, MAP, combo_items("ComboBox_CFG_Map_Type").mid(0, 2), combo_index("ComboBox_CFG_Map_Type"));
    Draw_Polarity(config.Polarity_Pulse);
    // The plus sign is grey where the firmware has no plus polarity.
    const bool plus_offered = Input_Enabling_For(Services->Firmware_Version()).Non_Sequential_And_Plus;
    Draw_Sign(Image_IN_Plius, true, plus_offered ? QColor(Qt::black) : QColor(Qt::gray));
    Draw_Sign(Image_IN_Minus, false, Qt::black);
    Mark_Input_Non_Defaults();
    Filling = false;
    // Enabling comes after the ticks are copied, because the variator depends on the CNG button's
    // state.
    Sync_Input_Enabled();
}

// Enables each control as its twin is enabled and then takes away what the firmware or the
// connection does not allow. The limits must follow the two loops, which would otherwise switch
// those controls on again.
void TForm_QG_Input::Sync_Input_Enabled()
{
    if (!Page)
        return;
    // isEnabled would not do here: while the wizard runs the main window is disabled, and so would
    // be every control inside it. The attribute tells whether the control was disabled itself and
    // not just through a parent. A control missing from the page counts as disabled.
    const auto own_enabled = [this](const QString& twin) {
        const QWidget* other = Twin(twin);
        return other && !other->testAttribute(Qt::WA_ForceDisabled);
    };
    for (const Up_Down_Twin& row : Up_Downs) {
        const bool on = own_enabled(row.Twin);
        row.Own->setEnabled(on);
        row.Edit->setEnabled(on);
        row.Label->setEnabled(on);
    }
    for (const Button_Twin& row : Buttons)
        row.Own->setEnabled(own_enabled(row.Twin));
    const Input_Firmware_Enabling firmware = Input_Enabling_For(Services->Firmware_Version());
    // Can only disable. When the condition holds, the state copied from the twin stands.
    const auto limit = [this](const char* name, bool on) {
        if (auto* w = findChild<QWidget*>(QLatin1String(name)); w && !on)
            w->setEnabled(false);
    };
    limit("RadioButton_CFG_NoSequentInjection", firmware.Non_Sequential_And_Plus);
    limit("CheckBox_CFG_Polarity_Plius", firmware.Non_Sequential_And_Plus);
    // The pictures are not in the lists handled above, so their state is set outright in both
    // directions.
    Image_IN_Polarity->setEnabled(firmware.Non_Sequential_And_Plus);
    Image_IN_Plius->setEnabled(firmware.Non_Sequential_And_Plus);
    Image_IN_Minus->setEnabled(own_enabled(QStringLiteral("CheckBox_CFG_Polarity_Minus")));
    limit("UpDown_CFG_PG_Delay", firmware.PG_Delay);
    limit("Edit_CFG_PG_Delay", firmware.PG_Delay);
    limit("Label_CFG_PG_Delay", firmware.PG_Delay);
    limit("CheckBox_CFG_PG_Preheating", firmware.Preheating);
    // The variator only with CNG.
    auto* cng = findChild<QRadioButton*>(QStringLiteral("RadioButton_IN_CNG"));
    // Reads the wizard's own button, which Show_Input_Values has just matched to the page.
    limit("CheckBox_IN_CNG_Variator", cng && cng->isChecked());
    Button_Inject_Detect->setEnabled(Services->Connected());
}

// Tints the value edits whose settings differ from the defaults.
void TForm_QG_Input::Mark_Input_Non_Defaults()
{
    const Configuration_Class* config = Services->Configuration();
    if (!config)
        return;
    const auto enabled = [this](const char* name) {
        const QWidget* w = findChild<QWidget*>(QLatin1String(name));
        return w && w->isEnabled();
    };
    // The two flags tell the comparison whether the preheating time and the vaporizer temperature
    // are editable at present.
    const QStringList marked
        = Input_Non_Default_Keys(*config, enabled("Edit_CFG_PG_Preheating"), enabled("UpDown_CFG_GP_TempVap"));
    const QColor mark = Services->Colour_Item(52);
    for (const Up_Down_Twin& row : Up_Downs) {
        // The editors carry the key in their twin's name, the preheating time under its own.
        QString key = row.Twin.mid(QStringLiteral("UpDown_CFG_").size());
        if (key == QLatin1String("PG_Preheating"))
            key = QStringLiteral("PG_Preheating_ms");
        QPalette palette = row.Edit->palette();
        // The normal colour is written back for unmarked edits too, so a mark goes away once the
        // value is the default again.
        palette.setColor(QPalette::Base, marked.contains(key) ? mark : QApplication::palette().color(QPalette::Base));
        row.Edit->setPalette(palette);
    }
}

// Draws the pulse as a red line across the picture, with points computed for the chosen polarity
// and the picture's width.
void TForm_QG_Input::Draw_Polarity(bool plus)
{
    QPixmap picture(Image_IN_Polarity->size());
    // A new pixmap has undefined contents, so it is filled with the button colour before anything
    // is drawn.
    picture.fill(palette().color(QPalette::Button));
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::red, 3));
    const std::vector<QPoint> points = Polarity_Pulse_Points(plus, picture.width());
    painter.drawPolyline(points.data(), int(points.size()));
    painter.end();
    Image_IN_Polarity->setPixmap(picture);
}

void TForm_QG_Input::Draw_Sign(QLabel* sign, bool plus, const QColor& colour)
{
    QPixmap picture(sign->size());
    picture.fill(palette().color(QPalette::Button));
    QPainter painter(&picture);
    painter.setPen(QPen(colour, 3));
    for (const QLine& line : Polarity_Sign_Lines(plus))
        painter.drawLine(line);
    painter.end();
    sign->setPixmap(picture);
}

// Takes the same path as a click on the box itself, so the page is updated and a disabled box
// cannot be ticked through its picture.
void TForm_QG_Input::Tick_Polarity(bool plus)
{
    const QString box
        = plus ? QStringLiteral("CheckBox_CFG_Polarity_Plius") : QStringLiteral("CheckBox_CFG_Polarity_Minus");
    for (const Button_Twin& row : Buttons)
        if (row.Twin == box && row.Own->isEnabled())
            Button_Toggled(row, true);
}

// Catches presses on the polarity pictures and the read-only value edits, and keys in the text
// fields, before the widgets see them. Returning true ends the event there.
bool TForm_QG_Input::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A press on a sign ticks its box, a press on the pulse picture the other polarity.
        if ((w == Image_IN_Plius || w == Image_IN_Minus || w == Image_IN_Polarity)) {
            if (w->isEnabled())
                Tick_Polarity(w == Image_IN_Polarity ? !Buttons_Plus_Ticked() : w == Image_IN_Plius);
            return true;
        }
        if (std::find(Value_Edits_To_Panel.begin(), Value_Edits_To_Panel.end(), w) != Value_Edits_To_Panel.end()) {
            // Climbs from the edit through its box to the first ancestor that is a step's panel
            // and gives it the focus.
            for (QWidget* panel = w->parentWidget(); panel; panel = panel->parentWidget())
                if (std::find(Panels.begin(), Panels.end(), panel) != Panels.end()) {
                    panel->setFocus(Qt::MouseFocusReason);
                    break;
                }
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && (qobject_cast<QLineEdit*>(watched) || watched == Memo_Car_Comments))
        return Text_Field_Key(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

// Returns true when the key has moved the wizard. Otherwise false lets the field have the key, so
// Left still moves the caret while Back is disabled.
bool TForm_QG_Input::Text_Field_Key(QKeyEvent* event)
{
    // Every keystroke is already stored in the configuration, so stepping away loses nothing that was typed.
    if (event->key() == Qt::Key_Left && Logic.Back_Enabled) {
        Button_IN_BackClick();
        return true;
    }
    if (event->key() == Qt::Key_Right && Logic.Next_Enabled) {
        Button_IN_NextClick();
        return true;
    }
    return false;
}

// Answers from the configuration, not from the box. Without a configuration it gives false, so a
// press on the pulse picture asks for plus.
bool TForm_QG_Input::Buttons_Plus_Ticked() const
{
    const Configuration_Class* config = Services->Configuration();
    return config && config->Polarity_Pulse;
}

// Hands a click on the arrows to the page's twin, with special steps for the sensitivity and for
// the two temperatures that depend on each other. The closing refresh shows what the page holds
// afterwards.
void TForm_QG_Input::Up_Down_Clicked(const Up_Down_Twin& row, bool up)
{
    auto* other = qobject_cast<CFG_Up_Down*>(Twin(row.Twin));
    if (!other) {
        Show_Input_Values();
        return;
    }
    // The requested position comes from the wizard's own arrows, while the page's twin still has
    // the one before the click.
    int position = row.Own->Position();
    // An unchanged value is not sent on. Clicked is sent by hand after the position is set, so the
    // page handles the change as a click on its own arrows.
    const auto set_twin = [this, up](const QString& name, int value) {
        auto* twin = qobject_cast<CFG_Up_Down*>(Twin(name));
        if (!twin || twin->Position() == value)
            return;
        twin->Set_Position(value);
        emit twin->Clicked(up);
    };
    if (row.Twin == QLatin1String("UpDown_CFG_RPM_Sensitiv")) {
        // The next sensitivity is worked out from the page's old position and the direction, not
        // from the wizard's arrows.
        position = RPM_Sensitiv_Step(other->Position(), up);
        set_twin(row.Twin, position);
    } else if (row.Twin == QLatin1String("UpDown_CFG_PG_Temper")
        || row.Twin == QLatin1String("UpDown_CFG_GP_TempVap")) {
        // Both temperatures are fetched whichever was clicked, because moving one can push the
        // other.
        auto* pg = qobject_cast<CFG_Up_Down*>(Twin(QStringLiteral("UpDown_CFG_PG_Temper")));
        auto* vap = qobject_cast<CFG_Up_Down*>(Twin(QStringLiteral("UpDown_CFG_GP_TempVap")));
        if (pg && vap) {
            const bool petrol_side = row.Twin == QLatin1String("UpDown_CFG_PG_Temper");
            const Temperature_Pair pair = petrol_side ? Step_PG_Temper(pg->Position(), vap->Position(), position)
                                                      : Step_GP_TempVap(pg->Position(), vap->Position(), position);
            if (!pair.Refused) {
                // The pushed one first, so the two are never equal in the controller either.
                if (petrol_side) {
                    set_twin(QStringLiteral("UpDown_CFG_GP_TempVap"), pair.GP_TempVap);
                    set_twin(QStringLiteral("UpDown_CFG_PG_Temper"), pair.PG_Temper);
                } else {
                    set_twin(QStringLiteral("UpDown_CFG_PG_Temper"), pair.PG_Temper);
                    set_twin(QStringLiteral("UpDown_CFG_GP_TempVap"), pair.GP_TempVap);
                }
            }
        }
    } else {
        set_twin(row.Twin, position);
    }
    Show_Input_Values();
}

// Passes a click on a tick box, radio button or the "Set" button to its twin. Without a twin the
// refresh is all that happens.
void TForm_QG_Input::Button_Toggled(const Button_Twin& row, bool on)
{
    if (Filling)
        return;
    auto* other = qobject_cast<QAbstractButton*>(Twin(row.Twin));
    if (!other) {
        Show_Input_Values();
        return;
    }
    if (qobject_cast<QRadioButton*>(row.Own)) {
        // The petrol injection kind stays while the controller is saving.
        if (on && !(Timer_Wait_Save->isActive() && row.Twin.contains(QLatin1String("Injection"))))
            other->setChecked(true);
    } else if (row.Twin.startsWith(QLatin1String("CheckBox_CFG_Polarity_"))) {
        // Two boxes stand for one polarity, so a click on either sets both of the page's boxes,
        // one the opposite of the other.
        const bool plus_box = row.Twin.endsWith(QLatin1String("Plius"));
        const Configuration_Class* config = Services->Configuration();
        // Without a configuration the clicked box itself is taken as the polarity so far.
        const bool polarity = Polarity_After_Toggle(config ? config->Polarity_Pulse : plus_box, plus_box, on);
        Page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Plius"))->setChecked(polarity);
        Page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus"))->setChecked(!polarity);
    } else if (row.Twin == QLatin1String("Button_CFG_RPM_set")) {
        other->setChecked(on);
        other->click();
        // click() flips a checkable button, so the wanted state is set once more after it.
        other->setChecked(on);
    } else {
        other->setChecked(on);
    }
    // Choosing LPG unticks the variator.
    if (row.Twin == QLatin1String("RadioButton_CFG_LPG") && on)
        if (auto* variator = Page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_CNG_Variator")))
            variator->setChecked(false);
    Show_Input_Values();
}

// Turns a chosen radio button into a choice in the page's matching list; the id is the index
// there, except for lambda with its extra first entry.
void TForm_QG_Input::Choice_Selected(const QString& group, int index)
{
    if (Filling || !Page)
        return;
    // setCurrentIndex does not send textActivated, which stands for a user's choice, so it is sent
    // by hand. An index outside the list or already current changes nothing.
    const auto choose = [this](const char* name, int i) {
        auto* combo = Page->Control_As<QComboBox>(QLatin1String(name));
        if (!combo || i < 0 || i >= combo->count() || combo->currentIndex() == i)
            return;
        combo->setCurrentIndex(i);
        emit combo->textActivated(combo->itemText(i));
    };
    if (group == QLatin1String("RadioGroup_IN_RPM_Source")) {
        choose("ComboBox_CFG_RPM_Source", index);
    } else if (group == QLatin1String("RadioGroup_IN_Inject_Gas")) {
        choose("ComboBox_CFG_Inject_Type", index);
    } else if (group == QLatin1String("RadioGroup_IN_Lambda")) {
        // Index 0 means no sensor and unticks the box, leaving the type alone. Index 3 ticks it
        // and picks type 2, the reverse of the shift in Show_Input_Values.
        auto* sensor = Page->Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Liambda_Sensor"));
        if (sensor)
            sensor->setChecked(index > 0);
        if (index > 0)
            choose("ComboBox_CFG_Liambda_Type", index - 1);
    } else if (group == QLatin1String("RadioGroup_IN_MAP")) {
        choose("ComboBox_CFG_Map_Type", index);
    }
    Show_Input_Values();
}

namespace
{

// The text fields of steps 2 and 3 in the order Up and Down walk them (cyclic).
const QStringList& Field_Order(int step)
{
    // The names are matched against the focused widget's object name, so they must agree with
    // those in Step_Table.
    static const QStringList car { QStringLiteral("Edit_Car_Num"), QStringLiteral("Edit_Car_Model"),
        QStringLiteral("Edit_Car_Engine"), QStringLiteral("Edit_Car_Jet"), QStringLiteral("Edit_Date_Mounting_set") };
    static const QStringList owner { QStringLiteral("Edit_User_Name"), QStringLiteral("Edit_User_Phone"),
        QStringLiteral("Edit_User_Address"), QStringLiteral("Edit_User_eMail") };
    // The other steps have no text fields to walk; an empty order makes Move_Field do nothing
    // there.
    static const QStringList none;
    return step == 2 ? car : step == 3 ? owner : none;
}

} // namespace

void TForm_QG_Input::Move_Field(bool down)
{
    if (Logic.Input_Step == 5 && down) {
        // Down on the RPM step goes to the source list, at its chosen entry.
        QAbstractButton* source = RPM_Sources->checkedButton();
        if (!source && !RPM_Sources->buttons().isEmpty())
            source = RPM_Sources->buttons().constFirst();
        // A source that is disabled does not take the focus, which then stays where it is.
        if (source && source->isEnabled())
            source->setFocus();
        return;
    }
    const QStringList& order = Field_Order(Logic.Input_Step);
    if (order.isEmpty())
        return;
    // Gives -1 when nothing on the list has the focus. Going up adds the size less one instead of
    // taking one away, which keeps the remainder from turning negative: among five fields, Up from
    // 0 gives (0 + 4) % 5 = 4, and Down from 4 gives 0.
    const int at = focusWidget() ? int(order.indexOf(focusWidget()->objectName())) : -1;
    // With none of them focused both keys go to the first.
    const int next = at < 0 ? 0 : (at + (down ? 1 : int(order.size()) - 1)) % int(order.size());
    if (auto* field = findChild<QLineEdit*>(order[next]); field && field->isEnabled())
        field->setFocus();
}

// The owner's e-mail and address are handled by name before the general order is asked, since they
// leave its circle.
void TForm_QG_Input::Enter_Field()
{
    const QString at = focusWidget() ? focusWidget()->objectName() : QString();
    // Enter moves on: through the car fields in a circle, through name, phone and address, from the e-mail back
    // to the address.
    QString next;
    if (at == QLatin1String("Edit_User_eMail"))
        next = QStringLiteral("Edit_User_Address");
    else if (at == QLatin1String("Edit_User_Address"))
        next = QStringLiteral("Edit_User_Name");
    else if (const QStringList& order = Field_Order(Logic.Input_Step); order.contains(at))
        next = order[(order.indexOf(at) + 1) % order.size()];
    // Outside these fields the name stays empty and Enter does nothing; a disabled field does not
    // take the focus either.
    if (auto* field = next.isEmpty() ? nullptr : findChild<QLineEdit*>(next); field && field->isEnabled())
        field->setFocus();
}

// Handles the keys that the focused widget has left over. The order of the tests matters:
// modifiers first, then the memo, so that the letters and arrows below act only where they cannot
// be meant as editing.
void TForm_QG_Input::keyPressEvent(QKeyEvent* event)
{
    // Read-only value edits do not count as text, so the letter keys still work while one of them
    // has the focus.
    const bool in_text
        = qobject_cast<QLineEdit*>(focusWidget()) && !static_cast<QLineEdit*>(focusWidget())->isReadOnly();
    const bool in_memo = focusWidget() == Memo_Car_Comments;
    const int key = event->key();
    // The wizard's keys act without Ctrl, Alt or Meta only: Ctrl+L or Ctrl+Right must not walk it to its write.
    if (Key_Gate::Editing_Modifiers(event->modifiers())) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The memo needs Up, Down, Enter and Escape for itself, so of the wizard's keys only Left and
    // Right get past this point.
    if (in_memo && key != Qt::Key_Left && key != Qt::Key_Right) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Right || (!in_text && !in_memo && key == Qt::Key_L)) {
        // Right steps on from a text field too, but the letter is taken only outside text, where
        // it cannot be part of a word.
        if (Logic.Next_Enabled)
            Button_IN_NextClick();
    } else if (key == Qt::Key_Left || (!in_text && !in_memo && key == Qt::Key_Y)) {
        if (Logic.Back_Enabled)
            Button_IN_BackClick();
    } else if (!in_text && key == Qt::Key_G) {
        Button_IN_CFG_LoadClick();
    } else if (!in_text && key == Qt::Key_J) {
        if (Logic.Cancel_Enabled)
            Button_IN_CancelClick();
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // Up and Down share one method, and the argument carries the direction.
        Move_Field(key == Qt::Key_Down);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Enter_Field();
    } else if (key == Qt::Key_Escape) {
        // Escape would close the dialog past the wizard's own Cancel rules.
        if (Logic.Cancel_Enabled)
            Button_IN_CancelClick();
    } else {
        QDialog::keyPressEvent(event);
    }
}
