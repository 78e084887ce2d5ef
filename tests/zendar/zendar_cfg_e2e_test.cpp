#include "calibration/calibration_map.h"
#include "config/configuration.h"
#include "config/forms/configuration_page.h"
#include "config/injector_types.h"
#include "config/option_lists.h"
#include "controller_emulator/controller_emulator.h"
#include "question_answerer.h"
#include "screenshots.h"
#include "settled_zendar.h"
#include "test_support.h"
#include "zendar/forms/form_cfg.h"
#include "zendar/forms/form_clb.h"
#include "zendar/forms/form_err.h"
#include "zendar/forms/form_set.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_button_panel.h"
#include "zendar/forms/zendar_diagram_panel.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_program.h"
#include "zendar/forms/zendar_quick_setup_panel.h"
#include "zendar/forms/zendar_widgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Zendar on the emulator's device, named as the port in its settings.
class Zendar_CFG_E2E : public ::testing::Test, protected Settled_Zendar
{
protected:
    void TearDown() override { Program.reset(); }
    QString Page_Text(const char* editor) const
    {
        auto* edit = CFG->Page->Control_As<QLineEdit>(QLatin1String(editor));
        return edit ? edit->text() : QStringLiteral("<none>");
    }
};

} // namespace

// A double press on the configuration label reads the controller again into the configuration window; while the
// check script runs it opens nothing.
TEST_F(Zendar_CFG_E2E, ADoublePressReadsTheConfigurationIntoItsWindow)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    ASSERT_FALSE(CFG->isVisible());
    Window->Variable.Check_Script_Running = true;
    QTest::mouseDClick(Window->Panel_Config->Label_Config, Qt::LeftButton);
    EXPECT_FALSE(CFG->isVisible());
    Window->Variable.Check_Script_Running = false;

    // Changed in the controller behind the program's back: the read brings it.
    Controller->State().Params['F'][1] = 6;
    const int reads = Controller->Count_Received('$');
    QTest::mouseDClick(Window->Panel_Config->Label_Config, Qt::LeftButton);
    EXPECT_TRUE(CFG->isVisible());
    EXPECT_TRUE(Window->Variable.CFG_Window_Open);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('$') > reads; }, 8000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->Inject_Num == 6; }, 8000));
    EXPECT_EQ(Page_Text("Edit_CFG_Inject_Num"), "6");
    EXPECT_EQ(Window->Panel_Config->UpDown_Inject_Num->value(), 6);
    CFG->close();
    EXPECT_FALSE(Window->Variable.CFG_Window_Open);
}

// Transmit right after the read leaves the controller as it was; a changed count then goes out and stays.
TEST_F(Zendar_CFG_E2E, TransmitWritesTheWindowsChangeAndAWriteAfterAReadChangesNothing)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    QTest::mouseDClick(Window->Panel_Config->Label_Config, Qt::LeftButton);
    ASSERT_TRUE(Polling_Again());
    const auto before = Controller->State().Params;
    CFG->Page->Button_CFG_Transmitt->click();
    ASSERT_TRUE(Polling_Again());
    const auto after = Controller->State().Params;
    for (int code = 0; code < 256; ++code) {
        // The identity stamp is renewed by every write; map points travel as the map.
        if (code == 0x5F || (code >= 0x61 && code <= 0x7F))
            continue;
        const auto& was = before[size_t(code)];
        const auto& now = after[size_t(code)];
        // Pressures are held in tenths of a bar: a wire code between two comes back as the nearest one.
        if (code == 0x42 || code == 0x44 || code == 0x5D || code == 0x89) {
            EXPECT_LE(std::abs((now[0] << 8 | now[1]) - (was[0] << 8 | was[1])), 1) << "pressure " << code;
            continue;
        }
        // Factors whose second byte follows a support pressure: the factor exactly.
        if (code == 0x4C || code == 0x4D || code == 0x5E) {
            EXPECT_EQ(now[0], was[0]) << "factor " << code;
            EXPECT_LE(std::abs(int(now[1]) - int(was[1])), 1) << "factor " << code;
            continue;
        }
        EXPECT_EQ(now, was) << "parameter " << code;
    }

    auto* count = CFG->Page->Control(QStringLiteral("UpDown_CFG_Inject_Num"));
    ASSERT_NE(count, nullptr);
    Context.Configuration->Inject_Num = 6;
    CFG->Page->Editor().CFG_Show();
    EXPECT_EQ(Page_Text("Edit_CFG_Inject_Num"), "6");
    // Nothing goes out before Transmit.
    test_support::Wait_Until([] { return false; }, 1200);
    EXPECT_EQ(Controller->State().Params['F'][1], 4);
    CFG->Page->Button_CFG_Transmitt->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->State().Params['F'][1] == 6; }, 15000));
    ASSERT_TRUE(Polling_Again());
}

// Save writes the car file through the dialog's choice; Load brings its values back.
TEST_F(Zendar_CFG_E2E, ACarFileIsSavedAndLoadedBack)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    ASSERT_NE(Program->CFG_Services, nullptr);
    const QString file = Base.filePath(QStringLiteral("Config/car1.cfg"));
    QDir().mkpath(Base.filePath(QStringLiteral("Config")));
    int asked = 0;
    Program->CFG_Services->Save_Dialog = [&](const QString&, const QString&) {
        ++asked;
        return file;
    };
    Program->CFG_Services->Open_Dialog = [&](const QString&, const QString&) {
        ++asked;
        return file;
    };
    CFG->show();
    Context.Configuration->Inject_Num = 6;
    Context.Configuration->Inject_Type = Injector_Type_List().value(2);
    CFG->Page->Button_CFG_Save->click();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(file); }, 8000));
    const QByteArray written = test_support::Read_File(file);
    EXPECT_TRUE(written.contains(Injector_Type_List().value(2).toLatin1())) << written.left(400).toStdString();

    Context.Configuration->Inject_Num = 4;
    Context.Configuration->Inject_Type = Injector_Type_List().value(0);
    CFG->Page->Button_CFG_Load->click();
    EXPECT_EQ(asked, 2);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Configuration->Inject_Num == 6; }, 8000));
    EXPECT_EQ(Context.Configuration->Inject_Type, Injector_Type_List().value(2));
    EXPECT_EQ(Page_Text("Edit_CFG_Inject_Num"), "6");
    // A cancelled dialog writes nothing.
    Program->CFG_Services->Save_Dialog = [](const QString&, const QString&) { return QString(); };
    QFile::remove(file);
    CFG->Page->Button_CFG_Save->click();
    test_support::Wait_Until([] { return false; }, 800);
    EXPECT_FALSE(QFile::exists(file));
}

// The reduced model hides the pressure and gas-temperature gauges and disables their configuration editors; a
// full model shows and enables them.
TEST_F(Zendar_CFG_E2E, TheReducedModelSwitchReachesItsControls)
{
    struct Case {
        const char* Model;
        int Firmware;
        bool Reduced;
    };
    for (const Case c : { Case { "DunmarKR", 155, true }, Case { "Dunmar", 250, false } }) {
        SCOPED_TRACE(c.Model);
        Plug(QLatin1String(c.Model), c.Firmware, Protocol_Class::Scripted);
        Start_Settled();
        EXPECT_EQ(Context.Link.KR_Model, c.Reduced);
        EXPECT_EQ(Window->Constant.KR_Model_Zendar, c.Reduced);
        EXPECT_EQ(Window->Panel_Display->Image_PressVap->isVisibleTo(Window), !c.Reduced);
        EXPECT_EQ(Window->Panel_Display->Label_TempGas_Dig->isVisibleTo(Window), !c.Reduced);
        EXPECT_TRUE(Window->Panel_Display->Label_TempVap_Dig->isVisibleTo(Window));
        for (const char* name : { "Edit_CFG_PG_Pressure", "GroupBox_CFG_TempGas", "ComboBox_CFG_Map_Type" }) {
            QWidget* control = CFG->Page->Control(QLatin1String(name));
            ASSERT_NE(control, nullptr) << name;
            EXPECT_EQ(control->isEnabled(), !c.Reduced) << name;
        }
        // 1.55 is outside the range where the fitter may switch preheating.
        if (c.Reduced) {
            EXPECT_FALSE(CFG->Page->Control(QStringLiteral("CheckBox_CFG_PG_Preheating"))->isEnabled());
        }
        Program.reset();
        Controller.reset();
        QFile::remove(Port_Name);
    }
}

// What the program sets up alone for a controller (the reduced model unticks options, the capabilities switch
// others off) is no edit of the fitter's: after a reduced-model controller, with the program started again and
// within one run, another controller connects without a question and nothing waits to be sent.
TEST_F(Zendar_CFG_E2E, TheReducedModelsSetUpLeavesNoUnsentEdits)
{
    Question_Answerer answerer(QMessageBox::Cancel);
    Plug(QStringLiteral("DunmarKR"), 155, Protocol_Class::Scripted);
    Start_Settled();
    ASSERT_TRUE(Context.Link.KR_Model);
    EXPECT_FALSE(Context.Car_File->Unsent_Edits());
    Controller.reset();
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    EXPECT_FALSE(Context.Car_File->Unsent_Edits()) << "after the reduced model left";

    // Another controller in the same run.
    Plug(QStringLiteral("Dunmar"), 250, Protocol_Class::Scripted);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('#') >= 3; }, 20000));
    EXPECT_FALSE(Context.Link.KR_Model);
    EXPECT_FALSE(Context.Car_File->Unsent_Edits()) << "within one run";

    // The program started again, still set up for the reduced model until the next controller says otherwise.
    Program.reset();
    Controller.reset();
    QFile::remove(Port_Name);
    Plug(QStringLiteral("DunmarKR"), 155, Protocol_Class::Scripted);
    Start_Settled();
    Program.reset();
    Controller.reset();
    QFile::remove(Port_Name);
    Plug(QStringLiteral("Dunmar"), 250, Protocol_Class::Scripted);
    Start_Settled();
    EXPECT_FALSE(Context.Link.KR_Model);
    EXPECT_FALSE(Context.Car_File->Unsent_Edits()) << "after a new start";
    EXPECT_TRUE(answerer.Asked.isEmpty()) << answerer.Asked.join(u'|').toStdString();
}

// The injector type sets its timing but queues nothing; the next count change sends code 70 with the new type.
TEST_F(Zendar_CFG_E2E, AnInjectorTypeChoiceWaitsForTheNextCountChange)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    const int sent = Controller->Count_Received('F');
    const int index = Window->Panel_Config->ComboBox_Inject_Type->currentIndex() == 3 ? 4 : 3;
    const QString type = Window->Panel_Config->ComboBox_Inject_Type->itemText(index);
    Window->Panel_Config->ComboBox_Inject_Type->setCurrentIndex(index);
    emit Window->Panel_Config->ComboBox_Inject_Type->activated(index);
    EXPECT_EQ(Context.Configuration->Inject_Type, type);
    EXPECT_EQ(Context.Link.Pending_Request, 0);
    test_support::Wait_Until([] { return false; }, 1500);
    EXPECT_EQ(Controller->Count_Received('F'), sent);

    Window->Panel_Config->UpDown_Inject_Num->setValue(6);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('F') > sent; }, 4000));
    // The type travels as its place in the list of types, counted from 1, the count beside it.
    const int type_number = int(Injector_Type_List().indexOf(type)) + 1;
    EXPECT_EQ(Controller->State().Params['F'][0], type_number);
    EXPECT_EQ(Controller->State().Params['F'][1], 6);
    test_support::Wait_Until([] { return false; }, 1200);
    EXPECT_EQ(Controller->Count_Received('F'), sent + 1);
}

// The error lines follow the controller's error bytes; Clear empties its memory and the list says so.
TEST_F(Zendar_CFG_E2E, TheErrorsWindowListsTheControllersErrorsAndClearsThem)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Controller->State().Live.Error_Byte_1 = 0x01;
    Start_Settled();
    TForm_ERR* err = Program->Windows.Form_ERR;
    Window->Panel_Button->Label_Btn_Errors->click();
    EXPECT_TRUE(err->isVisible());
    const QString temp_vap = Context.Lang_Text(QStringLiteral("Memo_ERR_TempVap_Current_1"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return err->Memo_ERR->count() == 1; }, 4000));
    EXPECT_EQ(err->Memo_ERR->item(0)->text(), temp_vap);
    err->Button_ERR_Clear->click();
    ASSERT_TRUE(test_support::Wait_Until([&] { return Controller->Count_Received('&') == 1; }, 4000));
    const QString ok = Context.Lang_Text(QStringLiteral("Memo_ERR_OK"));
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return err->Memo_ERR->count() == 1 && err->Memo_ERR->item(0)->text() == ok; }, 4000));
}

// The windows as a fitter sees them, from the smallest screen to the largest.
TEST_F(Zendar_CFG_E2E, TheWindowsAtThreeScreenSizes)
{
    Plug(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained);
    Start_Settled();
    for (const QSize size : { QSize(780, 520), QSize(1366, 768), QSize(1920, 1080) }) {
        CFG->resize(size);
        CFG->show();
        QApplication::processEvents();
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        test_support::Keep_Picture(*CFG, QStringLiteral("zendar_cfg_%1.png").arg(tag));
        EXPECT_LE(CFG->width(), size.width());
    }
    TForm_SET* set = Program->Windows.Form_SET;
    set->show();
    QApplication::processEvents();
    test_support::Keep_Picture(*set, QStringLiteral("zendar_set.png"));
    EXPECT_LE(set->width(), 780);
    EXPECT_LE(set->height(), 520);
    TForm_ERR* err = Program->Windows.Form_ERR;
    err->show();
    QApplication::processEvents();
    test_support::Wait_Until([&] { return err->Memo_ERR->count() > 0; }, 3000);
    test_support::Keep_Picture(*err, QStringLiteral("zendar_err.png"));
    EXPECT_LE(err->width(), 780);
}

// After a car-file save the controller is due the car name; an offset arrow on the main window then writes the
// name and the map (class 0x17 and 0x35), and the map read back is the one shown.
TEST_F(Zendar_CFG_E2E, AnOffsetEditAfterACarFileSaveWritesTheMap)
{
    for (Protocol_Class protocol : { Protocol_Class::Scripted, Protocol_Class::Chained }) {
        SCOPED_TRACE(int(protocol));
        Program.reset();
        QFile::remove(Port_Name);
        Plug(QStringLiteral("Dunmar"), 448, protocol);
        Start_Settled();
        const QString file = Base.filePath(QStringLiteral("Config/CAR7.cfg"));
        QDir().mkpath(Base.filePath(QStringLiteral("Config")));
        QFile::remove(file);
        Program->CFG_Services->Save_Dialog = [&](const QString&, const QString&) { return file; };
        CFG->show();
        CFG->Page->Button_CFG_Save->click();
        ASSERT_TRUE(test_support::Wait_Until([&] { return QFile::exists(file); }, 8000));
        ASSERT_TRUE(Polling_Again());
        CFG->close();

        const Calibration_Map_Class& map = Context.Calibration.Map;
        const int offset_before = map.CLB_Gas_Points[0];
        ASSERT_EQ(Controller->State().Map[0].Gas, offset_before);
        auto* right = Window->findChild<QToolButton*>(QStringLiteral("UpDown_D_Offset_Right"));
        ASSERT_NE(right, nullptr);
        QTest::mouseClick(right, Qt::LeftButton);
        ASSERT_EQ(map.CLB_Gas_Points[0], offset_before + 50);
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return Controller->State().Map[0].Gas == offset_before + 50; }, 20000))
            << Controller->Received_Commands().toStdString();
        EXPECT_TRUE(Controller->State().Car_Name.startsWith("CAR7")) << Controller->State().Car_Name.toStdString();
        ASSERT_TRUE(Polling_Again());
        const auto gas = map.CLB_Gas_Points;
        const auto petrol = map.CLB_Petrol_Points;
        for (int i = 0; i <= map.CLB_Last_Point; ++i) {
            EXPECT_EQ(Controller->State().Map[size_t(i)].Gas, gas[size_t(i)]) << i;
            EXPECT_EQ(Controller->State().Map[size_t(i)].Petrol & 0x7FFF, petrol[size_t(i)]) << i;
        }
        // Read back through the map window's double press: the map is the one sent.
        Window->Panel_Diagram->Label_DiagramDblClick();
        ASSERT_TRUE(Polling_Again());
        EXPECT_EQ(map.CLB_Gas_Points, gas);
        EXPECT_EQ(map.CLB_Petrol_Points, petrol);
        if (Program->Windows.Form_CLB)
            Program->Windows.Form_CLB->close();
    }
}

// The virtual-RPM box of the main window sends the on/off flags at once: with them go the gas settings word, the
// switch-over and idle speeds while the configuration window's idle-speed option is available, and the identity
// stamp last.
TEST_F(Zendar_CFG_E2E, TheVirtualRPMBoxSendsTheFlagsWithTheCodesTiedToThem)
{
    Plug(QStringLiteral("Dunmar"), 450, Protocol_Class::Scripted);
    Start_Settled();
    const QWidget* idle = CFG->Page->Control(QStringLiteral("CheckBox_CFG_GP_RPM_Petrol_Idle"));
    ASSERT_NE(idle, nullptr);
    ASSERT_FALSE(idle->testAttribute(Qt::WA_Disabled));
    QCheckBox* virtual_rpm = Window->Panel_Config->Image_CheckBox_Virtual_RPM_Check;
    ASSERT_TRUE(virtual_rpm->isVisible() && virtual_rpm->isEnabled());
    Controller->Clear_Records();

    virtual_rpm->click();
    std::vector<int> written;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            written.clear();
            for (const QByteArray& frame : Controller->Received_Frames())
                if (frame.size() >= 6 && frame.at(1) == '2')
                    for (int i = 2; i + 2 <= frame.size() - 2; i += 3)
                        written.push_back(uint8_t(frame.at(i)));
            return !written.empty() && Context.Link.Pending_Request == 0;
        },
        20000));
    EXPECT_EQ(written, (std::vector<int> { 0x9F, 0x5C, 0x43, 0xA6, 0x5F }));
    EXPECT_EQ(Context.Configuration->RPM_Virtual, virtual_rpm->isChecked());
}
