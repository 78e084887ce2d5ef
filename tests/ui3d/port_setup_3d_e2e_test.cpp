// Sorvik's port set-up from the Tools page over two emulated controllers: the shared port dialog lists the ports,
// a typed path is the fitter's choice (stored at once, the link reopened on it) and comes back after a restart.
#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "link/forms/com_setup_form.h"
#include "platform/serial_port_list.h"
#include "program/program_link.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/sorvik_config_services.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// The fixture owns the second controller, while the first comes from Plug in the base. Both start
// from the same defaults, so only each controller's own count of '#' frames tells which one the
// program is polling.
class Port_Setup_3D_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Plug(Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted)))
            << Plug_Error.toStdString();
        Second = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), 448, Protocol_Class::Scripted));
        QString error;
        ASSERT_TRUE(Second->Open(&error)) << error.toStdString();
        // As on the machine, the configured port joins the list when it names a terminal device.
        Context.Serial_Port_List = [this] {
            // The settings are read anew on each call, so a path stored during the test joins the
            // list from then on. When the configured port is Port_Name itself it is not added
            // twice.
            QStringList ports { Port_Name };
            const QString configured = QString::fromLocal8Bit(Context.Settings->Port_Name);
            if (configured != Port_Name && Is_Terminal_Device(configured))
                ports << configured;
            return ports;
        };
        ASSERT_TRUE(Name_Port());
        Start_Program();
        // Three polls on the first controller show a running link before the test moves it to the
        // other port.
        ASSERT_TRUE(test_support::Wait_Until(
            [&] { return Context.Link.Link_Connected && Controller->Count_Received('#') >= 3; }, 20000));
    }
    // Second is a member of this class and would be destroyed before the base's members, so the
    // program is ended here, while both controllers still exist.
    void TearDown() override { Program.reset(); }

    Sorvik_Config_Services& Services() { return static_cast<Sorvik_Config_Services&>(*Program->Config_Services_3D()); }
    // The value of the settings file's Port_Name line.
    QByteArray Port_Line_Value() const
    {
        QFile ini(Base.filePath(QStringLiteral("Sorvik.ini")));
        if (!ini.open(QIODevice::ReadOnly))
            return {};
        QByteArray port_line;
        // The name is matched in any letter case, but the line is kept as written because paths
        // are case sensitive. If several lines match, the last one counts.
        for (const QByteArray& line : ini.readAll().split('\n'))
            if (line.toUpper().startsWith("PORT_NAME "))
                port_line = line;
        // The prefix with its space is 10 characters long. "Port_Name /dev/pts/5 {}" gives
        // "/dev/pts/5", and a file without the line gives an empty value.
        return port_line.mid(10).trimmed().split(' ').value(0);
    }

    std::unique_ptr<Controller_Emulator> Second;
};

} // namespace

TEST_F(Port_Setup_3D_E2E, TheToolsPageChoosesFromTheListOrATypedPathThatOutlivesARestart)
{
    const QString typed = Second->Device_Path();
    QStringList listed;
    bool dialog_seen = false;
    // Queued before the Tools action because dialog_seen is checked as soon as that call returns:
    // the callback has to run while the dialog is open inside it.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TComSetupFrm*>(w); form && form->isVisible()) {
                dialog_seen = true;
                for (int i = 0; i < form->ComboBox_Port->count(); ++i)
                    listed << form->ComboBox_Port->itemData(i).toString() + QLatin1Char('|')
                            + form->ComboBox_Port->itemText(i);
                // At this moment the list holds just Port_Name, so the second controller's path
                // can be entered only as text.
                form->ComboBox_Port->setEditText(typed);
                form->Button_OK->click();
                return;
            }
    });
    Services().Tools_Action(Tool_Setup_Port, 1);
    ASSERT_TRUE(dialog_seen) << "the shared port dialog opens from the Tools page";
    EXPECT_TRUE(listed.join(' ').contains(Port_Name)) << listed.join(' ').toStdString();

    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), typed);
    // Stored at once, not only by the exit write.
    EXPECT_EQ(Port_Line_Value(), typed.toLocal8Bit());
    ASSERT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Second->Count_Received('#') >= 3; }, 20000));

    Program.reset();
    EXPECT_EQ(Port_Line_Value(), typed.toLocal8Bit()) << "the exit write keeps the typed path";
    // Counted while no program runs, so the three further polls must come from the restarted one.
    // With 7 frames so far, the wait below ends at 10.
    const int polls = Second->Count_Received('#');
    Start_Program();
    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), typed);
    EXPECT_TRUE(test_support::Wait_Until(
        [&] { return Context.Link.Link_Connected && Second->Count_Received('#') >= polls + 3; }, 20000));
}
