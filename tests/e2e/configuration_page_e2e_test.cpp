#include "car_file_round_trip.h"
#include "config/cfg_editor_rows.h"
#include "config/config_members.h"
#include "config/forms/configuration_page.h"
#include "config/key_file.h"
#include "controller_emulator/car_file.h"
#include "controller_emulator/controller_emulator.h"
#include "link/request_loop.h"
#include "platform/forms/cfg_up_down.h"
#include "program/forms/message_window.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "started_viretogas.h"
#include "test_support.h"
#include "ui2d/forms/about_page.h"
#include "ui2d/forms/form_viretogas.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QScopeGuard>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>
#include <random>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Every editor of the Configuration page against the member it edits, through the page's own row table; the
// editors that show their member in another form (packed bits, option texts of a number, the service timer) are
// left to their own tests.
QStringList Editors_Not_Showing_Their_Member(const Configuration_Page& page, const Configuration_Class& cfg)
{
    QStringList wrong;
    for (const CFG_Editor_Row& row : CFG_Editor_Rows()) {
        if (!CFG_Editor_Shows_Member(row.Rule))
            continue;
        const Member_Descriptor* d = Find_Member(QLatin1String(row.Key));
        QWidget* w = page.Control(QLatin1String(row.Editor));
        if (!d || !w) {
            wrong << QStringLiteral("%1: no editor or member").arg(QLatin1String(row.Editor));
            continue;
        }
        // An injector type of the table locks its timing editors at 0.
        if ((row.Rule == CFG_Rule::Inject_Start || d->Key_Text() == QLatin1String("Inject_Accelerator"))
            && !w->isEnabled())
            continue;
        QString shown;
        QString held;
        switch (row.Kind) {
        case CFG_Editor_Kind::Up_Down: {
            // An up-down cannot go beyond its range (a received value outside it shows at the nearest end).
            const auto* up_down = static_cast<CFG_Up_Down*>(w);
            shown = QString::number(up_down->Position());
            held = QString::number(std::clamp(Member_Int(cfg, *d), up_down->minimum(), up_down->maximum()));
            break;
        }
        case CFG_Editor_Kind::Check:
        case CFG_Editor_Kind::Radio_On:
            shown = QString::number(static_cast<QAbstractButton*>(w)->isChecked());
            held = QString::number(Member_Int(cfg, *d) != 0);
            break;
        case CFG_Editor_Kind::Radio_Off:
            shown = QString::number(static_cast<QAbstractButton*>(w)->isChecked());
            held = QString::number(Member_Int(cfg, *d) == 0);
            break;
        case CFG_Editor_Kind::Combo:
            if (d->Kind != Member_Kind::Option)
                continue;
            shown = static_cast<QComboBox*>(w)->currentText();
            held = Member_Text(cfg, *d);
            break;
        case CFG_Editor_Kind::Track_Bar:
            shown = QString::number(static_cast<QSlider*>(w)->value());
            held = QString::number(Member_Int(cfg, *d));
            break;
        }
        if (shown != held)
            wrong << QStringLiteral("%1 shows %2, %3 is %4")
                         .arg(QLatin1String(row.Editor), shown, QLatin1String(row.Key), held);
    }
    return wrong;
}

std::string Joined(const QStringList& list)
{
    return list.join(QStringLiteral("\n")).toStdString();
}

QByteArray Line(const char* key, const QByteArray& value)
{
    QByteArray line = key;
    line += QByteArray(std::max<qsizetype>(1, 29 - line.size()), ' ');
    return line + value + " {}\r\n";
}

// The values a file keeps, as its lines say.
QMap<QByteArray, QByteArray> Values_Of(const QString& path, const QList<QByteArray>& keys)
{
    QMap<QByteArray, QByteArray> values;
    Key_File file;
    if (!file.Key_File_Load(path))
        return values;
    for (const QByteArray& key : keys)
        values[key] = file.Key_File_Find(key) ? file.Key_File_Value : QByteArrayLiteral("(missing)");
    return values;
}

// ViretoGAS in a fresh base folder, with dialogs off so that Save and Load use the current car file
// (Config/ViretoGAS.cfg, the file a fresh program names).
class Configuration_Page_E2E : public ::testing::Test, protected Started_ViretoGAS
{
protected:
    void TearDown() override { Program.reset(); }

    QString Car_Path() const { return Base.filePath(QStringLiteral("Config/ViretoGAS.cfg")); }
    void Start(const QByteArray& port_name, const QByteArray& more_settings = {})
    {
        ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.ini"),
            Line("Port_Name", port_name) + Line("Show_New_Car", "True") + Line("Show_Dialogs", "False")
                + more_settings));
        Context.Serial_Port_List
            = [this] { return QFile::exists(Port_Name) ? QStringList { Port_Name } : QStringList {}; };
        Start_Program();
        Window = Program->Windows.Form_ViretoGAS;
        Page = Window->TabSheet_Configuration;
    }
    bool Enabled(const char* name) const { return Page->Control(QLatin1String(name))->isEnabled(); }

    TForm_ViretoGAS* Window = nullptr;
    Configuration_Page* Page = nullptr;
};

// A 4.50 file as a workshop keeps it: values a 4.50 holds but the reduced set-up of no firmware would clear.
const QByteArray File_450 = Line("Program_Version", "4.50") + Line("PG_Temper", "55") + Line("PG_RPM", "800")
    + Line("PG_Yellow_Wire", "4") + Line("Service_Time", "200") + Line("Blow_Off_Mode_ON", "True")
    + Line("LPG_on", "False") + Line("PG_Preheating", "True") + Line("Petrol_Filter_ON", "False")
    + Line("Work_Gas", "600") + Line("Cols_Number", "10") + Line("Rows_Number", "20");
const QByteArray File_210 = Line("Program_Version", "2.10") + Line("PG_Temper", "41") + Line("PG_RPM", "1700")
    + Line("PG_Preheating", "False") + Line("LPG_on", "True") + Line("Inject_Num", "4");
const QList<QByteArray> Kept_Keys = { "Program_Version", "PG_Temper", "PG_RPM", "PG_Yellow_Wire", "Service_Time",
    "Blow_Off_Mode_ON", "LPG_on", "PG_Preheating", "Petrol_Filter_ON", "Cols_Number", "Rows_Number" };

} // namespace

TEST_F(Configuration_Page_E2E, OfflineStartAndSaveKeepTheValuesOfTheCarFile)
{
    ASSERT_TRUE(Write(QStringLiteral("Config/ViretoGAS.cfg"), File_450));
    Start("/dev/no_such_vireto_port");
    ASSERT_FALSE(Context.Link.Link_Connected);
    const Configuration_Class& cfg = *Context.Configuration;
    EXPECT_EQ(Context.Link.Firmware_Version, 450);
    EXPECT_EQ(cfg.PG_Yellow_Wire, 4);
    EXPECT_EQ(cfg.Service_Time, 200);
    EXPECT_TRUE(cfg.Blow_Off_Mode_ON);
    EXPECT_FALSE(cfg.LPG_on);
    EXPECT_TRUE(cfg.PG_Preheating);
    EXPECT_FALSE(cfg.Petrol_Filter_ON);
    EXPECT_TRUE(Context.Calibration.Grid.RPM_Grid_In_Use);
    EXPECT_EQ(Context.Calibration.Grid.Cols(), 10);
    EXPECT_EQ(Context.Calibration.Grid.Rows(), 20);
    // The controls follow the file's firmware (4.50: preheating and the high switch-back pressure, no service
    // timer, no blow-off valve), and the editors show the file.
    EXPECT_TRUE(Enabled("CheckBox_CFG_PG_Preheating"));
    EXPECT_TRUE(Enabled("Label_CFG_GP_Pressure_High"));
    EXPECT_FALSE(Enabled("UpDown_CFG_ST_Set"));
    EXPECT_FALSE(Enabled("CheckBox_CFG_BO_On"));
    EXPECT_TRUE(Window->TabSheet_About->Work_Hours_Shown());
    EXPECT_EQ(Joined(Editors_Not_Showing_Their_Member(*Page, cfg)), "");

    const auto before = Values_Of(Car_Path(), Kept_Keys);
    Page->Client().Button_CFG_SaveClick();
    EXPECT_EQ(Values_Of(Car_Path(), Kept_Keys), before);
}

TEST_F(Configuration_Page_E2E, OfflineLoadsKeepEachFileAndTheControlsFollowItsFirmware)
{
    Start("/dev/no_such_vireto_port");
    struct Case {
        const QByteArray* Text;
        int Version;
        bool Capable; // the high switch-back pressure
        bool Work_Hours;
    };
    const Case cases[] = { { &File_450, 450, true, true }, { &File_210, 210, false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Version);
        ASSERT_TRUE(Write(QStringLiteral("Config/ViretoGAS.cfg"), *c.Text));
        const auto before = Values_Of(Car_Path(), Kept_Keys);
        Page->Client().Button_CFG_LoadClick();
        EXPECT_EQ(Context.Link.Firmware_Version, c.Version);
        EXPECT_EQ(Enabled("Label_CFG_GP_Pressure_High"), c.Capable);
        EXPECT_FALSE(Enabled("UpDown_CFG_ST_Set"));
        EXPECT_EQ(Window->TabSheet_About->Work_Hours_Shown(), c.Work_Hours);
        EXPECT_EQ(Joined(Editors_Not_Showing_Their_Member(*Page, *Context.Configuration)), "");
        Page->Client().Button_CFG_SaveClick();
        const auto after = Values_Of(Car_Path(), Kept_Keys);
        for (const QByteArray& key : Kept_Keys) {
            if (before[key] != "(missing)") {
                EXPECT_EQ(after[key], before[key]) << key.constData();
            }
        }
    }
    // Default without a controller: no firmware and no operating times any more.
    Question_Answerer yes(QMessageBox::Yes);
    Page->Button_CFG_DefaultClick();
    EXPECT_EQ(Context.Link.Firmware_Version, 0);
    EXPECT_FALSE(Window->TabSheet_About->Work_Hours_Shown());
    EXPECT_EQ(Joined(Editors_Not_Showing_Their_Member(*Page, *Context.Configuration)), "");
}

// Over the emulator: a controller whose configuration differs from the car file and from the defaults.
class Configuration_Page_On_Emulator : public Configuration_Page_E2E
{
protected:
    void Plug(Protocol_Class protocol)
    {
        ASSERT_TRUE(Started_ViretoGAS::Plug(QStringLiteral("Dunmar"), 448, protocol)) << Plug_Error.toStdString();
        emulator::Apply_Car_Values(Controller->State(),
            emulator::Parse_Car_Text(Line("PG_RPM", "1500") + Line("PG_Preheating", "True") + Line("Inject_Num", "4")
                + Line("GP_Buzzer", "False") + Line("PG_Delay", "9")));
    }
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
    void Expect_Page_Shows_Memory(const char* moment)
    {
        SCOPED_TRACE(moment);
        EXPECT_EQ(Joined(Editors_Not_Showing_Their_Member(*Page, *Context.Configuration)), "");
    }
    bool Wait_For_RPM(int value)
    {
        return test_support::Wait_Until([&] { return Context.Configuration->PG_RPM == value; }, 20000);
    }
    // Without the temperature table (removed, or a file that is no table): the message window names the table, the
    // vaporizer-temperature editors are disabled and the temperature panels hidden; a car file loaded, transmitted,
    // received and saved keeps the five temperature keys as loaded: the controller keeps its own temperature codes
    // (none goes out converted, or as 0), and one status line names each temperature not written.
    void Expect_Temperatures_Kept_Without_Table(
        const std::function<void()>& take_table, const std::function<void(TForm_MSG&)>& expect_message)
    {
        using namespace car_file_round_trip;
        take_table();
        Plug(Protocol_Class::Scripted);
        Start(Port_Name.toLocal8Bit(), Line("Save_Load_Data", "True"));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        ASSERT_TRUE(Wait_For_RPM(1500));
        expect_message(*Program->Windows.Form_MSG);
        for (const char* name : { "Label_CFG_PG_Temper", "Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper" })
            EXPECT_FALSE(Enabled(name)) << name;
        for (const char* name : { "Panel_GEN_Temp_Panel", "Panel_CLB_TempGas_Panel" }) {
            QWidget* panel = Window->findChild<QWidget*>(QLatin1String(name));
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_TRUE(panel->isHidden()) << name;
        }

        const QByteArray input = Changed(Golden(),
            { { "PG_Temper", "30" }, { "SaveMap_TempVap", "41" }, { "Supp_TempGas", "25" }, { "GP_TempVap", "35" },
                { "Inject_AutoTempGas", "22" } });
        const QList<QByteArray> keys
            = { "PG_Temper", "SaveMap_TempVap", "Supp_TempGas", "GP_TempVap", "Inject_AutoTempGas" };
        const QString folder = Base.filePath(QStringLiteral("Config"));
        ASSERT_TRUE(Write(QStringLiteral("Config/IN.cfg"), input));
        const auto loaded = Values_Of(Base.filePath(QStringLiteral("Config/IN.cfg")), keys);
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("IN.cfg"));
        Page->Client().Button_CFG_LoadClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Car_File->Untransmitted; }, 20000));
        const uint8_t temperature_codes[] = { 0x41, 0x5B, 0x95, 0x9C, 0x9E };
        std::vector<std::array<uint8_t, 2>> held;
        for (const uint8_t code : temperature_codes)
            held.push_back(Controller->State().Params[code]);
        Page->Button_CFG_TransmittClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 30000));
        for (size_t i = 0; i < std::size(temperature_codes); ++i)
            EXPECT_EQ(Controller->State().Params[temperature_codes[i]], held[i]) << int(temperature_codes[i]);
        QStringList kept;
        for (const auto& slot : Context.Status_Ring->Ring())
            if (slot.Text.startsWith(QStringLiteral("Not written, for want of the temperature table ViretoGAS.dat")))
                kept << slot.Text;
        ASSERT_EQ(kept.size(), 1) << kept.join(u'\n').toStdString();
        for (const char* named : { "switch-over vaporizer temperature 30 °C",
                 "map-recording vaporizer temperature 41 °C", "gas-temperature support 25 °C",
                 "switch-back vaporizer temperature 35 °C", "automatic-injection gas temperature 22 °C" })
            EXPECT_TRUE(kept[0].contains(QString::fromUtf8(named))) << named << " in " << kept[0].toStdString();

        const int reads = Controller->Count_Received('$');
        Page->Button_CFG_ReceivClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 20000));
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
        const QString out = Base.filePath(QStringLiteral("Config/OUT.cfg"));
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("OUT.cfg"));
        Page->Client().Button_CFG_SaveClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 20000));
        EXPECT_EQ(Values_Of(out, keys), loaded);
    }
};

// Off until its roads answer the question a read now asks while a loaded file is not in the controller (it waits on
// it).
TEST_F(Configuration_Page_On_Emulator, DISABLED_EveryEditorShowsTheConfigurationInMemoryAtEachMoment)
{
    for (Protocol_Class protocol : { Protocol_Class::Chained, Protocol_Class::Scripted }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        Plug(protocol);
        // The controller's car and its car file, with other values than the controller's.
        Controller->State().Car_Name = QByteArray("CAR1") + QByteArray(4, char(0xFF));
        ASSERT_TRUE(Write(QStringLiteral("Config/CAR1.cfg"),
            Line("PG_Temper", "55") + Line("PG_RPM", "800") + Line("PG_Preheating", "False")
                + Line("Inject_Num", "6")));
        Start(Port_Name.toLocal8Bit(), Line("CFG_File_Name", "CAR1.cfg"));
        ASSERT_EQ(Context.Configuration->PG_RPM, 800);

        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        ASSERT_TRUE(Wait_For_RPM(1500));
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->Inject_Num == 4; }, 5000));
        Expect_Page_Shows_Memory("after connecting");
        EXPECT_EQ(Page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_PG_RPM"))->text(), "1500");

        emulator::Apply_Car_Values(Controller->State(), emulator::Parse_Car_Text(Line("PG_RPM", "2100")));
        Page->Button_CFG_ReceivClick();
        ASSERT_TRUE(Wait_For_RPM(2100));
        Expect_Page_Shows_Memory("after Receive");

        // Load while connected runs after the next reply.
        Page->Client().Button_CFG_LoadClick();
        ASSERT_TRUE(Wait_For_RPM(800));
        Expect_Page_Shows_Memory("after Load");

        {
            Question_Answerer yes(QMessageBox::Yes);
            Page->Button_CFG_DefaultClick();
        }
        EXPECT_EQ(Context.Configuration->PG_RPM, 600);
        Expect_Page_Shows_Memory("after Default");

        // Unplugged and plugged back: the controller's configuration is read again.
        Context.Link_Control_Ptr()->Close_Port();
        ASSERT_FALSE(Context.Link.Link_Connected);
        Context.Link_Control_Ptr()->Open_Port(Port_Name);
        ASSERT_TRUE(Wait_For_RPM(2100));
        Expect_Page_Shows_Memory("after a reconnect");
    }
}

TEST_F(Configuration_Page_On_Emulator, TransmitWithAnotherCarNameWritesTheConfigurationOnce)
{
    Plug(Protocol_Class::Scripted);
    Start(Port_Name.toLocal8Bit());
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(Wait_For_RPM(1500));
    // The fitter types another car number than the name the controller keeps.
    auto* number = Page->Control_As<QLineEdit>(QStringLiteral("Edit_Car_Num"));
    number->setText(QStringLiteral("NEW1"));
    emit number->textEdited(number->text());
    // A scripted controller takes the whole configuration in one frame of command '2'.
    const int configuration_writes = Controller->Count_Received('2');
    Page->Button_CFG_TransmittClick();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Car_Name.startsWith("NEW1"); }, 20000));
    // Some more exchanges for a second transmission to show itself.
    const int polls = Controller->Count_Received('#');
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 5; }, 20000));
    EXPECT_EQ(Controller->Count_Received('2') - configuration_writes, 1);
}

// A Save and a Transmit each end in a line on the status strip that names their result: the file written, and
// "Save data in memory" once the controller reports it stored what it was sent. Both classes of controller.
TEST_F(Configuration_Page_On_Emulator, SaveAndTransmitEachSayTheirResultOnTheStatusStrip)
{
    for (Protocol_Class protocol : { Protocol_Class::Scripted, Protocol_Class::Chained }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        Plug(protocol);
        Start(Port_Name.toLocal8Bit());
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
        ASSERT_TRUE(Wait_For_RPM(1500));
        QStringList strip;
        const QMetaObject::Connection sampling = QObject::connect(Controller.get(),
            &Controller_Emulator::Frame_Received, Window, [&] { strip << Window->Label_Status->text(); });
        const auto stop_sampling = qScopeGuard([&] { QObject::disconnect(sampling); });
        const QString out = Base.filePath(QStringLiteral("Config/SAVED.cfg"));
        Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("Config")), QStringLiteral("SAVED.cfg"));
        Page->Client().Button_CFG_SaveClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 20000));
        EXPECT_TRUE(test_support::Wait_Until(
            [&] { return Window->Label_Status->text().contains(QDir::toNativeSeparators(out)); }, 5000))
            << Window->Label_Status->text().toStdString();
        test_support::Keep_Screen("saved");
        // The controller stores what the Transmit sent and says so in its status byte.
        Context.Configuration->PG_RPM = 1700;
        Page->Button_CFG_TransmittClick();
        const QString saved = Context.Lang_Text(QStringLiteral("Error_Save_Data"));
        EXPECT_TRUE(test_support::Wait_Until(
            [&] { return strip.contains(saved) || Window->Label_Status->text() == saved; }, 20000))
            << strip.join(QStringLiteral(" | ")).toStdString();
    }
}

// Each car file of the table, loaded offline, shown on every page and saved under another name, comes back as it
// was read but for the keys listed here.
TEST_F(Configuration_Page_E2E, EveryCarFileOfTheTableComesBackFromLoadShowAndSaveAs)
{
    using namespace car_file_round_trip;
    Start("/dev/no_such_vireto_port", Line("Save_Load_Data", "True"));
    // Derived by the page when it shows a configuration: the timing of an injector type of the table is the
    // table's (the golden file's type keeps 0/300/0 of the free type).
    const QList<Derived_Key> derived = {
        { "INJECT_START", "an injector type of the table sets its own timing" },
        { "INJECT_DUTY", "an injector type of the table sets its own timing" },
        { "INJECT_PERIOD", "an injector type of the table sets its own timing" },
    };
    // Firmware that drives 4 cylinders only takes a larger count from a file as 4.
    const QList<Derived_Key> four_cylinders = derived + QList<Derived_Key> { { "INJECT_NUM", "4 cylinders at most" } };
    const QString folder = Base.filePath(QStringLiteral("Config"));
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Write(QStringLiteral("Config/IN.cfg"), c.Text));
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("IN.cfg"));
        Page->Client().Button_CFG_LoadClick();
        for (int page = 0; page < Window->PageControl_ViretoGAS->count(); ++page) {
            Window->PageControl_ViretoGAS->setCurrentIndex(page);
            QApplication::processEvents();
        }
        Window->PageControl_ViretoGAS->setCurrentWidget(Page);
        QFile::remove(Base.filePath(QStringLiteral("Config/OUT.cfg")));
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("OUT.cfg"));
        Page->Client().Button_CFG_SaveClick();
        const QByteArray written = test_support::Read_File(Base.filePath(QStringLiteral("Config/OUT.cfg")));
        ASSERT_FALSE(written.isEmpty());
        const bool four_only = QByteArray(c.Name) == "3.50";
        EXPECT_EQ(Joined(Lost_Keys(c.Text, written, four_only ? four_cylinders : derived)), "");
    }
}

// Each car file of the table over a connected controller: Load, Transmit, Receive and Save under another name give
// the file back but for the keys the controller decides (each listed with its reason) and the values the page
// showed as outside their editor's range (the controller keeps what it can hold of them).
TEST_F(Configuration_Page_On_Emulator, EveryCarFileOfTheTableComesBackFromLoadTransmitReceiveAndSave)
{
    using namespace car_file_round_trip;
    Plug(Protocol_Class::Scripted);
    // The temperatures go through the sensor's table, as in a workshop's installation.
    ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.dat"), emulator::Temperature_Table()));
    Start(Port_Name.toLocal8Bit(), Line("Save_Load_Data", "True"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(Wait_For_RPM(1500));
    const QList<Derived_Key> derived = Connected_Derived();
    const QString folder = Base.filePath(QStringLiteral("Config"));
    for (const Car_File_Case& c : Car_Files()) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Write(QStringLiteral("Config/IN.cfg"), c.Text));
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("IN.cfg"));
        ASSERT_FALSE(Context.Car_File->Untransmitted);
        Page->Client().Button_CFG_LoadClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Car_File->Untransmitted; }, 20000));
        QList<QByteArray> outside;
        for (const CFG_Range_Mark& mark : Page->Editor().CFG_Out_Of_Range_Marks())
            if (mark.Outside)
                outside << mark.Key.toUpper().toLatin1();
        const QList<Derived_Key> kept_apart = derived + Shown_Outside(outside);
        // The keys of each file shown as outside, for the test's report.
        RecordProperty(std::string("outside: ") + c.Name, QByteArrayList(outside).join(' ').toStdString());
        Page->Button_CFG_TransmittClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Car_File->Untransmitted; }, 30000));
        const int reads = Controller->Count_Received('$');
        Page->Button_CFG_ReceivClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 20000));
        const int polls = Controller->Count_Received('#');
        ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= polls + 3; }, 20000));
        const QString out = Base.filePath(QStringLiteral("Config/OUT.cfg"));
        QFile::remove(out);
        Context.Car_File->CFG_Set_Current_File(folder, QStringLiteral("OUT.cfg"));
        Page->Client().Button_CFG_SaveClick();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(out); }, 20000));
        const QByteArray written = test_support::Read_File(out);
        EXPECT_EQ(Joined(Lost_Keys(c.Text, written, kept_apart)), "")
            << "outside: " << QByteArrayList(outside).join(' ').toStdString();
    }
}

// A car file with values outside their editors' ranges, loaded offline: each such edit is marked apart from the
// non-default colour (red italics, a note naming the value and the range), the configuration keeps the value, and a
// step of the fitter's brings it within and takes the mark away.
TEST_F(Configuration_Page_E2E, AValueOutsideItsEditorsRangeIsMarkedOnThePage)
{
    Start("/dev/no_such_vireto_port");
    ASSERT_TRUE(Write(QStringLiteral("Config/ViretoGAS.cfg"), Line("PG_RPM", "9000") + Line("PG_Temper", "44")));
    Page->Client().Button_CFG_LoadClick();
    ASSERT_EQ(Context.Configuration->PG_RPM, 9000);
    auto* rpm = Page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_PG_RPM"));
    auto* temper = Page->Control_As<QLineEdit>(QStringLiteral("Edit_CFG_PG_Temper"));
    EXPECT_TRUE(rpm->property("CFG_Out_Of_Range").toBool());
    EXPECT_TRUE(rpm->toolTip().contains(QStringLiteral("holds 9000"))) << rpm->toolTip().toStdString();
    EXPECT_EQ(rpm->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_TRUE(rpm->font().italic());
    EXPECT_FALSE(temper->property("CFG_Out_Of_Range").toBool());
    EXPECT_FALSE(temper->font().italic());
    const QString hint = temper->toolTip();
    Page->Control_As<CFG_Up_Down>(QStringLiteral("UpDown_CFG_PG_RPM"))->Step(false);
    EXPECT_LT(Context.Configuration->PG_RPM, 9000);
    EXPECT_FALSE(rpm->property("CFG_Out_Of_Range").toBool());
    EXPECT_FALSE(rpm->font().italic());
    EXPECT_FALSE(rpm->toolTip().contains(QStringLiteral("holds 9000")));
    EXPECT_EQ(temper->toolTip(), hint);
}

// A file in which no key of a car file is found (100 KB of random bytes), chosen in the Load dialog: the page refuses
// it with "configuration data in this file do not exist" naming it, loads nothing, and the current car file and the
// settings file stay as they were.
TEST_F(Configuration_Page_E2E, AFileWithoutCarFileKeysIsRefusedAndTheCurrentFileStays)
{
    Start("/dev/no_such_vireto_port");
    Context.Settings->Show_Dialogs = true;
    ASSERT_TRUE(Write(QStringLiteral("Config/AB123.cfg"), Line("PG_Temper", "44")));
    Context.Car_File->CFG_Set_Current_File(Base.filePath(QStringLiteral("Config")), QStringLiteral("AB123.cfg"));
    Context.Configuration->PG_Temper = 44;
    const unsigned seed = 8181;
    std::mt19937 random(seed);
    QByteArray noise(100 * 1024, '\0');
    for (char& byte : noise)
        byte = char(random() & 0xFF);
    ASSERT_TRUE(Write(QStringLiteral("Config/NOISE.cfg"), noise));
    const QByteArray name_before = Context.Settings->CFG_File_Name;
    const QByteArray settings_before = test_support::Read_File(Base.filePath(QStringLiteral("ViretoGAS.ini")));
    // The fitter picks the file in the dialog.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [this] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(Base.filePath(QStringLiteral("Config/NOISE.cfg")));
            static_cast<QDialog*>(dialog)->accept();
        }
    });
    answer.start(20);
    Page->Client().Button_CFG_LoadClick();
    answer.stop();
    TForm_MSG& message = *Program->Windows.Form_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 5000)) << "seed " << seed;
    EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("configuration data in this file do not exist")))
        << message.MSG_Text().toStdString();
    EXPECT_TRUE(message.MSG_Text().contains(QStringLiteral("NOISE.cfg"))) << message.MSG_Text().toStdString();
    EXPECT_EQ(Context.Configuration->PG_Temper, 44);
    EXPECT_EQ(Context.Settings->CFG_File_Name, name_before);
    EXPECT_EQ(test_support::Read_File(Base.filePath(QStringLiteral("ViretoGAS.ini"))), settings_before);
}

TEST_F(Configuration_Page_On_Emulator, WithoutTheTemperatureTableTheCarFileKeepsItsTemperatures)
{
    Expect_Temperatures_Kept_Without_Table(
        [&] { ASSERT_TRUE(QFile::remove(Base.filePath(QStringLiteral("ViretoGAS.dat")))); },
        [](TForm_MSG& message) {
            ASSERT_TRUE(test_support::Wait_Until([&] { return message.MSG_Type() == 3 && message.Is_Shown(); }, 5000));
            EXPECT_TRUE(message.Shown_Text().startsWith(QStringLiteral("ViretoGAS.dat ")))
                << message.Shown_Text().toStdString();
        });
}

// A table file of the right size but of random bytes is no table: taken as a missing one, the message says why.
TEST_F(Configuration_Page_On_Emulator, ARandomTemperatureTableIsTakenAsAMissingOne)
{
    QByteArray noise(2048, '\0');
    std::mt19937 random(105015);
    for (char& b : noise)
        b = char(random() & 0xFF);
    const QString table = Base.filePath(QStringLiteral("ViretoGAS.dat"));
    Expect_Temperatures_Kept_Without_Table([&] { ASSERT_TRUE(Write(QStringLiteral("ViretoGAS.dat"), noise)); },
        [&](TForm_MSG& message) {
            ASSERT_TRUE(test_support::Wait_Until([&] { return message.Is_Shown(); }, 5000));
            EXPECT_TRUE(message.Shown_Text().contains(table + QStringLiteral(" is no temperature table")))
                << message.Shown_Text().toStdString();
        });
    EXPECT_EQ(test_support::Read_File(table), noise);
}
