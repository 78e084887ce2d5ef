/*
 * Runs the firmware loader against a simulated controller on a clock the tests advance by hand.
 * Tests build a bench, usually put HEX files into its temporary folder, open the loader and step
 * the clock until a wanted state is reached. A frame the loader writes is logged, passed through
 * an optional drop filter and handed to the emulator, whose reply comes back 5 ms later as a
 * receive event. Files, firmware number and emulator state belong in place before the loader
 * opens, since connecting and listing start from there. The last two tests attach the real form to
 * the same loader and check its widgets.
 */
#include "controller_emulator/controller_protocol.h"
#include "hex_file_builder.h"
#include "link/firmware_loader.h"
#include "link/forms/form_loader.h"
#include "link/link_view.h"
#include "loop_fakes.h"
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using emulator::Controller_Protocol;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// One call of the Show_Message service, kept so that a test can check the kind, text and colour of
// what the user would have been told.
struct Message {
    int Type;
    QString Text;
    uint32_t Colour;
};

// The loader on the fake loop, with the controller's side played by the
// emulator's protocol logic: every frame written is answered 5 ms later,
// unless the test drops it on the way.
struct Loader_Bench {
    // Builds the closed circuit of loader, port and emulator. The emulator and port are prepared
    // first, then the services are filled in, and last the loader is created and made known to the
    // loop, which needs its address to pass loader traffic to it.
    Loader_Bench()
        : Controller(Controller_State::Defaults(QStringLiteral("Dunmar"), 420, Protocol_Class::Scripted))
    {
        // The controller stands in its loader from the start, so it answers the first poll. The
        // switch from running firmware into the loader is not played here.
        Controller.State().In_Loader = true;
        Controller.State().Loader_Device_Letter = 'E';
        QDir(Base.path()).mkpath(QStringLiteral("HEX"));
        Bench.Port.Is_Connected = true;
        Bench.Link.Port_Open = true;
        // The timer stops itself before it signals the loop, so one reply gives one receive event.
        // Stopping first also matters because the event can make the loader write its next frame
        // at once, which starts this timer again; a stop afterwards would cancel that reply.
        Reply_Timer = Bench.Clock.Make_Timer(5, [this] {
            Reply_Timer->Stop();
            Bench.Loop->ComPortRxChar();
        });
        Bench.Port.On_Write = [this](const QByteArray& frame) {
            // Logged before the drop filter is asked, so Count_Sent also counts frames that never
            // reached the controller.
            Sent.push_back(frame);
            if (Drop && Drop(frame))
                return;
            const auto reply = Controller.Handle_Frame(frame, Bench.Clock.Now);
            // Without an answer the timer is not started, and the loader sees the same silence as
            // after a dropped frame.
            if (!reply)
                return;
            Bench.Port.Input.append(*reply);
            Reply_Timer->Start();
        };

        Loader_Services services;
        // Texts come back as their own keys, so the expectations compare keys and do not depend on
        // a language.
        services.Text = [](const QString& key) { return key; };
        services.Show_Message = [this](int type, const QString& text, uint32_t colour) {
            Messages.push_back({ type, text, colour });
        };
        services.Enable_Main_Window = [this](bool on) { Main_Enabled = on; };
        services.Link_Owned = [this](bool owns) { Owned_Told.push_back(owns); };
        // A failed backup is reported twice over: by the false result and by the text put into
        // error, which the loader is expected to show.
        services.Save_Temp_File = [this](QString* error) {
            Calls.append(QStringLiteral("save Temp.cfg"));
            if (!Backup_Works) {
                *error = QStringLiteral("disk full");
                return false;
            }
            return true;
        };
        services.Ask_Yes_No = [this](const QString& question) {
            Questions.append(question);
            return Answer_Yes;
        };
        services.Base_Folder = Base.path();
        services.Auto_Filter = [] { return true; };
        services.Cylinder_Count = [] { return 4; };
        // Counts up from 0 instead of being random. Runs are repeatable, yet neighbouring header
        // frames still differ, which the full load test relies on when it compares two headers of
        // identical records.
        services.Random = [this] { return Random_Value++; };
        // Passes the request on to the loop's pending requests, where a test can look for its
        // code, such as 22 for the switch into the loader.
        services.Request_Exchange = [this](Request_Code code, Request_Cause cause) {
            return Bench.Loop->Set_Pending_Request(uint8_t(code), cause);
        };
        Loader = std::make_unique<Firmware_Loader>(Bench.Link, *Bench.Loop, Bench.Clock, services);
        Bench.Loop->Set_Loader_Protocol(Loader.get());
    }
    // The body runs before the members are destroyed, so the link timers stop while the loader,
    // the reply timer and the emulator they may call still exist.
    ~Loader_Bench() { Bench.Loop->Stop_Link_Timers(); }

    QString Add_File(const QString& name, const QByteArray& bytes)
    {
        // The HEX folder was made by the constructor; without it the open would fail. The file is
        // closed when the function returns, so its bytes are on disk before the loader reads them.
        const QString path = Base.filePath(QStringLiteral("HEX/") + name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    // A controller of this firmware was connected when the window opened.
    void Open(int firmware = 420, const QString& name = QStringLiteral("\"Dunmar 4\""))
    {
        // The version is the printed number times 100: 420 stands for 4.20, and 0 for no known
        // firmware. Both values are set before Show, so the loader finds them when it opens.
        Bench.Link.Firmware_Version = firmware;
        Bench.Link.Controller_Name = name;
        Loader->Show();
    }

    // Steps the clock by 5 ms, the same as the reply delay, and tests the condition before each
    // step and once more at the end. The limit is simulated time: 20000 means up to 4000 steps. A
    // condition that is always false simply lets the time pass, so a limit of 1000 runs 200 steps.
    bool Run_Until(const std::function<bool()>& condition, int64_t max_ms = 20000)
    {
        for (int64_t t = 0; t < max_ms; t += 5) {
            if (condition())
                return true;
            Bench.Clock.Advance(5);
        }
        return condition();
    }
    // Connected and the list filled.
    void Wait_For_List()
    {
        // Both parts are needed, as an idle list timer does not by itself show that the loader has
        // answered. A failed ASSERT here leaves this helper but not the calling test, which then
        // goes on and fails at its own checks.
        ASSERT_TRUE(Run_Until([&] { return Loader->Loader_Connected_Mark() && !Loader->List_Timer().Enabled(); }));
    }

    // Byte 1 of a frame is its command. The size test guards that index, and the cast is needed
    // where char is signed: 0x81 would otherwise read as -127 and match nothing.
    int Count_Sent(uint8_t command) const
    {
        return int(std::count_if(
            Sent.begin(), Sent.end(), [&](const QByteArray& f) { return f.size() > 1 && uint8_t(f[1]) == command; }));
    }

    // What the controller holds equals the file's records, in order.
    void Expect_Loaded_Equals(const QByteArray& file)
    {
        // Parses the file again with the checker and compares record by record what the emulator
        // stored. The equal counts are asserted first because the loop indexes both lists with the
        // same number.
        const HEX_File_Check check = Verify_HEX_Bytes(file);
        const auto& loaded = Controller.State().Loaded;
        ASSERT_EQ(loaded.size(), check.Records.size());
        for (size_t i = 0; i < loaded.size(); ++i) {
            const HEX_Record& r = check.Records[i];
            EXPECT_EQ(loaded[i].Type, r.Type) << i;
            EXPECT_TRUE(loaded[i].Complete) << i;
            QByteArray expected;
            // A scrambled record is sent with its first byte moved to the end. With a data length
            // of 6 the payload is file bytes Offset+2 to Offset+7 followed by the one at Offset+1,
            // 7 bytes in all; an ordinary record of that length is just Offset+1 to Offset+6.
            if (r.Type == HEX_Type_Scrambled)
                expected = file.mid(r.Offset + 2, r.Data_Length) + file.mid(r.Offset + 1, 1);
            else
                expected = file.mid(r.Offset + 1, r.Data_Length);
            EXPECT_EQ(loaded[i].Payload, expected) << i;
        }
    }

    QTemporaryDir Base;
    Loop_Bench Bench;
    Controller_Protocol Controller;
    std::unique_ptr<Link_Timer> Reply_Timer;
    // Declared after Bench, and so destroyed before the link, loop and clock it was built on. Keep
    // that order when adding members.
    std::unique_ptr<Firmware_Loader> Loader;
    // Returns true to swallow a frame on its way to the controller. While it is empty, every frame
    // gets through.
    std::function<bool(const QByteArray&)> Drop;
    std::vector<QByteArray> Sent;
    std::vector<Message> Messages;
    QStringList Calls;
    bool Main_Enabled = true;
    // What the loader told of its hold on the link, in order.
    std::vector<bool> Owned_Told;
    bool Backup_Works = true;
    uint32_t Random_Value = 0;
    QStringList Questions;
    bool Answer_Yes = true;
};

// A version 4.30 file for letter E that mixes program, info, short and scrambled records, so one
// load covers the different record types. The order matters: the full load test expects the fourth
// and fifth records to be identical program records.
QByteArray Mixed_File()
{
    Hex_File_Builder b('E');
    b.Program(2, 12).Info("Dunmar", "2014.03.25", "4.30").Program(5, 30).Short("\x01\x02\x03");
    b.Scrambled(0x5A, QByteArray("\x10\x20\x30\x40\x50\x60", 6));
    return b.Bytes;
}

// Drops the n-th frame (1-based) of a command.
std::function<bool(const QByteArray&)> Drop_Nth(uint8_t command, int n)
{
    // The counter sits behind a shared pointer because a lambda's own copies are const and
    // std::function may copy it. It advances just on frames of the given command and equals n
    // once, so a repeat of the lost frame passes.
    auto count = std::make_shared<int>(0);
    return [=](const QByteArray& frame) { return uint8_t(frame[1]) == command && ++*count == n; };
}

} // namespace

// Opening takes the link away from the normal connection and locks the main window, then the
// loader polls until it is answered. The second half cuts off the replies and checks that the
// connection is reported lost while polling goes on.
TEST(Firmware_Loader, TakesTheLinkAndPollsTheLoader)
{
    Loader_Bench b;
    b.Open();
    EXPECT_TRUE(b.Loader->Owns_Link());
    EXPECT_FALSE(b.Main_Enabled);
    EXPECT_FALSE(b.Bench.Link.Link_Connected);
    b.Wait_For_List();
    EXPECT_EQ(b.Loader->Loader_Version(), 5);
    EXPECT_EQ(b.Loader->Loader_Device_Letter(), 'E');
    EXPECT_EQ(b.Loader->View().Connection_Colour_Item, 36);
    EXPECT_TRUE(b.Loader->View().Connection_Text.startsWith(QStringLiteral("Panel_Connect_Loader : 0")));
    b.Run_Until([] { return false; }, 1000);
    EXPECT_GE(b.Count_Sent(0x81), 5);
    // Up to here nothing but the poll may have gone out; a frame of the normal connection program
    // in between would fail this comparison.
    for (const QByteArray& f : b.Sent)
        EXPECT_EQ(f, Frame({ 0xF1, 0x81, 0x81, 0x81 }));
    // A watchdog without replies polls again instead of going silent.
    b.Drop = [](const QByteArray&) { return true; };
    // 12 seconds of silence are enough for the watchdog to act. The polls are counted from after
    // that point, so the next 3 seconds prove that it keeps polling rather than that it polled
    // once.
    b.Run_Until([] { return false; }, 12000);
    const int before = b.Count_Sent(0x81);
    b.Run_Until([] { return false; }, 3000);
    EXPECT_GT(b.Count_Sent(0x81), before);
    EXPECT_FALSE(b.Loader->Loader_Connected_Mark());
    EXPECT_EQ(b.Loader->View().Connection_Colour_Item, 48);
}

// With a 4.20 "Dunmar 4" and a loader of letter E, two of the eight files remain. The others each
// fail for one reason: a cut end, the bad version 4.52, the 5.xx family, the letter L, another
// model name, or not being a HEX file at all. The name b440.HEX also shows that the extension is
// matched in either case.
TEST(Firmware_Loader, ListsOnlyIntactCompatibleFiles)
{
    Loader_Bench b;
    b.Add_File(QStringLiteral("a430.hex"), Firmware_Image('E', "Dunmar", "4.30"));
    b.Add_File(QStringLiteral("b440.HEX"), Firmware_Image('E', "Dunmar", "4.40"));
    QByteArray damaged = Firmware_Image('E', "Dunmar", "4.35");
    damaged.chop(2);
    b.Add_File(QStringLiteral("c_damaged.hex"), damaged);
    b.Add_File(QStringLiteral("d_bad.hex"), Firmware_Image('E', "Dunmar", "4.52"));
    b.Add_File(QStringLiteral("e_other_family.hex"), Firmware_Image('E', "Dunmar", "5.30"));
    b.Add_File(QStringLiteral("f_other_letter.hex"), Firmware_Image('L', "Dunmar", "4.30"));
    b.Add_File(QStringLiteral("g_other_model.hex"), Firmware_Image('E', "Dunmar6", "4.30"));
    b.Add_File(QStringLiteral("notes.txt"), "x");
    b.Open();
    b.Wait_For_List();
    const auto& files = b.Loader->View().Files;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].File_Name, QStringLiteral("a430.hex"));
    EXPECT_EQ(files[1].File_Name, QStringLiteral("b440.HEX"));
    EXPECT_TRUE(files[0].Line.startsWith(QStringLiteral("a430.hex")));
    EXPECT_FALSE(b.Loader->Filter_Mode());
    EXPECT_FALSE(b.Loader->View().Filter.Group_Enabled);
    // Outside filter mode the device box holds just the connected controller's name; once a filter
    // is chosen by hand it offers all 9 entries.
    EXPECT_EQ(b.Loader->View().Filter.Devices, QStringList { QStringLiteral("Dunmar 4") });
    EXPECT_EQ(b.Loader->View().Prompt.Text, QStringLiteral("Label_Loader_msg_Select"));
    EXPECT_FALSE(b.Loader->View().Load_Enabled);

    // A chosen line shows the file and enables Load; the file is the line's own.
    b.Loader->ListBox_Loader_File_ListClick(1);
    EXPECT_EQ(b.Loader->View().File_Name_Field, QStringLiteral("Dunmar 4"));
    EXPECT_EQ(b.Loader->View().File_Version_Field, QStringLiteral("4.40"));
    EXPECT_EQ(b.Loader->View().Prompt.Text, QStringLiteral("b440.HEX"));
    EXPECT_TRUE(b.Loader->View().Load_Enabled);

    // A filter chosen by hand switches to filter mode and refills the list.
    b.Loader->ComboBox_Loader_Filter_DeviceChange(0);
    EXPECT_TRUE(b.Loader->Filter_Mode());
    b.Wait_For_List();
    // The four are a430, b440, the 5.30 file and the Dunmar6 file. The letter L file stays out
    // even now, because the letter comes from the loader that answered and not from the filters.
    EXPECT_EQ(b.Loader->View().Files.size(), 4u); // every intact 'E' file but the bad one
    EXPECT_EQ(b.Loader->View().Filter.Devices.size(), 9);
}

// With no controller known, the loader opens straight into filter mode, and the device and
// cylinder boxes decide what is listed. Each change refills the list over time, so the test waits
// again before it looks at the files.
TEST(Firmware_Loader, WithoutAControllerTheFiltersChoose)
{
    Loader_Bench b;
    b.Controller.State().Loader_Device_Letter = 'T';
    b.Add_File(QStringLiteral("t450.hex"), Firmware_Image('T', "HalvexTZ", "4.50"));
    b.Add_File(QStringLiteral("t850.hex"), Firmware_Image('T', "Halvex8", "8.50"));
    b.Add_File(QStringLiteral("t405.hex"), Firmware_Image('T', "HalvexTZ", "4.05"));
    b.Bench.Link.Link_Connected = false;
    b.Loader->Button_HEX_LoaderClick();
    b.Wait_For_List();
    EXPECT_TRUE(b.Loader->Filter_Mode());
    EXPECT_TRUE(b.Loader->View().Filter.Cylinder_Enabled);
    EXPECT_EQ(b.Loader->View().Files.size(), 3u);
    b.Loader->ComboBox_Loader_Filter_CylinderChange(QStringLiteral("8"));
    b.Wait_For_List();
    ASSERT_EQ(b.Loader->View().Files.size(), 1u);
    EXPECT_EQ(b.Loader->View().Files[0].File_Name, QStringLiteral("t850.hex"));
    // The device "Halvex 8" sets 8 cylinders by its name.
    b.Loader->ComboBox_Loader_Filter_CylinderChange(QStringLiteral("4"));
    b.Wait_For_List();
    // Looked up by name, so the test does not depend on where the device stands in the box.
    const int halvex8 = int(b.Loader->View().Filter.Devices.indexOf(QStringLiteral("Halvex 8")));
    b.Loader->ComboBox_Loader_Filter_DeviceChange(halvex8);
    b.Wait_For_List();
    EXPECT_EQ(b.Loader->View().Filter.Cylinder_Text, QStringLiteral("8"));
    ASSERT_EQ(b.Loader->View().Files.size(), 1u);
    // A file for controllers without the comparator is marked in filter mode.
    b.Loader->ComboBox_Loader_Filter_DeviceChange(0);
    b.Loader->ComboBox_Loader_Filter_CylinderChange(QStringLiteral("4"));
    b.Wait_For_List();
    const auto& files = b.Loader->View().Files;
    const auto it = std::find_if(files.begin(), files.end(),
        [](const Loader_File_Entry& e) { return e.File_Name == QStringLiteral("t405.hex"); });
    // Must hold before the next line, which turns the iterator into a row number; the end iterator
    // would give a row that does not exist.
    ASSERT_NE(it, files.end());
    b.Loader->ListBox_Loader_File_ListClick(int(it - files.begin()));
    EXPECT_EQ(b.Loader->View().Prompt.Colour, Loader_Red);
    EXPECT_TRUE(b.Loader->View().Prompt.Text.contains(QStringLiteral("Label_Loader_msg_NotCompVer")));
}

// The order under test is backup first, then the notice of type 6, then the records. The load is
// done when the gauge turns lime; the emulator must then hold the file's records in file order,
// from a single load, and the loader goes back to polling.
TEST(Firmware_Loader, FullLoadSendsEveryRecordAndBacksUpFirst)
{
    Loader_Bench b;
    const QByteArray file = Mixed_File();
    b.Add_File(QStringLiteral("a430.hex"), file);
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    b.Loader->Button_Loader_LoadClick();
    EXPECT_TRUE(b.Loader->View().Controls_Locked);
    EXPECT_EQ(b.Calls, QStringList { QStringLiteral("save Temp.cfg") });
    ASSERT_EQ(b.Messages.size(), 1u);
    EXPECT_EQ(b.Messages[0].Type, 6); // after the save
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->View().Gauge_Colour == Loader_Gauge_Colour::Lime; }));
    b.Expect_Loaded_Equals(file);
    EXPECT_EQ(b.Controller.State().Loads_Started, 1);
    EXPECT_EQ(b.Loader->View().Prompt.Text, QStringLiteral("Label_Loader_msg_Completion"));
    EXPECT_EQ(b.Loader->View().Prompt.Colour, Loader_Green);
    EXPECT_FALSE(b.Loader->View().Controls_Locked);
    EXPECT_FALSE(b.Loader->Load_Running());
    b.Run_Until([] { return false; }, 500);
    EXPECT_EQ(uint8_t(b.Sent.back()[1]), 0x81); // polling again

    // Header frames: type in the high bits, random low bits, data frame length.
    const HEX_File_Check check = Verify_HEX_Bytes(file);
    std::vector<QByteArray> headers;
    for (const QByteArray& f : b.Sent)
        if (uint8_t(f[1]) == 0x83)
            headers.push_back(f);
    ASSERT_EQ(headers.size(), check.Records.size());
    for (size_t i = 0; i < headers.size(); ++i) {
        // Byte 2 of a header holds the record type in its two high bits and a random value of at
        // most 62 in the low six. Byte 3 announces the length of the data frame, which is the data
        // plus 3, or plus 4 for a scrambled record because of the byte moved to its end. A data
        // length of 6 thus gives 9 or 10.
        const HEX_Record& r = check.Records[i];
        EXPECT_EQ(uint8_t(headers[i][2]) & 0xC0, r.Type) << i;
        EXPECT_LE(uint8_t(headers[i][2]) & 0x3F, 62) << i;
        EXPECT_EQ(uint8_t(headers[i][3]), r.Data_Length + (r.Type == HEX_Type_Scrambled ? 4 : 3)) << i;
    }
    // Two identical program records get different header frames.
    EXPECT_NE(headers[3], headers[4]);
}

// Load asks first, naming the file, its version and the firmware it replaces; No (or nobody to ask) writes nothing:
// no backup, no header or data frame, the controls stay as they were.
TEST(Firmware_Loader, LoadAsksNamingBothVersionsAndNoWritesNothing)
{
    struct Case {
        int Controller_Firmware;
        bool Answer;
        bool Has_Asker;
        const char* Controller_Text;
        const char* What;
    };
    // The third case has firmware number 0, which the question must call "unknown" instead of
    // printing a version. Controller_Text is null in the last case and is read only where there is
    // someone to ask.
    const Case cases[] = {
        { 420, false, true, "4.20", "No" },
        { 420, true, true, "4.20", "Yes" },
        { 0, true, true, "unknown", "opened without a controller" },
        { 420, true, false, nullptr, "no one to ask" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Loader_Bench b;
        b.Answer_Yes = c.Answer;
        b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
        if (!c.Has_Asker) {
            // Rebuilt without the question: the load must not start.
            Loader_Services services;
            // Ask_Yes_No is left empty, and the loader has to take that as a No.
            services.Text = [](const QString& key) { return key; };
            services.Save_Temp_File = [&b](QString*) {
                b.Calls.append(QStringLiteral("save Temp.cfg"));
                return true;
            };
            services.Base_Folder = b.Base.path();
            services.Auto_Filter = [] { return true; };
            services.Cylinder_Count = [] { return 4; };
            // The loop lets go of the old loader before the assignment below destroys it;
            // otherwise it would hold a dangling pointer until the new one is set.
            b.Bench.Loop->Set_Loader_Protocol(nullptr);
            b.Loader = std::make_unique<Firmware_Loader>(b.Bench.Link, *b.Bench.Loop, b.Bench.Clock, services);
            b.Bench.Loop->Set_Loader_Protocol(b.Loader.get());
        }
        b.Open(c.Controller_Firmware);
        b.Wait_For_List();
        b.Loader->ListBox_Loader_File_ListClick(0);
        b.Loader->Button_Loader_LoadClick();
        const bool loads = c.Answer && c.Has_Asker;
        if (c.Has_Asker) {
            ASSERT_EQ(b.Questions.size(), 1);
            const QString& question = b.Questions[0];
            EXPECT_TRUE(question.contains(QStringLiteral("a430.hex"))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("(version 4.30)"))) << question.toStdString();
            EXPECT_TRUE(question.contains(QStringLiteral("holds firmware ") + QLatin1String(c.Controller_Text)))
                << question.toStdString();
        }
        // Gives a load time to send its first header, so that a count of zero in the refused cases
        // means something.
        b.Run_Until([] { return false; }, 300);
        EXPECT_EQ(b.Loader->Load_Running() || b.Controller.State().Loads_Started > 0, loads);
        EXPECT_EQ(b.Count_Sent(0x83) > 0, loads);
        EXPECT_EQ(b.Calls.contains(QStringLiteral("save Temp.cfg")), loads);
        if (!loads) {
            EXPECT_FALSE(b.Loader->View().Controls_Locked);
            EXPECT_TRUE(b.Loader->View().Load_Enabled);
        }
    }
}

// A connected scripted controller is switched into its loader (pending code 22) only on Yes to the question that
// names its firmware; a question already answered (the new-version notice) is not asked again.
TEST(Firmware_Loader, TheSwitchIntoTheLoaderAsksFirst)
{
    // The first two cases are asked once and follow the answer. In the third the question counts
    // as answered already: none is asked, and the switch goes ahead although Answer is false.
    const struct {
        bool Answer;
        bool Confirmed;
        int Questions;
        bool Switches;
    } cases[] = { { false, false, 1, false }, { true, false, 1, true }, { false, true, 0, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Answer << c.Confirmed);
        Loader_Bench b;
        b.Answer_Yes = c.Answer;
        b.Bench.Link.Link_Connected = true;
        b.Bench.Link.Firmware_Version = 452;
        // Marks the frame last sent as one of the scripted class, which together with
        // Link_Connected makes this a connected scripted controller.
        b.Bench.Link.Tx_Sent_Buffer[0] = Class_Scripted;
        b.Loader->Open_Loader(c.Confirmed);
        ASSERT_EQ(b.Questions.size(), c.Questions);
        if (c.Questions > 0) {
            EXPECT_TRUE(b.Questions[0].contains(QStringLiteral("(firmware 4.52)"))) << b.Questions[0].toStdString();
        }
        EXPECT_EQ(b.Bench.Loop->Pending().Waiting(22), c.Switches);
        // Even on Yes the request merely waits in the loop at this point. The loader has not taken
        // the link, so nobody has been told about it either.
        EXPECT_FALSE(b.Loader->Owns_Link());
        EXPECT_TRUE(b.Owned_Told.empty());
    }
}

// With the first header lost, the controller has not begun a load. The loader has to connect again
// with 0x81 and send the first header once more before any data frame.
TEST(Firmware_Loader, ALostFirstHeaderRestartsFromTheFirstRecord)
{
    Loader_Bench b;
    const QByteArray file = Mixed_File();
    b.Add_File(QStringLiteral("a430.hex"), file);
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    b.Drop = Drop_Nth(0x83, 1);
    b.Loader->Button_Loader_LoadClick();
    // Back from the lost frame, the update text is shown below the list again.
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->Restart_Mark() && b.Loader->Records_Sent() >= 1; }));
    EXPECT_TRUE(b.Loader->View().Prompt.Text.startsWith(QStringLiteral("Label_Loader_msg_UpDate_1")));
    EXPECT_FALSE(b.Loader->View().Prompt.Over_List);
    EXPECT_EQ(b.Loader->View().Prompt.Colour, Loader_Red);
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->View().Gauge_Colour == Loader_Gauge_Colour::Lime; }));
    b.Expect_Loaded_Equals(file);
    // Header lost, then the connect request, then the first header again.
    std::vector<int> commands;
    for (const QByteArray& f : b.Sent)
        commands.push_back(uint8_t(f[1]));
    // Skips the polls sent before the load. The three frames behind the lost header can be read
    // without a further check because the load has run to its end by now.
    const auto first = std::find(commands.begin(), commands.end(), 0x83);
    ASSERT_NE(first, commands.end());
    EXPECT_EQ(*(first + 1), 0x81);
    EXPECT_EQ(*(first + 2), 0x83);
    EXPECT_EQ(*(first + 3), 0x86);
}

// The first loss starts the whole load over, while a later loss repeats just the record it hit.
// Both must leave the emulator with the exact file, without a gap or a double record.
TEST(Firmware_Loader, LostDataFramesRestartOnceThenResendTheirRecord)
{
    Loader_Bench b;
    const QByteArray file = Mixed_File();
    b.Add_File(QStringLiteral("a430.hex"), file);
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    // The 3rd data frame is lost: the load starts again from record 1 (the
    // controller sees a new load); after that the 5th data frame of the new
    // run (counted from the start) is lost: only that record goes again.
    auto data_frames = std::make_shared<int>(0);
    // One counter serves both losses. Frame 3 falls in the first run; the new run begins with
    // frame 4, so frame 8 is its fifth. The second comparison reads the counter without advancing
    // it.
    b.Drop = [=](const QByteArray& f) { return uint8_t(f[1]) == 0x86 && (++*data_frames == 3 || *data_frames == 8); };
    b.Loader->Button_Loader_LoadClick();
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->View().Gauge_Colour == Loader_Gauge_Colour::Lime; }));
    b.Expect_Loaded_Equals(file);
    EXPECT_EQ(b.Controller.State().Loads_Started, 2);
    const HEX_File_Check check = Verify_HEX_Bytes(file);
    // 2 records before the restart, all of them after it, one record twice.
    EXPECT_EQ(b.Count_Sent(0x83), int(check.Records.size()) + 2 + 1 + 1);
}

// Exit in the middle of a load is put off until the loader has replied to the frame under way, so
// the link is still held right after the click. The second bench covers the case after a lost
// frame, where there is no reply to wait for.
TEST(Firmware_Loader, ExitDuringALoadClosesAtTheNextReply)
{
    Loader_Bench b;
    b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    b.Open();
    // The status line is told as the loader takes the link and as it gives it back, once each.
    EXPECT_EQ(b.Owned_Told, std::vector<bool> { true });
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    b.Loader->Button_Loader_LoadClick();
    // Two records are out, so the click falls inside a load that is really running.
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->Records_Sent() >= 2; }));
    b.Loader->Button_Loader_ExitClick();
    EXPECT_TRUE(b.Loader->Owns_Link()); // until the next loader reply
    EXPECT_EQ(b.Owned_Told, std::vector<bool> { true });
    ASSERT_TRUE(b.Run_Until([&] { return !b.Loader->Owns_Link(); }, 1000));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(b.Owned_Told, (std::vector<bool> { true, false }));
    EXPECT_TRUE(b.Main_Enabled);
    EXPECT_FALSE(b.Loader->Load_Running());
    EXPECT_FALSE(b.Loader->View().Window_Visible);
    EXPECT_EQ(b.Bench.Link.Tx_Length, 5);
    b.Run_Until([] { return false; }, 200);
    EXPECT_EQ(uint8_t(b.Sent.back()[1]), '!'); // the connection program probes again

    // With the restart mark set, Exit closes at once.
    Loader_Bench c;
    c.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    c.Open();
    c.Wait_For_List();
    c.Loader->ListBox_Loader_File_ListClick(0);
    // The lost first data frame sets the restart mark. No time passes between the click and the
    // check, so the link must be given back within the click itself.
    c.Drop = Drop_Nth(0x86, 1);
    c.Loader->Button_Loader_LoadClick();
    ASSERT_TRUE(c.Run_Until([&] { return c.Loader->Restart_Mark(); }));
    c.Loader->Button_Loader_ExitClick();
    EXPECT_FALSE(c.Loader->Owns_Link());
    EXPECT_EQ(c.Owned_Told, (std::vector<bool> { true, false }));
}

// Without a backup of the settings nothing may be written. The failure is shown in red as a
// message of type 4 with the reason from the save, and the controls are left free.
TEST(Firmware_Loader, AFailedBackupBlocksTheLoad)
{
    Loader_Bench b;
    b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    b.Backup_Works = false;
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    b.Loader->Button_Loader_LoadClick();
    ASSERT_EQ(b.Messages.size(), 1u);
    EXPECT_EQ(b.Messages[0].Type, 4);
    EXPECT_EQ(b.Messages[0].Colour, Loader_Red);
    EXPECT_TRUE(b.Messages[0].Text.contains(QStringLiteral("disk full")));
    EXPECT_FALSE(b.Loader->Load_Running());
    EXPECT_FALSE(b.Loader->View().Controls_Locked);
    // Two further seconds would reveal a load that starts late, on one of the next poll replies.
    b.Run_Until([] { return false; }, 2000);
    EXPECT_EQ(b.Count_Sent(0x83), 0);
    EXPECT_TRUE(b.Controller.State().Loaded.empty());
}

// The listing keeps its result from when the file was whole, so the load must check the bytes on
// disk again. That check comes before the backup, which is why no save is recorded.
TEST(Firmware_Loader, AFileDamagedAfterListingIsNotLoaded)
{
    Loader_Bench b;
    const QString path = b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(file.size() - 3);
    file.close();
    b.Loader->Button_Loader_LoadClick();
    EXPECT_FALSE(b.Loader->Load_Running());
    ASSERT_EQ(b.Messages.size(), 1u);
    EXPECT_TRUE(b.Messages[0].Text.startsWith(QStringLiteral("Loader_File_Error")));
    EXPECT_TRUE(b.Calls.isEmpty()); // nothing backed up for a load that cannot run
}

// The chosen line stays selected after the file is deleted. The load finds this out when it reads
// the file and names both the file and the cause, again before the backup.
TEST(Firmware_Loader, AFileGoneAfterListingIsNamedAtLoad)
{
    Loader_Bench b;
    const QString path = b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    ASSERT_TRUE(QFile::remove(path));
    b.Loader->Button_Loader_LoadClick();
    EXPECT_FALSE(b.Loader->Load_Running());
    ASSERT_EQ(b.Messages.size(), 1u);
    EXPECT_EQ(b.Messages[0].Text, QStringLiteral("Loader_File_Error a430.hex: the file cannot be read"));
    EXPECT_TRUE(b.Calls.isEmpty());
}

// Load is pressed while the loader is silent, and the watchdog fires before any reply. The wish to
// load has to outlive that, so it starts by itself once replies return, without a second click.
TEST(Firmware_Loader, WatchdogKeepsAPendingLoad)
{
    Loader_Bench b;
    const QByteArray file = Mixed_File();
    b.Add_File(QStringLiteral("a430.hex"), file);
    b.Open();
    b.Wait_For_List();
    b.Loader->ListBox_Loader_File_ListClick(0);
    // The loader goes quiet right before Load is pressed.
    b.Drop = [](const QByteArray&) { return true; };
    b.Run_Until([] { return false; }, 100);
    b.Loader->Button_Loader_LoadClick();
    b.Run_Until([] { return false; }, 12000);
    // A header goes out in answer to a loader reply, so none may appear during the silence.
    EXPECT_EQ(b.Count_Sent(0x83), 0);
    b.Drop = nullptr;
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->View().Gauge_Colour == Loader_Gauge_Colour::Lime; }));
    b.Expect_Loaded_Equals(file);
}

// Two separate cases: firmware 2.10 is refused with a prompt and gets no file list although
// polling goes on, while an old loader lists its files after the ignition has been switched off
// and on.
TEST(Firmware_Loader, OldControllersAndOldLoaders)
{
    // A controller that cannot take new firmware gets the prompt with 2.30 only.
    Loader_Bench old;
    old.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    old.Open(210);
    old.Run_Until([] { return false; }, 1000);
    EXPECT_TRUE(old.Loader->View().Prompt.Text.startsWith(QStringLiteral("Label_Loader_Prompt 2")));
    EXPECT_TRUE(old.Loader->View().Prompt.Large);
    EXPECT_GT(old.Count_Sent(0x81), 1);
    EXPECT_TRUE(old.Loader->View().Files.empty());

    // A loader of version 1 to 4 asks for the ignition off, then on, then lists.
    Loader_Bench b;
    // Set before the loader opens, because the version arrives with the loader's replies.
    b.Controller.State().Loader_Version = 3;
    b.Add_File(QStringLiteral("a430.hex"), Firmware_Image('E', "Dunmar", "4.30"));
    b.Open();
    // Waits for the connection alone, as the list is not filled before the ignition has been off
    // and on.
    ASSERT_TRUE(b.Run_Until([&] { return b.Loader->Loader_Connected_Mark(); }));
    EXPECT_EQ(b.Loader->View().Prompt.Text, QStringLiteral("Label_Loader_Prompt_off"));
    EXPECT_TRUE(b.Loader->View().Prompt.Blinking);
    EXPECT_TRUE(b.Loader->Blink_Timer().Enabled());
    b.Drop = [](const QByteArray&) { return true; }; // ignition off
    ASSERT_TRUE(b.Run_Until([&] { return !b.Loader->Loader_Connected_Mark(); }));
    EXPECT_EQ(b.Loader->View().Prompt.Text, QStringLiteral("Label_Loader_Prompt_on"));
    EXPECT_FALSE(b.Loader->Blink_Timer().Enabled());
    b.Drop = nullptr; // ignition on
    b.Wait_For_List();
    EXPECT_EQ(b.Loader->View().Files.size(), 1u);
}

// A controller with the bad version 4.52 starts loading without a click, but just when a listed
// file has exactly the offered version and could be checked in full. The match goes by version,
// not position: in the first case 4.50 is listed beside 4.55 and must not be taken.
TEST(Firmware_Loader, ABadFirmwareLoadsOnlyTheOfferedVersionAtOnce)
{
    struct Case {
        std::vector<std::pair<const char*, QByteArray>> Files;
        int Offered;
        bool Loads;
        const char* What;
    };
    Hex_File_Builder scrambled('E');
    scrambled.Info("Dunmar", "2014.03.25", "4.55").Scrambled(0x11, "abcdefg");
    const Case cases[] = {
        { { { "a450.hex", Firmware_Image('E', "Dunmar", "4.50") },
              { "b455.hex", Firmware_Image('E', "Dunmar", "4.55") } },
            455, true, "the offered version is listed" },
        { { { "a450.hex", Firmware_Image('E', "Dunmar", "4.50") } }, 455, false, "only another version" },
        { { { "a455.hex", scrambled.Bytes } }, 455, false, "a file that cannot be checked in full" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Loader_Bench b;
        for (const auto& [name, bytes] : c.Files)
            b.Add_File(QString::fromLatin1(name), bytes);
        // Both fields are set before opening, since the automatic start is decided when the list
        // has been filled.
        b.Loader->Bad_Version = true;
        b.Loader->Offered_Version = c.Offered;
        b.Open(452);
        b.Wait_For_List();
        EXPECT_EQ(b.Loader->Load_Running(), c.Loads);
        if (c.Loads) {
            EXPECT_EQ(b.Loader->View().Files[size_t(b.Loader->View().Selected)].Check.Info.Version, 455);
            // The automatic start uses up the mark, so it does not trigger a second load.
            EXPECT_FALSE(b.Loader->Bad_Version);
        } else {
            EXPECT_EQ(b.Loader->View().Selected, 0); // preselected, left to the fitter
        }
    }
}

// A scrambled record keeps the file from being checked in full. It is still listed, but marked at
// the end of its line and again in red when chosen, and loading it stays possible.
TEST(Firmware_Loader, ScrambledFilesAreMarked)
{
    Loader_Bench b;
    Hex_File_Builder scrambled('E');
    scrambled.Info("Dunmar", "2014.03.25", "4.30").Scrambled(0x11, "abcdefg");
    b.Add_File(QStringLiteral("a430.hex"), scrambled.Bytes);
    b.Open();
    b.Wait_For_List();
    ASSERT_EQ(b.Loader->View().Files.size(), 1u);
    EXPECT_TRUE(b.Loader->View().Files[0].Line.endsWith(QStringLiteral("(!)")));
    b.Loader->ListBox_Loader_File_ListClick(0);
    EXPECT_EQ(b.Loader->View().Prompt.Colour, Loader_Red);
    EXPECT_TRUE(b.Loader->View().Prompt.Text.contains(b.Loader->Text(QStringLiteral("Label_Loader_msg_Unchecked"))));
    EXPECT_TRUE(b.Loader->View().Load_Enabled); // the fitter may still choose it
}

// A time-out can still arrive after the loader has closed. It must then lead back to the normal
// connection probe and not to another loader frame.
TEST(Firmware_Loader, ALateLoaderTimeOutGivesTheLinkBack)
{
    Loader_Bench b;
    b.Open();
    b.Wait_For_List();
    b.Loader->Button_Loader_ExitClick();
    ASSERT_TRUE(b.Run_Until([&] { return !b.Loader->Owns_Link(); }, 1000));
    // Makes the frame last sent look like a loader header, the state such a late time-out would
    // find.
    b.Bench.Link.Tx_Sent_Buffer[0] = Class_Loader;
    b.Bench.Link.Tx_Sent_Buffer[1] = 0x83;
    b.Loader->Loader_Time_Out();
    b.Run_Until([] { return false; }, 200);
    EXPECT_EQ(uint8_t(b.Sent.back()[1]), '!');
}

// Follows the real form through a whole load: help text, list, choice, lock, full gauge and close.
// The window is created after the bench and so destroyed first, while its loader still exists.
TEST(Firmware_Loader, TheWindowFollowsTheLoader)
{
    Loader_Bench b;
    b.Add_File(QStringLiteral("a430.hex"), Mixed_File());
    TForm_Loader window;
    // Attached before opening, so the form is there to be shown when the loader opens.
    window.Set_Loader(b.Loader.get());
    b.Open();
    EXPECT_TRUE(window.isVisible());
    // Before the loader answers the help list covers the file list.
    EXPECT_TRUE(window.ListBox_Loader_File_List->isHidden());
    EXPECT_TRUE(window.Panel_Loader_Prompt->text().startsWith(QStringLiteral("1. Label_Loader_msg_Help_1")));
    b.Wait_For_List();
    EXPECT_FALSE(window.ListBox_Loader_File_List->isHidden());
    ASSERT_EQ(window.ListBox_Loader_File_List->count(), 1);
    EXPECT_FALSE(window.Button_Loader_Load->isEnabled());
    EXPECT_FALSE(window.GroupBox_Loader_Filter->isEnabled());
    EXPECT_EQ(window.ComboBox_Loader_Filter_Device->currentText(), QStringLiteral("Dunmar 4"));
    window.ListBox_Loader_File_List->setCurrentRow(0);
    EXPECT_EQ(window.Edit_Loader_File_Ver->text(), QStringLiteral("4.30"));
    // Asserted because click() does nothing on a disabled button, and the checks that follow would
    // then mislead.
    ASSERT_TRUE(window.Button_Loader_Load->isEnabled());
    window.Button_Loader_Load->click();
    EXPECT_FALSE(window.ListBox_Loader_File_List->isEnabled());
    EXPECT_FALSE(window.Button_Loader_Load->isEnabled());
    ASSERT_TRUE(b.Run_Until([&] { return !b.Loader->Load_Running(); }));
    // The load also counts as not running when it was broken off; the full gauge shows that it
    // finished.
    EXPECT_EQ(window.Gauge_Loader->value(), window.Gauge_Loader->maximum());
    // Closing the window is Exit: it closes at the next loader reply.
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(b.Run_Until([&] { return !b.Loader->Owns_Link(); }, 1000));
    EXPECT_FALSE(window.isVisible());
}

// The percentage beside the connection reads as part of it: "No connection" and "0%" in one colour, and the
// connection's colour again whenever the quality stops.
TEST(Firmware_Loader, ThePercentageWearsTheConnectionsColours)
{
    Loader_Bench b;
    TForm_Loader window;
    // Gives each colour item its own hue, so equal colours mean the same item: 36 becomes hue 252
    // and 48 becomes 336. As 7 and 360 share no factor, items 0 to 359 do not collide.
    window.Set_Colour_Items([](int item) { return QColor::fromHsv(item * 7 % 360, 200, 200); });
    window.Set_Loader(b.Loader.get());
    // Reads both palettes afresh at each call and compares background and text colour, so it can
    // be used again after every change.
    const auto same_look = [&window] {
        const QPalette connection = window.Panel_Connect_Loader->palette();
        const QPalette percent = window.Label_Connect_Loader_PerCent->palette();
        return connection.color(QPalette::Window) == percent.color(QPalette::Window)
            && connection.color(QPalette::WindowText) == percent.color(QPalette::WindowText);
    };
    b.Open();
    ASSERT_EQ(b.Loader->View().Connection_Colour_Item, Colour_Disconnected);
    EXPECT_TRUE(same_look());
    EXPECT_EQ(window.Label_Connect_Loader_PerCent->text(), QStringLiteral("0%"));
    b.Wait_For_List();
    ASSERT_EQ(b.Loader->View().Connection_Colour_Item, 36);
    window.Show_Loader_Link_Quality(60, 40);
    EXPECT_EQ(window.Label_Connect_Loader_PerCent->text(), QStringLiteral("60%"));
    EXPECT_FALSE(same_look()) << "a falling quality shows its own colour";
    // Ending the quality display must bring back the connection's colours at once, without waiting
    // for the next reply.
    window.Stop_Loader_Link_Quality();
    EXPECT_TRUE(same_look());
}
