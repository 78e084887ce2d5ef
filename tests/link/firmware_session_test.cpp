#include "link/firmware_session.h"
#include "loop_fakes.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A view that forwards the loop's exchange events the way the main window does.
class Forwarding_View : public Fake_Link_View
{
public:
    void Log_Exchange(Exchange_Event event, int sum, int last, int count, int expected) override
    {
        if (Session)
            Session->Log_Exchange(event, sum, last, count, expected);
    }
    Firmware_Session* Session = nullptr;
};

} // namespace

TEST(Firmware_Session, RegistersTheLoaderAndLogsOnlyInErrorsMode)
{
    QTemporaryDir dir;
    Fake_Timer_Clock clock;
    Fake_Link_Port port(clock);
    port.Ports = { QStringLiteral("/dev/ttyUSB0") };
    Plain_Link_Settings settings;
    settings.Port = QStringLiteral("/dev/ttyUSB0");
    Forwarding_View view;
    Link_State link;
    Request_Loop loop(link, port, settings, view, clock, Program_Variant::ViretoGAS);
    port.On_Open = [&] { loop.ComPortAfterOpen(); };
    {
        Firmware_Session::Services services;
        services.Loader.Base_Folder = dir.path();
        services.Check.Base_Folder = dir.path();
        services.Error_Log_Path = dir.filePath(QStringLiteral("QG_TxRx.err"));
        Firmware_Session session(link, loop, clock, services);
        view.Session = &session;
        loop.Start_Link();
        clock.Advance(100);
        // A short reply is an irregular exchange: logged only in the errors mode.
        port.Input = QByteArray("\x35", 1);
        loop.ComPortRxChar();
        EXPECT_FALSE(QFile::exists(services.Error_Log_Path));
        session.Set_Errors_Mode(true);
        port.Input = QByteArray("\x35", 1);
        loop.ComPortRxChar();
        EXPECT_TRUE(QFile::exists(services.Error_Log_Path));
        EXPECT_TRUE(session.Log()
                        .Memo.join(QLatin1Char('\n'))
                        .contains(QStringLiteral("The quantity of byte is not equal Rx & Tx")));

        // The loop hands loader replies to the session's loader.
        session.Loader().Button_HEX_LoaderClick();
        EXPECT_TRUE(session.Loader().Owns_Link());
        clock.Advance(100);
        ASSERT_FALSE(port.Written.empty());
        EXPECT_EQ(port.Written.back().Bytes, Frame({ 0xF1, 0x81, 0x81, 0x81 }));
        port.Input = Frame({ 0xF1, 0x81, 5, 'E' });
        loop.ComPortRxChar();
        EXPECT_TRUE(session.Loader().Loader_Connected_Mark());
        view.Session = nullptr;
        loop.Stop_Link_Timers();
    }
    // Gone with the session: a loader reply is no longer handed to it.
    port.Input = Frame({ 0xF1, 0x81, 5, 'E' });
    loop.ComPortRxChar();
}
