/*
 * Builds the settings page and carries values between its controls and one Settings_Class object.
 * The constructor creates and connects the controls; Attach then supplies the settings and
 * Set_Services the link to the program, in either order, and both redraw the page through
 * Settings_Show. After that a handler copies its control's value into the settings first and then
 * tells Services about effects outside the page. Drawing runs with signals blocked or Showing set,
 * so that it does not come back as a user's change. Save writes the settings to the file; choosing
 * a configuration file writes just its two keys at once.
 */
#include "ui2d/forms/settings_page.h"
#include "config/settings.h"
#include "platform/forms/cfg_up_down.h"
#include "platform/forms/named_controls.h"
#include "platform/process_priority.h"
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace
{
// The tick boxes that only store their flag (some with one more effect, given by the links).
struct Flag_Box {
    // Pointers to members, so one static table can serve whichever page and settings object are at
    // hand: page->*Box gives the check box, settings.*Flag its value.
    QCheckBox* Settings_Page::*Box;
    bool Settings_Class::*Flag;
};

// One row does all the work for a plain box: the constructor pairs its label and connects its
// click, Settings_Show draws it and Box_Clicked stores it. Boxes with handlers of their own, such
// as CheckBox_Skinned or CheckBox_Colors, stay out, or a click would be handled twice.
const Flag_Box Flag_Boxes[] = {
    { &Settings_Page::CheckBox_Show_Dialogs, &Settings_Class::Show_Dialogs },
    { &Settings_Page::CheckBox_Save_Dir, &Settings_Class::Save_Dir },
    { &Settings_Page::CheckBox_SaveLoadData, &Settings_Class::Save_Load_Data },
    { &Settings_Page::CheckBox_Transmit_Now, &Settings_Class::Transmit_Now },
    { &Settings_Page::CheckBox_Full_Screen, &Settings_Class::Full_Screen },
    { &Settings_Page::CheckBox_Select_Page, &Settings_Class::Select_Page },
    { &Settings_Page::CheckBox_Save_by_Closed, &Settings_Class::Save_by_Closed },
    { &Settings_Page::CheckBox_Form_Style, &Settings_Class::Form_Style },
    { &Settings_Page::CheckBox_Show_Hint, &Settings_Class::Show_Hint },
    { &Settings_Page::CheckBox_UpDate, &Settings_Class::UpDate },
    { &Settings_Page::CheckBox_CheckPassword, &Settings_Class::CheckPassword },
    { &Settings_Page::CheckBox_New_Car, &Settings_Class::Show_New_Car },
    { &Settings_Page::CheckBox_Search_Port, &Settings_Class::Search_Port },
};

// Only the marking in Settings_Mark_Non_Defaults compares with this and with Default_Priority. The
// Default button takes its values from Settings_Set_Defaults, so a changed default has to be kept
// equal in both places.
constexpr int Default_Reply_Delay = 60;
const char* const Default_Priority = "High";
const char* const Default_CFG_Name = "Default";
constexpr int Colour_Not_Default = 52; // Color_MSG_NotDefault_CFG
constexpr int Colour_Without_Default = 53; // Color_MSG_WithoutDef_CFG

CFG_Up_Down* Up_Down(QWidget* parent, const QString& name, int min, int max, int step)
{
    auto* up_down = new CFG_Up_Down(parent);
    up_down->setObjectName(name);
    up_down->setRange(min, max);
    up_down->Set_Increment(step);
    return up_down;
}

QLineEdit* Read_Only_Edit(QWidget* parent, const QString& name)
{
    auto* edit = Named<QLineEdit>(parent, name, QStringLiteral(" "));
    edit->clear();
    edit->setReadOnly(true);
    return edit;
}

// The settings hold file paths as bytes in the system's file name encoding. This is the reverse of
// QFile::encodeName in Button_File_NameClick; the two must stay a pair, or names with non-ASCII
// letters would come back changed.
QString Path_Text(const QByteArray& bytes)
{
    return QFile::decodeName(bytes);
}
// The page's answers before the program joins: the main window not shown, no skins but the current one, no
// chooser, no marking; a change sets nothing off.
class Unattached_Settings_Services : public Settings_Page_Services
{
public:
    // Called while the page is still being constructed, so it may only keep the reference. The
    // page's members are first read later, in Current_Skin.
    explicit Unattached_Settings_Services(const Settings_Page& page)
        : Page(page)
    {
    }
    // With false, ActionSkinnedExecute leaves the Skinned box enabled. That matters here because
    // Queue_Event does nothing, so no later event would enable it again.
    bool Main_Window_Shown() override { return false; }
    QStringList Skin_Names() override { return {}; }
    QString Current_Skin() override
    {
        return Page.Settings() ? QString::fromLocal8Bit(Page.Settings()->Skin_Data) : QString();
    }
    // An empty answer counts as a cancelled choice: Button_File_NameClick returns without touching
    // the settings.
    QString Choose_CFG_File(const QString&, const QString&) override { return {}; }
    // The same colour that unmarked fields get, so marking a field makes no visible difference
    // yet.
    QColor Colour_Item(int) override { return QPalette().color(QPalette::Base); }
    void Timing_Changed() override { }
    void Stay_On_Top(bool) override { }
    void Show_Hints(bool) override { }
    void Apply_Language() override { }
    void Show_Font_Dialog() override { }
    void Show_Color_Dialog() override { }
    void Colors_Changed() override { }
    void Averaging_Switched(bool) override { }
    void Averaging_Button_Down(bool) override { }
    void Loader_Auto_Filter(bool) override { }
    void Queue_Event(int, int) override { }
    void Use_Skin(const QString&) override { }
    void Report(const QString&) override { }
    void Language_Chosen() override { }
    void Show_Module_Settings() override { }

private:
    const Settings_Page& Page;
};

} // namespace

// Services starts with the unattached stand-by object, so a handler can call it without a null
// check before Set_Services. No settings exist yet, so the controls keep their construction values
// until Attach.
Settings_Page::Settings_Page(QWidget* parent)
    : QWidget(parent)
    , Services(std::make_unique<Unattached_Settings_Services>(*this))
{
    setObjectName(QStringLiteral("TabSheet_Settings"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QGridLayout(this);
    // The box itself gets no text, since its caption is a separate label. A click on that label
    // reaches the box only through Pair and eventFilter, so a box made here also needs a pairing
    // further down.
    auto box = [](QWidget* parent, const char* box_name, const char* label_name, const QString& text,
                   QCheckBox*& box_out, QLabel*& label_out) {
        box_out = Named<QCheckBox>(parent, QLatin1String(box_name), QStringLiteral(" "));
        box_out->setText(QString());
        label_out = Named<QLabel>(parent, QLatin1String(label_name), text);
    };
    auto add_pair = [](QGridLayout* grid, int row, QCheckBox* b, QLabel* l, int span = 1) {
        grid->addWidget(b, row, 0);
        grid->addWidget(l, row, 1, 1, span);
    };

    // Left column: link timing, priority, configuration files, port.
    GroupBox_Reply_Delay = Named<QGroupBox>(this, QStringLiteral("GroupBox_Reply_Delay"), tr("Reply delay (ms)"));
    auto* delay = new QGridLayout(GroupBox_Reply_Delay);
    Edit_Reply_Delay = Read_Only_Edit(GroupBox_Reply_Delay, QStringLiteral("Edit_Reply_Delay"));
    UpDown_Reply_Delay = Up_Down(GroupBox_Reply_Delay, QStringLiteral("UpDown_Reply_Delay"), 1, 999, 5);
    Label_INI_Delay_Compensation
        = Named<QLabel>(GroupBox_Reply_Delay, QStringLiteral("Label_INI_Delay_Compensation"), tr("Compensation"));
    Edit_INI_Delay_Compensation = Read_Only_Edit(GroupBox_Reply_Delay, QStringLiteral("Edit_INI_Delay_Compensation"));
    UpDown_INI_Delay_Compensation
        = Up_Down(GroupBox_Reply_Delay, QStringLiteral("UpDown_INI_Delay_Compensation"), 1, 999, 5);
    for (QLineEdit* e : { Edit_Reply_Delay, Edit_INI_Delay_Compensation })
        e->setFixedWidth(60);
    delay->addWidget(Edit_Reply_Delay, 0, 0);
    delay->addWidget(UpDown_Reply_Delay, 0, 1);
    delay->addWidget(Label_INI_Delay_Compensation, 0, 2, Qt::AlignRight);
    delay->addWidget(Edit_INI_Delay_Compensation, 0, 3);
    delay->addWidget(UpDown_INI_Delay_Compensation, 0, 4);
    delay->setColumnStretch(5, 1);

    GroupBox_Priority = Named<QGroupBox>(this, QStringLiteral("GroupBox_Priority"), tr("Priority"));
    auto* priority = new QHBoxLayout(GroupBox_Priority);
    ComboBox_Priority = Named<QComboBox>(GroupBox_Priority, QStringLiteral("ComboBox_Priority"));
    ComboBox_Priority->setEditable(true);
    ComboBox_Priority->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Priority->addItems(Priority_Names());
    Button_INI_Priority = Named<QPushButton>(GroupBox_Priority, QStringLiteral("Button_INI_Priority"), tr("Set"));
    priority->addWidget(ComboBox_Priority, 1);
    priority->addWidget(Button_INI_Priority);

    auto* files = Named<QGroupBox>(this, QStringLiteral("GroupBox_Config_Files"), tr("Configuration files"));
    auto* files_grid = new QGridLayout(files);
    box(files, "CheckBox_Show_Dialogs", "Label_Show_Dialogs", tr("Show Save/Load dialogs"), CheckBox_Show_Dialogs,
        Label_Show_Dialogs);
    box(files, "CheckBox_Save_Dir", "Label_Save_Dir", tr("Save selected directories"), CheckBox_Save_Dir,
        Label_Save_Dir);
    box(files, "CheckBox_SaveLoadData", "Label_SaveLoadData", tr("Save/Load configuration with calibration"),
        CheckBox_SaveLoadData, Label_SaveLoadData);
    box(files, "CheckBox_Transmit_Now", "Label_Transmit_Now", tr("Transmit at once after a change"),
        CheckBox_Transmit_Now, Label_Transmit_Now);
    add_pair(files_grid, 0, CheckBox_Show_Dialogs, Label_Show_Dialogs, 2);
    add_pair(files_grid, 1, CheckBox_Save_Dir, Label_Save_Dir, 2);
    add_pair(files_grid, 2, CheckBox_SaveLoadData, Label_SaveLoadData, 2);
    add_pair(files_grid, 3, CheckBox_Transmit_Now, Label_Transmit_Now, 2);
    Edit_CFG_File_Path = Read_Only_Edit(files, QStringLiteral("Edit_CFG_File_Path"));
    Edit_CFG_File_Name = Read_Only_Edit(files, QStringLiteral("Edit_CFG_File_Name"));
    Button_File_Name = Named<QPushButton>(files, QStringLiteral("Button_File_Name"), tr("New File Name"));
    Button_File_Name_Default = Named<QPushButton>(files, QStringLiteral("Button_File_Name_Default"), tr("Default"));
    files_grid->addWidget(Edit_CFG_File_Path, 4, 0, 1, 3);
    files_grid->addWidget(Edit_CFG_File_Name, 5, 0, 1, 2);
    auto* file_buttons = new QHBoxLayout;
    file_buttons->addWidget(Button_File_Name);
    file_buttons->addWidget(Button_File_Name_Default);
    files_grid->addLayout(file_buttons, 5, 2);
    files_grid->setColumnStretch(1, 1);

    auto* port = Named<QGroupBox>(this, QStringLiteral("GroupBox_Setup_Ports"), tr("Setup Ports"));
    auto* port_grid = new QGridLayout(port);
    Edit_Port_Name = Read_Only_Edit(port, QStringLiteral("Edit_Port_Name"));
    Button_Setup_Port = Named<QPushButton>(port, QStringLiteral("Button_Setup_Port"), tr("Setup Port"));
    box(port, "CheckBox_Search_Port", "Label_Search_Port", tr("Auto Search"), CheckBox_Search_Port, Label_Search_Port);
    port_grid->addWidget(Edit_Port_Name, 0, 0, 1, 2);
    port_grid->addWidget(Button_Setup_Port, 0, 2);
    add_pair(port_grid, 1, CheckBox_Search_Port, Label_Search_Port, 2);
    port_grid->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(GroupBox_Reply_Delay);
    left->addWidget(GroupBox_Priority);
    left->addWidget(files);
    left->addWidget(port);
    left->addStretch();
    layout->addLayout(left, 0, 0);

    // Middle column: language, window behaviour.
    auto* language = Named<QGroupBox>(this, QStringLiteral("GroupBox_Language"), tr("Language"));
    auto* language_grid = new QGridLayout(language);
    ComboBox_Language = Named<QComboBox>(language, QStringLiteral("ComboBox_Language"));
    ComboBox_Language->setEditable(true);
    // NoInsert keeps typed text out of the list. ComboBox_LanguageChange accepts whatever findText
    // finds, so an unknown name added by pressing Enter would pass as a language.
    ComboBox_Language->setInsertPolicy(QComboBox::NoInsert);
    box(language, "CheckBox_English_Menu", "Label_English_Menu", tr("English menu"), CheckBox_English_Menu,
        Label_English_Menu);
    Button_Setup_Font = Named<QPushButton>(language, QStringLiteral("Button_Setup_Font"), tr("Font"));
    language_grid->addWidget(ComboBox_Language, 0, 0, 1, 3);
    add_pair(language_grid, 1, CheckBox_English_Menu, Label_English_Menu);
    language_grid->addWidget(Button_Setup_Font, 1, 2);
    language_grid->setColumnStretch(1, 1);

    auto* window = Named<QGroupBox>(this, QStringLiteral("GroupBox_INI_Window"), tr("Program"));
    auto* window_grid = new QGridLayout(window);
    box(window, "CheckBox_Full_Screen", "Label_Full_Screen", tr("Full Screen"), CheckBox_Full_Screen,
        Label_Full_Screen);
    box(window, "CheckBox_Select_Page", "Label_Select_Page", tr("Save Select Page"), CheckBox_Select_Page,
        Label_Select_Page);
    box(window, "CheckBox_Save_by_Closed", "Label_Save_by_Closed", tr("Save settings by closed"),
        CheckBox_Save_by_Closed, Label_Save_by_Closed);
    box(window, "CheckBox_Form_Style", "Label_Form_Style", tr("Stay On Top"), CheckBox_Form_Style, Label_Form_Style);
    box(window, "CheckBox_Show_Hint", "Label_Show_Hint", tr("Show hints"), CheckBox_Show_Hint, Label_Show_Hint);
    box(window, "CheckBox_UpDate", "Label_UpDate", tr("UpDate"), CheckBox_UpDate, Label_UpDate);
    box(window, "CheckBox_CheckPassword", "Label_checkPassword", tr("Check password"), CheckBox_CheckPassword,
        Label_checkPassword);
    box(window, "CheckBox_New_Car", "Label_New_Car", tr("Do not show the step-by-step message again"), CheckBox_New_Car,
        Label_New_Car);
    box(window, "CheckBox_Loader_AutoFilter", "Label_Loader_AutoFilter", tr("Loader auto filter"),
        CheckBox_Loader_AutoFilter, Label_Loader_AutoFilter);
    int row = 0;
    // The position in this list is the row in the grid: CheckBox_Full_Screen gets row 0 and
    // CheckBox_Loader_AutoFilter row 8. Reordering the entries reorders the page and nothing else.
    for (auto [b, l] : { std::pair { CheckBox_Full_Screen, Label_Full_Screen },
             { CheckBox_Select_Page, Label_Select_Page }, { CheckBox_Save_by_Closed, Label_Save_by_Closed },
             { CheckBox_Form_Style, Label_Form_Style }, { CheckBox_Show_Hint, Label_Show_Hint },
             { CheckBox_UpDate, Label_UpDate }, { CheckBox_CheckPassword, Label_checkPassword },
             { CheckBox_New_Car, Label_New_Car }, { CheckBox_Loader_AutoFilter, Label_Loader_AutoFilter } })
        add_pair(window_grid, row++, b, l);
    window_grid->setColumnStretch(1, 1);
    // This box has no flag in the settings: it starts ticked, Settings_Show leaves it alone, and a
    // click only goes to Services. Ticking it here calls no service, because setChecked does not
    // emit clicked.
    CheckBox_Loader_AutoFilter->setChecked(true);

    auto* middle = new QVBoxLayout;
    middle->addWidget(language);
    middle->addWidget(window);
    middle->addStretch();
    layout->addLayout(middle, 0, 1);

    // Right column: averaging, look, sound and simulator.
    GroupBox_Averaging = Named<QGroupBox>(this, QStringLiteral("GroupBox_Averaging"), tr("Averaging"));
    auto* averaging = new QGridLayout(GroupBox_Averaging);
    box(GroupBox_Averaging, "CheckBox_GEN_Averaging", "Label_GEN_Averaging", tr("Averaging"), CheckBox_GEN_Averaging,
        Label_GEN_Averaging);
    Edit_GEN_Averaging = Read_Only_Edit(GroupBox_Averaging, QStringLiteral("Edit_GEN_Averaging"));
    Edit_GEN_Averaging->setFixedWidth(50);
    UpDown_GEN_Averaging = Up_Down(GroupBox_Averaging, QStringLiteral("UpDown_GEN_Averaging"), 1, 100, 1);
    add_pair(averaging, 0, CheckBox_GEN_Averaging, Label_GEN_Averaging);
    averaging->addWidget(Edit_GEN_Averaging, 0, 2);
    averaging->addWidget(UpDown_GEN_Averaging, 0, 3);
    averaging->setColumnStretch(1, 1);

    GroupBox_Skins = Named<QGroupBox>(this, QStringLiteral("GroupBox_Skins"), tr("Skins"));
    auto* skins = new QGridLayout(GroupBox_Skins);
    box(GroupBox_Skins, "CheckBox_Skinned", "Label_Skinned", tr("Skinned"), CheckBox_Skinned, Label_Skinned);
    ComboBox_Skins = Named<QComboBox>(GroupBox_Skins, QStringLiteral("ComboBox_Skins"));
    add_pair(skins, 0, CheckBox_Skinned, Label_Skinned);
    skins->addWidget(ComboBox_Skins, 1, 0, 1, 2);
    skins->setColumnStretch(1, 1);

    GroupBox_Colors = Named<QGroupBox>(this, QStringLiteral("GroupBox_Colors"), tr("Colors"));
    auto* colours = new QGridLayout(GroupBox_Colors);
    box(GroupBox_Colors, "CheckBox_Colors", "Label_Colors", tr("Colors"), CheckBox_Colors, Label_Colors);
    Button_Colors = Named<QPushButton>(GroupBox_Colors, QStringLiteral("Button_Colors"), tr("Set"));
    add_pair(colours, 0, CheckBox_Colors, Label_Colors);
    colours->addWidget(Button_Colors, 0, 2);
    colours->setColumnStretch(1, 1);

    auto* extras = new QGridLayout;
    Button_INI_Sound = Named<QPushButton>(this, QStringLiteral("Button_INI_Sound"), tr("Sound"));
    CheckBox_Sim = Named<QCheckBox>(this, QStringLiteral("CheckBox_Sim"), QStringLiteral(" "));
    CheckBox_Sim->setText(QString());
    Label_Sim = Named<QLabel>(this, QStringLiteral("Label_Sim"), tr("Simulator"));
    extras->addWidget(Button_INI_Sound, 0, 0, 1, 3, Qt::AlignLeft);
    extras->addWidget(CheckBox_Sim, 1, 0);
    extras->addWidget(Label_Sim, 1, 1);
    extras->setColumnStretch(2, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox_Averaging);
    right->addWidget(GroupBox_Skins);
    right->addWidget(GroupBox_Colors);
    right->addLayout(extras);
    right->addStretch();
    layout->addLayout(right, 0, 2);

    auto* buttons = new QHBoxLayout;
    Button_INI_Save = Named<QPushButton>(this, QStringLiteral("Button_INI_Save"), tr("&Save"));
    Button_INI_Load = Named<QPushButton>(this, QStringLiteral("Button_INI_Load"), tr("&Load"));
    Button_INI_Default = Named<QPushButton>(this, QStringLiteral("Button_INI_Default"), tr("&Default"));
    buttons->addStretch();
    for (QPushButton* b : { Button_INI_Save, Button_INI_Load, Button_INI_Default })
        buttons->addWidget(b);
    layout->addLayout(buttons, 1, 0, 1, 3);
    layout->setRowStretch(0, 1);
    for (int column = 0; column < 3; ++column)
        layout->setColumnStretch(column, 1);

    // The simulator's label is wired with the simulator window.
    for (const Flag_Box& flag : Flag_Boxes) {
        QCheckBox* b = this->*flag.Box;
        // The label is found by name: the 9 letters of "CheckBox_" are cut off and "Label_" is put
        // in front, so "CheckBox_Save_Dir" finds "Label_Save_Dir". When no label has that name,
        // findChild gives null and Pair skips it.
        Pair(b, findChild<QLabel*>(QStringLiteral("Label_") + b->objectName().mid(int(sizeof "CheckBox_") - 1)));
    }
    // The lookup above misses this label, because object names are compared with case: it searches
    // "Label_CheckPassword" while the label is called "Label_checkPassword".
    Pair(CheckBox_CheckPassword, Label_checkPassword);
    Pair(CheckBox_English_Menu, Label_English_Menu);
    Pair(CheckBox_GEN_Averaging, Label_GEN_Averaging);
    Pair(CheckBox_Loader_AutoFilter, Label_Loader_AutoFilter);
    Pair(CheckBox_Skinned, Label_Skinned);
    Pair(CheckBox_Colors, Label_Colors);
    // These are the page's read-only fields. The filter keeps the caret out of them, see
    // Edit_Port_NameClick.
    for (QLineEdit* e : { Edit_Reply_Delay, Edit_INI_Delay_Compensation, Edit_Port_Name, Edit_CFG_File_Path,
             Edit_CFG_File_Name, Edit_GEN_Averaging })
        e->installEventFilter(this);

    for (const Flag_Box& flag : Flag_Boxes) {
        QCheckBox* b = this->*flag.Box;
        // clicked comes from the user or from click(), not from setChecked, so drawing a box from
        // the settings does not store it again. A click on the label arrives here too, as
        // eventFilter calls click().
        connect(b, &QCheckBox::clicked, this, [this, b] { Box_Clicked(b); });
    }
    connect(UpDown_Reply_Delay, &CFG_Up_Down::Clicked, this, &Settings_Page::UpDown_Reply_DelayClick);
    connect(
        UpDown_INI_Delay_Compensation, &CFG_Up_Down::Clicked, this, &Settings_Page::UpDown_INI_Delay_CompensationClick);
    connect(Button_INI_Priority, &QPushButton::clicked, this, &Settings_Page::Button_INI_PriorityClick);
    // An editable combo changes with every key: a typed name counts once the typing ends.
    connect(ComboBox_Priority, &QComboBox::activated, this, &Settings_Page::ComboBox_PriorityChange);
    Entry_Edited = connect(
        ComboBox_Priority->lineEdit(), &QLineEdit::editingFinished, this, &Settings_Page::ComboBox_PriorityChange);
    connect(Button_File_Name, &QPushButton::clicked, this, &Settings_Page::Button_File_NameClick);
    connect(Button_File_Name_Default, &QPushButton::clicked, this, &Settings_Page::Button_File_Name_DefaultClick);
    connect(ComboBox_Language, &QComboBox::activated, this, &Settings_Page::ComboBox_LanguageChange);
    connect(ComboBox_Language->lineEdit(), &QLineEdit::returnPressed, this, &Settings_Page::ComboBox_LanguageChange);
    connect(CheckBox_English_Menu, &QCheckBox::clicked, this, &Settings_Page::CheckBox_English_MenuClick);
    connect(Button_Setup_Font, &QPushButton::clicked, this, [this] { Services->Show_Font_Dialog(); });
    connect(CheckBox_GEN_Averaging, &QCheckBox::clicked, this, &Settings_Page::CheckBox_GEN_AveragingClick);
    connect(UpDown_GEN_Averaging, &CFG_Up_Down::Clicked, this, &Settings_Page::UpDown_GEN_AveragingClick);
    connect(
        CheckBox_Loader_AutoFilter, &QCheckBox::clicked, this, [this](bool on) { Services->Loader_Auto_Filter(on); });
    connect(CheckBox_Skinned, &QCheckBox::clicked, this, &Settings_Page::ActionSkinnedExecute);
    // Unlike clicked, currentTextChanged also comes when code fills or clears the list.
    // Settings_Show therefore blocks the combo's signals, and ComboBox_SkinsChange checks Showing
    // as well.
    connect(ComboBox_Skins, &QComboBox::currentTextChanged, this, &Settings_Page::ComboBox_SkinsChange);
    connect(CheckBox_Colors, &QCheckBox::clicked, this, &Settings_Page::CheckBox_ColorsClick);
    connect(Button_Colors, &QPushButton::clicked, this, [this] { Services->Show_Color_Dialog(); });
    connect(Button_INI_Save, &QPushButton::clicked, this, &Settings_Page::Button_INI_SaveClick);
    connect(Button_INI_Load, &QPushButton::clicked, this, &Settings_Page::Button_INI_LoadClick);
    connect(Button_INI_Default, &QPushButton::clicked, this, &Settings_Page::Button_INI_DefaultClick);
}

// Registers a label as a second click area for its box. A null label is skipped, and for a label
// already registered the first pairing stays, so repeated calls do no harm. As null is never
// stored, eventFilter may search the map with a failed cast.
void Settings_Page::Pair(QCheckBox* box, QLabel* label)
{
    if (!label || Label_Boxes.count(label))
        return;
    Label_Boxes[label] = box;
    label->installEventFilter(this);
}

// Searches the map backwards, from box to label; null when the box has no paired label. The map is
// small, so a plain walk is enough.
QLabel* Settings_Page::Label_Of(QCheckBox* box) const
{
    for (const auto& [label, b] : Label_Boxes)
        if (b == box)
            return label;
    return nullptr;
}

// Handles two kinds of watched control: paired labels, where a mouse release works like a click on
// the box, and the read-only fields, which give the focus away. Everything else goes to the base
// class.
bool Settings_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // For a watched object that is not a label the cast gives null, which is not in the map.
        // The averaging label takes its own route, because it also has to set the averaging
        // button. The release is swallowed even if the box is disabled and nothing happens.
        if (auto it = Label_Boxes.find(qobject_cast<QLabel*>(watched)); it != Label_Boxes.end()) {
            if (it->second == CheckBox_GEN_Averaging)
                Label_GEN_AveragingClick();
            else if (it->second->isEnabled())
                it->second->click();
            return true;
        }
    }
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        && qobject_cast<QLineEdit*>(watched)) {
        Edit_Port_NameClick();
        // A press is swallowed, so no selection starts in the field. A focus event is let through,
        // so the field still finishes its own focus handling after the focus was moved.
        return event->type() == QEvent::MouseButtonPress;
    }
    return QWidget::eventFilter(watched, event);
}

// Despite its name this serves all the read-only fields. The page itself takes the focus, so that
// none of them looks as if it could be typed in.
void Settings_Page::Edit_Port_NameClick()
{
    setFocus(Qt::OtherFocusReason);
}

// Keeps a pointer and not a copy, so the settings object must outlive its use by the page. The
// current language is noted as already applied before the first drawing; otherwise
// Settings_Show_Language would see a difference and apply it again.
void Settings_Page::Attach(Settings_Class& settings)
{
    Settings_ = &settings;
    Applied_Language = settings.Language;
    Applied_English_Menu = settings.English_Menu;
    Settings_Show();
}

// Takes ownership of the services and drops the previous ones. The page is drawn again at the end
// because skin names, hints and colours come from the services; without settings that last step
// does nothing.
void Settings_Page::Set_Services(std::unique_ptr<Settings_Page_Services> services)
{
    Services = std::move(services);
    {
        // These four fields are coloured once for each set of services. The fields in
        // Settings_Mark_Non_Defaults ask for their colour at every marking instead.
        const QColor colour = Services->Colour_Item(Colour_Without_Default);
        for (QWidget* w : { static_cast<QWidget*>(Edit_CFG_File_Path), static_cast<QWidget*>(Edit_CFG_File_Name),
                 static_cast<QWidget*>(Edit_Port_Name), static_cast<QWidget*>(ComboBox_Language) }) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Base, colour);
            w->setPalette(palette);
        }
    }
    Settings_Show();
}

// Sets a box from code without telling anyone: the blocker also holds back toggled, for which
// others may listen. Callers that want the effects of a click must call the handler themselves, as
// Petrol_Pass_Applied does.
void Settings_Page::Show_Box(QCheckBox* box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Finds the box's row in the table and stores its state in the settings object; nothing is written
// to the file here. The flag is stored before the two boxes with a further effect call Services,
// so a service that reads the settings sees the new value.
void Settings_Page::Box_Clicked(QCheckBox* box)
{
    if (!Settings_)
        return;
    for (const Flag_Box& flag : Flag_Boxes)
        if (this->*flag.Box == box)
            Settings_->*flag.Flag = box->isChecked();
    if (box == CheckBox_Form_Style)
        Services->Stay_On_Top(box->isChecked());
    if (box == CheckBox_Show_Hint)
        Services->Show_Hints(box->isChecked());
}

// Draws the whole page from the settings. It runs after Attach, Set_Services, Load and Default, so
// a new setting with a control has to be drawn here, or the control keeps its old value after a
// load.
void Settings_Page::Settings_Show()
{
    if (!Settings_)
        return;
    const Settings_Class& s = *Settings_;
    // While this is set, the skin and language handlers ignore changes. It must be cleared on
    // every way out, or both lists would stay dead.
    Showing = true;
    for (const Flag_Box& flag : Flag_Boxes)
        Show_Box(this->*flag.Box, s.*flag.Flag);
    Services->Show_Hints(s.Show_Hint);
    UpDown_Reply_Delay->Set_Position(s.Reply_Delay);
    // The text is read back from the arrows and not taken from the settings, so that field and
    // arrows show the same number whatever position the control accepted.
    Edit_Reply_Delay->setText(QString::number(UpDown_Reply_Delay->Position()));
    UpDown_INI_Delay_Compensation->Set_Position(s.Delay_Compensation);
    Edit_INI_Delay_Compensation->setText(QString::number(UpDown_INI_Delay_Compensation->Position()));
    // The compensation controls are there only in service mode; the value is filled in above in
    // either case.
    for (QWidget* w : { static_cast<QWidget*>(Label_INI_Delay_Compensation),
             static_cast<QWidget*>(Edit_INI_Delay_Compensation), static_cast<QWidget*>(UpDown_INI_Delay_Compensation) })
        w->setVisible(s.Service_Mode);
    {
        const QSignalBlocker block(ComboBox_Priority);
        ComboBox_Priority->setCurrentText(QString::fromLatin1(s.Priority));
    }
    Edit_Port_Name->setText(s.Port());
    Show_CFG_File();
    Show_Box(CheckBox_GEN_Averaging, s.GEN_Averaging);
    // The limit is set again before the position, so that a maximum lowered since construction
    // could not restrict the stored number.
    UpDown_GEN_Averaging->setMaximum(100);
    UpDown_GEN_Averaging->Set_Position(s.GEN_Averaging_Num);
    Edit_GEN_Averaging->setText(QString::number(UpDown_GEN_Averaging->Position()));
    Edit_GEN_Averaging->setEnabled(s.GEN_Averaging);
    UpDown_GEN_Averaging->setEnabled(s.GEN_Averaging);
    Show_Box(CheckBox_Skinned, s.Skin_On);
    {
        const QSignalBlocker block(ComboBox_Skins);
        ComboBox_Skins->clear();
        ComboBox_Skins->addItems(Services->Skin_Names());
        const QString skin = QString::fromLocal8Bit(s.Skin_Data);
        // This list is not editable, so setCurrentText can only select an existing entry. A stored
        // skin that the services do not name is therefore added first; with the unattached
        // services, which name none, it is the only entry.
        if (ComboBox_Skins->findText(skin) < 0)
            ComboBox_Skins->addItem(skin);
        ComboBox_Skins->setCurrentText(skin);
    }
    Show_Box(CheckBox_Colors, s.Colors_ON);
    // Load needs a settings file to read. Save sets this state again, since the file may exist
    // after the first save.
    Button_INI_Load->setEnabled(s.Settings_File_Found);
    Settings_Show_Language();
    // Must come after the priority combo is filled, because the marking reads the priority from
    // the combo's text.
    Settings_Mark_Non_Defaults();
    Showing = false;
}

// The configuration file can change while the page is hidden, so its two fields are refreshed each
// time the page appears. The check is needed because Show_CFG_File uses the settings without one.
void Settings_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (Settings_)
        Show_CFG_File();
}

// Needs attached settings; callers check this. The name "Default" stands for no chosen file: the
// folder is still shown but greyed, as it does not apply.
void Settings_Page::Show_CFG_File()
{
    const Settings_Class& s = *Settings_;
    const bool none = s.CFG_File_Name == Default_CFG_Name;
    Edit_CFG_File_Path->setText(Path_Text(s.CFG_File_Path));
    Edit_CFG_File_Path->setEnabled(!none);
    Edit_CFG_File_Name->setText(Path_Text(s.CFG_File_Name));
}

// Redraws the language controls and applies the language only if it or the English menu flag
// differs from what was last applied. If "German" is applied, a redraw with "German" changes
// nothing, while a load that brings "French" applies it. With force_apply it is applied in any
// case.
void Settings_Page::Settings_Show_Language(bool force_apply)
{
    if (!Settings_)
        return;
    Settings_Class& s = *Settings_;
    Show_Box(CheckBox_English_Menu, s.English_Menu);
    // English menus mean something only while another language is chosen.
    const bool other_language = s.Language != "English";
    CheckBox_English_Menu->setVisible(other_language);
    Label_English_Menu->setVisible(other_language);
    {
        const QSignalBlocker block(ComboBox_Language);
        ComboBox_Language->clear();
        // The names end at the first empty entry; later ones are ignored. English goes on top if
        // it is missing, so it can be chosen even with no language names: "German", "", "French"
        // gives the list English, German.
        for (const QByteArray& name : s.Language_Names) {
            if (name.isEmpty())
                break;
            ComboBox_Language->addItem(QString::fromLocal8Bit(name));
        }
        if (ComboBox_Language->findText(QStringLiteral("English")) < 0)
            ComboBox_Language->insertItem(0, QStringLiteral("English"));
        ComboBox_Language->setCurrentText(QString::fromLocal8Bit(s.Language));
    }
    s.Settings_Read_Language_Font();
    if (force_apply || s.Language != Applied_Language || s.English_Menu != Applied_English_Menu)
        Apply_Language();
}

// Needs attached settings. The applied values are noted before the service runs, so if the service
// causes the page to be redrawn, the comparison finds no difference and the language is not
// applied a second time.
void Settings_Page::Apply_Language()
{
    Applied_Language = Settings_->Language;
    Applied_English_Menu = Settings_->English_Menu;
    Services->Apply_Language();
}

// Colours the reply delay and the priority when they differ from their defaults: a delay of 65 is
// marked, 60 is not. The priority is judged by the text in the combo, so a choice is marked before
// the Set button applies it.
void Settings_Page::Settings_Mark_Non_Defaults()
{
    if (!Settings_)
        return;
    const auto mark = [this](QWidget* w, bool marked) {
        QPalette palette = w->palette();
        // An unmarked field goes back to the application's standard colour, not to the one it had
        // before.
        const QColor colour = marked ? Services->Colour_Item(Colour_Not_Default) : QPalette().color(QPalette::Base);
        palette.setColor(QPalette::Base, colour);
        w->setPalette(palette);
        // The state is also kept as a property, so it can be read without comparing colours.
        w->setProperty("Marked", marked);
    };
    mark(Edit_Reply_Delay, Settings_->Reply_Delay != Default_Reply_Delay);
    mark(ComboBox_Priority, ComboBox_Priority->currentText() != QLatin1String(Default_Priority));
}

// The setting is stored before Timing_Changed, so the link timing can be taken from the settings.
// Marking comes last, as it compares the stored value.
void Settings_Page::UpDown_Reply_DelayClick()
{
    if (!Settings_)
        return;
    Settings_->Reply_Delay = UpDown_Reply_Delay->Position();
    Edit_Reply_Delay->setText(QString::number(Settings_->Reply_Delay));
    Services->Timing_Changed();
    Settings_Mark_Non_Defaults();
}

// Works like the reply delay, but without marking, since the page holds no default for the
// compensation.
void Settings_Page::UpDown_INI_Delay_CompensationClick()
{
    if (!Settings_)
        return;
    Settings_->Delay_Compensation = UpDown_INI_Delay_Compensation->Position();
    Edit_INI_Delay_Compensation->setText(QString::number(Settings_->Delay_Compensation));
    Services->Timing_Changed();
}

// Shows the error text left in the settings, if there is one. The text stays there until cleared,
// so callers clear Settings_Error before their operation; otherwise an older failure would be
// reported again.
void Settings_Page::Report_Failure()
{
    if (Settings_ && !Settings_->Settings_Error.isEmpty())
        Services->Report(Settings_->Settings_Error);
}

void Settings_Page::Button_INI_PriorityClick()
{
    if (!Settings_)
        return;
    Settings_->Settings_Error.clear();
    // The call returns a priority name, which may differ from the requested one. The combo then
    // shows the returned name, so the page does not claim a priority that was not granted.
    const QByteArray granted = Settings_->Settings_Set_Priority(ComboBox_Priority->currentText().toLatin1());
    Report_Failure();
    {
        const QSignalBlocker block(ComboBox_Priority);
        ComboBox_Priority->setCurrentText(QString::fromLatin1(granted));
    }
    Settings_Mark_Non_Defaults();
}

// Choosing a name applies nothing yet; that is left to the Set button. A typed text that is not
// exactly one of the known names, case included, is replaced by the priority from
// Settings_Get_Priority.
void Settings_Page::ComboBox_PriorityChange()
{
    if (!Settings_)
        return;
    if (!Priority_Names().contains(ComboBox_Priority->currentText())) {
        const QSignalBlocker block(ComboBox_Priority);
        ComboBox_Priority->setCurrentText(QString::fromLatin1(Settings_->Settings_Get_Priority()));
    }
    Settings_Mark_Non_Defaults();
}

void Settings_Page::Button_File_NameClick()
{
    if (!Settings_)
        return;
    const QString chosen
        = Services->Choose_CFG_File(Path_Text(Settings_->CFG_File_Path), Path_Text(Settings_->CFG_File_Name));
    // Both separators split: a name alone has no folder part and changes nothing.
    const qsizetype cut = std::max(chosen.lastIndexOf(QLatin1Char('/')), chosen.lastIndexOf(QLatin1Char('\\')));
    // For "C:/cfg/a.cfg" cut is 6, which gives the folder "C:/cfg" and the name "a.cfg". "C:/cfg/"
    // ends with its separator, so cut equals size - 1 and the choice is dropped for lack of a
    // name. A cancelled choice is empty and leaves here too.
    if (chosen.isEmpty() || cut < 0 || cut == chosen.size() - 1)
        return;
    Settings_->CFG_File_Path = QFile::encodeName(chosen.left(cut));
    Settings_->CFG_File_Name = QFile::encodeName(chosen.mid(cut + 1));
    Show_CFG_File();
    Settings_->Settings_Error.clear();
    // Only these two keys are written, so that other changes on the page still wait for Save. The
    // key writes have to stand between Settings_Begin_Write and Settings_End_Write.
    Settings_->Settings_Begin_Write();
    Settings_->Settings_Write_Key("CFG_File_Path");
    Settings_->Settings_Write_Key("CFG_File_Name");
    Settings_->Settings_End_Write();
    Report_Failure();
}

// Changes the name alone; the folder is kept, so the file dialog can still start from it. Unlike a
// chosen file, this reaches the settings file only with Save.
void Settings_Page::Button_File_Name_DefaultClick()
{
    if (!Settings_)
        return;
    Settings_->CFG_File_Name = Default_CFG_Name;
    Show_CFG_File();
}

void Settings_Page::ComboBox_LanguageChange()
{
    if (!Settings_ || Showing)
        return;
    const QString text = ComboBox_Language->currentText();
    // A listed name becomes the language and switches English menus off. Any other typed text
    // leaves the settings as they are, and the redraw below puts the stored language back into the
    // combo.
    if (ComboBox_Language->findText(text) >= 0) {
        Show_Box(CheckBox_English_Menu, false);
        Settings_->English_Menu = false;
        Settings_->Language = text.toLocal8Bit();
    }
    // Forced, so that choosing the language already in use applies it again.
    Settings_Show_Language(true);
    Services->Language_Chosen();
}

void Settings_Page::CheckBox_English_MenuClick()
{
    if (!Settings_)
        return;
    Settings_->English_Menu = CheckBox_English_Menu->isChecked();
    // Applied directly, since the language list and the visibility of this box do not depend on
    // the flag.
    Apply_Language();
}

// Called by the box's click and also directly by code that has set the box through Show_Box. It
// reads the box, so the box must have its new state before the call.
void Settings_Page::CheckBox_GEN_AveragingClick()
{
    if (!Settings_)
        return;
    const bool on = CheckBox_GEN_Averaging->isChecked();
    Settings_->GEN_Averaging = on;
    Edit_GEN_Averaging->setEnabled(on);
    UpDown_GEN_Averaging->setEnabled(on);
    Services->Averaging_Switched(on);
}

void Settings_Page::Label_GEN_AveragingClick()
{
    if (!CheckBox_GEN_Averaging->isEnabled())
        return;
    // click() runs CheckBox_GEN_AveragingClick before it returns, so the box already has its new
    // state when the button is set to match. A click on the box itself does not set the button
    // from here.
    CheckBox_GEN_Averaging->click();
    Services->Averaging_Button_Down(CheckBox_GEN_Averaging->isChecked());
}

// The way from the averaging button to the box. The box is matched first without signals and the
// common handler then runs once, even if the box already had that state. The button is not set
// back, as its state is what came in.
void Settings_Page::Button_GEN_Averaging_Petrol_GasClick(bool down)
{
    if (CheckBox_GEN_Averaging->isChecked() != down)
        Show_Box(CheckBox_GEN_Averaging, down);
    CheckBox_GEN_AveragingClick();
}

// While the petrol pass is on, averaging is off and its box cannot be clicked. When the pass ends
// the box is only enabled again; averaging stays off until it is switched on.
void Settings_Page::Petrol_Pass_Applied(bool pass)
{
    CheckBox_GEN_Averaging->setEnabled(!pass);
    if (!pass)
        return;
    if (CheckBox_GEN_Averaging->isChecked()) {
        // click() would do nothing on the box, which was disabled above. So it is cleared directly
        // and the handler called by hand, which updates the setting, the number field and the
        // services.
        Show_Box(CheckBox_GEN_Averaging, false);
        CheckBox_GEN_AveragingClick();
    }
    if (Services)
        Services->Averaging_Button_Down(false);
}

// Only stores and shows the number; no service is told of it.
void Settings_Page::UpDown_GEN_AveragingClick()
{
    if (!Settings_)
        return;
    Settings_->GEN_Averaging_Num = UpDown_GEN_Averaging->Position();
    Edit_GEN_Averaging->setText(QString::number(Settings_->GEN_Averaging_Num));
}

void Settings_Page::ActionSkinnedExecute()
{
    if (!Settings_)
        return;
    Settings_->Skin_On = CheckBox_Skinned->isChecked();
    // The look is switched by a delayed event, which enables the box again.
    if (Services->Main_Window_Shown()) {
        // Keeps the user from switching again before the queued event has run. Skin_Switch_Done
        // must follow, or the box stays disabled. When the main window is not shown, nothing is
        // queued and the box stays usable.
        Label_Skinned->setEnabled(false);
        CheckBox_Skinned->setEnabled(false);
        Services->Queue_Event(2, 500);
    }
}

// Ends the lock set by ActionSkinnedExecute; to be called once the look has been switched.
void Settings_Page::Skin_Switch_Done()
{
    Label_Skinned->setEnabled(true);
    CheckBox_Skinned->setEnabled(true);
}

void Settings_Page::ComboBox_SkinsChange()
{
    if (!Settings_ || Showing)
        return;
    const QString name = ComboBox_Skins->currentText();
    const QString current = Services->Current_Skin();
    // Choosing the skin already in use stops here, so it is neither loaded nor queued again.
    if (name == current)
        return;
    // Stored in the local 8-bit encoding, which is how Settings_Show reads it back; both sides
    // must use the same one.
    Settings_->Skin_Data = name.toLocal8Bit();
    Services->Use_Skin(name);
    Services->Queue_Event(4, 200);
}

void Settings_Page::CheckBox_ColorsClick()
{
    if (!Settings_)
        return;
    Settings_->Colors_ON = CheckBox_Colors->isChecked();
    // Called after the flag is stored, so the services can read the new state from the settings.
    Services->Colors_Changed();
}

void Settings_Page::Button_INI_SaveClick()
{
    if (!Settings_)
        return;
    Settings_Class& s = *Settings_;
    s.Settings_Error.clear();
    s.Settings_Begin_Write();
    s.Settings_Write_Key("CFG_File_Path");
    s.Settings_Write_Key("CFG_File_Name");
    s.Settings_Write_Keys();
    // The hook is optional. It runs before Settings_End_Write and is given the settings file, so
    // its values are added within the same write.
    if (s.Hooks.OSC_Save_Settings)
        s.Hooks.OSC_Save_Settings(s.Settings_File);
    s.Settings_End_Write();
    // Reported after the write has ended, so that an error left by any of its steps is shown.
    Report_Failure();
    Button_INI_Load->setEnabled(s.Settings_File_Found);
}

// After reading the file the whole page is redrawn, which also applies a loaded language that
// differs from the current one. The module settings are shown last, from the values just loaded.
void Settings_Page::Button_INI_LoadClick()
{
    if (!Settings_)
        return;
    Settings_->Settings_Load_File();
    Settings_Show();
    Services->Show_Module_Settings();
}

// Same path as Load, with the defaults as the source. This handler starts no write, so the
// defaults go to the file with the next save.
void Settings_Page::Button_INI_DefaultClick()
{
    if (!Settings_)
        return;
    Settings_->Settings_Set_Defaults();
    Settings_Show();
    Services->Show_Module_Settings();
}
