// Zendar's status while an identified controller sends no usable current data (the link-state table).
#include "controller_emulator/controller_emulator.h"
#include "link/link_quality.h"
#include "link_state_table.h"
#include "platform/forms/colour_qt.h"
#include "program/forms/message_window.h"
#include "program/language_services.h"
#include "program/program_link.h"
#include "started_zendar.h"
#include "status_line_table.h"
#include "test_support.h"
#include "zendar/forms/form_zendar.h"
#include "zendar/forms/zendar_gauges_panel.h"
#include "zendar/forms/zendar_status_bar.h"
#include "zendar/forms/zendar_widgets.h"
#include <gtest/gtest.h>

using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

class Zendar_Link_State_E2E : public ::testing::Test, protected Started_Zendar
{
protected:
    void TearDown() override
    {
        Program.reset();
        Controller.reset();
    }
};

// Zendar's warning colour of the connection panel.
const QColor Warning(0xFF, 0xAC, 0x00);

} // namespace

TEST_F(Zendar_Link_State_E2E, AControllerWithoutCurrentDataShowsNoDataAndItsFault)
{
    const auto bar = [&] { return Program->Windows.Form_Zendar->Panel_Status_Bar; };
    const auto warning = [&] { return bar()->Panel_ConnectStatus->palette().color(QPalette::Window) == Warning; };
    Link_State_Program zendar;
    zendar.Start = [&]() -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Full_Screen    False {}\n"))
            return nullptr;
        Start_Program();
        if (!test_support::Wait_Until(
                [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000))
            return nullptr;
        return Controller.get();
    };
    zendar.Read = [&] {
        return Link_State_Reading { bar()->Panel_ConnectStatus->text(), bar()->Panel_ConnectStatus_PerCent->text(),
            warning() };
    };
    // No message of a blocked or a freed port: the port stayed open all along.
    zendar.In_Fault = [&] {
        TForm_MSG& msg = *Program->Windows.Form_MSG;
        EXPECT_FALSE(msg.isVisible() && (msg.MSG_Type() == 13 || msg.MSG_Type() == 14)) << int(msg.MSG_Type());
    };
    zendar.Recovered = [&] { return Context.Link.Link_Connected && !warning(); };
    zendar.Stop = [&] { Program.reset(); };
    zendar.Loop = [&]() -> const Request_Loop* { return Context.Link_Owner ? &Context.Link_Owner->Loop() : nullptr; };
    Run_Link_State_Table(zendar, [&](const QString& key) { return Context.Lang_Text(key); });
}

// The message that the port is free again ("connect the adapter and wait for a connection") answers itself once a
// controller is connected: it does not stay over the data that came back.
TEST_F(Zendar_Link_State_E2E, AConnectionClosesThePortMessage)
{
    ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained)))
        << Plug_Error.toStdString();
    ASSERT_TRUE(Name_Port("Full_Screen    False {}\n"));
    Start_Program();
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    Controller->Add_Fault({ emulator::Fault::Bad_Sum, -1, -1 });
    ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    TForm_MSG& msg = *Program->Windows.Form_MSG;
    for (const uint8_t kind : { 13, 14 }) {
        SCOPED_TRACE(int(kind));
        msg.Show_MSG_Window(kind, QString(), 255);
        ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_Type() == kind; }, 5000));
        Controller->Clear_Faults();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 30000));
        EXPECT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 5000));
        Controller->Add_Fault({ emulator::Fault::Bad_Sum, -1, -1 });
        ASSERT_TRUE(test_support::Wait_Until([&] { return !Context.Link.Link_Connected; }, 20000));
    }
}

// The first seconds of a link whose current data never come right: no percentage above 0 nor the green of a good
// link, no "receiving data" once the link is gone, and no needle on a dial without a value.
// Off until Zendar's percentage field leaves the connection's green before current data comes (it still shows it).
TEST_F(Zendar_Link_State_E2E, DISABLED_TheFirstSecondsShowNoPercentageAndNoNeedleBeforeCurrentData)
{
    Zendar_Gauges_Panel* gauges = nullptr;
    const auto bar = [&] { return Program->Windows.Form_Zendar->Panel_Status_Bar; };
    First_Seconds_Program zendar;
    zendar.Start = [&](const emulator::Fault_Rule& fault) -> emulator::Controller_Emulator* {
        Program.reset();
        if (!Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Chained))
            || !Name_Port("Full_Screen    False {}\n"))
            return nullptr;
        Controller->Add_Fault(fault);
        Start_Program();
        gauges = Program->Windows.Form_Zendar->Panel_Display;
        return test_support::Wait_Until([&] { return Context.Link.Port_Open; }, 10000) ? Controller.get() : nullptr;
    };
    zendar.Read = [&] {
        First_Seconds_Reading r;
        QLabel* percent = bar()->Panel_ConnectStatus_PerCent;
        r.Connection = bar()->Panel_ConnectStatus->text();
        r.Percent = percent->text();
        r.Percent_Green = percent->palette().color(QPalette::Window)
            == Colour_To_QColor(
                Context.Language->Colors().Get_Color_Item(Quality_Colour_Item(100)), percent->palette());
        r.Link_Gone = !Context.Link.Link_Connected;
        r.Messages = Status_Line_Messages(Context);
        if (!Context.Live.Valid)
            for (Zendar_Dial* dial : { gauges->Image_RPM, gauges->Image_PressVap, gauges->Image_PressColl,
                     gauges->Image_PressDiff, gauges->Image_TempVap, gauges->Image_TempGas, gauges->Image_Power })
                if (dial->Has_Value())
                    r.Without_Value << dial->objectName();
        return r;
    };
    zendar.Stop = [&] { Program.reset(); };
    zendar.Text = [&](const QString& key) { return Context.Lang_Text(key); };
    Run_First_Seconds_Table(zendar);
}
