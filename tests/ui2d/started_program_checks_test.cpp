// Cross-checks on the started ViretoGAS: the control names of the capability set-up and the caption keys of the
// windows against the controls and the English texts the program really has.
#include "link/capability_controls.h"
#include "program/english_catalogue.h"
#include "program/english_texts.h"
#include "program_window_list.h"
#include "started_viretogas.h"
#include "ui2d/forms/viretogas_link_host.h"
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace
{

// Controls the set-up names whose window part is not built yet, by window. A name leaves the list when its window
// gets the control.
const std::map<QString, QStringList> Not_Built_Yet = {};

bool Not_Built(const QString& name)
{
    for (const auto& [window, names] : Not_Built_Yet)
        if (names.contains(name))
            return true;
    return false;
}

// The firmware cases that switch the set-up: the reduced set-up, the class-0x35 groups by version, the thresholds
// of the full set-up and the KR model, with the configuration and service-mode flags that add controls.
struct Firmware_Case {
    const char* What;
    int Version;
    bool Reduced = false;
    bool KR_Model = false;
    bool Inject_Auto = false;
    bool Service_Mode = false;
};
const Firmware_Case Firmware_Cases[] = {
    { "no controller yet", 0 },
    { "class 0x35, before the early groups", 150, true },
    { "class 0x35 with the delay group", 205, true },
    { "class 0x35 with preheating", 224, true },
    { "yellow-wire restriction", 350 },
    { "no gas accident", 400 },
    { "gas accident and injector PMC", 447 },
    { "automatic injection value, service mode", 448, false, false, true, true },
    { "blow-off", 456 },
    { "no lambda corrector", 850 },
    { "KR model", 170, false, true, true },
};

Capability_Set_Up Set_Up_Of(const Firmware_Case& c)
{
    Capability_Inputs inputs(Program_Variant::ViretoGAS);
    inputs.Version = c.Version;
    inputs.Reduced = c.Reduced;
    inputs.KR_Model = c.KR_Model;
    inputs.Inject_Auto = c.Inject_Auto;
    inputs.Service_Mode = c.Service_Mode;
    return Capability_Controls(inputs);
}

std::set<QString> Names_Of(const Capability_Set_Up& set_up)
{
    std::set<QString> names;
    for (const auto& [name, on] : set_up.Final_States())
        names.insert(name);
    for (const auto& [name, shown] : set_up.Final_Visibility())
        names.insert(name);
    return names;
}

// The warnings the program writes while it lives.
class Warning_Catcher
{
public:
    Warning_Catcher() { Previous = qInstallMessageHandler(&Catch); }
    ~Warning_Catcher() { qInstallMessageHandler(Previous); }
    static inline QStringList Caught;

private:
    static void Catch(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg)
            Caught << text;
    }
    QtMessageHandler Previous = nullptr;
};

// The controls the link host reported as missing in its last warnings.
std::set<QString> Reported_Missing(const QStringList& warnings)
{
    static const QString Lead = QStringLiteral("Capability set-up: no control named ");
    std::set<QString> names;
    for (const QString& warning : warnings)
        if (warning.startsWith(Lead))
            for (const QString& name : warning.mid(Lead.size()).split(QStringLiteral(", ")))
                names.insert(name);
    return names;
}

class Started_Program_Checks : public ::testing::Test, protected Started_ViretoGAS
{
};

} // namespace

TEST_F(Started_Program_Checks, EveryControlTheCapabilitySetUpNamesIsInAWindow)
{
    Start_Program();
    const std::vector<QWidget*> windows = Program_Window_List(Program->Windows);
    for (const Firmware_Case& c : Firmware_Cases) {
        SCOPED_TRACE(c.What);
        for (const QString& name : Names_Of(Set_Up_Of(c))) {
            if (Find_In_Windows(windows, name))
                EXPECT_FALSE(Not_Built(name)) << name.toStdString() << " exists now: take it off the list";
            else
                EXPECT_TRUE(Not_Built(name)) << name.toStdString() << " is named by the set-up, no window has it";
        }
    }
    // The editors that transmit-now locks while a parameter is written.
    for (int code = 65; code <= 173; ++code)
        for (const QString& name : Param_Control_Names(code))
            EXPECT_NE(Find_In_Windows(windows, name), nullptr) << code << " " << name.toStdString();
}

TEST_F(Started_Program_Checks, TheLinkHostReportsTheControlsItDidNotFind)
{
    Start_Program();
    for (const Firmware_Case& c : Firmware_Cases) {
        SCOPED_TRACE(c.What);
        Context.Link.KR_Model = c.KR_Model;
        Context.Configuration->Inject_Auto = c.Inject_Auto;
        Context.Settings->Service_Mode = c.Service_Mode;
        Warning_Catcher catcher;
        Warning_Catcher::Caught.clear();
        Program->Host()->Apply_Capabilities(c.Version, c.Reduced);
        std::set<QString> expected;
        for (const QString& name : Names_Of(Set_Up_Of(c)))
            if (Not_Built(name))
                expected.insert(name);
        EXPECT_EQ(Reported_Missing(Warning_Catcher::Caught), expected);
    }
}

namespace
{

// Controls the Configuration page asks a text for under their own name though the name is no language key: the
// page keeps the control's own text when the catalogue has none.
const QStringList Not_Caption_Keys = {
    // Values, pictures and texts set by the page's state (level mode, file state, gas type).
    "Label_CFG_MAZDA_ON_Inject",
    "Label_CFG_LANOS_ON_Inject",
    "Label_CFG_Level_0",
    "Label_CFG_Level_Sensor_Current_Fon",
    "Label_CFG_LPG",
    "Label_CFG_CNG",
    "Label_CFG_Num_Save_Map",
    "Label_CFG_Level_DIN1",
    "Label_CFG_RPM_CollPress_1p",
    "Label_CFG_RPM_CollPress_2p",
    "Image_CFG_Inject_Type",
    "Image_CFG_Level_Sensor_Current",
    // Labels of check boxes and radio groups: they take the text of their box.
    // Captions of another key's text that the page finds through the control's short hint.
    "Label_CFG_Level_Type",
    "Label_CFG_Period_Save_Map",
};

// Captions that show the control's built-in placeholder in English because the page asks for its own name where
// the texts have the control under another key (Label_CFG_GP_Pressure, Label_CFG_GP_RPM_Petrol,
// Button_CFG_Infl_Set) or have no text for it yet.
const QStringList Captions_Without_English = {
    "GroupBox_CFG_Blow_Off",
    // Language files ignore the case of keys, the built-in texts do not: the marked language answers these by the
    // control's own name, the English texts by a key that differs only in case.
    "Label_UpDate",
    "Label_checkPassword",
    "Button_ACB_SCR_Add_plius",
};

// Every caption a control shows: its text, group title or window title, and its tabs' captions, each with the
// control whose name would be its key.
std::vector<std::pair<QString, QString>> Captions_Of(QWidget& window)
{
    std::vector<std::pair<QString, QString>> captions;
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.prepend(&window);
    for (QWidget* w : widgets) {
        if (auto* label = qobject_cast<QLabel*>(w))
            captions.emplace_back(w->objectName(), label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            captions.emplace_back(w->objectName(), button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            captions.emplace_back(w->objectName(), group->title());
        else if (auto* tabs = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                captions.emplace_back(tabs->widget(i)->objectName(), tabs->tabText(i));
        if (w->isWindow())
            captions.emplace_back(w->objectName(), w->windowTitle());
    }
    return captions;
}

} // namespace

// A language whose every text names its key shows which caption the windows take by which key; each of those keys
// needs an English text, or English-speaking users see a placeholder.
TEST(Started_Program_Captions, EveryCaptionTakenByKeyHasAnEnglishText)
{
    QStringList keys;
    {
        Started_ViretoGAS english;
        english.Start_Program();
        for (QWidget* window : Program_Window_List(english.Program->Windows)) {
            keys << window->objectName();
            for (const QObject* child : window->findChildren<QObject*>())
                keys << child->objectName();
        }
    }
    for (const English_Entry& entry : English_Main_Table())
        keys << QString::fromLatin1(entry.Key);
    keys.removeAll(QString());
    keys.removeDuplicates();

    Started_ViretoGAS marked;
    QByteArray language = "Marker\r\n";
    for (const QString& key : keys)
        language += key.toLatin1() + " @" + key.toLatin1() + "@\r\n";
    ASSERT_TRUE(QDir(marked.Base.path()).mkpath(QStringLiteral("Language")));
    ASSERT_TRUE(marked.Write(QStringLiteral("Language/Marker.lng"), language));
    ASSERT_TRUE(marked.Write(QStringLiteral("ViretoGAS.ini"), "Language   Marker {}\nShow_New_Car   True {}\n"));
    marked.Start_Program();

    const English_Catalogue english(Program_Variant::ViretoGAS);
    static const QRegularExpression Marker(QStringLiteral("@([^@]+)@"));
    int by_key = 0;
    QStringList without_english;
    for (QWidget* window : Program_Window_List(marked.Program->Windows))
        for (const auto& [control, caption] : Captions_Of(*window)) {
            const QRegularExpressionMatch match = Marker.match(caption);
            if (!match.hasMatch())
                continue;
            ++by_key;
            const QString key = match.captured(1);
            if (english.Get_English_Text(key).isEmpty() && !without_english.contains(control))
                without_english << control;
        }
    EXPECT_GT(by_key, 100) << "the marked language did not reach the captions";
    for (const QString& control : without_english)
        EXPECT_TRUE(Not_Caption_Keys.contains(control) || Captions_Without_English.contains(control))
            << control.toStdString() << " takes its caption by a key without an English text";
    for (const QStringList* listed : { &Not_Caption_Keys, &Captions_Without_English })
        for (const QString& control : *listed)
            EXPECT_TRUE(without_english.contains(control))
                << control.toStdString() << " no longer asks for a text the catalogue lacks: take it off the list";
}
