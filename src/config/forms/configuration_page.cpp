/*
 * Wires the controls held by the layout to the page editor, the client panel and the services, and
 * shows one group of editors at a time beside a numbered options list. A user's change travels
 * from a control's signal, or from a key or click caught in eventFilter, to Page_Editor;
 * receiving, transmitting and the questions to the user go through Services. The constructor works
 * with the idle services, and Attach later puts the real configuration and services into the page,
 * the editor and the panel together. Building the options list hides each group and selects the
 * first entry again, so a change of language or order loses the user's place. Colour and text
 * changes for non-default, out-of-range and live level values are painted on top of what the
 * editor fills in.
 */
#include "config/forms/configuration_page.h"
#include "config/cfg_editor_rows.h"
#include "config/cfg_page_editor.h"
#include "config/config_members.h"
#include "config/configuration.h"
#include "config/default_question.h"
#include "config/forms/cfg_client_panel.h"
#include "config/forms/cfg_page_layout.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "config/text_utilities.h"
#include "platform/forms/control_font.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{
constexpr auto Is_Label_Name = &CFG_Page_Layout::Is_Label_Name;
constexpr auto Is_Value_Edit = &CFG_Page_Layout::Is_Value_Edit;

// The index is the LED number used by CFG_Set_Level_LEDs, CFG_Show_Level_Live and the colour cache
// Level_LED_Colours: 0 is red, 1 to 5 are green, 6 is yellow. Moving a name breaks all three.
const char* const Level_LED_Names[] = { "Image_CFG_Red", "Image_CFG_Green1", "Image_CFG_Green2", "Image_CFG_Green3",
    "Image_CFG_Green4", "Image_CFG_Green5", "Image_CFG_Yellow" };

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

// Cuts off the first prefix that matches, so that the label, edit and up-down of one value can
// share a hint key: Label_CFG_Inject_Start and UpDown_CFG_Inject_Start both give Inject_Start. A
// name without a listed prefix comes back whole.
QString Stem_Of(const QString& name)
{
    // The longer CFG_ forms must stand before the bare ones. With Label_ first,
    // Label_CFG_Inject_PWM would give CFG_Inject_PWM and its hint key would not be found under
    // Inject_PWM.
    static const char* const prefixes[] = { "Label_CFG_", "LabelCFG_", "CheckBox_CFG_", "RadioButton_CFG_", "Edit_CFG_",
        "UpDown_CFG_", "ComboBox_CFG_", "Button_CFG_", "Label_", "Edit_", "Button_" };
    for (const char* p : prefixes)
        if (name.startsWith(QLatin1String(p)))
            return name.mid(qsizetype(qstrlen(p)));
    return name;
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
    , Page_Editor(program, Layout, *this)
{
    setObjectName(QStringLiteral("TabSheet_Configuration"));
    // Copies of pointers that Layout holds, so that the page can name these controls directly.
    // They stay valid only as long as Layout does not replace the controls.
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
    // Services still points at Idle_Services here. That gives the list built at the end of this
    // constructor something to ask for texts before Attach has been called.
    Page_Editor.Attach(Config, Services);
    Client_Panel = new CFG_Client_Panel(
        *this, [this](const QString& name) { return Control(name); }, *Label_Car_File);
    Client_Panel->Attach(Config, Services);
    // Both programs that show this page ship under the maker's name; an edition names itself at start-up.
    Show_Pult_Name(QStringLiteral("ViretoGAS"));
    Connect_Handlers();

    Options.Set_Order(true);
    // Qt calls the event filter installed last before the earlier ones, so this loop has to stay
    // ahead of the association below.
    for (QWidget* w : Layout.All_Controls())
        w->installEventFilter(this);
    // After the page's own filters, so that a typed number is applied before an arrow key steps from it.
    Associate_Value_Edits();
    CFG_Build_Options_List();
}

Configuration_Page::~Configuration_Page() = default;

// Connects each row of the editor table by its kind, so a row added to the table gets its handler
// without a change here. The static casts are not checked at run time: the kind in a row must
// match the class of the control it names.
void Configuration_Page::Connect_Handlers()
{
    for (const auto& row : CFG_Editor_Rows()) {
        const QString editor = QLatin1String(row.Editor);
        QWidget* w = Control(editor);
        // A row whose control is not found on this page is passed over.
        if (!w)
            continue;
        // The handlers keep this pointer for as long as the connections live, so the table's rows
        // must stay at their address after the loop has ended.
        const CFG_Editor_Row* r = &row;
        switch (row.Kind) {
        case CFG_Editor_Kind::Up_Down: {
            auto* up_down = static_cast<CFG_Up_Down*>(w);
            connect(up_down, &CFG_Up_Down::Clicked, this, [this, r](bool up) { Page_Editor.Stepped(*r, up); });
            connect(up_down, &CFG_Up_Down::Typed_Out_Of_Range, this,
                [this, up_down](const QString& typed) { CFG_Show_Range_Refused(*up_down, typed); });
            break;
        }
        case CFG_Editor_Kind::Check:
            // toggled is also emitted when code changes the tick. The click on a caption label
            // depends on that: eventFilter only calls setChecked, and the row runs from here.
            connect(static_cast<QCheckBox*>(w), &QCheckBox::toggled, this, [this, r] { Page_Editor.Run_Row(*r); });
            break;
        case CFG_Editor_Kind::Radio_On:
        case CFG_Editor_Kind::Radio_Off:
            // One choice among radio buttons emits toggled twice, once for the button that loses
            // its tick and once for the one that gains it. Only the gain runs a row, else the
            // losing button would apply its value too.
            connect(static_cast<QRadioButton*>(w), &QRadioButton::toggled, this, [this, r](bool on) {
                if (on)
                    Page_Editor.Run_Row(*r);
            });
            break;
        case CFG_Editor_Kind::Combo:
            // textActivated comes only from a choice by the user, so filling the list or setting
            // its index from code does not run the row.
            connect(
                static_cast<QComboBox*>(w), &QComboBox::textActivated, this, [this, r] { Page_Editor.Run_Row(*r); });
            break;
        case CFG_Editor_Kind::Track_Bar:
            // valueChanged is emitted for moves made by code as well. Without the filling test,
            // showing a configuration would run the row's rule as though the user had dragged the
            // slider.
            connect(static_cast<QSlider*>(w), &QSlider::valueChanged, this, [this, r] {
                if (!Page_Editor.Is_Filling())
                    Page_Editor.Run_Row(*r);
            });
            break;
        }
    }
    // Polarity boxes and the petrol injection mode have rules of their own.
    connect(Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Plius")), &QCheckBox::toggled, this,
        [this] { Page_Editor.Polarity_Clicked(true); });
    connect(Control_As<QCheckBox>(QStringLiteral("CheckBox_CFG_Polarity_Minus")), &QCheckBox::toggled, this,
        [this] { Page_Editor.Polarity_Clicked(false); });
    for (const char* name :
        { "RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection" })
        connect(Control_As<QRadioButton>(QLatin1String(name)), &QRadioButton::toggled, this, [this](bool on) {
            // While the editor fills the page, a tick comes from the configuration and not from
            // the user, so the rule is left alone.
            if (on && !Page_Editor.Is_Filling())
                Page_Editor.Petrol_Mode_Rule();
        });

    // Injector pictures while the type list is open.
    auto* inject_type = Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Inject_Type"));
    // Without mouse tracking the view reports an entered row only while a mouse button is held,
    // and the pictures would not follow the pointer.
    inject_type->view()->setMouseTracking(true);
    connect(inject_type->view(), &QAbstractItemView::entered, this,
        [this](const QModelIndex& index) { CFG_Show_Inject_Picture(index.row()); });
    // The filter is there for the view's Hide event, which takes the picture away again when the
    // list closes without a choice as well as with one.
    inject_type->view()->installEventFilter(this);

    connect(Button_CFG_Receiv, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_ReceivClick);
    connect(Button_CFG_Transmitt, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_TransmittClick);
    connect(Button_CFG_Save, &QPushButton::clicked, Client_Panel, &CFG_Client_Panel::Button_CFG_SaveClick);
    connect(Button_CFG_Load, &QPushButton::clicked, Client_Panel, &CFG_Client_Panel::Button_CFG_LoadClick);
    connect(Button_CFG_Default, &QPushButton::clicked, this, &Configuration_Page::Button_CFG_DefaultClick);

    // Car and owner data.
    Client_Panel->Connect();
    // A loaded file changes the configuration behind the editors, so they are filled again once
    // the panel reports it.
    Client_Panel->File_Loaded = [this] { Page_Editor.CFG_Show(); };
    // The search edit goes with the client entries, which start at 16. Show_Group applies the same
    // condition when an entry is chosen, so the two must be changed together.
    connect(Control_As<QPushButton>(QStringLiteral("Button_CFG_User_Find")), &QPushButton::toggled, this,
        [this](
            bool down) { Control(QStringLiteral("Edit_CFG_User_Find"))->setVisible(down && Options.Current() >= 16); });
    Connect_Extended_Handlers();
}

void Configuration_Page::Attach(
    Configuration_Class& configuration, std::unique_ptr<Configuration_Page_Services> services)
{
    // This assignment destroys the services owned before, so the other overload has to follow at
    // once and give the page, the editor and the panel the new pointer.
    Owned_Services = std::move(services);
    Attach(configuration, *Owned_Services);
}

// Keeps only the addresses: both objects must outlive the page or the next Attach. The editor and
// the client panel get the same pair, so that all three work on one configuration. Combos, colours
// and LEDs are filled after the pointers are set, because their contents come from the new
// services.
void Configuration_Page::Attach(Configuration_Class& configuration, Configuration_Page_Services& services)
{
    Config = &configuration;
    Services = &services;
    Page_Editor.Attach(Config, Services);
    Client_Panel->Attach(Config, Services);
    // Clearing a combo and adding items changes its current index. The blocker keeps those changes
    // from being heard as choices, and it ends with each call of the lambda.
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
    // The names go in in table order, so a row number of the combo is also the row number in the
    // sensor table.
    for (const auto& type : MAP_Sensor_Table())
        map_types << type.Name;
    fill(Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Map_Type")), map_types);
    CFG_Color_Labels();
    // An empty array means seven times false, so the whole strip is painted dark until there is
    // something to show.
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
        // The mode travels as the item's data because the list may hold only some of the modes.
        // With modes 2 and 5 in the list, row 1 carries 5. A mode without a text shows its key, so
        // that it can still be chosen.
        combo->addItem(text.isEmpty() ? Yellow_Wire_Key(mode) : text, mode);
    }
    // Refilling the combo dropped the choice that was showing, so the editor has to set it again.
    Page_Editor.CFG_Show_Yellow_Wire();
}

// ------------------------------------------------------------------------------------------------------------
// Language

QString Configuration_Page::Hint_Of(QWidget* w) const
{
    return w ? w->toolTip() : QString();
}

// Looks up a hint and a caption for each control and writes them where the control has room for
// them. The first hint that is not empty wins: the key from Hint_Keys, then the control's name
// with _Hint, then its stem with _Hint. For Label_CFG_Inject_Number that is Inject_Num_Hint, then
// Label_CFG_Inject_Number_Hint, then Inject_Number_Hint. The options list is rebuilt last, because
// its entries take their texts from the same services.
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
            // A hint of exactly 40 characters still serves as a caption. A longer one stays in the
            // tool tip, and the label keeps the text it had.
            if (caption.isEmpty() && hint.size() <= 40)
                caption = hint;
        }
        // An empty caption changes nothing, so a key missing from the language does not blank a
        // control. Labels with a picture and buttons without text are left out too: setText would
        // replace the picture, or put words on a button that has none.
        if (!caption.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull())
                label->setText(caption);
            else if (auto* button = qobject_cast<QAbstractButton*>(w); button && !button->text().isEmpty())
                button->setText(caption);
            else if (auto* group = qobject_cast<QGroupBox*>(w))
                group->setTitle(caption);
        }
        // Goes only before a hint that exists, else the tool tip would be a bare hot key. The hint
        // is read afresh on each call, so prefixes do not pile up.
        for (const auto& [control, prefix] : Button_Prefixes)
            if (name == QLatin1String(control) && !hint.isEmpty())
                hint = QLatin1String(prefix) + hint;
        // Set even when the hint is empty, so that no hint of the former language is left behind.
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
    // The flag outlives this call. Each later rebuild of the list reads it, which is how a change
    // of language keeps the basic order.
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

// Shows or hides the group of one entry along with the buttons that several entries share. A
// number without an entry is ignored.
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
    // Entries 13 to 15 share the influence buttons, and 16 to 18 below share the client buttons.
    // Hiding one entry takes the shared buttons away for its neighbours too, so a caller must hide
    // the old entry before it shows the new one.
    if (n >= 13 && n <= 15)
        for (const char* name : CFG_Influence_Buttons())
            Control(QLatin1String(name))->setVisible(show);
    if (n >= 16 && n <= 18)
        for (const char* name : CFG_Client_Buttons()) {
            // The search edit follows its button: it comes back with the client buttons only if
            // Button_CFG_User_Find is still down.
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

// Sorts font changes by whether the text scale has changed. At the same scale the row widths still
// hold and only texts and groups are fitted; at a new scale the list needs a new width, and
// Refit_Queued makes a burst of font events end in a single refit.
void Configuration_Page::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new font of the window: the entries fit their rows again.
    if (event->type() != QEvent::FontChange)
        return;
    // Rows_Built_Tenths is the scale, in tenths, for which the rows were last given their widths.
    if (Window_Text_Scale_Tenths(this) == Rows_Built_Tenths) {
        for (const auto& entry : CFG_Option_Entries())
            if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number)))
                Layout.Set_Entry_Text(label, label->property("Entry_Text").toString());
        // The groups take the new font.
        Layout.Centre_Groups();
    } else if (!Refit_Queued) {
        // The window's texts grew or shrank with it; the controls below take the new font one after another: the
        // list is fitted once they all have it.
        Refit_Queued = true;
        // Queued, so it runs after the font events now being delivered. With the page as its
        // context, the call is dropped if the page is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { Refit_To_Font(); }, Qt::QueuedConnection);
    }
}

// Stretches the existing rows instead of rebuilding the list, so that the chosen entry and its
// open group stay. CFG_Build_Options_List would jump back to the first entry.
void Configuration_Page::Refit_To_Font()
{
    // Cleared before the work, so that a font change arriving during the refit can queue another
    // one.
    Refit_Queued = false;
    Rows_Built_Tenths = Window_Text_Scale_Tenths(this);
    // The list as wide as its entries need in the new font; its rows and their texts widen or narrow with it.
    Layout.Fit_Options_List_Width();
    // The difference from the width for which the rows were last laid out. Rows built at 200 in a
    // list that is now 230 wide grow by 30, and Rows_Built_Width becomes 230, so the next refit
    // counts from there. Zero means the list has not been built, and no row is changed.
    const int change = Rows_Built_Width > 0 ? Panel_CFG_Options_List->width() - Rows_Built_Width : 0;
    Rows_Built_Width += change;
    for (const auto& entry : CFG_Option_Entries())
        if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number))) {
            QList<QWidget*> row { label };
            for (const char* state : { "on", "off" })
                row.append(Control(QStringLiteral("Image_CFG_%1_%2").arg(entry.Number).arg(QLatin1String(state))));
            // The label and both its pictures change by the same amount, so they still cover each
            // other. A strongly narrowed list leaves them at least one pixel wide.
            for (QWidget* w : row)
                if (w && change != 0)
                    w->resize(std::max(1, w->width() + change), w->height());
            Layout.Set_Entry_Text(label, label->property("Entry_Text").toString());
        }
    // The options area beside the list takes its new width before the groups are placed in it.
    if (layout())
        layout()->activate();
    // The groups take the new font and their room.
    Layout.Centre_Groups();
}

// Rebuilds the list from nothing: every entry and its group is hidden, the list takes its width,
// then the entries of the current order are placed row by row and the first is selected. An entry
// outside the order stays hidden. Callers lose the present selection, so this is not meant for a
// mere change of size.
void Configuration_Page::CFG_Build_Options_List()
{
    // The flag decides the order here, whatever was set in Options before the call.
    Options.Set_Order(Extended_Order_Chosen);
    // Taken from the panel's size before Fit_Options_List_Width changes its width below. Moved
    // behind that call, the rows could come out at another scale.
    const CFG_List_Factors factors = CFG_List_Scale(Panel_CFG_Options_List->width(), Panel_CFG_Options_List->height());
    for (const auto& entry : CFG_Option_Entries()) {
        auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(entry.Number));
        QString text = Services->Text(QLatin1String(entry.Text_Key));
        if (text.isEmpty())
            text = Caption_From_Name(QLatin1String(entry.Group));
        // Suffix and text stay on the label as properties. changeEvent and Refit_To_Font read
        // Entry_Text back to fit the full text again, without asking the services and without
        // starting from a text already shortened.
        label->setProperty("Entry_Suffix", QLatin1String(entry.Text_Suffix));
        label->setProperty("Entry_Text", text);
        label->hide();
        Control(QStringLiteral("Image_CFG_%1_on").arg(entry.Number))->hide();
        Control(QStringLiteral("Image_CFG_%1_off").arg(entry.Number))->hide();
        Show_Group(entry.Number, false);
    }
    Layout.Fit_Options_List_Width();
    Rows_Built_Width = Panel_CFG_Options_List->width();
    Rows_Built_Tenths = Window_Text_Scale_Tenths(this);
    Layout.Centre_Groups();
    const bool maximised = window() && window()->isMaximized();
    const bool skin = Services->Skin_On();
    const CFG_Row_Bounds first = CFG_List_Row_Bounds(1, true, maximised, factors);
    // Leaves the same margin on the right as on the left, but goes no lower than the row's own
    // width. With a left edge of 5, a row width of 180 and a list 220 wide, the picture becomes
    // 210 wide.
    const int picture_width = std::max(first.Width, Panel_CFG_Options_List->width() - 2 * first.Left);
    // With a skin on, the row pictures are neither drawn here nor shown below, nor does
    // CFG_Select_Option touch them.
    if (!skin)
        Layout.Draw_Options_Pictures(picture_width);
    int k = 1;
    // n is the entry's number and k its row on the screen, counted from 1. If the order begins
    // with entry 3, that entry gets row 1 while its controls keep the 3 in their names.
    for (int n : Options.Order()) {
        auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_%1").arg(n));
        auto* on = Control(QStringLiteral("Image_CFG_%1_on").arg(n));
        auto* off = Control(QStringLiteral("Image_CFG_%1_off").arg(n));
        const CFG_Row_Bounds lb = CFG_List_Row_Bounds(k, false, maximised, factors);
        const CFG_Row_Bounds pb = CFG_List_Row_Bounds(k, true, maximised, factors);
        // The text runs to the list's right edge.
        label->setGeometry(
            lb.Left, lb.Top, std::max(lb.Width, Panel_CFG_Options_List->width() - lb.Left - 8), lb.Height);
        on->setGeometry(pb.Left, pb.Top, picture_width, pb.Height);
        off->setGeometry(pb.Left, pb.Top, picture_width, pb.Height);
        Layout.Set_Entry_Text(label, label->property("Entry_Text").toString());
        label->show();
        // The label and its pictures lie in the same place, so the text has to be brought to the
        // top.
        label->raise();
        if (!skin)
            off->show();
        ++k;
    }
    // The groups are all hidden by now. Zero tells CFG_Select_Option that there is no earlier
    // entry to put back.
    Current_Shown = 0;
    if (!Options.Order().empty())
        CFG_Select_Option(Options.Order().front());
}

// The one way to change the open entry: clicks, keys and the list build all come through here. It
// closes the old group, swaps the on and off pictures, records the choice and opens the new group.
// A number without an entry leaves the page as it is.
void Configuration_Page::CFG_Select_Option(int n)
{
    if (!CFG_Option_Entry_Of(n))
        return;
    const int current = Current_Shown;
    // The old entry is hidden before the new one is shown, because neighbours share buttons. In
    // the other order, a change from 13 to 14 would hide the influence buttons just shown for 14.
    Show_Group(current, false);
    if (!Services->Skin_On()) {
        if (current) {
            Control(QStringLiteral("Image_CFG_%1_on").arg(current))->hide();
            // An entry that is not in the current order has no row in the list, so its off picture
            // must not come back.
            if (Options.Position() >= 1
                && std::find(Options.Order().begin(), Options.Order().end(), current) != Options.Order().end())
                Control(QStringLiteral("Image_CFG_%1_off").arg(current))->show();
        }
        Control(QStringLiteral("Image_CFG_%1_on").arg(n))->show();
        Control(QStringLiteral("Image_CFG_%1_off").arg(n))->hide();
        // Keeps the entry's text above the picture that has just been shown behind it.
        Control(QStringLiteral("Label_CFG_%1").arg(n))->raise();
    }
    Options.Select(n);
    Current_Shown = n;
    Show_Group(n, true);
    CFG_Unhighlight_Labels();
    // With no control under the pointer yet, the help line goes back to the general hint of the
    // list.
    CFG_Show_Help(Panel_CFG_Options_List->toolTip());
    // While the RPM grid is in use it takes the place of GroupBox_CFG_CollPress: the box is hidden
    // whatever the entry, and the grid shows only for entry 14. This must come after Show_Group,
    // which may have just shown the box.
    if (Services->RPM_Grid_In_Use()) {
        Control(QStringLiteral("GroupBox_CFG_CollPress"))->setVisible(false);
        Services->RPM_Grid_Show(n == 14);
    } else {
        Services->RPM_Grid_Show(false);
    }
}

// A key that belongs to no entry changes nothing.
void Configuration_Page::CFG_Option_Key(char c)
{
    if (const auto n = Options.Entry_For_Key(c))
        CFG_Select_Option(*n);
}

// Reports a typed value that was refused: the typed text, the range, and the value that now
// stands. The last is read from the up-down's position, so the up-down must already hold its final
// position when it sends the signal.
void Configuration_Page::CFG_Show_Range_Refused(const CFG_Up_Down& up_down, const QString& typed)
{
    const QString key = QStringLiteral("Error_Value_Range");
    QString text = Services->Text(key);
    // A text equal to its own key counts as missing, and the built-in sentence takes over. A
    // translated sentence must use %1, %2 and %3 in the same sense.
    if (text.isEmpty() || text == key)
        text = QStringLiteral("%1 is outside the range %2: %3 is set");
    // All three values go in with one call. With chained calls, a typed text such as %2 would
    // itself be taken for a place to fill.
    text = text.arg(typed, up_down.Range_Text(), up_down.Text_At(up_down.Position()));
    CFG_Show_Help(text);
    // Also beside the field, where the fitter is looking.
    if (QLineEdit* edit = up_down.Associated(); edit && edit->isVisible())
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit);
}

// Clears any row highlight first, so the help line and a highlighted row do not speak of different
// things. A caller that wants a label lit must therefore light it after this call.
void Configuration_Page::CFG_Show_Help(const QString& text)
{
    CFG_Unhighlight_Labels();
    Label_CFG_Help->setText(text);
    if (Services->MiniCFG_Shown())
        Services->Set_MiniCFG_Help(text);
}

// Lights one caption label and shows its hint, after putting out the others. A null label only
// puts out the highlight and leaves the help text standing.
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

// Puts the highlight colour in each label's palette in advance. It becomes visible only when
// CFG_Hover_Label turns on the filled background, so hovering does not need to change a palette.
void Configuration_Page::CFG_Color_Labels()
{
    const QColor colour = Services->Color_Item(54);
    for (QLabel* label : Layout.Labels()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    }
}

// Moves the position by one and reports whether the key was an arrow it could use. The caller
// still has to apply the new value, as eventFilter does with Page_Editor.Stepped.
bool Configuration_Page::Step_UpDown_By_Key(int key, CFG_Up_Down* up_down)
{
    if (!up_down || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    up_down->Set_Position(up_down->Position() + (key == Qt::Key_Up ? 1 : -1));
    return true;
}

// Sees the events of the layout's controls before the controls do and picks the action by object
// name. Hover and focus only change highlight and help, and the event goes on. A click or key that
// has been carried out here returns true, so that the control does not act on it a second time.
bool Configuration_Page::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    const QString name = w->objectName();
    // The type list has closed, with or without a choice, so the picture makes room for the timing
    // editors again.
    if (event->type() == QEvent::Hide
        && watched == Control_As<QComboBox>(QStringLiteral("ComboBox_CFG_Inject_Type"))->view()) {
        CFG_Hide_Inject_Picture();
        return false;
    }
    switch (event->type()) {
    case QEvent::Enter: {
        // The order of these tests matters. Buttons, memos and the search edit show their own
        // hint, and up-downs do so only for entries 13 to 15. Hover_Extended comes next, because
        // its rows also have a row label and would otherwise be taken by the general branch.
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
        // Only a number may follow the prefix: Image_CFG_14_off gives 14, while
        // Label_CFG_Inject_Start does not match and goes on to the tests below. The parent is
        // checked as well, so that only controls lying in the list itself select an entry.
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
            // The first check box or radio button in the row decides. The click counts as used
            // even if that control is disabled, so no later control of the row is tried.
            for (const QString& other : Layout.Row_Controls(name)) {
                if (other.startsWith(QLatin1String("CheckBox_"))) {
                    auto* box = Control_As<QCheckBox>(other);
                    if (box->isEnabled())
                        box->setChecked(!box->isChecked());
                    return true;
                }
                if (other.startsWith(QLatin1String("RadioButton_"))) {
                    auto* radio = Control_As<QRadioButton>(other);
                    // A ticked radio button stays ticked on a second click. Setting the tick emits
                    // toggled, which runs the row.
                    if (radio->isEnabled() && !radio->isChecked())
                        radio->setChecked(true);
                    return true;
                }
            }
        }
        if (name == QLatin1String("Image_CFG_Polarity")) {
            // A click on the waveform swaps the polarity by ticking the box that is not ticked.
            // Nothing is unticked here; the change reaches Polarity_Clicked through toggled.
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
            // An empty string stands for no move, so the pointer can be read without a null test.
            // Enter, Return and Down go to the next field, Up goes to the previous one, and other
            // keys pass on to the field as typing.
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
            // Drops the five characters of Edit_, so Edit_CFG_Inject_Start leads to
            // UpDown_CFG_Inject_Start. The keys act only if that up-down exists, is enabled and
            // has a row in the editor table.
            const QString up_down_name = QStringLiteral("UpDown_") + name.mid(5);
            auto* up_down = Control_As<CFG_Up_Down>(up_down_name);
            const CFG_Editor_Row* row = CFG_Editor_Row_Of(up_down_name.toLatin1().constData());
            if (up_down && row && up_down->isEnabled()) {
                // Sensitivity, filter and frequency only re-apply their value with the key's direction.
                const bool in_place = row->Rule == CFG_Rule::RPM_Sensitiv || row->Rule == CFG_Rule::PWM_Freq
                    || up_down_name == QLatin1String("UpDown_CFG_RPM_Filter");
                if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                    if (!in_place)
                        Step_UpDown_By_Key(key->key(), up_down);
                    // The same call as for a click on the up-down's arrows, so keys and mouse
                    // follow the same rule. It must come after the position has moved.
                    Page_Editor.Stepped(*row, key->key() == Qt::Key_Up);
                    if (row->Rule == CFG_Rule::PWM_Freq)
                        CFG_Mark_Non_Defaults();
                    return true;
                }
            }
        }
        break;
    }
    case QEvent::FocusIn:
        // Covers fields entered without the pointer, for instance by the Tab key, which hovering
        // would miss.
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

// ------------------------------------------------------------------------------------------------------------
// The change-handler family

void Configuration_Page::Associate_Value_Edits()
{
    // A value edit followed by its up-down in a row of the layout.
    for (const auto& layout : CFG_Group_Layouts())
        for (const char* row_text : layout.Rows) {
            // A layout row is a list of control names parted by spaces, and each two neighbours
            // are tried as a pair. In a row with a label, an edit and an up-down, the first pair
            // fails and the second is associated.
            const QStringList names = QString::fromLatin1(row_text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            for (qsizetype i = 0; i + 1 < names.size(); ++i) {
                const QString& up_down_name = names[i + 1];
                auto* edit = Control_As<QLineEdit>(names[i]);
                auto* up_down = Control_As<CFG_Up_Down>(up_down_name);
                // An up-down for which the editor gives no text at position 0 is not associated,
                // since it would have nothing to write into the edit.
                if (!edit || !up_down || !Is_Value_Edit(names[i])
                    || Page_Editor.Up_Down_Text(up_down_name, 0).isEmpty())
                    continue;
                // A row that shows its value in another edit keeps this one as it is.
                const QByteArray key = up_down_name.toLatin1();
                if (const CFG_Editor_Row* row = CFG_Editor_Row_Of(key.constData());
                    row && *row->Shown && names[i] != QLatin1String(row->Shown))
                    continue;
                // The name is captured as a copy. The list it comes from is gone after this row,
                // while the up-down asks for texts much later.
                up_down->Associate(edit,
                    [this, up_down_name](int position) { return Page_Editor.Up_Down_Text(up_down_name, position); });
            }
        }
}

// ------------------------------------------------------------------------------------------------------------
// Linked rules of the groups

void Configuration_Page::CFG_Show_Inject_Picture(int index)
{
    // The picture is a file named after the injector type in the Injectors folder of the program
    // folder. A type with a slash in its name is passed over, as the slash would be read as a
    // folder in the path. A row outside the list or an empty program folder gives no picture
    // either.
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
    // One test for each way to end without a picture: a row out of range, a missing file, or a
    // file that could not be read. The timing editors then come back, so the picture of the row
    // before does not linger.
    if (picture.isNull()) {
        CFG_Hide_Inject_Picture();
        return;
    }
    // Fits the picture into the label's largest size and keeps its proportions: 800 by 600 in a
    // limit of 400 by 400 becomes 400 by 300.
    image->setPixmap(picture.scaled(image->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->show();
    for (const char* name : Inject_Timing_Editors)
        Control(QLatin1String(name))->hide();
}

// Shows every timing editor without asking whether it was visible before. Another rule that hides
// one of them has to run after this call.
void Configuration_Page::CFG_Hide_Inject_Picture()
{
    Control(QStringLiteral("Image_CFG_Inject_Type"))->hide();
    for (const char* name : Inject_Timing_Editors)
        Control(QLatin1String(name))->show();
}

void Configuration_Page::CFG_Draw_Polarity(bool plus)
{
    auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Polarity"));
    QPixmap pixmap(image->size());
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::red, 3));
    // Vertical coordinates grow downwards, so the smaller number is the higher line. For plus, the
    // line runs at 40, rises to 10 between 30 and 50 across, and falls back to 40; for minus the
    // same pulse points down.
    const int high = plus ? 10 : 40;
    const int low = plus ? 40 : 10;
    const QPoint points[]
        = { { 0, low }, { 30, low }, { 30, high }, { 50, high }, { 50, low }, { image->width(), low } };
    p.drawPolyline(points, 6);
    // The painter must be finished before the pixmap is handed to the label.
    p.end();
    image->setPixmap(pixmap);
    for (bool sign_plus : { true, false }) {
        auto* sign
            = Control_As<QLabel>(sign_plus ? QStringLiteral("Image_CFG_Plius") : QStringLiteral("Image_CFG_Minus"));
        QPixmap s(sign->size());
        s.fill(Services->Button_Face_Color());
        QPainter q(&s);
        // The pen follows the enabled state at the time of drawing, so the signs have to be drawn
        // again after that state changes.
        q.setPen(QPen(sign->isEnabled() ? Qt::black : Qt::gray, 3));
        q.drawLine(0, 7, 14, 7);
        if (sign_plus)
            q.drawLine(7, 0, 7, 14);
        q.end();
        sign->setPixmap(s);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Fill

// ------------------------------------------------------------------------------------------------------------
// Non-default marking

void Configuration_Page::Mark(QWidget* w, bool marked)
{
    // The marks name controls as text, and a name that is not on the page arrives here as null.
    if (!w)
        return;
    w->setProperty("CFG_Marked", marked);
    QPalette palette = w->palette();
    // A line edit paints its background with the Base role. Other controls use Window, and they
    // show it only with the filled background turned on. The unmarked colours differ in the same
    // way.
    if (qobject_cast<QLineEdit*>(w)) {
        palette.setColor(QPalette::Base, marked ? Services->Color_Item(52) : Services->Window_Color());
    } else {
        w->setAutoFillBackground(true);
        palette.setColor(QPalette::Window, marked ? Services->Color_Item(52) : Services->Button_Face_Color());
    }
    w->setPalette(palette);
}

// Sets the background of each control by comparing the configuration with the defaults. The range
// marks follow in the same pass; they change text colour, font and tool tip but not the
// background, so one edit can show both. With a skin on, or without a configuration, neither is
// done.
void Configuration_Page::CFG_Mark_Non_Defaults()
{
    if (!Config || Services->Skin_On())
        return;
    for (const CFG_Control_Mark& mark :
        CFG_Non_Default_Marks(*Config, Services->Defaults(), Page_Editor.Control_States()))
        Mark(Control(mark.Control), mark.Marked);
    CFG_Mark_Out_Of_Range();
}

void Configuration_Page::CFG_Mark_Out_Of_Range()
{
    // One edit may show the value of more than one editor: it is marked when any of them holds a value outside.
    QMap<QString, CFG_Range_Mark> marks;
    // The first mark for an edit is kept unless a later one lies outside the range. Inside then
    // outside ends as outside, and so does outside then inside.
    for (const CFG_Range_Mark& mark : Page_Editor.CFG_Out_Of_Range_Marks())
        if (!marks.contains(mark.Control) || mark.Outside)
            marks.insert(mark.Control, mark);
    for (const CFG_Range_Mark& mark : marks) {
        auto* edit = Control_As<QLineEdit>(mark.Control);
        if (!edit)
            continue;
        const bool was = edit->property("CFG_Out_Of_Range").toBool();
        // An edit that is in range and was so before is not touched, so it keeps its own palette,
        // font and hint.
        if (!was && !mark.Outside)
            continue;
        // The hint of the language stays; the range note goes after it while the mark lasts.
        if (!was)
            edit->setProperty("CFG_Hint_Before_Range", edit->toolTip());
        // The hint was saved only on the step from unmarked to marked. Saved again while the mark
        // lasts, it would already contain the range note, and each refresh would add another.
        const QString hint = edit->property("CFG_Hint_Before_Range").toString();
        edit->setProperty("CFG_Out_Of_Range", mark.Outside);
        QPalette palette = edit->palette();
        palette.setColor(
            QPalette::Text, mark.Outside ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
        edit->setPalette(palette);
        // Italic alone: the family and size still follow the window's font as it grows.
        QFont font;
        font.setItalic(mark.Outside);
        edit->setFont(font);
        if (!mark.Outside) {
            edit->setToolTip(hint);
            continue;
        }
        const QString note = QStringLiteral("The configuration holds %1, outside this editor's range %2 - %3: the "
                                            "editor shows the nearest end. The value stays as read until you change "
                                            "it.")
                                 .arg(mark.Held)
                                 .arg(mark.Minimum)
                                 .arg(mark.Maximum);
        edit->setToolTip(hint.isEmpty() ? note : hint + QStringLiteral("\n") + note);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Buttons

void Configuration_Page::Button_CFG_DefaultClick()
{
    if (!Config)
        return;
    // The question lists what will be reset. The conditions for the map and the grid are the same
    // as in CFG_Restore_Defaults and must stay so, or the user would agree to something other than
    // what happens.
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

// Does the reset without asking; the question belongs to the button's handler above.
void Configuration_Page::CFG_Restore_Defaults()
{
    if (!Config)
        return;
    // Read once, before the configuration changes, so that the whole reset works from the same
    // conditions.
    const Default_Conditions conditions = Services->Defaults();
    CFG_Set_Defaults(*Config, conditions);
    if (!conditions.Connected)
        Services->Identity_Defaulted();
    Services->Default_Lambda_Corrector();
    // The editors are filled only after the configuration and the lambda corrector have been
    // reset, so that they show the final values.
    Page_Editor.CFG_Show();
    if (Services->Save_Load_Data())
        Services->Default_Calibration_Map();
    if (Services->RPM_Grid_In_Use())
        Services->RPM_Grid_Default();
}

// Only records that a read is wanted. The configuration has not changed yet when this returns, and
// without a connection nothing is recorded.
void Configuration_Page::Button_CFG_ReceivClick()
{
    if (Services->Connected())
        Services->Set_Pending_Request(Request_Code::Read_Configuration, Request_Cause::Read);
}

void Configuration_Page::Button_CFG_TransmittClick()
{
    if (Services->Connected())
        CFG_Transmit();
}

// Starts the gauge, stamps the data and then asks for the transmission, in that order. It checks
// the connection and the configuration itself, so it can be called from places other than the
// button.
void Configuration_Page::CFG_Transmit()
{
    if (!Config || !Services->Connected())
        return;
    if (Services->Protocol_Class() != 0x17)
        Services->Start_Transmit_Progress(32);
    if (Car_Files) {
        // The save date and ID are stamped before the request goes out, and the date label is set
        // after the stamp so that it shows the new one. Without Car_Files this step is left out.
        Car_Files->Configuration_Transmission_Started();
        Car_Files->Stamp_Save_Date_And_ID();
        Client_Panel->Set_Label_Date_Save();
    }
    // The controller keeps the car number as its car name: a name it does not hold yet goes first, with the
    // configuration after it (one more request per character on the gauge).
    if (Services->Request_Transmission(Request_Code::Transmit_Configuration, Request_Cause::Transmit)) {
        // Reached only when the request reports that the name goes first. The gauge then grows by
        // 8, from 32 to 40 where it was started above.
        Client_Panel->CFG_Show_Car_File_State();
        Services->Add_Transmit_Progress(8);
    }
}

// ------------------------------------------------------------------------------------------------------------
// Extended parameters and the influence table

void Configuration_Page::CFG_Fill_Yellow_Wire_List(const std::vector<int>& modes)
{
    // Keeps the caller's order and drops modes that are not in All_Yellow_Wire_Modes: 2, 9, 1
    // becomes 2, 1 if 9 is unknown. The old list is emptied first, so the argument must not be
    // Yellow_Wire_Modes itself. An empty argument leaves the combo without items.
    Yellow_Wire_Modes.clear();
    for (int mode : modes)
        if (std::find(All_Yellow_Wire_Modes.begin(), All_Yellow_Wire_Modes.end(), mode) != All_Yellow_Wire_Modes.end())
            Yellow_Wire_Modes.push_back(mode);
    Fill_Yellow_Wire_Items();
}

// The three influence buttons share one call in the editor. The current entry's number tells it
// which group to work on, and the last argument carries the common factor, for which the two
// buttons other than Set_All pass 0.
void Configuration_Page::Button_CFG_Infl_ClearClick()
{
    Page_Editor.Influence_Button_Run(Influence_Button::Clear, Options.Current(), 0);
}

void Configuration_Page::Button_CFG_Infl_DefaultClick()
{
    Page_Editor.Influence_Button_Run(Influence_Button::Default, Options.Current(), 0);
}

void Configuration_Page::Button_CFG_Infl_CollPress_SetClick()
{
    Page_Editor.Influence_Button_Run(
        Influence_Button::Set_All, Options.Current(), Layout.Position(QStringLiteral("UpDown_CFG_Infl_CollPress")));
}

// Hover over the rows whose highlight differs from their row label's; true when the control was one of them.
bool Configuration_Page::Hover_Extended(QWidget* w)
{
    const QString name = w->objectName();
    // A control without a row label stands for itself, so the comparison below works for the
    // labels as well as for the controls beside them.
    const QString row = Layout.Row_Label_Name(name).isEmpty() ? name : Layout.Row_Label_Name(name);
    if (row == QLatin1String("Label_CFG_ST_Mileage") || row == QLatin1String("Label_CFG_ST_Speed")) {
        // Speed and mileage are one rule: both labels light up.
        CFG_Hover_Label(Control_As<QLabel>(QStringLiteral("Label_CFG_ST_Mileage")));
        // The second label is lit directly and after the first, because CFG_Hover_Label puts out
        // every other label when it starts.
        Control_As<QLabel>(QStringLiteral("Label_CFG_ST_Speed"))->setAutoFillBackground(true);
        return true;
    }
    if (name == QLatin1String("CheckBox_CFG_Level_DIN1")) {
        CFG_Unhighlight_Labels();
        if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_Level_DIN1")))
            label->setAutoFillBackground(true);
        CFG_Show_Help(w->toolTip());
        return true;
    }
    if (name == QLatin1String("Label_CFG_PG_Yellow_Wire") || name == QLatin1String("ComboBox_CFG_PG_Yellow_Wire")) {
        auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_PG_Yellow_Wire"));
        CFG_Hover_Label(label);
        CFG_Show_Help(label->toolTip() + QStringLiteral(". ") + Page_Editor.CFG_Yellow_Wire_Hint());
        return true;
    }
    return false;
}

void Configuration_Page::Connect_Extended_Handlers()
{
    const std::pair<const char*, void (CFG_Page_Editor::*)()> editor_buttons[] = {
        { "Button_CFG_ST_Set", &CFG_Page_Editor::Button_CFG_ST_SetClick },
        { "Button_CFG_ST_Clr", &CFG_Page_Editor::Button_CFG_ST_ClrClick },
        { "Button_CFG_ST_Refresh", &CFG_Page_Editor::Button_CFG_ST_RefreshClick },
        { "Button_CFG_GAS_Accident_Current", &CFG_Page_Editor::Button_CFG_GAS_Accident_CurrentClick },
        { "Button_CFG_LevelSensor_Set", &CFG_Page_Editor::Button_CFG_LevelSensor_SetClick },
        { "Button_CFG_LevelSensor_Clr", &CFG_Page_Editor::Button_CFG_LevelSensor_ClrClick },
    };
    // These handlers belong to the page editor, so a lambda calls them on Page_Editor. A button
    // that is not on the page is skipped here and in the second table.
    for (const auto& [name, handler] : editor_buttons)
        if (auto* button = Control_As<QPushButton>(QLatin1String(name)))
            connect(button, &QPushButton::clicked, this, [this, handler] { (Page_Editor.*handler)(); });
    const std::pair<const char*, void (Configuration_Page::*)()> buttons[] = {
        { "Button_CFG_Infl_Clear", &Configuration_Page::Button_CFG_Infl_ClearClick },
        { "Button_CFG_Infl_Default", &Configuration_Page::Button_CFG_Infl_DefaultClick },
        { "Button_CFG_Infl_CollPress_Set", &Configuration_Page::Button_CFG_Infl_CollPress_SetClick },
    };
    for (const auto& [name, handler] : buttons)
        if (auto* button = Control_As<QPushButton>(QLatin1String(name)))
            connect(button, &QPushButton::clicked, this, handler);
    connect(Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_Level_Etalon")), &CFG_Up_Down::Clicked, this,
        [this] { Page_Editor.UpDown_CFG_Level_EtalonClick(); });
    // The common collector factor only shows its value until "Set all".
    if (auto* common = Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_Infl_CollPress")))
        connect(common, &CFG_Up_Down::Clicked, this, [this, common] {
            Layout.Set_Text(
                QStringLiteral("Edit_CFG_Infl_CollPress"), CFG_Page_Editor::Scaled_Text_Of(common->Position(), 100));
        });
}

// ------------------------------------------------------------------------------------------------------------
// Gas-level sensor group: the copy of the switch panel

void Configuration_Page::CFG_Set_Level_LEDs(const std::array<bool, 7>& lit)
{
    // The position in the array picks the colour: 0 is red, 6 is yellow and the rest are green,
    // and an unlit LED is dark in any position. With only the first two set, red and the first
    // green light up.
    for (int i = 0; i < 7; ++i) {
        const int item = !lit[size_t(i)] ? Colour_Level_Dark
            : i == 0                     ? Colour_Level_Red
            : i == 6                     ? Colour_Level_Yellow
                                         : Colour_Level_Green;
        CFG_Paint_Level_LED(Control_As<QLabel>(QLatin1String(Level_LED_Names[i])), Services->Color_Item(item), i);
    }
}

// Paints one LED, but only when its colour differs from the one last painted for that index. The
// index is the key of that memory, so it must belong to the image passed with it; a wrong pair
// would leave one LED with an old colour.
void Configuration_Page::CFG_Paint_Level_LED(QLabel* image, const QColor& colour, int index)
{
    if (!image || index < 0 || index > 6)
        return;
    QColor& shown = Level_LED_Colours[size_t(index)];
    // A colour that has not been set yet is not valid, so the first call for an LED paints it.
    if (shown.isValid() && shown == colour)
        return;
    shown = colour;
    // A thick pen round a small ellipse: the LED is seen as a filled disc.
    const int s = image->width();
    // For an image 20 wide the ellipse sits at 5 with a size of 10, a radius of 5. The pen is 10
    // wide and covers 5 on either side of that line, so the colour reaches from the centre to the
    // edge.
    const int q = s / 4;
    QPixmap pixmap(s, s);
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, s / 2));
    p.setBrush(Services->Button_Face_Color());
    p.drawEllipse(QRect(q, q, s - 2 * q, s - 2 * q));
    p.end();
    image->setPixmap(pixmap);
}

void Configuration_Page::CFG_Draw_Level_Marker(int value, int maximum)
{
    auto* image = Control_As<QLabel>(QStringLiteral("Image_CFG_Level_Sensor_Current"));
    // No reference yet (a software sensor never set): there is nothing to scale the marker by.
    if (!image || maximum <= 0)
        return;
    const int w = image->width();
    const int h = image->height();
    // A value beyond the maximum stays at the end of the scale.
    const int y = int(std::clamp<qint64>(qint64(h) * value / maximum, 0, h));
    QPixmap pixmap(w, h);
    pixmap.fill(Services->Button_Face_Color());
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(0, 255, 0), 3));
    p.drawLine(0, y, w, y);
    // Two short strokes make an arrow head that points to the left edge.
    p.drawLine(0, y, 9, y - 3);
    p.drawLine(0, y, 9, y + 3);
    p.end();
    image->setPixmap(pixmap);
}

// Shows one set of live readings. The display data says which parts to touch: LEDs are painted
// only with Paint_LEDs, and the level text in Edit_CFG_Level_Current changes only for a software
// sensor. The voltage text is set on each call.
void Configuration_Page::CFG_Show_Level_Live(const Level_Display& display)
{
    if (!Config)
        return;
    const bool soft = Page_Editor.Level_Software();
    if (soft)
        Layout.Set_Text(QStringLiteral("Edit_CFG_Level_Current"), display.Level_Current);
    if (display.Paint_LEDs) {
        CFG_Paint_Level_LED(
            Control_As<QLabel>(QStringLiteral("Image_CFG_Yellow")), Services->Color_Item(display.Yellow_Item), 6);
        // Item k of the green colours belongs to LED k + 1, because red holds index 0. The same
        // number goes to the painter as its index.
        for (int k = 0; k < 5; ++k)
            CFG_Paint_Level_LED(Control_As<QLabel>(QLatin1String(Level_LED_Names[k + 1])),
                Services->Color_Item(display.Green_Items[size_t(k)]), k + 1);
        CFG_Paint_Level_LED(
            Control_As<QLabel>(QStringLiteral("Image_CFG_Red")), Services->Color_Item(display.Red_Item), 0);
    }
    Layout.Set_Text(QStringLiteral("Edit_CFG_Level0"), display.Level_Volts);
    QWidget* image = Control(QStringLiteral("Image_CFG_Level_Sensor_Current"));
    // The same limit as in CFG_Draw_Level_Marker, which draws nothing without a positive maximum.
    // Hiding the image here keeps an old marker from standing as if it were current.
    if (display.Show_Marker && display.Marker_Maximum > 0) {
        image->show();
        CFG_Draw_Level_Marker(display.Value, display.Marker_Maximum);
        if (!soft)
            Page_Editor.CFG_Show_Level_LEDs();
    } else {
        image->hide();
    }
}

// ------------------------------------------------------------------------------------------------------------
// What the editor rules leave to the window

void Configuration_Page::Show_Client_Data()
{
    Client_Panel->CFG_Show_Client_Data();
}

void Configuration_Page::Fit_Level_Group()
{
    Layout.Fit_Level_Group();
}

void Configuration_Page::Show_Pult_Name(const QString& program_name)
{
    // Two program names share one label text. Any other name is shown as it was given, which is
    // how an edition puts its own name on the page.
    const bool maker = program_name == QLatin1String("ViretoGAS") || program_name == QLatin1String("Zendar");
    if (auto* label = Control_As<QLabel>(QStringLiteral("Label_CFG_Pult_Name")))
        label->setText(maker ? QStringLiteral("VIRETO") : program_name);
}
