/*
 * Runs the update check on image files in a temporary HEX folder over a simulated link, and
 * follows the outcome into the loader. A test adds images, then runs the check with a firmware
 * number; the bench captures the message shown, while the offered version and the bad-version mark
 * land in the loader. The delayed opening of the loader hangs on a fake clock, so it happens just
 * when a test advances the time.
 */
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/firmware_update_check.h"
#include "loop_fakes.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// Members are destroyed in reverse order, so the check goes before the loader it was given, and
// both go before the link, loop and clock in Bench. The callbacks hold this, so a bench must stay
// where it was built.
struct Check_Bench {
    Check_Bench()
    {
        // Opening a file for writing creates no folders, so Add needs HEX to exist.
        QDir(Base.path()).mkpath(QStringLiteral("HEX"));
        Loader_Services services;
        services.Base_Folder = Base.path();
        services.Ask_Yes_No = [](const QString&) { return true; };
        services.Request_Exchange = [this](Request_Code code, Request_Cause cause) {
            return Bench.Loop->Set_Pending_Request(uint8_t(code), cause);
        };
        Loader = std::make_unique<Firmware_Loader>(Bench.Link, *Bench.Loop, Bench.Clock, services);
        Bench.Loop->Set_Loader_Protocol(Loader.get());
        Firmware_Update_Check::Services s;
        s.Base_Folder = Base.path();
        s.Text = [](const QString& key) { return key; };
        s.Show_Message = [this](int type, const QString& text, uint32_t colour) {
            Type = type;
            Text = text;
            Colour = colour;
        };
        Check = std::make_unique<Firmware_Update_Check>(Bench.Link, *Loader, Bench.Clock, s);
    }
    ~Check_Bench() { Bench.Loop->Stop_Link_Timers(); }
    // A failed open ends just this method; the test itself runs on without the file.
    void Add(const char* name, const QByteArray& bytes)
    {
        QFile file(Base.filePath(QStringLiteral("HEX/") + QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void Run(int firmware)
    {
        Bench.Link.Firmware_Version = firmware;
        Check->Check_HEX_Update();
    }
    QTemporaryDir Base;
    Loop_Bench Bench;
    std::unique_ptr<Firmware_Loader> Loader;
    std::unique_ptr<Firmware_Update_Check> Check;
    // Stays 0 until a message is shown, which is how a test sees that there was none.
    int Type = 0;
    QString Text;
    uint32_t Colour = 0;
};

} // namespace

TEST(Firmware_Update_Check, ABadFirmwareGetsTheUrgentMessageAndTheLoaderOpens)
{
    Check_Bench b;
    b.Add("a450.hex", Firmware_Image('E', "Dunmar", "4.50"));
    b.Add("b455.hex", Firmware_Image('E', "Dunmar", "4.55"));
    // Of the files 450 and 455, only the one above 452 can be offered.
    b.Run(452);
    EXPECT_EQ(b.Type, 11);
    EXPECT_EQ(b.Text, QStringLiteral("MSG_Fatal_Hex_UpDate"));
    EXPECT_EQ(b.Colour, 0x0000FFu);
    EXPECT_TRUE(b.Loader->Bad_Version);
    EXPECT_EQ(b.Loader->Offered_Version, 455);
    EXPECT_FALSE(b.Loader->Owns_Link());
    b.Bench.Clock.Advance(2999);
    EXPECT_FALSE(b.Loader->Owns_Link());
    // 2999 + 1 = 3000 ms is the delay before the loader opens.
    b.Bench.Clock.Advance(1);
    EXPECT_TRUE(b.Loader->Owns_Link()); // not connected in class 0x17: the window opens at once
    EXPECT_FALSE(b.Check->Update_Timer().Enabled());
}

TEST(Firmware_Update_Check, ABadFirmwareWithoutABetterFile)
{
    Check_Bench b;
    b.Add("a452.hex", Firmware_Image('E', "Dunmar", "4.52"));
    QByteArray damaged = Firmware_Image('E', "Dunmar", "4.55");
    damaged.chop(1);
    b.Add("b455.hex", damaged); // a damaged file offers nothing
    b.Run(452);
    EXPECT_EQ(b.Type, 4);
    EXPECT_EQ(b.Text, QStringLiteral("MSG_Fatal_Hex"));
    EXPECT_EQ(b.Loader->Offered_Version, 0);
    b.Bench.Clock.Advance(5000);
    EXPECT_FALSE(b.Loader->Owns_Link());
}

TEST(Firmware_Update_Check, ANewerFileIsOfferedWithThePlainNotice)
{
    Check_Bench b;
    b.Add("a430.hex", Firmware_Image('E', "Dunmar", "4.30"));
    b.Run(420);
    EXPECT_EQ(b.Type, 9);
    // The notice carries the version in the default locale's format, so the expected text follows
    // a decimal comma too.
    EXPECT_EQ(b.Text, QLocale().toString(4.30, 'f', 2));
    EXPECT_EQ(b.Colour, 0xFF0000u);
    EXPECT_EQ(b.Loader->Offered_Version, 430);
    EXPECT_FALSE(b.Loader->Bad_Version);

    Check_Bench other;
    // 510 is greater than 420 but lies in another hundred, so it is not offered.
    other.Add("a510.hex", Firmware_Image('E', "Dunmar", "5.10"));
    other.Run(420);
    EXPECT_EQ(other.Type, 0);
    other.Run(305); // a candidate in no family
    EXPECT_EQ(other.Type, 0);
}

TEST(Firmware_Update_Check, TheLoaderButtonClearsTheOffer)
{
    Check_Bench b;
    b.Add("a430.hex", Firmware_Image('E', "Dunmar", "4.30"));
    b.Run(420);
    b.Loader->Button_HEX_LoaderClick();
    EXPECT_EQ(b.Loader->Offered_Version, 0);
    EXPECT_TRUE(b.Loader->Owns_Link());
    EXPECT_EQ(b.Bench.Link.Firmware_Version, 0); // no controller connected
}

TEST(Firmware_Update_Check, AScriptedControllerIsSwitchedIntoItsLoaderByItsProgram)
{
    Check_Bench b;
    b.Bench.Link.Link_Connected = true;
    b.Bench.Link.Tx_Sent_Buffer[0] = Class_Scripted;
    b.Loader->Open_Loader(); // the bench says Yes to the question
    // Yes does not open the loader in this class: it leaves request 22 pending, and the loader
    // does not own the link yet.
    EXPECT_EQ(b.Bench.Link.Pending_Request, 22);
    EXPECT_FALSE(b.Loader->Owns_Link());
    // In the chained class the same call takes the link at once.
    b.Bench.Link.Tx_Sent_Buffer[0] = Class_Chained;
    b.Loader->Open_Loader();
    EXPECT_TRUE(b.Loader->Owns_Link());
}
