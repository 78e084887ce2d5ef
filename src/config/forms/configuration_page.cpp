#include "config/forms/configuration_page.h"
#include "config/cfg_page_editor.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/default_question.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/cfg_editor_rows.h"
#include "config/forms/cfg_page_layout.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include "platform/forms/named_controls.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{
constexpr auto Is_Label_Name = &CFG_Page_Layout::Is_Label_Name;
constexpr auto Is_Value_Edit = &CFG_Page_Layout::Is_Value_Edit;

// The timing editors that an injector picture covers.
const char* const Inject_Timing_Editors[]
    = { "Label_CFG_Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start", "Label_CFG_Inject_PWM",
          "Label_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle",
          "Label_CFG_Inject_PWM_Freq", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq",
          "Label_CFG_Inject_PWM_Accelerator", "Edit_CFG_Inject_PWM_Accelerator", "UpDown_CFG_Inject_PWM_Accelerator",
          "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto" };

// Captions whose language key is not the control's name.
const std::pair<const char*, const char*> Caption_Keys[] = {
    { "Label_CFG_PG_Preheating_Temp", "Label_CFG_PG_Preheating_TempGas" },
};

// Hint keys that do not follow the control's name.
const std::pair<const char*, const char*> Hint_Keys[] = {
    { "Label_CFG_Inject_Number", "Inject_Num_Hint" },
    { "Label_CFG_Inject_PWM_DutyCycle", "Inject_Duty_Hint" },
    { "Label_CFG_Inject_PWM_Freq", "Inject_Period_Hint" },
    { "Label_CFG_Inject_PWM_Accelerator", "Inject_PMC_Accelerator_Hint" },
    { "Label_CFG_Petrol_Pass_ON", "Petrol_Pass_Hint" },
    { "Label_CFG_Petrol_Filter_ON", "Petrol_Filter_Hint" },
    { "LabelCFG_Level_90", "Level_90_Hint" },
    { "RadioGroup_CFG_Check_Sensors1", "Check_Sensors1_Hint" },
    { "RadioGroup_CFG_Check_Sensors2", "Check_Sensors2_Hint" },
    { "Label_CFG_Influence_DifferentPressure", "Inf_Diff_Press_Hint" },
    { "Label_CFG_Influence_CollectorPressure", "Inf_Coll_Press_Hint" },
    { "Label_CFG_InflCollPress_Small", "Inf_Coll_Press_Small_Hint" },
    { "Label_CFG_InflCollPress_Big", "Inf_Coll_Press_Big_Hint" },
    { "Label_CFG_Influence_TempGas", "Inf_Temp_Gas_Hint" },
    { "Label_CFG_Influence_Lambda", "Inf_Lambda_Hint" },
    { "Label_CFG_Infl_Support", "Support_Hint" },
    { "Label_CFG_MAZDA_ON_Inject", "MAZDA_ON_Injection_Hint" },
    { "Label_CFG_MAZDA_Factor_Inject", "MAZDA_Factor_Injection_Hint" },
    { "Label_CFG_LANOS_ON_Inject", "LANOS_ON_Injection_Hint" },
    { "Label_CFG_Infl_RPM", "Infl_CollRPM_Hint" },
    { "Label_CFG_Support2", "Support_Hint" },
    { "Label_CFG_Infl_Smaller2", "Infl_Smaller_Hint" },
    { "Label_CFG_Infl_Bigger2", "Infl_Bigger_Hint" },
    { "Button_CFG_Infl_Clear", "Infl_Clear_Hint" },
    { "Button_CFG_Infl_Default", "Infl_Default_Hint" },
    { "Button_CFG_RPM_set", "RPM_set_Hint" },
    { "Button_CFG_RPM_Scaler", "RPM_Scaler_Hint" },
    { "Button_CFG_Lambda", "Liambda_Corr_Hint" },
    { "Button_CFG_User_View", "User_View_Hint" },
    { "Button_CFG_User_New", "User_New_Hint" },
    { "Button_CFG_Clear_Comments", "Clear_Comments_Hint" },
    { "Memo_Car_Comments", "Car_Comments_Hint" },
    { "GroupBox_IN_Comments", "Car_Comments_Hint" },
    { "Label_CFG_GP_RPM_Petrol", "GP_RPM_Petrol_Hint" },
    { "UpDown_CFG_Infl_CollPress_S0", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S1", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S2", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_S3", "Infl_CollPress_S_Hint" },
    { "UpDown_CFG_Infl_CollPress_B0", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B1", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B2", "Infl_CollPress_B_Hint" },
    { "UpDown_CFG_Infl_CollPress_B3", "Infl_CollPress_B_Hint" },
};

// Hot-key prefixes of the page's file buttons.
const std::pair<const char*, const char*> Button_Prefixes[] = {
    { "Button_CFG_Save", "\"S\" - " },
    { "Button_CFG_Load", "\"L\" - " },
    { "Button_CFG_Default", "\"D\" - " },
};

QString Stem_Of(const QString& name)
{
    static const char* const prefixes[] = { "Label_CFG_", "LabelCFG_", "CheckBox_CFG_", "RadioButton_CFG_", "Edit_CFG_",
        "UpDown_CFG_", "ComboBox_CFG_", "Button_CFG_", "Label_", "Edit_", "Button_" };
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p)))
            return name.mid(qsizetype(qstrlen(p)));
    return name;
}

QString Number_Text(double value)
{
    return QString::number(value, 'g', 10);
}

QString Scaled_Text(int value, int divisor)
{
    if (divisor <= 1)
        return QString::number(value);
    return Number_Text(double(value) / divisor);
}

} // namespace

// ------------------------------------------------------------------------------------------------------------
// Construction

Configuration_Page::Configuration_Page(Program_Variant program, QWidget* parent)
    : QWidget(parent)
    , Shown_By(program)
    , Services(&Idle_Services)
    , Idle_Services(program)
    , Layout(*this)
{
    setObjectName(QStringLiteral("TabSheet_Configuration"));
    Panel_CFG_Options_List = Layout.Panel_CFG_Options_List;
    Panel_CFG_Options = Layout.Panel_CFG_Options;
    Panel_CFG_Options_Help = Layout.Panel_CFG_Options_Help;
    Label_CFG_Help = Layout.Label_CFG_Help;
    Label_Car_File = Layout.Label_Car_File;
    Button_CFG_Receiv = Layout.Button_CFG_Receiv;
    Button_CFG_Transmitt = Layout.Button_CFG_Transmitt;
    Button_CFG_Save = Layout.Button_CFG_Save;
    Button_CFG_Load = Layout.Button_CFG_Load;
    Button_CFG_Default = Layout.Button_CFG_Default;
    Button_CFG_User_Password = Layout.Button_CFG_User_Password;
    Client_Panel = new CFG_Client_Panel(
        *this, [this](const QString& name) { return Control(name); }, *Label_Car_File);
    Client_Panel->Attach(Config, Services);
    Connect_Handlers();

    Options.Set_Order(true);
    for (QWidget* w : Layout.All_Controls())
        w->installEventFilter(this);
    // After the page's own filters, so that a typed number is applied before an arrow key steps from it.
    Associate_Value_Edits();
    CFG_Build_Options_List();
}

Configuration_Page::~Configuration_Page() = default;

QString Configuration_Page::Scaled_Text_Of(int value, int divisor)
{
    return Scaled_Text(value, divisor);
}

void Configuration_Page::Connect_Handlers()
{
    for (const auto& row : CFG_Editor_Rows()) {
        const QString editor = QLatin1String(row.Editor);
        QWidget* w = Control(editor);
        if (!w)
            continue;
        const CFG_Editor_Row* r = &row;
        switch (row.Kind) {
        case CFG_Editor_Kind::Up_Down:
            connect(static_cast<CFG_Up_Down*>(w), &CFG_Up_Down::Clicked, this, [this, r](bool up) {
                Last_Step_Up = up;
                Run_Row(*r);
            });
            break;
        case CFG_Editor_Kind::Check:
            connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this, r] { Run_Row(*r); });
            break;
        case CFG_Editor_Kind::Radio_On:
        case CFG_Editor_Kind::Radio_Off:
            connect(static_cast<QRadioButton*>(w), &QRadioButton::toggled, this, [this, r](bool on) {
                if (on)
                    Run_Row(*r);
            });
            break;
        case CFG_Editor_Kind::Combo:
            connect(static_cast<QComboBox*>(w), &QComboBox::textActivated, this, [this, r] { Run_Row(*r); });
            break;
        case CFG_Editor_Kind::Track_Bar:
            connect(static_cast<QSlider*>(w), &QSlider::valueChanged, this, [this, r] {
                if (!Filling)
                    Run_Row(*r);
            });
            break;
        }
    }
    // Polarity boxes and the petrol injection mode have rules of their own.
    connect(Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Plius")), &QCheckBox::toggled, this,
        [this] { Polarity_Clicked(true); });
    connect(Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus")), &QCheckBox::toggled, this,
        [this] { Polarity_Clicked(false); });
    for (const char* name :
        { "RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection" })
        connect(Control_As<QRadioButton>(QLatin1String(name)), &QRadioButton::toggled, this, [this](bool on) {
            if (on && !Filling)
                Petrol_Mode_Rule();
        });

    // Injector pictures while the type list is open.
    auto* inject_type = Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Inject_Type"));
    inject_type->view()->setMouseTracking(true);
    connect(inject_type->view(), &QAbstractItemView::entered, this,
        [this](const QModelIndex& index) { CFG_Show_Inject_Picture(index.row()); });
    inject_type->view()->installEventFilter(this);

    connect(Button_CFG_Receiv, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_ReceivClick);
    connect(Button_CFG_Transmitt, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_TransmittClick);
    connect(Button_CFG_Save, &QPushButton::clicked, Client_Panel, &CFG_Client_Panel::Button_CFG_SaveClick);
    connect(Button_CFG_Load, &QPushButton::clicked, Client_Panel, &CFG_Client_Panel::Button_CFG_LoadClick);
    connect(Button_CFG_Default, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_DefaultClick);
    Connect_Level_Handlers();

    // Car and owner data.
    Client_Panel->Connect();
    Client_Panel->File_Loaded = [this] { CFG_Show(); };
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find")), &QPushButton::toggled, this,
        [this](
            bool down) { Control(QStringLiteral("Edit_CFG_User_Find"))->setVisible(down && Options.Current() >= 16); });
    Connect_Extended_Handlers();
}

void Configuration_Page::Attach(
    Configuration_Class& configuration, std::unique_ptr<Configuration_Page_Services> services)
{
    Owned_Services = std::move(services);
    Attach(configuration, *Owned_Services);
}

void Configuration_Page::Attach(Configuration_Class& configuration, Configuration_Page_Services& services)
{
    Config = &configuration;
    Services = &services;
    Client_Panel->Attach(Config, Services);
    auto fill = [](QComboBox* combo, const QStringList& items) {
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(items);
    };
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_RPM_Source")), RPM_Source_List(Shown_By));
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Liambda_Type")), Lambda_Type_List());
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Inject_Type")), Injector_Type_List());
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Level_Type")), Level_Type_List(true));
    QStringList map_types;
    for (const auto& type : MAP_Sensor_Table())
        map_types << type.Name;
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Map_Type")), map_types);
    CFG_Color_Labels();
    CFG_Set_Level_LEDs({});
    Fill_Yellow_Wire_Items();
}

void Configuration_Page::Fill_Yellow_Wire_Items()
{
    auto* combo = Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_PG_Yellow_Wire"));
    const QSignalBlocker block(combo);
    combo->clear();
    for (int mode : Yellow_Wire_Modes) {
        const QString text = Services->Text(Yellow_Wire_Key(mode));
        combo->addItem(text.isEmpty() ? Yellow_Wire_Key(mode) : text, mode);
    }
    if (Config)
        CFG_Show_Yellow_Wire();
}

// ------------------------------------------------------------------------------------------------------------
// Language

QString Configuration_Page::Hint_Of(QWidget* w) const
{
    return w ? w->toolTip() : QString();
}

void Configuration_Page::Apply_Language()
{
    for (auto it = Layout.All_Controls().cbegin(); it != Layout.All_Controls().cend(); ++it) {
        const QString& name = it.key();
        QWidget* w = it.value();
        // The level mode's caption and hint follow the mode the controller reports; the language change shows
        // them again from that.
        if (name == QLatin1String("Label_CFG_Level_Mode"))
            continue;
        QString hint;
        for (const auto& [control, key] : Hint_Keys)
            if (name == QLatin1String(control))
                hint = Services->Text(QLatin1String(key));
        if (hint.isEmpty())
            hint = Services->Text(name + QStringLiteral("_Hint"));
        if (hint.isEmpty())
            hint = Services->Text(Stem_Of(name) + QStringLiteral("_Hint"));
        QString caption_key = name;
        for (const auto& [control, key] : Caption_Keys)
            if (name == QLatin1String(control))
                caption_key = QLatin1String(key);
        QString caption = Services->Text(caption_key);
        if (caption.isEmpty() && Is_Label_Name(name)) {
            // A caption label carries the text of its check box or radio button, else a short hint.
            for (const QString& other : Layout.Row_Controls(name))
                if (caption.isEmpty()
                    && (other.startsWith(QLatin1String("CheckBox_"))
                        || other.startsWith(QLatin1String("RadioButton_"))))
                    caption = Services->Text(other);
            if (caption.isEmpty() && hint.size() <= 40)
                caption = hint;
        }
        if (!caption.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
                label->setText(caption);
            else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
                button->setText(caption);
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                group->setTitle(caption);
        }
        for (const auto& [control, prefix] : Button_Prefixes)
            if (name == QLatin1String(control) && !hint.isEmpty())
                hint = QLatin1String(prefix) + hint;
        w->setToolTip(hint);
    }
    Panel_CFG_Options_List->setToolTip(Services->Text(QStringLiteral("Options_List_Hint")));
    Fill_Yellow_Wire_Items();
    // The order stays the one the last capability set-up chose (a basic controller keeps its basic list).
    CFG_Build_Options_List();
}

// ------------------------------------------------------------------------------------------------------------
// Options list and help line

void Configuration_Page::CFG_Options_List_Basic()
{
    Extended_Order_Chosen = false;
    Options.Set_Order(false);
    CFG_Build_Options_List();
}

void Configuration_Page::CFG_Options_List_Extended()
{
    Extended_Order_Chosen = true;
    Options.Set_Order(true);
    CFG_Build_Options_List();
}

void Configuration_Page::Show_Group(int n, bool show)
{
    const CFG_Option_Entry* entry = CFG_Option_Entry_Of(n);
    if (!entry)
        return;
    if (QWidget* group = Control(QLatin1String(entry->Group))) {
        // Texts and fonts may have changed since the group was last placed.
        if (show)
            Layout.Place_Group(group);
        group->setVisible(show);
    }
    if (n >= 13 && n <= 15)
        for (const char* name : CFG_Influence_Buttons())
            Control(QLatin1String(name))->setVisible(show);
    if (n >= 16 && n <= 18)
        for (const char* name : CFG_Client_Buttons()) {
            const bool search = QLatin1String(name) == QLatin1String("Edit_CFG_User_Find");
            const bool down = Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find"))->isChecked();
            Control(QLatin1String(name))->setVisible(show && (!search || down));
        }
}

void Configuration_Page::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout.Centre_Groups();
}

void Configuration_Page::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font of the window: the entries fit their rows again.
    if (event->type() == QEvent::FontChange)
        for (const auto& entry : CFG_Option_Entries())
            if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number)))
                Layout.Set_Entry_Text(label, label->property("Entry_Text").toString());
}

void Configuration_Page::CFG_Build_Options_List()
{
    Options.Set_Order(Extended_Order_Chosen);
    const CFG_List_Factors factors = CFG_List_Scale(Panel_CFG_Options_List->width(), Panel_CFG_Options_List->height());
    for (const auto& entry : CFG_Option_Entries()) {
        auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number));
        QString text = Services->Text(QLatin1String(entry.Text_Key));
        if (text.isEmpty())
            text = Caption_From_Name(QLatin1String(entry.Group));
        label->setProperty("Entry_Suffix", QLatin1String(entry.Text_Suffix));
        label->setProperty("Entry_Text", text);
        label->hide();
        Control(QStringLiteral("Image_CFG_%1_on").arg(entry.Number))->hide();
        Control(QStringLiteral("Image_CFG_%1_off").arg(entry.Number))->hide();
        Show_Group(entry.Number, false);
    }
    Layout.Fit_Options_List_Width();
    Layout.Centre_Groups();
    const bool maximised = window() && window()->isMaximized();
    const bool skin = Services->Skin_On();
    const CFG_Row_Bounds first = CFG_List_Row_Bounds(1, true, maximised, factors);
    const int picture_width = std::max(first.Width, Panel_CFG_Options_List->width() - 2 * first.Left);
    if (!skin)
        Layout.Draw_Options_Pictures(picture_width);
    int k = 1;
    for (int n : Options.Order()) {
        auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(n));
        auto* on = Control(QStringLiteral("Image_CFG_%1_on").arg(n));
        auto* off = Control(QStringLiteral("Image_CFG_%1_off").arg(n));
        const CFG_Row_Bounds lb = CFG_List_Row_Bounds(k, false, maximised, factors);
        const CFG_Row_Bounds pb = CFG_List_Row_Bounds(k, true, maximised, factors);
        // The text runs to the list's right edge.
        label->setGeometry(
            lb.Left, lb.Top, std::max(lb.Width, Panel_CFG_Options_List->width() - lb.Left - 8), lb.Height);
        Layout.Set_Entry_Text(label, label->property("Entry_Text").toString());
        on->setGeometry(pb.Left, pb.Top, picture_width, pb.Height);
        off->setGeometry(pb.Left, pb.Top, picture_width, pb.Height);
        label->show();
        label->raise();
        if (!skin)
            off->show();
        ++k;
    }
    Current_Shown = 0;
    if (!Options.Order().empty())
        CFG_Select_Option(Options.Order().front());
}

void Configuration_Page::CFG_Select_Option(int n)
{
    if (!CFG_Option_Entry_Of(n))
        return;
    const int current = Current_Shown;
    Show_Group(current, false);
    if (!Services->Skin_On()) {
        if (current) {
            Control(QStringLiteral("Image_CFG_%1_on").arg(current))->hide();
            if (Options.Position() >= 1
                && std::find(Options.Order().begin(), Options.Order().end(), current) != Options.Order().end())
                Control(QStringLiteral("Image_CFG_%1_off").arg(current))->show();
        }
        Control(QStringLiteral("Image_CFG_%1_on").arg(n))->show();
        Control(QStringLiteral("Image_CFG_%1_off").arg(n))->hide();
        Control(QStringLiteral("Label_CFG_%1").arg(n))->raise();
    }
    Options.Select(n);
    Current_Shown = n;
    Show_Group(n, true);
    CFG_Unhighlight_Labels();
    CFG_Show_Help(Panel_CFG_Options_List->toolTip());
    if (Services->RPM_Grid_In_Use()) {
        Control(QStringLiteral("GroupBox_CFG_CollPress"))->setVisible(false);
        Services->RPM_Grid_Show(n == 14);
    } else {
        Services->RPM_Grid_Show(false);
    }
}

void Configuration_Page::CFG_Option_Key(char c)
{
    if (const auto n = Options.Entry_For_Key(c))
        CFG_Select_Option(*n);
}

void Configuration_Page::CFG_Show_Help(const QString& text)
{
    CFG_Unhighlight_Labels();
    Label_CFG_Help->setText(text);
    if (Services->MiniCFG_Shown())
        Services->Set_MiniCFG_Help(text);
}

void Configuration_Page::CFG_Hover_Label(QLabel* label)
{
    CFG_Unhighlight_Labels();
    if (!label)
        return;
    label->setAutoFillBackground(true);
    Label_CFG_Help->setText(label->toolTip());
    if (Services->MiniCFG_Shown())
        Services->Set_MiniCFG_Help(label->toolTip());
}

void Configuration_Page::CFG_Unhighlight_Labels()
{
    for (QLabel* label : Layout.Labels())
        label->setAutoFillBackground(false);
}

void Configuration_Page::CFG_Color_Labels()
{
    const QColor colour = Services->Color_Item(54);
    for (QLabel* label : Layout.Labels()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    }
}

bool Configuration_Page::Step_UpDown_By_Key(int key, CFG_Up_Down* up_down)
{
    if (!up_down || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    up_down->Set_Position(up_down->Position() + (key == Qt::Key_Up ? 1 : -1));
    return true;
}

bool Configuration_Page::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    const QString name = w->objectName();
    if (event->type() == QEvent::Hide
        && watched == Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Inject_Type"))->view()) {
        CFG_Hide_Inject_Picture();
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter: {
        if (name.startsWith(QLatin1String("Button_")) || name.startsWith(QLatin1String("Memo_"))
            || name == QLatin1String("Edit_CFG_User_Find") || name == QLatin1String("GroupBox_IN_Comments")
            || (name.startsWith(QLatin1String("UpDown_")) && Options.Current() >= 13 && Options.Current() <= 15)) {
            CFG_Show_Help(w->toolTip());
        } else if (name == QLatin1String("Label_CFG_PG_Preheating")) {
            CFG_Show_Help(w->toolTip());
        } else if (Hover_Extended(w)) {
        } else if (QLabel* label = Layout.Row_Label_Of(w)) {
            CFG_Hover_Label(label);
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        // Entries of the options list.
        static const QRegularExpression entry(QStringLiteral("^(?:Label_CFG_|Image_CFG_)(\\d+)(?:_on|_off)?$"));
        const auto match = entry.match(name);
        if (match.hasMatch() && w->parentWidget() == Panel_CFG_Options_List) {
            CFG_Select_Option(match.captured(1).toInt());
            return true;
        }
        // A caption label toggles its check box, or ticks its radio button.
        if (Is_Label_Name(name)) {
            const QString stem = name.startsWith(QLatin1String("RadioGroup_"))
                ? QStringLiteral("RadioButton_CFG_") + name.mid(QStringLiteral("RadioGroup_CFG_").size())
                : QString();
            for (const QString& other : Layout.Row_Controls(name)) {
                if (other.startsWith(QLatin1String("CheckBox_"))) {
                    auto* box = Control_As<QCheckBox>(other);
                    if (box->isEnabled())
                        box->setChecked(!box->isChecked());
                    return true;
                }
                if (other.startsWith(QLatin1String("RadioButton_"))) {
                    auto* radio = Control_As<QRadioButton>(other);
                    if (radio->isEnabled() && !radio->isChecked())
                        radio->setChecked(true);
                    return true;
                }
            }
        }
        if (name == QLatin1String("Image_CFG_Polarity")) {
            auto* plus = Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Plius"));
            auto* minus = Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus"));
            (plus->isChecked() ? minus : plus)->setChecked(true);
            return true;
        }
        if (name == QLatin1String("Image_CFG_Plius") || name == QLatin1String("Image_CFG_Minus")) {
            auto* box = Control_As<QCheckBox>(name == QLatin1String("Image_CFG_Plius")
                    ? QStringLiteral("CheckBox_CFG_Polarity_Plius")
                    : QStringLiteral("CheckBox_CFG_Polarity_Minus"));
            if (!box->isChecked())
                box->setChecked(true);
            return true;
        }
        // A click in a read-only value edit gives the page the keys, so the arrows move through the list.
        if (auto* edit = qobject_cast<QLineEdit*>(w);
            edit && edit->isReadOnly() && Is_Value_Edit(name) && !Services->MiniCFG_Shown())
            setFocus();
        break;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const CFG_Client_Field* field = CFG_Client_Field_Of(name)) {
            const bool next = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Down;
            const char* target = next ? field->Next : key->key() == Qt::Key_Up ? field->Previous : "";
            if (QLabel* label = Layout.Row_Label_Of(w))
                CFG_Hover_Label(label);
            if (*target) {
                Control(QLatin1String(target))->setFocus();
                return true;
            }
            break;
        }
        // Arrow keys in a value edit step its up-down and run its member.
        if (Is_Value_Edit(name)) {
            const QString up_down_name = QStringLiteral("UpDown_") + name.mid(5);
            auto* up_down = Up_Down(up_down_name);
            const CFG_Editor_Row* row = CFG_Editor_Row_Of(up_down_name.toLatin1().constData());
            if (up_down && row && up_down->isEnabled()) {
                // Sensitivity, filter and frequency only re-apply their value with the key's direction.
                const bool in_place = row->Rule == CFG_Rule::RPM_Sensitiv || row->Rule == CFG_Rule::PWM_Freq
                    || up_down_name == QLatin1String("UpDown_CFG_RPM_Filter");
                if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                    Last_Step_Up = key->key() == Qt::Key_Up;
                    if (!in_place)
                        Step_UpDown_By_Key(key->key(), up_down);
                    Run_Row(*row);
                    if (row->Rule == CFG_Rule::PWM_Freq)
                        CFG_Mark_Non_Defaults();
                    return true;
                }
            }
        }
        break;
    }
    case QEvent::FocusIn:
        if (CFG_Client_Field_Of(name))
            if (QLabel* label = Layout.Row_Label_Of(w))
                CFG_Hover_Label(label);
        if (name == QLatin1String("CheckBox_CFG_PG_Preheating"))
            Control(QStringLiteral("Label_CFG_PG_Preheating"))->show();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------------------------------------
// Small helpers

void Configuration_Page::Set_Edit(const QString& name, const QString& text)
{
    if (auto* edit = Control_As<QLineEdit>(name))
        edit->setText(text);
}

void Configuration_Page::Set_Enabled(const QString& name, bool on)
{
    if (QWidget* w = Control(name))
        w->setEnabled(on);
}

void Configuration_Page::Set_Checked(const QString& name, bool on)
{
    if (auto* box = Control_As<QAbstractButton>(name))
        box->setChecked(on);
}

bool Configuration_Page::Checked(const QString& name) const
{
    auto* box = Control_As<QAbstractButton>(name);
    return box && box->isChecked();
}

// The control's own enabled state: the page as a whole may be disabled while no controller is connected.
bool Configuration_Page::Own_Enabled(const QString& name) const
{
    for (const QWidget* w = Control(name); w && w != this; w = w->parentWidget())
        if (w->testAttribute(Qt::WA_ForceDisabled))
            return false;
    return Control(name) != nullptr;
}

void Configuration_Page::Send(int code)
{
    // Nothing goes to the link while the page is being filled.
    if (code <= 0 || !CFG_Changes_Enabled)
        return;
    Services->Transmit_Item_Now(code);
}

void Configuration_Page::Set_And_Run(const char* up_down, int position)
{
    auto* u = Up_Down(QLatin1String(up_down));
    const CFG_Editor_Row* row = CFG_Editor_Row_Of(up_down);
    if (!u || !row)
        return;
    u->Set_Position(position);
    Run_Row(*row);
}

void Configuration_Page::Enable_By_Capability(const QString& capability, std::initializer_list<const char*> names)
{
    const bool on = Services->Capability(capability);
    for (const char* name : names)
        Set_Enabled(QLatin1String(name), on);
}

// ------------------------------------------------------------------------------------------------------------
// The change-handler family

QString Configuration_Page::Row_Text(const CFG_Editor_Row& row, int value) const
{
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    if (!d)
        return QString::number(value);
    if (row.Rule == CFG_Rule::Lambda_Support)
        return Number_Text(Lambda_Support_Display(value, Config ? Config->Liambda_Type : QString(),
            QLatin1String(row.Key) == QLatin1String("Supp_Lambda") && Services->Power_Input()));
    if (row.Rule == CFG_Rule::Level_Threshold)
        return Format_Fixed(value * 5.0 / 1023.0, 4, 2);
    return Scaled_Text(value, d->Divisor);
}

void Configuration_Page::Show_Row_Value(const CFG_Editor_Row& row, int value)
{
    if (!*row.Shown || !Find_Member(QLatin1String(row.Key)))
        return;
    Set_Edit(QLatin1String(row.Shown), Row_Text(row, value));
}

QString Configuration_Page::Up_Down_Text(const QString& up_down, int position) const
{
    const QByteArray name = up_down.toLatin1();
    if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(name.constData())) {
        switch (row->Rule) {
        case CFG_Rule::PWM_Duty:
        case CFG_Rule::Num_Save_Map:
        case CFG_Rule::Service_Time:
        case CFG_Rule::Service_Speed:
        case CFG_Rule::Inject_Num:
            return QString::number(position);
        case CFG_Rule::PWM_Freq:
            return Format_PWM_Freq(position, Services->Firmware_Version());
        case CFG_Rule::Period_Save_Map:
            return QString::number(Services->Defaults().Period_Packed ? position * 100 : position);
        default:
            return *row->Shown ? Row_Text(*row, position) : QString();
        }
    }
    if (up_down == QLatin1String("UpDown_CFG_Infl_CollPress"))
        return Scaled_Text(position, 100);
    if (up_down == QLatin1String("UpDown_CFG_Level_Etalon"))
        return Level_Etalon_Text(position);
    return {};
}

void Configuration_Page::Associate_Value_Edits()
{
    // A value edit followed by its up-down in a row of the layout.
    for (const auto& layout : CFG_Group_Layouts())
        for (const char* row_text : layout.Rows) {
            const QStringList names = QString::fromLatin1(row_text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < names.size(); ++i) {
                const QString& up_down_name = names[i + 1];
                auto* edit = Control_As<QLineEdit>(names[i]);
                auto* up_down = Up_Down(up_down_name);
                if (!edit || !up_down || !Is_Value_Edit(names[i]) || Up_Down_Text(up_down_name, 0).isEmpty())
                    continue;
                // A row that shows its value in another edit keeps this one as it is.
                const QByteArray key = up_down_name.toLatin1();
                if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(key.constData());
                    row && *row->Shown && names[i] != QLatin1String(row->Shown))
                    continue;
                up_down->Associate(
                    edit, [this, up_down_name](int position) { return Up_Down_Text(up_down_name, position); });
            }
        }
}

void Configuration_Page::Apply_Push(const CFG_Editor_Row& row)
{
    auto* self = Up_Down(QLatin1String(row.Editor));
    auto* other = Up_Down(QLatin1String(row.Push));
    const CFG_Editor_Row* other_row = CFG_Editor_Row_Of(row.Push);
    if (!self || !other || !other_row)
        return;
    // A step can only reach the other's position; a typed value can pass it, and pushes it the same way.
    const int gap = row.Push_Direction * (other->Position() - self->Position());
    if (gap != 0 && !(self->Typed() && gap < 0))
        return;
    other->Set_Position(self->Position() + row.Push_Direction * other->Increment());
    if (const Member_Descriptor* d = Find_Member(QLatin1String(other_row->Key))) {
        Set_Member_Int(*Config, *d, other->Position());
        Show_Row_Value(*other_row, other->Position());
    }
}

void Configuration_Page::Member_Changed(const QString& editor)
{
    if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(editor.toLatin1().constData()))
        Run_Row(*row);
}

void Configuration_Page::CFG_PG_Pressure_Changed()
{
    Member_Changed(QStringLiteral("UpDown_CFG_PG_Pressure"));
}
void Configuration_Page::CFG_GP_Pressure_Changed()
{
    Member_Changed(QStringLiteral("UpDown_CFG_GP_Pressure"));
}
void Configuration_Page::CFG_PG_Time_Changed()
{
    Member_Changed(QStringLiteral("UpDown_CFG_PG_Time"));
}
void Configuration_Page::CFG_GP_Time_Changed()
{
    Member_Changed(QStringLiteral("UpDown_CFG_GP_Time"));
}
void Configuration_Page::CFG_Pressure_1_Bar_Changed()
{
    Member_Changed(QStringLiteral("UpDown_CFG_Pressure_1_Bar"));
}

// Rows whose whole handling is their own; true when the row was handled.
bool Configuration_Page::Run_Special(const CFG_Editor_Row& row)
{
    Configuration_Class& cfg = *Config;
    const int firmware = Services->Firmware_Version();
    auto* combo = Control_As<QComboBox>(QLatin1String(row.Editor));
    auto* up_down = Up_Down(QLatin1String(row.Editor));
    if (Run_Extended_Special(row))
        return true;
    // A combo text that is not one of its options gets the stored text back; the rest runs with that.
    auto checked_text = [&](const QStringList& options, const QString& stored) {
        QString text = combo->currentText();
        if (Option_Index(text, options) == 0) {
            const QSignalBlocker block(combo);
            combo->setCurrentText(stored);
            text = stored;
        }
        return text;
    };
    switch (row.Rule) {
    case CFG_Rule::RPM_Source: {
        cfg.RPM_Source = checked_text(RPM_Source_List(Shown_By), cfg.RPM_Source);
        if (CFG_Changes_Enabled)
            Services->Transmit_Item_Now_Direct(69);
        Services->RPM_Editors_Changed();
        return true;
    }
    case CFG_Rule::Liambda_Type: {
        cfg.Liambda_Type = checked_text(Lambda_Type_List(), cfg.Liambda_Type);
        CFG_Apply_Lambda_Type(cfg);
        Services->Lambda_Type_Applied();
        Member_Changed(QStringLiteral("UpDown_CFG_Support_Lambda"));
        return true;
    }
    case CFG_Rule::Map_Type:
        CFG_Select_MAP_Sensor(combo->currentText());
        return true;
    case CFG_Rule::Inject_Type: {
        const QString stored = cfg.Inject_Type;
        const QString text = checked_text(Injector_Type_List(), stored);
        if (text != stored && !stored.isEmpty() && Services->Main_Window_Shown() && CFG_Changes_Enabled)
            Services->Show_Message(7, QStringLiteral("Error_MSG_Run_ACB"), 0x0000FF);
        cfg.Inject_Type = text;
        CFG_Default_Inject_Timing(cfg, firmware);
        CFG_Apply_Injector_Type();
        Send(70);
        CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Level_Type:
        Level_Type_Rule(combo->currentText());
        return true;
    case CFG_Rule::Inject_Num: {
        up_down->Set_Position(CFG_Cylinder_Step(up_down->Position(), cfg.Inject_Num));
        cfg.Inject_Num = up_down->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Inject_Num"), QString::number(cfg.Inject_Num));
        CFG_Apply_Cylinder_Count();
        Send(70);
        return true;
    }
    case CFG_Rule::PWM_Duty: {
        auto* duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
        cfg.Inject_Duty = PWM_Duty_From_Percent(duty->Position(), cfg.Inject_Period, firmware);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_DutyCycle"), QString::number(duty->Position()));
        Send(73);
        CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::PWM_Freq: {
        cfg.Inject_Period = up_down->Position();
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Freq"), Format_PWM_Freq(cfg.Inject_Period, firmware));
        auto* duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
        cfg.Inject_Duty = PWM_Duty_From_Percent(duty->Position(), cfg.Inject_Period, firmware);
        Send(73);
        CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Period_Save_Map: {
        const int p = up_down->Position();
        if (Services->Defaults().Period_Packed) {
            cfg.Period_Save_Map = (cfg.Period_Save_Map & 0xF0) | (p & 0x0F);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(p * 100));
        } else {
            cfg.Period_Save_Map = p;
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(p));
        }
        Send(79);
        return true;
    }
    case CFG_Rule::Num_Save_Map: {
        const int p = up_down->Position();
        cfg.Period_Save_Map = p * 16 + (cfg.Period_Save_Map & 15);
        Set_Edit(QStringLiteral("Edit_CFG_Num_Save_Map"), QString::number(p));
        return true;
    }
    case CFG_Rule::Gas_Type: {
        if (CFG_Changes_Enabled) {
            const bool lpg = Checked(QStringLiteral("RadioButton_CFG_LPG"));
            cfg.LPG_on = lpg;
            CFG_Set_All_Infl_CollPress(lpg ? 20 : 0);
            if (lpg)
                Set_Edit(QStringLiteral("Edit_CFG_Infl_CollPress"), Number_Text(0.2));
            Set_And_Run("UpDown_CFG_Infl_TempGas_S", lpg ? 10 : 20);
            Set_And_Run("UpDown_CFG_Infl_TempGas_B", lpg ? 5 : 20);
            if (lpg)
                Set_Checked(QStringLiteral("CheckBox_CFG_CNG_Variator"), false);
            Services->Gas_Type_Applied(lpg);
            Set_Enabled(QStringLiteral("CheckBox_CFG_CNG_Variator"), !lpg);
            Set_Enabled(QStringLiteral("Label_CFG_CNG_Variator"), !lpg);
            Send(92);
        }
        CFG_Mark_Non_Defaults();
        return true;
    }
    case CFG_Rule::Variator: {
        cfg.CNG_Variator = Checked(QStringLiteral("CheckBox_CFG_CNG_Variator"));
        CFG_Apply_Cylinder_Count();
        Services->Variator_Applied(cfg.CNG_Variator);
        cfg.PG_Time = cfg.CNG_Variator ? 0 : 20;
        Up_Down(QStringLiteral("UpDown_CFG_PG_Time"))->Set_Position(cfg.PG_Time);
        Set_Edit(QStringLiteral("Edit_CFG_PG_Time"), Scaled_Text(cfg.PG_Time, 10));
        Send(92);
        return true;
    }
    case CFG_Rule::Level_Threshold:
        // The software sensor measures consumption: its thresholds are not the fitter's.
        return Level_Software();
    case CFG_Rule::Level_Invert:
        // The LEDs read the check box.
        CFG_Show_Level_LEDs();
        return false;
    default:
        return false;
    }
}

void Configuration_Page::Run_Row(const CFG_Editor_Row& row)
{
    if (!Config)
        return;
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    QWidget* w = Control(QLatin1String(row.Editor));
    if (!d || !w)
        return;
    if (Run_Special(row))
        return;
    Configuration_Class& cfg = *Config;
    int code = row.Code < 0 ? d->Code : row.Code;
    int value = 0;
    switch (row.Kind) {
    case CFG_Editor_Kind::Up_Down:
        value = static_cast<CFG_Up_Down*>(w)->Position();
        break;
    case CFG_Editor_Kind::Check:
    case CFG_Editor_Kind::Radio_On:
        value = static_cast<QAbstractButton*>(w)->isChecked() ? 1 : 0;
        break;
    case CFG_Editor_Kind::Radio_Off:
        value = static_cast<QAbstractButton*>(w)->isChecked() ? 0 : 1;
        break;
    case CFG_Editor_Kind::Track_Bar:
        value = static_cast<QSlider*>(w)->value();
        break;
    case CFG_Editor_Kind::Combo:
        return;
    }

    // Rules that act before the value is stored.
    if (*row.Push)
        Apply_Push(row);
    if (row.Rule == CFG_Rule::PG_RPM) {
        auto* idle = Up_Down(QStringLiteral("UpDown_CFG_GP_RPM_Petrol_Idle"));
        if (cfg.GP_RPM_Petrol_Idle_ON && idle->Position() >= value) {
            idle->Set_Position(value - 100);
            cfg.GP_RPM_Petrol_Idle = idle->Position();
            Set_Edit(QStringLiteral("Edit_CFG_GP_RPM_Petrol_Idle"), QString::number(idle->Position()));
        }
        code = cfg.GP_RPM_Petrol_Idle_ON && Own_Enabled(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle")) ? 159 : 67;
    }

    Set_Member_Int(cfg, *d, value);
    Show_Row_Value(row, value);

    // Linked rules.
    switch (row.Rule) {
    case CFG_Rule::PG_Pressure:
        if (cfg.PG_Pressure - 1 < cfg.GP_Pressure) {
            Up_Down(QStringLiteral("UpDown_CFG_GP_Pressure"))->Set_Position(cfg.PG_Pressure - 1);
            CFG_GP_Pressure_Changed();
        }
        break;
    case CFG_Rule::GP_Pressure:
        if (cfg.PG_Pressure - 1 < cfg.GP_Pressure) {
            Up_Down(QStringLiteral("UpDown_CFG_PG_Pressure"))->Set_Position(cfg.GP_Pressure + 1);
            CFG_PG_Pressure_Changed();
        }
        break;
    case CFG_Rule::RPM_Sensitiv: {
        auto* u = static_cast<CFG_Up_Down*>(w);
        if (u->Position() == 10)
            u->Set_Increment(Last_Step_Up ? 10 : 1);
        else if (u->Position() == 300)
            u->Set_Increment(Last_Step_Up ? 50 : 10);
        else if (u->Typed())
            // A typed value lands inside a band: the arrows step as they do there.
            u->Set_Increment(u->Position() < 10 ? 1 : u->Position() < 300 ? 10 : 50);
        Services->RPM_Editors_Changed();
        break;
    }
    case CFG_Rule::RPM_AutoFilter:
        if (Own_Enabled(QStringLiteral("Label_CFG_RPM_AutoFilter"))) {
            for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
                Set_Enabled(QLatin1String(name), !cfg.RPM_AutoFilter);
        } else {
            code = 0;
        }
        Services->RPM_Editors_Changed();
        break;
    case CFG_Rule::RPM_Virtual:
        CFG_Enable_RPM_Sensitivity_Group(!cfg.RPM_Virtual);
        if (cfg.RPM_Virtual) {
            CFG_Set_All_Infl_CollPress(cfg.LPG_on ? 20 : 0);
        } else {
            Enable_By_Capability(QStringLiteral("RPM_Sensitivity"),
                { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv" });
        }
        {
            // The caption names the virtual scaler also with the option; the hint tells what the firmware offers.
            const bool capable = Services->Capability(QStringLiteral("RPM_Sensitivity"));
            const bool v = cfg.RPM_Virtual || !capable;
            auto* scaler = Control_As<QPushButton>(QStringLiteral("Button_CFG_RPM_Scaler"));
            const QString caption = Services->Text(
                v ? QStringLiteral("Button_CFG_RPM_Scaler_V") : QStringLiteral("Button_CFG_RPM_Scaler"));
            if (!caption.isEmpty())
                scaler->setText(caption);
            scaler->setToolTip(Wrap_Hint_Text(
                Services->Text(capable ? QStringLiteral("RPM_Scaler_Hint") : QStringLiteral("RPM_Scaler_V_Hint")), 30));
        }
        break;
    case CFG_Rule::Auto_Corr_Map:
        if (cfg.Auto_Corr_MAP)
            Set_Checked(QStringLiteral("CheckBox_CFG_Save_Map"), true);
        break;
    case CFG_Rule::Pressure_1_Bar:
        CFG_Show_MAP_Type();
        break;
    case CFG_Rule::Liambda_Sensor:
        Services->Lambda_Sensor_Applied(cfg.Liambda_Sensor);
        break;
    case CFG_Rule::Sensor_OFF:
        CFG_Enable_Sensor_Editors(!cfg.Sensor_OFF);
        break;
    case CFG_Rule::PG_Preheating:
        CFG_Enable_Preheating(cfg.PG_Preheating);
        break;
    case CFG_Rule::GP_RPM_Temp:
        CFG_Enable_GP_RPM_Editors(cfg.GP_RPM_Temp);
        break;
    case CFG_Rule::Petrol_Filter_ON:
        CFG_Enable_Petrol_Filter_Editors(cfg.Petrol_Filter_ON);
        break;
    case CFG_Rule::Petrol_Pass_ON:
        Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"))->Set_Increment(cfg.Petrol_Pass_ON ? 2 : 1);
        Services->Petrol_Pass_Applied(cfg.Petrol_Pass_ON);
        break;
    case CFG_Rule::Inject_Start:
        cfg.Inject_Start_2 = cfg.Inject_Start;
        break;
    case CFG_Rule::Inject_Auto:
        Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), cfg.Inject_Auto);
        Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), cfg.Inject_Auto);
        break;
    case CFG_Rule::Inject_Corr:
        CFG_Enable_Inject_Corr(cfg.Inject_Corr);
        break;
    case CFG_Rule::Inject_PMC:
        Send(code);
        code = 0;
        if (Services->Main_Window_Shown() && CFG_Changes_Enabled) {
            Services->Injector_Type_Applied();
            Services->Show_Message(7, QStringLiteral("Error_MSG_Run_ACB"), 0x0000FF);
        }
        break;
    case CFG_Rule::Level_Threshold:
        CFG_Show_Level_LEDs();
        code = 83 + (QLatin1String(row.Key).back().toLatin1() - '0');
        break;
    case CFG_Rule::GP_Pressure_High_ON:
        CFG_Enable_GP_Pressure_High(cfg.GP_Pressure_High_ON);
        break;
    case CFG_Rule::Enrichment_Petrol:
        CFG_Enable_Enrichment_Petrol(cfg.Enrichment_Petrol_ON);
        break;
    case CFG_Rule::GP_Cut_Off_ON:
        CFG_Enable_GP_Cut_Off_Time(cfg.GP_Cut_Off_Mode_Time_ON);
        break;
    case CFG_Rule::Blow_Off_ON:
        CFG_Enable_Blow_Off(cfg.Blow_Off_Mode_ON);
        break;
    default:
        Run_Extended_Rule(row, code);
        break;
    }

    if (row.Direct) {
        if (CFG_Changes_Enabled && code > 0)
            Services->Transmit_Item_Now_Direct(code);
    } else {
        Send(code);
    }
    if (row.Recolour)
        CFG_Mark_Non_Defaults();
}

// ------------------------------------------------------------------------------------------------------------
// Linked rules of the groups

void Configuration_Page::CFG_Select_MAP_Sensor(const QString& name)
{
    if (!Config)
        return;
    if (name == MAP_Sensor_Table()[1].Name)
        return;
    if (const auto value = CFG_MAP_Type_Value(name)) {
        Up_Down(QStringLiteral("UpDown_CFG_Pressure_1_Bar"))->Set_Position(*value);
        CFG_Pressure_1_Bar_Changed();
        return;
    }
    CFG_Show_MAP_Type();
}

void Configuration_Page::CFG_Show_MAP_Type()
{
    if (!Config)
        return;
    auto* combo = Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Map_Type"));
    const QSignalBlocker block(combo);
    combo->setCurrentText(CFG_MAP_Type_Name(Config->Pressure_1_Bar));
}

void Configuration_Page::CFG_Set_Cylinder_Count(int n)
{
    if (!Config)
        return;
    auto* up_down = Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"));
    const bool fixed = CFG_Cylinders_Fixed(Services->Firmware_Version());
    Config->Inject_Num = fixed ? 4 : n;
    up_down->setEnabled(!fixed);
    up_down->Set_Position(Config->Inject_Num);
    Set_Edit(QStringLiteral("Edit_CFG_Inject_Num"), QString::number(Config->Inject_Num));
}

void Configuration_Page::CFG_Apply_Cylinder_Count()
{
    if (!Config)
        return;
    Services->Cylinder_Count_Applied(Config->Inject_Num, Config->MonoInject);
}

void Configuration_Page::CFG_Apply_Injector_Type()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    const int firmware = Services->Firmware_Version();
    CFG_Changes_Enabled = false;
    Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Freq"))->Set_Increment(firmware < 400 ? 1 : 10);
    const bool another = Option_Index(cfg.Inject_Type, Injector_Type_List()) == Injector_Type_Another;
    const char* const timing[] = { "Label_CFG_Inject_Start", "Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start",
        "Label_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle",
        "Label_CFG_Inject_PWM_Freq", "Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq" };
    const char* const accelerator[] = { "Label_CFG_Inject_PWM_Accelerator", "Edit_CFG_Inject_PWM_Accelerator",
        "UpDown_CFG_Inject_PWM_Accelerator" };
    auto* start = Up_Down(QStringLiteral("UpDown_CFG_Inject_Start"));
    auto* duty = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_DutyCycle"));
    auto* freq = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Freq"));
    auto* accel = Up_Down(QStringLiteral("UpDown_CFG_Inject_PWM_Accelerator"));
    auto* inject_auto = Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Inject_Auto"));
    if (!another) {
        // A type of the table: its timing is fixed, the editors show 0 and stay locked.
        const bool reduced = Services->KR_Model();
        inject_auto->setEnabled(!reduced && Services->Capability(QStringLiteral("Inject_Auto")));
        Set_Enabled(QStringLiteral("Label_CFG_Inject_Auto"), inject_auto->isEnabled());
        cfg.Inject_Start = cfg.Inject_Start_2 = cfg.Inject_Duty = cfg.Inject_Period = 0;
        for (auto* u : { start, duty, freq, accel })
            u->Set_Position(0);
        for (const char* edit : { "Edit_CFG_Inject_Start", "Edit_CFG_Inject_PWM_DutyCycle", "Edit_CFG_Inject_PWM_Freq",
                 "Edit_CFG_Inject_PWM_Accelerator" })
            Set_Edit(QLatin1String(edit), QStringLiteral("0"));
        for (const char* name : timing)
            Set_Enabled(QLatin1String(name), false);
        for (const char* name : accelerator)
            Set_Enabled(QLatin1String(name), false);
        CFG_Apply_Injector_Type_Timing(cfg, firmware);
    } else {
        for (const char* name : timing)
            Set_Enabled(QLatin1String(name), true);
        start->Set_Position(cfg.Inject_Start);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_Start"), QString::number(cfg.Inject_Start));
        freq->Set_Position(cfg.Inject_Period);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Freq"), Format_PWM_Freq(cfg.Inject_Period, firmware));
        const int percent = Get_PWM_Duty_Percent(cfg.Inject_Duty, cfg.Inject_Period, firmware);
        duty->Set_Position(percent);
        Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_DutyCycle"), QString::number(percent));
        const bool has_accelerator = Own_Enabled(QStringLiteral("Label_CFG_Inject_PMC"));
        for (const char* name : accelerator)
            Set_Enabled(QLatin1String(name), has_accelerator);
        if (has_accelerator) {
            accel->Set_Position(cfg.Inject_Accelerator);
            Set_Edit(QStringLiteral("Edit_CFG_Inject_PWM_Accelerator"), QString::number(cfg.Inject_Accelerator));
        }
        {
            const QSignalBlocker block(inject_auto);
            inject_auto->setChecked(false);
        }
        cfg.Inject_Auto = false;
        inject_auto->setEnabled(false);
        Set_Enabled(QStringLiteral("Label_CFG_Inject_Auto"), false);
        Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), false);
        Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), false);
    }
    Services->Injector_Type_Applied();
    CFG_Changes_Enabled = true;
}

void Configuration_Page::CFG_Show_Inject_Picture(int index)
{
    const QStringList& types = Injector_Type_List();
    QPixmap picture;
    if (index >= 0 && index < types.size() && !types[index].contains(QLatin1Char('/'))
        && !Services->Program_Folder().isEmpty()) {
        const QString path = QDir(Services->Program_Folder())
                                 .filePath(QStringLiteral("Injectors/") + types[index] + QStringLiteral(".jpg"));
        if (QFileInfo::exists(path))
            picture.load(path);
    }
    auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Inject_Type"));
    if (picture.isNull()) {
        CFG_Hide_Inject_Picture();
        return;
    }
    image->setPixmap(picture.scaled(image->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->show();
    for (const char* name : Inject_Timing_Editors)
        Control(QLatin1String(name))->hide();
}

void Configuration_Page::CFG_Hide_Inject_Picture()
{
    Control(QStringLiteral("Image_CFG_Inject_Type"))->hide();
    for (const char* name : Inject_Timing_Editors)
        Control(QLatin1String(name))->show();
}

void Configuration_Page::CFG_Enable_Sensor_Editors(bool e)
{
    if (!Config)
        return;
    const char* const sensor_rows[] = { "Label_CFG_Influence_DifferentPressure", "Edit_CFG_Influence_DifferentPressure",
        "UpDown_CFG_Influence_DifferentPressure", "Edit_CFG_Support_DifferentPressure",
        "UpDown_CFG_Support_DifferentPressure", "Label_CFG_Influence_CollectorPressure",
        "Label_CFG_InflCollPress_Small", "Label_CFG_InflCollPress_Big", "Edit_CFG_Influence_CollectorPressure",
        "UpDown_CFG_Influence_CollectorPressure", "Edit_CFG_Influence_CollectorPressure_Big",
        "UpDown_CFG_Influence_CollectorPressure_Big", "Edit_CFG_Support_CollectorPressure",
        "UpDown_CFG_Support_CollectorPressure", "Label_CFG_Influence_TempGas", "Edit_CFG_Influence_TempGas",
        "UpDown_CFG_Influence_TempGas", "Edit_CFG_Support_TempGas", "UpDown_CFG_Support_TempGas", "Label_CFG_PG_Temper",
        "Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper", "Label_CFG_Infl_RPM", "GroupBox_CFG_CollPress_RPM_S",
        "GroupBox_CFG_CollPress_RPM_B", "Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L",
        "Edit_CFG_RPM_CollPress_2R", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R",
        "Edit_CFG_RPM_CollPress_4R", "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2",
        "UpDown_CFG_RPM_CollPress_3", "UpDown_CFG_Supp_CollPress", "CheckBox_CFG_PG_Preheating",
        "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating", "Label_CFG_GP_TempVap",
        "Edit_CFG_GP_TempVap", "UpDown_CFG_GP_TempVap" };
    for (const char* name : sensor_rows)
        Set_Enabled(QLatin1String(name), e);
    for (int i = 0; i < 4; ++i)
        for (const char* side : { "S", "B" }) {
            Set_Enabled(QStringLiteral("Edit_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
            Set_Enabled(QStringLiteral("UpDown_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
        }
    if (e) {
        const bool preheating = Config->PG_Preheating && Services->Capability(QStringLiteral("Preheating"));
        Set_Enabled(QStringLiteral("Edit_CFG_PG_Preheating"), preheating);
        Set_Enabled(QStringLiteral("UpDown_CFG_PG_Preheating"), preheating);
        Enable_By_Capability(QStringLiteral("Inject_Auto"), { "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto" });
    } else {
        for (const char* name : { "CheckBox_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto" })
            Set_Enabled(QLatin1String(name), false);
    }
    const bool reduced = Services->KR_Model();
    const bool blow_off = e && !reduced && Services->Capability(QStringLiteral("Blow_Off"));
    for (const char* name : { "CheckBox_CFG_GP_Pressure_High", "CheckBox_CFG_BO_On", "Label_CFG_BO_On" })
        Set_Enabled(QLatin1String(name), blow_off);
    if (reduced) {
        for (const char* name : { "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating",
                 "UpDown_CFG_PG_Preheating" })
            Set_Enabled(QLatin1String(name), false);
        e = false;
    }
    const char* const pressure_rows[] = { "Label_CFG_PG_Pressure", "Edit_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure",
        "Label_CFG_GP_Pressure", "Edit_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure", "Label_CFG_SaveMap_TempVap",
        "Edit_CFG_SaveMap_TempVap", "UpDown_CFG_SaveMap_TempVap", "Edit_CFG_Infl_DiffPress_S",
        "UpDown_CFG_Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_B", "UpDown_CFG_Infl_DiffPress_B",
        "Edit_CFG_Supp_DiffPress", "UpDown_CFG_Supp_DiffPress", "Edit_CFG_Infl_TempGas_S", "UpDown_CFG_Infl_TempGas_S",
        "Edit_CFG_Infl_TempGas_B", "UpDown_CFG_Infl_TempGas_B", "Edit_CFG_Supp_TempGas", "UpDown_CFG_Supp_TempGas" };
    for (const char* name : pressure_rows)
        Set_Enabled(QLatin1String(name), e);
}

void Configuration_Page::CFG_Draw_Polarity(bool plus)
{
    auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Polarity"));
    QPixmap pixmap(image->size());
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::red, 3));
    const int high = plus ? 10 : 40;
    const int low = plus ? 40 : 10;
    const QPoint points[]
        = { { 0, low }, { 30, low }, { 30, high }, { 50, high }, { 50, low }, { image->width(), low } };
    p.drawPolyline(points, 6);
    p.end();
    image->setPixmap(pixmap);
    for (bool sign_plus : { true, false }) {
        auto* sign
            = Control_As<QLabel>(sign_plus ? QStringLiteral("Image_CFG_Plius") : QStringLiteral("Image_CFG_Minus"));
        QPixmap s(sign->size());
        s.fill(Services->Button_Face_Color());
        QPainter q(&s);
        q.setPen(QPen(sign->isEnabled() ? Qt::black : Qt::gray, 3));
        q.drawLine(0, 7, 14, 7);
        if (sign_plus)
            q.drawLine(7, 0, 7, 14);
        q.end();
        sign->setPixmap(s);
    }
}

void Configuration_Page::Polarity_Clicked(bool plus)
{
    if (Filling || !Config)
        return;
    auto* self = Control_As<QCheckBox>(
        plus ? QStringLiteral("CheckBox_CFG_Polarity_Plius") : QStringLiteral("CheckBox_CFG_Polarity_Minus"));
    auto* other = Control_As<QCheckBox>(
        plus ? QStringLiteral("CheckBox_CFG_Polarity_Minus") : QStringLiteral("CheckBox_CFG_Polarity_Plius"));
    if (self->isChecked()) {
        CFG_Draw_Polarity(plus);
        other->setChecked(false);
        Config->Polarity_Pulse = plus;
        Send(82);
    } else if (!other->isChecked()) {
        // One of the two always stays ticked.
        self->setChecked(true);
    }
}

void Configuration_Page::CFG_Enable_Petrol_Filter_Editors(bool e)
{
    for (const char* name : { "Edit_CFG_Petrol_Filter", "UpDown_CFG_Petrol_Filter", "Label_CFG_Petrol_Filter_Factor",
             "Edit_CFG_Petrol_Filter_Factor" })
        Set_Enabled(QLatin1String(name), e);
}

void Configuration_Page::CFG_Enable_Petrol_Filter(bool e)
{
    if (!e)
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), false);
    Set_Enabled(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), e);
    Set_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON"), e);
    CFG_Enable_Petrol_Filter_Editors(Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON")));
}

void Configuration_Page::CFG_Enable_Petrol_Pass(bool e)
{
    if (!e)
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"), false);
    Set_Enabled(QStringLiteral("CheckBox_CFG_Petrol_Pass_ON"), e);
    Set_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON"), e);
}

void Configuration_Page::CFG_Enable_RPM_Sensitivity_Group(bool e)
{
    for (const char* name : { "Label_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv",
             "Label_CFG_Infl_RPM", "GroupBox_CFG_CollPress_RPM_S", "GroupBox_CFG_CollPress_RPM_B",
             "Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_2R",
             "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R", "Edit_CFG_RPM_CollPress_4R",
             "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3",
             "Label_CFG_RPM_CollPress_1p", "Label_CFG_RPM_CollPress_2p", "Button_CFG_RPM_set" })
        Set_Enabled(QLatin1String(name), e);
    for (int i = 1; i < 4; ++i)
        for (const char* side : { "S", "B" }) {
            Set_Enabled(QStringLiteral("Edit_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
            Set_Enabled(QStringLiteral("UpDown_CFG_Infl_CollPress_%1%2").arg(QLatin1String(side)).arg(i), e);
        }
    for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
        Set_Enabled(QLatin1String(name), !e);
}

void Configuration_Page::CFG_Set_All_Infl_CollPress(int value)
{
    for (int i = 0; i < 4; ++i) {
        Set_And_Run(QStringLiteral("UpDown_CFG_Infl_CollPress_S%1").arg(i).toLatin1().constData(), value);
        Set_And_Run(QStringLiteral("UpDown_CFG_Infl_CollPress_B%1").arg(i).toLatin1().constData(), value);
    }
}

void Configuration_Page::Petrol_Mode_Rule()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    const bool sequent = Checked(QStringLiteral("RadioButton_CFG_SequentInjection"));
    const bool mono = Checked(QStringLiteral("RadioButton_CFG_MonoInjection"));
    cfg.NoSequentInject = !sequent && !mono;
    cfg.MonoInject = mono;
    CFG_Inject_Mode_Changed = true;
    Services->Inject_Mode_Applied(mono);
    Send(82);
    if (!mono) {
        Enable_By_Capability(QStringLiteral("Petrol_Filter"), { "Label_CFG_Petrol_Filter_ON" });
        Enable_By_Capability(QStringLiteral("Petrol_Pass"), { "Label_CFG_Petrol_Pass_ON" });
    }
    CFG_Enable_Petrol_Filter(sequent && Own_Enabled(QStringLiteral("Label_CFG_Petrol_Filter_ON")));
    CFG_Enable_Petrol_Pass(!sequent && !mono && Own_Enabled(QStringLiteral("Label_CFG_Petrol_Pass_ON")));
    Set_Enabled(QStringLiteral("CheckBox_CFG_Save_Map"), !mono);
    Set_Enabled(QStringLiteral("Label_CFG_Save_Map"), !mono);
    if (sequent) {
        Enable_By_Capability(
            QStringLiteral("Auto_Corr_Map"), { "Label_CFG_Auto_Corr_Map", "CheckBox_CFG_Auto_Corr_Map" });
        Set_Checked(QStringLiteral("CheckBox_CFG_Petrol_Filter_ON"), true);
        Enable_By_Capability(
            QStringLiteral("MAZDA_Inject"), { "CheckBox_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject" });
        Enable_By_Capability(QStringLiteral("GP_Pressure_High"),
            { "Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor" });
        Enable_By_Capability(
            QStringLiteral("LANOS_Inject"), { "CheckBox_CFG_LANOS_ON_Inject", "Label_CFG_LANOS_ON_Inject" });
    } else {
        Set_Enabled(QStringLiteral("Label_CFG_Auto_Corr_Map"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_Auto_Corr_Map"), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_Auto_Corr_Map"), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_MAZDA_ON_Inject"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_MAZDA_ON_Inject"), false);
        Set_Enabled(QStringLiteral("Label_CFG_MAZDA_ON_Inject"), false);
        for (const char* name :
            { "Label_CFG_Petrol_Filter_Factor", "Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor" })
            Set_Enabled(QLatin1String(name), false);
        Set_Checked(QStringLiteral("CheckBox_CFG_LANOS_ON_Inject"), false);
        Set_Enabled(QStringLiteral("CheckBox_CFG_LANOS_ON_Inject"), false);
        Set_Enabled(QStringLiteral("Label_CFG_LANOS_ON_Inject"), false);
        if (mono)
            Set_Checked(QStringLiteral("CheckBox_CFG_Save_Map"), false);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Fill

void Configuration_Page::Fill_Row(const CFG_Editor_Row& row)
{
    const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
    QWidget* w = Control(QLatin1String(row.Editor));
    if (!d || !w)
        return;
    const Configuration_Class& cfg = *Config;
    if (row.Rule == CFG_Rule::Service_Block || row.Rule == CFG_Rule::Service_Time
        || row.Rule == CFG_Rule::Service_Speed)
        return; // the service timer shows them together
    const QSignalBlocker block(w);
    switch (row.Kind) {
    case CFG_Editor_Kind::Up_Down: {
        if (row.Rule == CFG_Rule::PWM_Duty || row.Rule == CFG_Rule::PWM_Freq || row.Rule == CFG_Rule::Period_Save_Map
            || row.Rule == CFG_Rule::Num_Save_Map)
            return; // shown by the injector type and the service-mode rule
        const int value = Member_Int(cfg, *d);
        static_cast<CFG_Up_Down*>(w)->Set_Position(value);
        Show_Row_Value(row, value);
        break;
    }
    case CFG_Editor_Kind::Check:
        static_cast<QAbstractButton*>(w)->setChecked(Member_Int(cfg, *d) != 0);
        break;
    case CFG_Editor_Kind::Radio_On:
        if (Member_Int(cfg, *d) != 0)
            static_cast<QAbstractButton*>(w)->setChecked(true);
        break;
    case CFG_Editor_Kind::Radio_Off:
        if (Member_Int(cfg, *d) == 0)
            static_cast<QAbstractButton*>(w)->setChecked(true);
        break;
    case CFG_Editor_Kind::Combo:
        if (d->Kind == Member_Kind::Option)
            static_cast<QComboBox*>(w)->setCurrentText(Member_Text(cfg, *d));
        break;
    case CFG_Editor_Kind::Track_Bar:
        break; // the level-sensor view fills them
    }
}

// The enabling that follows the filled values.
void Configuration_Page::CFG_Show_Enabling()
{
    const Configuration_Class& cfg = *Config;
    CFG_Enable_GP_RPM_Editors(cfg.GP_RPM_Temp);
    Set_Enabled(QStringLiteral("Edit_CFG_PG_Preheating"), cfg.PG_Preheating);
    Set_Enabled(QStringLiteral("UpDown_CFG_PG_Preheating"), cfg.PG_Preheating);
    CFG_Enable_Inject_Corr(cfg.Inject_Corr);
    CFG_Enable_Enrichment_Petrol(cfg.Enrichment_Petrol_ON);
    CFG_Enable_GP_RPM_Petrol_Idle(cfg.GP_RPM_Petrol_Idle_ON);
    CFG_Enable_GP_Cut_Off_Time(cfg.GP_Cut_Off_Mode_Time_ON);
    if (Own_Enabled(QStringLiteral("CheckBox_CFG_GP_Pressure_High")))
        CFG_Enable_GP_Pressure_High(cfg.GP_Pressure_High_ON);
    Set_Enabled(QStringLiteral("Edit_CFG_Inject_Auto"), cfg.Inject_Auto);
    Set_Enabled(QStringLiteral("UpDown_CFG_Inject_Auto"), cfg.Inject_Auto);
    Set_Enabled(QStringLiteral("CheckBox_CFG_CNG_Variator"), !cfg.LPG_on);
    Set_Enabled(QStringLiteral("Label_CFG_CNG_Variator"), !cfg.LPG_on);
    for (const char* name : { "Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter" })
        if (Own_Enabled(QStringLiteral("Label_CFG_RPM_AutoFilter")))
            Set_Enabled(QLatin1String(name), !cfg.RPM_AutoFilter);
    CFG_Enable_Petrol_Filter_Editors(cfg.Petrol_Filter_ON);
    Up_Down(QStringLiteral("UpDown_CFG_Inject_Num"))->Set_Increment(cfg.Petrol_Pass_ON ? 2 : 1);
    // The sensitivity steps by the range its value lies in.
    auto* sensitivity = Up_Down(QStringLiteral("UpDown_CFG_RPM_Sensitiv"));
    const int s = sensitivity->Position();
    if (s >= 2 && s <= 10)
        sensitivity->Set_Increment(2);
    else if (s >= 12 && s <= 300)
        sensitivity->Set_Increment(10);
    else if (s >= 310 && s <= 2000)
        sensitivity->Set_Increment(50);
}

void Configuration_Page::CFG_Show()
{
    if (!Config)
        return;
    Configuration_Class& cfg = *Config;
    CFG_Changes_Enabled = false;
    Filling = true;
    Services->Show_Identity();
    // What the connected controller's firmware cannot hold is cleared. Offline no firmware is there to hold
    // anything: a car file's values stay as read, so that saving it again loses nothing.
    if (Services->Connected())
        CFG_Drop_Unavailable_Options(cfg, Control_States());
    for (const auto& row : CFG_Editor_Rows())
        Fill_Row(row);
    if (cfg.LPG_on) {
        auto* variator = Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_CNG_Variator"));
        const QSignalBlocker block(variator);
        variator->setChecked(false);
    }

    // Save-map period: in service mode only.
    const bool service = Services->Service_Mode();
    const bool packed = Services->Defaults().Period_Packed;
    for (const char* name : { "Label_CFG_Period_Save_Map", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map" })
        Control(QLatin1String(name))->setVisible(service);
    for (const char* name : { "Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map" })
        Control(QLatin1String(name))->setVisible(service && packed);
    if (service) {
        auto* period = Up_Down(QStringLiteral("UpDown_CFG_Period_Save_Map"));
        if (packed) {
            period->setRange(1, 15);
            period->Set_Increment(1);
            period->Set_Position(cfg.Period_Save_Map & 15);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(period->Position() * 100));
            Up_Down(QStringLiteral("UpDown_CFG_Num_Save_Map"))->Set_Position((cfg.Period_Save_Map >> 4) & 15);
            Set_Edit(QStringLiteral("Edit_CFG_Num_Save_Map"), QString::number((cfg.Period_Save_Map >> 4) & 15));
        } else {
            period->setRange(1, 255);
            period->Set_Increment(10);
            period->Set_Position(cfg.Period_Save_Map);
            Set_Edit(QStringLiteral("Edit_CFG_Period_Save_Map"), QString::number(period->Position()));
        }
    }

    // Petrol injection.
    for (const auto& [name, on] : { std::pair { "CheckBox_CFG_Polarity_Plius", cfg.Polarity_Pulse },
             std::pair { "CheckBox_CFG_Polarity_Minus", !cfg.Polarity_Pulse } }) {
        auto* box = Control_As<QCheckBox>(QLatin1String(name));
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    CFG_Draw_Polarity(cfg.Polarity_Pulse);
    const char* mode = cfg.MonoInject ? "RadioButton_CFG_MonoInjection"
        : cfg.NoSequentInject         ? "RadioButton_CFG_NoSequentInjection"
                                      : "RadioButton_CFG_SequentInjection";
    {
        auto* radio = Control_As<QRadioButton>(QLatin1String(mode));
        const QSignalBlocker block(radio);
        radio->setChecked(true);
    }
    Services->Inject_Mode_Applied(cfg.MonoInject);

    // Gas injection.
    CFG_Set_Cylinder_Count(cfg.Inject_Num);
    CFG_Apply_Cylinder_Count();
    Set_Edit(QStringLiteral("Edit_CFG_Pressure_1_Bar"), Scaled_Text(cfg.Pressure_1_Bar, 1000));

    // Lambda and level.
    CFG_Apply_Lambda_Type(cfg);
    Services->Lambda_Type_Applied();
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Support_Lambda"), cfg.Sup_Lambda);
    Show_Row_Value(*CFG_Editor_Row_Of("UpDown_CFG_Supp_Lambda"), cfg.Supp_Lambda);
    CFG_Show_Level_Sensor();
    CFG_Show_MAP_Type();

    // Car and owner data, the extended enabling.
    Client_Panel->CFG_Show_Client_Data();
    Edit_RPM_Collector_Bands();
    CFG_Show_Enabling();
    Show_Extended_Fill();
    Filling = false;
    CFG_Apply_Injector_Type();
    CFG_Mark_Non_Defaults();
}

void Configuration_Page::Edit_RPM_Collector_Bands()
{
    const Configuration_Class& cfg = *Config;
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_2L"), QString::number(cfg.RPM_CollPress_1));
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_3L"), QString::number(cfg.RPM_CollPress_2));
    Set_Edit(QStringLiteral("Edit_CFG_RPM_CollPress_4R"), QString::number(cfg.RPM_CollPress_3));
}

// ------------------------------------------------------------------------------------------------------------
// Non-default marking

void Configuration_Page::Mark(QWidget* w, bool marked)
{
    if (!w)
        return;
    w->setProperty("CFG_Marked", marked);
    QPalette palette = w->palette();
    if (qobject_cast<QLineEdit*>(w)) {
        palette.setColor(QPalette::Base, marked ? Services->Color_Item(52) : Services->Window_Color());
    } else {
        w->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, marked ? Services->Color_Item(52) : Services->Button_Face_Color());
    }
    w->setPalette(palette);
}

void Configuration_Page::CFG_Mark_Non_Defaults()
{
    if (!Config || Services->Skin_On())
        return;
    for (const CFG_Control_Mark& mark : CFG_Non_Default_Marks(*Config, Services->Defaults(), Control_States()))
        Mark(Control(mark.Control), mark.Marked);
}

CFG_Control_States Configuration_Page::Control_States() const
{
    return { [this](const QString& name) { return Own_Enabled(name); },
        [this](const QString& name) { return Checked(name); } };
}

// ------------------------------------------------------------------------------------------------------------
// Buttons

void Configuration_Page::Button_CFG_DefaultClick()
{
    if (!Config)
        return;
    std::vector<Default_Part> parts { Default_Part::Configuration };
    if (Services->Save_Load_Data())
        parts.push_back(Default_Part::Calibration_Map);
    if (Services->RPM_Grid_In_Use())
        parts.push_back(Default_Part::RPM_Grid);
    if (!Services->Ask_Yes_No(
            Default_Question([this](const QString& key) { return Services->Text(key); }, parts, false)))
        return;
    CFG_Restore_Defaults();
}

void Configuration_Page::CFG_Restore_Defaults()
{
    if (!Config)
        return;
    const Default_Conditions conditions = Services->Defaults();
    CFG_Set_Defaults(*Config, conditions);
    if (!conditions.Connected)
        Services->Identity_Defaulted();
    Services->Default_Lambda_Corrector();
    CFG_Show();
    if (Services->Save_Load_Data())
        Services->Default_Calibration_Map();
    if (Services->RPM_Grid_In_Use())
        Services->RPM_Grid_Default();
}

void Configuration_Page::Button_CFG_ReceivClick()
{
    if (Services->Connected())
        Services->Set_Pending_Request(3);
}

void Configuration_Page::Button_CFG_TransmittClick()
{
    if (Services->Connected())
        CFG_Transmit();
}

void Configuration_Page::CFG_Transmit()
{
    if (!Config || !Services->Connected())
        return;
    if (Services->Protocol_Class() != 0x17)
        Services->Start_Transmit_Progress(32);
    // The controller keeps the car number as its car name. Writing the name writes the configuration too, so
    // the name's request takes the place of the plain transmission instead of following it.
    bool write_name = false;
    if (Car_Files) {
        Car_Files->Stamp_Save_Date_And_ID();
        Client_Panel->Set_Label_Date_Save();
        const QString number = Car_Files->Car_Number();
        // Without a car number there is no name to give; the controller keeps its own.
        if (Car_Files->Keeps_Car_Name() && !number.isEmpty() && Services->Controller_Car_Name() != number) {
            Config->Car_Name = number;
            Client_Panel->CFG_Show_Car_File_State();
            Services->Add_Transmit_Progress(8);
            write_name = true;
        }
    }
    if (write_name)
        Services->Car_Name_Leads_Into(2);
    Services->Set_Pending_Request(write_name ? 17 : 2);
}
