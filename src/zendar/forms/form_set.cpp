/*
 * Lets the user edit the program's settings, writing each change into the settings objects at once
 * and telling the rest of the program through Services. Settings_Refresh carries values the other
 * way, from the settings to the controls, and raises Refreshing so that handlers which test it do
 * not take the filling for a user's change. FormActivate renews texts, hints, fonts and the port
 * colour, but not the values. The settings file is touched by the Save and Load buttons and,
 * through the link, by a port choice.
 */
#include "zendar/forms/form_set.h"
#include "config/settings.h"
#include "config/text_utilities.h"
#include "link/link_control.h"
#include "platform/forms/cfg_up_down.h"
#include "zendar/zendar_settings.h"
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{
// Creates a control owned by its parent and names it. The name matters beyond debugging:
// FormActivate uses the object name of many controls as the language key.
template <class T> T* Named(QWidget* parent, const char* name, const QString& text = {})
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    // The test is made at compile time because types such as QGroupBox have no setText. For types
    // other than label and push button a given text is ignored.
    if constexpr (std::is_same_v<T, QLabel> || std::is_same_v<T, QPushButton>)
        control->setText(text);
    return control;
}

// The range also limits values set by the program: with 1 to 999, setting 1200 shows 999.
QSpinBox* Up_Down(QWidget* parent, const char* name, int minimum, int maximum, int step)
{
    auto* box = Named<QSpinBox>(parent, name);
    Typed_Spin_Entry(box);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    box->setMinimumWidth(70);
    return box;
}

} // namespace

// Builds the controls, then connects them, then fills the texts. Services starts as the quiet
// implementation, so calls made before Set_Services have an object to go to. The setting values
// are not shown yet; that takes a call to Settings_Refresh.
TForm_SET::TForm_SET(Settings_Class& settings, Zendar_Own_Settings& own, QWidget* parent)
    : QDialog(parent)
    , Settings(settings)
    , Own(own)
    , Services(std::make_unique<Quiet_Settings_Window_Services>())
{
    setObjectName(QStringLiteral("Form_SET"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Settings"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The window keeps to the size its layout asks for, so it follows longer translations and
    // hidden controls, and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    Panel_SET = Named<QWidget>(this, "Panel_SET");
    outer->addWidget(Panel_SET);
    auto* main = new QGridLayout(Panel_SET);
    main->setContentsMargins(8, 8, 8, 8);

    GroupBox_Setup_Ports = Named<QGroupBox>(Panel_SET, "GroupBox_Setup_Ports");
    auto* ports = new QGridLayout(GroupBox_Setup_Ports);
    Label_Port_Name = Named<QLabel>(GroupBox_Setup_Ports, "Label_Port_Name", QStringLiteral("Port"));
    Edit_Port_Name = Named<QLineEdit>(GroupBox_Setup_Ports, "Edit_Port_Name");
    Edit_Port_Name->setReadOnly(true);
    Edit_Port_Name->setMinimumWidth(150);
    Button_Setup_Port = Named<QPushButton>(GroupBox_Setup_Ports, "Button_Setup_Port", QStringLiteral("Setup"));
    CheckBox_Search_Port = Named<QCheckBox>(GroupBox_Setup_Ports, "CheckBox_Search_Port");
    Label_Search_Port = Named<QLabel>(GroupBox_Setup_Ports, "Label_Search_Port", QStringLiteral("Search port"));
    ports->addWidget(Label_Port_Name, 0, 0);
    ports->addWidget(Edit_Port_Name, 0, 1, 1, 2);
    ports->addWidget(Button_Setup_Port, 0, 3);
    ports->addWidget(CheckBox_Search_Port, 1, 0, Qt::AlignRight);
    ports->addWidget(Label_Search_Port, 1, 1, 1, 3);
    main->addWidget(GroupBox_Setup_Ports, 0, 0, 1, 2);

    GroupBox_Language = Named<QGroupBox>(Panel_SET, "GroupBox_Language");
    auto* language = new QGridLayout(GroupBox_Language);
    ComboBox_Language = Named<QComboBox>(GroupBox_Language, "ComboBox_Language");
    ComboBox_Language->setEditable(true);
    // A typed name is not added to the list; ComboBox_LanguageChange decides whether it counts.
    ComboBox_Language->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Language->setMinimumWidth(130);
    Button_Setup_Font = Named<QPushButton>(GroupBox_Language, "Button_Setup_Font", QStringLiteral("Font"));
    CheckBox_English_Menu = Named<QCheckBox>(GroupBox_Language, "CheckBox_English_Menu");
    Label_English_Menu = Named<QLabel>(GroupBox_Language, "Label_English_Menu", QStringLiteral("English menu"));
    language->addWidget(ComboBox_Language, 0, 0, 1, 2);
    language->addWidget(Button_Setup_Font, 0, 2);
    language->addWidget(CheckBox_English_Menu, 1, 0, Qt::AlignRight);
    language->addWidget(Label_English_Menu, 1, 1, 1, 2);
    main->addWidget(GroupBox_Language, 1, 0);

    GroupBox_Reply_Delay = Named<QGroupBox>(Panel_SET, "GroupBox_Reply_Delay");
    auto* delay = new QHBoxLayout(GroupBox_Reply_Delay);
    Edit_Reply_Delay = Up_Down(GroupBox_Reply_Delay, "Edit_Reply_Delay", 1, 999, 5);
    Edit_Reply_Delay->setAutoFillBackground(true);
    Edit_INI_Delay_Compensation = Up_Down(GroupBox_Reply_Delay, "Edit_INI_Delay_Compensation", 1, 999, 5);
    // Hidden, yet still connected and filled: Settings_Refresh sets it and a change reaches
    // Settings.Delay_Compensation.
    Edit_INI_Delay_Compensation->hide();
    delay->addWidget(Edit_Reply_Delay);
    delay->addWidget(Edit_INI_Delay_Compensation);
    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox_Reply_Delay);
    auto* wheel = new QHBoxLayout;
    Label_Wheel_Compensation
        = Named<QLabel>(Panel_SET, "Label_Wheel_Compensation", QStringLiteral("Mouse wheel steps"));
    Label_Wheel_Compensation->setWordWrap(true);
    Edit_Wheel_Compensation = Up_Down(Panel_SET, "Edit_Wheel_Compensation", 1, 10, 1);
    wheel->addWidget(Label_Wheel_Compensation, 1);
    wheel->addWidget(Edit_Wheel_Compensation);
    right->addLayout(wheel);
    main->addLayout(right, 1, 1);

    auto* boxes = new QGridLayout;
    // Holds the addresses of the member pointers so that the loop below can fill them. Row i here
    // belongs to row i of the names, so a new pair must go into both tables at the same place.
    const std::pair<QCheckBox**, QLabel**> pairs[] = {
        { &CheckBox_Full_Screen, &Label_Full_Screen },
        { &CheckBox_Form_Style, &Label_Form_Style },
        { &CheckBox_Show_Hint, &Label_Show_Hint },
        { &CheckBox_UpDate, &Label_UpDate },
        { &CheckBox_checkPassword, &Label_checkPassword },
        { &CheckBox_Loader_AutoFilter, &Label_Loader_AutoFilter },
    };
    const char* const names[][2] = {
        { "CheckBox_Full_Screen", "Label_Full_Screen" },
        { "CheckBox_Form_Style", "Label_Form_Style" },
        { "CheckBox_Show_Hint", "Label_Show_Hint" },
        { "CheckBox_UpDate", "Label_UpDate" },
        { "CheckBox_checkPassword", "Label_checkPassword" },
        { "CheckBox_Loader_AutoFilter", "Label_Loader_AutoFilter" },
    };
    // The labels get no caption here; FormActivate, called at the end of the constructor, gives
    // them their first text.
    for (size_t i = 0; i < std::size(pairs); ++i) {
        *pairs[i].first = Named<QCheckBox>(Panel_SET, names[i][0]);
        *pairs[i].second = Named<QLabel>(Panel_SET, names[i][1]);
        boxes->addWidget(*pairs[i].first, int(i), 0);
        boxes->addWidget(*pairs[i].second, int(i), 1);
    }
    boxes->setColumnStretch(1, 1);
    main->addLayout(boxes, 2, 0, 1, 2);
    CheckBox_Demonstration = Named<QCheckBox>(Panel_SET, "CheckBox_Demonstration");
    CheckBox_Demonstration->hide();

    auto* buttons = new QHBoxLayout;
    Button_INI_Save = Named<QPushButton>(Panel_SET, "Button_INI_Save", QStringLiteral("Save"));
    Button_INI_Load = Named<QPushButton>(Panel_SET, "Button_INI_Load", QStringLiteral("Load"));
    Button_INI_Default = Named<QPushButton>(Panel_SET, "Button_INI_Default", QStringLiteral("Default"));
    buttons->addStretch();
    for (QPushButton* button : { Button_INI_Save, Button_INI_Load, Button_INI_Default }) {
        button->setMinimumWidth(89);
        // Push buttons in a dialog are auto-default from the start, so without this the Enter key
        // could set off one of these three.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    main->addLayout(buttons, 3, 0, 1, 2);
    main->setColumnStretch(0, 1);

    // Each label beside a box toggles it.
    for (QLabel* label : { Label_Search_Port, Label_Full_Screen, Label_Form_Style, Label_Show_Hint, Label_UpDate,
             Label_checkPassword, Label_English_Menu, Label_Loader_AutoFilter })
        label->installEventFilter(this);

    // The handler holds a reference to the settings field itself, not to the local parameter, so
    // it stays valid after this helper returns. It also runs when Settings_Refresh sets the box,
    // which only writes the same value back.
    const auto stored
        = [this](QCheckBox* box, bool& key) { connect(box, &QCheckBox::toggled, this, [&key](bool on) { key = on; }); };
    stored(CheckBox_Search_Port, Settings.Search_Port);
    stored(CheckBox_Full_Screen, Settings.Full_Screen);
    stored(CheckBox_UpDate, Settings.UpDate);
    stored(CheckBox_checkPassword, Settings.CheckPassword);
    connect(CheckBox_Form_Style, &QCheckBox::toggled, this, [this](bool on) {
        Settings.Form_Style = on;
        // Only this window's stacking changes at once.
        const bool shown = isVisible();
        // Changing a window flag hides a visible window in Qt. That is why the visible state is
        // read beforehand and the window shown again after it.
        setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown)
            show();
    });
    // Does not test Refreshing, so loading settings with a different hint state also reports it to
    // the services.
    connect(CheckBox_Show_Hint, &QCheckBox::toggled, this, [this](bool on) {
        Settings.Show_Hint = on;
        Services->Show_Hint_Applied();
    });
    // Settings_Show_Language sets this box too; the test keeps that from being reported as a new
    // choice.
    connect(CheckBox_English_Menu, &QCheckBox::toggled, this, [this](bool on) {
        if (Refreshing)
            return;
        Settings.English_Menu = on;
        Services->English_Menu_Applied();
    });
    // This state lives in the window's own Loader_AutoFilter, not in the settings, and
    // Settings_Refresh leaves it alone.
    connect(CheckBox_Loader_AutoFilter, &QCheckBox::toggled, this, [this](bool on) {
        Loader_AutoFilter = on;
        Services->Loader_Filter_Changed(on);
    });
    // The value and the colour follow every change, but the services hear only of changes made
    // outside a refresh.
    connect(Edit_Reply_Delay, &QSpinBox::valueChanged, this, [this](int value) {
        Settings.Reply_Delay = value;
        Colour_Reply_Delay();
        if (!Refreshing)
            Services->Reply_Timing_Changed();
    });
    connect(Edit_INI_Delay_Compensation, &QSpinBox::valueChanged, this, [this](int value) {
        Settings.Delay_Compensation = value;
        if (!Refreshing)
            Services->Reply_Timing_Changed();
    });
    connect(
        Edit_Wheel_Compensation, &QSpinBox::valueChanged, this, [this](int value) { Own.Wheel_Compensation = value; });
    // A pick from the list and a typed name both end in the same handler. After a pick, leaving
    // the entry may run it again with the same name, which sets the same language once more.
    connect(ComboBox_Language, &QComboBox::activated, this, [this] { ComboBox_LanguageChange(); });
    Entry_Edited = connect(
        ComboBox_Language->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox_LanguageChange(); });
    connect(Button_Setup_Port, &QPushButton::clicked, this, [this] { Button_Setup_PortClick(); });
    connect(Button_Setup_Font, &QPushButton::clicked, this, [this] { Button_Setup_FontClick(); });
    connect(Button_INI_Save, &QPushButton::clicked, this, [this] { Button_INI_SaveClick(); });
    connect(Button_INI_Load, &QPushButton::clicked, this, [this] { Button_INI_LoadClick(); });
    connect(Button_INI_Default, &QPushButton::clicked, this, [this] { Button_INI_DefaultClick(); });

    // The loader's filter is on at every start; the box shows it from the first.
    CheckBox_Loader_AutoFilter->setChecked(true);
    // Runs last because it needs all controls in place. The port box is still empty here, so its
    // colour is settled later by Settings_Refresh.
    FormActivate();
}

// Takes ownership and drops the former services. The pointer must not be null, as the other
// methods use Services without a test. Nothing is redrawn here.
void TForm_SET::Set_Services(std::unique_ptr<Settings_Window_Services> services)
{
    Services = std::move(services);
}

QString TForm_SET::Text(const char* key) const
{
    const QString name = QLatin1String(key);
    return Services->Text(name);
}

// Copies the settings into the controls. The handlers still run for each value that differs from
// the one shown; Refreshing silences the language and reply timing reports, while the Form_Style
// and Show_Hint handlers act regardless.
void TForm_SET::Settings_Refresh()
{
    Refreshing = true;
    // Loading is offered only while a settings file is known to exist.
    Button_INI_Load->setEnabled(Settings.Settings_File_Found);
    Edit_Port_Name->setText(Settings.Port());
    CheckBox_Search_Port->setChecked(Settings.Search_Port);
    CheckBox_Full_Screen->setChecked(Settings.Full_Screen);
    CheckBox_Form_Style->setChecked(Settings.Form_Style);
    CheckBox_Show_Hint->setChecked(Settings.Show_Hint);
    CheckBox_UpDate->setChecked(Settings.UpDate);
    CheckBox_checkPassword->setChecked(Settings.CheckPassword);
    Edit_Reply_Delay->setValue(Settings.Reply_Delay);
    Edit_INI_Delay_Compensation->setValue(Settings.Delay_Compensation);
    Edit_Wheel_Compensation->setValue(Own.Wheel_Compensation);
    Settings_Show_Language();
    // Called directly because a spin box signals only when its number changes; an unchanged value
    // would leave the colour unset.
    Colour_Reply_Delay();
    // Judges the text shown in the box, so it must follow the setText above.
    Colour_Port_Name();
    Refreshing = false;
}

void TForm_SET::Colour_Port_Name()
{
    // Light green for a port the system lists; a missing port shows as missing, as the status bar shows it.
    Link_Control* link = Services->Link();
    // Without a link no port can be looked up, and the box shows the port as missing.
    const bool listed = link && link->Port_In_Registry(Edit_Port_Name->text());
    // Starting from the present palette keeps the colour roles not set here.
    QPalette palette = Edit_Port_Name->palette();
    palette.setColor(QPalette::Base, listed ? QColor(149, 255, 149) : QColor(Qt::red));
    palette.setColor(QPalette::Text, listed ? QColor(Qt::black) : QColor(Qt::white));
    Edit_Port_Name->setPalette(palette);
}

void TForm_SET::Colour_Reply_Delay()
{
    QPalette palette = Edit_Reply_Delay->palette();
    // A delay other than 60 is marked: 60 stays white, 65 turns the box light red.
    palette.setColor(QPalette::Base, Settings.Reply_Delay == 60 ? QColor(Qt::white) : QColor(255, 175, 176));
    Edit_Reply_Delay->setPalette(palette);
}

// Shows the language from the settings and rebuilds the list of names. It is called both on its
// own and from within Settings_Refresh.
void TForm_SET::Settings_Show_Language()
{
    // The former state is put back at the end instead of false, so that a call from
    // Settings_Refresh does not end that method's guard early.
    const bool refreshing = Refreshing;
    Refreshing = true;
    CheckBox_English_Menu->setChecked(Settings.English_Menu);
    // The settings keep the name as encoded bytes, so it is decoded for display and encoded again
    // when a new one is chosen.
    const QString language = Settings.Program_Code_Page().Decode(Settings.Language);
    ComboBox_Language->clear();
    QStringList names = Services->List_Languages();
    // A shorter list passes unchanged; a longer one is cut to the number of slots.
    ComboBox_Language->addItems(names.mid(0, Settings_Class::Language_Name_Slots));
    ComboBox_Language->setCurrentIndex(ComboBox_Language->findText(language));
    // When the language is not in the list, findText gives -1 and nothing is selected. Setting the
    // entry text afterwards still shows the name.
    ComboBox_Language->setCurrentText(language);
    // With English as the language an English menu is no separate choice, so the box and its label
    // disappear.
    const bool other = language != QLatin1String("English");
    CheckBox_English_Menu->setVisible(other);
    Label_English_Menu->setVisible(other);
    Refreshing = refreshing;
}

// Applies the chosen language in order: store the name, show it, read the font settings, tell the
// program, then renew this window's texts. A name not offered skips only the storing; the
// remaining steps run with the language already set.
void TForm_SET::ComboBox_LanguageChange()
{
    if (Refreshing)
        return;
    // The comparison below is exact and minds upper and lower case, so typing "english" does not
    // choose "English".
    const QString text = ComboBox_Language->currentText();
    // A typed name that is not offered is ignored: the list shows the current language again.
    if (ComboBox_Language->findText(text) >= 0)
        Settings.Language = Settings.Program_Code_Page().Encode(text);
    Settings_Show_Language();
    Settings.Settings_Read_Language_Font();
    Services->Language_Applied();
    FormActivate();
}

void TForm_SET::Button_Setup_PortClick()
{
    // No value means the dialog was cancelled; an empty name is treated the same way, so the
    // present port stays.
    const std::optional<QString> chosen = Services->Choose_Port(Edit_Port_Name->text());
    if (!chosen || chosen->isEmpty())
        return;
    Edit_Port_Name->setText(*chosen);
    // The link keeps the chosen port as the setting (in the settings file too), ends a running search and opens
    // the port when the system lists it; a port not listed yet is opened once it is plugged in.
    if (Link_Control* link = Services->Link())
        link->Use_Port(*chosen);
    else
        Settings.Set_Port(*chosen);
    // The colour depends on the text in the box, which by now is the chosen port.
    Colour_Port_Name();
}

void TForm_SET::Button_Setup_FontClick()
{
    // The dialog opens with this window's font, changed to the stored family if there is one.
    QFont current = font();
    const QString family = Settings.Program_Code_Page().Decode(Settings.Language_Font_Name);
    if (!family.isEmpty())
        current.setFamily(family);
    const std::optional<QFont> chosen = Services->Choose_Font(current);
    // Cancelling leaves the stored family and the fonts in use as they are.
    if (!chosen)
        return;
    // Only the family is taken; each window keeps its own size, style and colour.
    Settings.Language_Font_Name = Settings.Program_Code_Page().Encode(chosen->family());
    Services->Fonts_Applied();
}

// Writes both settings objects and reports a failure with the text left in
// Settings.Settings_Error.
void TForm_SET::Button_INI_SaveClick()
{
    const bool written = Zendar_Settings_Exit_Write(Settings, Own);
    // Taken again after the write, whether it succeeded or not, because a first save can bring the
    // file into being and so make loading possible.
    Button_INI_Load->setEnabled(Settings.Settings_File_Found);
    if (!written)
        Services->Report_Failure(Settings.Settings_Error);
}

void TForm_SET::Button_INI_LoadClick()
{
    Zendar_Settings_Load(Settings, Own);
    // The controls must show the loaded values before the services are told, since the handlers
    // run during this call see Refreshing set.
    Settings_Refresh();
    Services->Language_Applied();
}

// Follows the same path as loading, but ends with Defaults_Applied in place of the language
// report.
void TForm_SET::Button_INI_DefaultClick()
{
    Zendar_Settings_Default(Settings, Own);
    Settings_Refresh();
    Services->Defaults_Applied();
}

// Renews everything that depends on the language, the hint setting or the listed ports. It can be
// repeated freely and does not touch the setting values.
void TForm_SET::FormActivate()
{
    setWindowTitle(Text("Form_SET"));
    // The port may have come or gone since the window last showed.
    Colour_Port_Name();
    for (QWidget* control : std::initializer_list<QWidget*> { GroupBox_Setup_Ports, Label_Port_Name, Label_Search_Port,
             Button_Setup_Port, GroupBox_Language, Button_Setup_Font, GroupBox_Reply_Delay, Button_INI_Save,
             Button_INI_Load, Button_INI_Default, Label_Wheel_Compensation, Label_Loader_AutoFilter }) {
        // The object name serves as the key. The temporary byte array lives until the call has
        // returned, so the pointer into it is valid throughout.
        const QString text = Text(control->objectName().toLatin1().constData());
        // A key without a text (the lookup gives the key back) keeps the design caption.
        if (text.isEmpty() || text == control->objectName())
            continue;
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(control))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(control))
            group->setTitle(text);
    }
    // These labels are set apart because their key differs from their own object name: most use
    // the key of the box beside them. There is no fallback here, so whatever the lookup returns is
    // shown.
    Label_English_Menu->setText(Text("Caption_Eng"));
    Label_Full_Screen->setText(Text("CheckBox_Full_Screen"));
    Label_Form_Style->setText(Text("CheckBox_Form_Style"));
    Label_Show_Hint->setText(Text("CheckBox_Show_Hint"));
    Label_UpDate->setText(Text("CheckBox_Update"));
    Label_checkPassword->setText(Text("CheckBox_checkPassword"));
    Apply_Own_Hints();
    Services->Apply_Fonts_And_Caption(this);
}

// Sets or clears the tooltips according to Settings.Show_Hint, so it has to run again after that
// setting or the language changes.
void TForm_SET::Apply_Own_Hints()
{
    const bool on = Settings.Show_Hint;
    // With hints off an empty string is set, which removes the earlier tooltip.
    const auto hint = [&](std::initializer_list<QWidget*> controls, const QString& text) {
        for (QWidget* control : controls)
            control->setToolTip(on ? Wrap_Hint_Text(text, Settings.Hint_Length) : QString());
    };
    hint({ ComboBox_Language }, Text("Language_Hint"));
    hint({ Label_Port_Name }, Text("Port_Name_Hint"));
    // The port's box keeps its hint whatever the setting says.
    Edit_Port_Name->setToolTip(Wrap_Hint_Text(Text("Port_Name_Hint"), Settings.Hint_Length));
    hint({ Label_Search_Port, CheckBox_Search_Port }, Text("Search_Port_Hint"));
    hint({ Edit_Reply_Delay }, Text("Reply_Delay_Hint"));
    hint({ Label_Full_Screen, CheckBox_Full_Screen }, Text("Full_Screen_Hint"));
    hint({ Label_Form_Style, CheckBox_Form_Style }, Text("Form_Style_Hint"));
    hint({ Label_Show_Hint, CheckBox_Show_Hint }, Text("Show_Hint_Hint"));
    hint({ Label_UpDate, CheckBox_UpDate }, Text("UpDate_Hint"));
    hint({ Label_checkPassword, CheckBox_checkPassword }, Text("checkPassword_Hint"));
    hint({ Button_Setup_Font }, Text("Button_Setup_Font_Hint"));
    hint({ Button_Setup_Port }, Text("Button_Setup_Port_Hint"));
    const QString program = Settings.Environment().Program_Name;
    // The key prefix and the program name are joined before wrapping, so they count towards
    // Hint_Length.
    hint({ Button_INI_Save }, QStringLiteral("\"S\" - ") + Text("Button_INI_Save_Hint") + QLatin1Char(' ') + program);
    hint({ Button_INI_Load }, QStringLiteral("\"L\" - ") + Text("Button_INI_Load_Hint") + QLatin1Char(' ') + program);
    hint({ Button_INI_Default },
        QStringLiteral("\"D\" - ") + Text("Button_INI_Default_Hint") + QLatin1Char(' ') + program);
    // The question mark cursor tells the user that a hint waits here, so it goes when hints are
    // off.
    Label_Port_Name->setCursor(on ? Qt::WhatsThisCursor : Qt::ArrowCursor);
}

void TForm_SET::showEvent(QShowEvent* event)
{
    FormActivate();
    QDialog::showEvent(event);
}

// Makes the separate labels behave like the captions of their check boxes.
bool TForm_SET::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const std::pair<QLabel*, QCheckBox*> pairs[] = {
            { Label_Search_Port, CheckBox_Search_Port },
            { Label_Full_Screen, CheckBox_Full_Screen },
            { Label_Form_Style, CheckBox_Form_Style },
            { Label_Show_Hint, CheckBox_Show_Hint },
            { Label_UpDate, CheckBox_UpDate },
            { Label_checkPassword, CheckBox_checkPassword },
            { Label_English_Menu, CheckBox_English_Menu },
            { Label_Loader_AutoFilter, CheckBox_Loader_AutoFilter },
        };
        for (const auto& [label, box] : pairs)
            if (watched == label) {
                // Emits toggled just as a click on the box would, so storing and reporting need no
                // second copy here.
                box->toggle();
                // The toggled handler has already stored the new Show_Hint, so the tooltips are
                // built from the new state.
                if (label == Label_Show_Hint)
                    Apply_Own_Hints();
                // The release has done its work and goes no further to the label.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
