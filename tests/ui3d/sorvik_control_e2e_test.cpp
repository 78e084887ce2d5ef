#include "config/settings.h"
#include "controller_emulator/controller_emulator.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "question_answerer.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/forms/form_3d_indic.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_3d_tools.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/form_ldr.h"
#include "vector_fit.h"
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using emulator::Controller_Emulator;
using emulator::Controller_State;
using emulator::Protocol_Class;

namespace
{

// Passes the main window's calls on to the program and runs `After_Activity` after each exchange's lamp; the
// program's answers come back at the end.
class Protocol_Watch : public CLB_3D_Services
{
public:
    Protocol_Watch(TForm_CLB_3D& window, std::function<void()> after_activity)
        : Window(window)
        , Program(*window.Services())
        , After_Activity(std::move(after_activity))
    {
        Window.Set_Services(this);
    }
    ~Protocol_Watch() override { Window.Set_Services(&Program); }
    bool Close_Refused() const override { return Program.Close_Refused(); }
    bool Close_Allowed() override { return Program.Close_Allowed(); }
    void Close_Requested() override { Program.Close_Requested(); }
    void Activated() override { Program.Activated(); }
    void Status_Tick() override { Program.Status_Tick(); }
    void Link_Message(const QString& key) override { Program.Link_Message(key); }
    void Write_Given_Up(const QString& key, const QString& what) override { Program.Write_Given_Up(key, what); }
    void Link_State_Changed() override { Program.Link_State_Changed(); }
    void Protocol_Activity(bool sent) override
    {
        Program.Protocol_Activity(sent);
        After_Activity();
    }
    void Link_Quality(int percent) override { Program.Link_Quality(percent); }
    void Status_Text(const QString& text, int colour_item) override { Program.Status_Text(text, colour_item); }
    void Position_Changed() override { Program.Position_Changed(); }
    void Minimise_Pressed() override { Program.Minimise_Pressed(); }
    void Maximise_Pressed() override { Program.Maximise_Pressed(); }

private:
    TForm_CLB_3D& Window;
    CLB_3D_Services& Program;
    std::function<void()> After_Activity;
};

// Sorvik over emulated controllers, each behind a link in the base folder named like a serial device.
class Sorvik_Control_E2E : public ::testing::Test, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
    Controller_Emulator& Add_Emulator(
        const QString& name, Protocol_Class protocol = Protocol_Class::Chained, int firmware_version = 448)
    {
        auto controller = std::make_unique<Controller_Emulator>(
            Controller_State::Defaults(QStringLiteral("Dunmar"), firmware_version, protocol));
        QString error;
        EXPECT_TRUE(controller->Open(&error)) << error.toStdString();
        const QString path = Base.filePath(name);
        QFile::remove(path);
        EXPECT_TRUE(QFile::link(controller->Device_Path(), path));
        Ports << path;
        Controllers.push_back(std::move(controller));
        return *Controllers.back();
    }
    void Start(const QString& saved_port, bool search)
    {
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"),
            "Port_Name  " + saved_port.toLocal8Bit() + " {}\nSearch_Port " + (search ? "True" : "False") + " {}\n"));
        // The installation's temperature table: the messages these tests look for are the link's, not the one about
        // a missing table.
        QByteArray table;
        for (int code = 0; code < 1024; ++code)
            table.append(char(code & 0xFF)).append(char(code >> 8));
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.dat"), table));
        Context.Serial_Port_List = [this] {
            QStringList listed;
            for (const QString& p : Ports)
                if (QFile::exists(p))
                    listed << p;
            return listed;
        };
        Start_Program();
    }
    void Click(Vector_Window& window, const char* name)
    {
        Vector_Item* item = window.Find(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        emit item->Clicked();
    }
    // A press and release in the middle of a control, through the window's viewport.
    static void Real_Click(Vector_Window& window, Vector_Item& item)
    {
        const QPoint at = window.mapFromScene(item.mapToScene(item.boundingRect().center()));
        QTest::mouseClick(window.viewport(), Qt::LeftButton, {}, at);
    }
    QStringList Ports;
    std::vector<std::unique_ptr<Controller_Emulator>> Controllers;
};

} // namespace

TEST_F(Sorvik_Control_E2E, LabelsFollowTheLinkAndPAndGSwitchTheController)
{
    // The mode requests go through the request programs of the scripted class.
    Controller_Emulator& controller = Add_Emulator(QStringLiteral("ttyUSB0"), Protocol_Class::Scripted);
    controller.State().Work_Mode = 4;
    Start(Ports[0], false);
    TForm_3D_Tools& tools = *Program->Form_3D_Tools;
    // Without a controller P and G ask nothing.
    Click(tools, "HudButton_3D_Tools_Pult_P");
    EXPECT_EQ(Context.Link.Pending_Request, 0);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return tools.Quality_Label()->Text() == "100%"; }, 5000));
    // The whole name on the label, broken into lines where it is long.
    const QString port_text = Tools_3D_Port_Text(Ports[0]) + " " + Context.Lang_Text(QStringLiteral("Open"));
    EXPECT_EQ(tools.Port_Label()->Text(), port_text);
    EXPECT_TRUE(Vector_Fit_Findings(tools).isEmpty()) << Vector_Fit_Findings(tools).join('\n').toStdString();
    EXPECT_EQ(tools.Port_Label()->Colour().rgba(), 0xFFA4F964u);
    EXPECT_FALSE(tools.Device_Label()->Text().isEmpty());
    EXPECT_NE(tools.Device_Label()->Text(), Context.Lang_Text(QStringLiteral("Not_Connect")));
    EXPECT_FALSE(tools.Version_Label()->Text().isEmpty());
    EXPECT_FALSE(tools.Search_Button()->isVisible());
    EXPECT_TRUE(tools.Lamp()->isVisible());
    // The lamp changes with the exchanges: lit for a request, another colour at its reply.
    QSet<QRgb> seen;
    Protocol_Watch watch(*Program->Form_CLB_3D, [&] { seen.insert(tools.Lamp()->Fill().rgba()); });
    ASSERT_TRUE(test_support::Wait_Until([&] { return seen.size() >= 2; }, 3000));

    Click(tools, "HudButton_3D_Tools_Pult_P");
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.State().Work_Mode == 1; }, 10000));
    Click(tools, "HudButton_3D_Tools_Pult_G");
    ASSERT_TRUE(test_support::Wait_Until([&] { return controller.State().Work_Mode == 2; }, 10000));
}

TEST_F(Sorvik_Control_E2E, SearchTriesThePortsAndFindsTheOneThatAnswers)
{
    Add_Emulator(QStringLiteral("ttyUSB0")).Add_Fault({});
    Add_Emulator(QStringLiteral("ttyUSB1")).Add_Fault({});
    Controller_Emulator& answering = Add_Emulator(QStringLiteral("ttyUSB2"));
    // The saved port is gone: the search starts at once.
    Start(Base.filePath(QStringLiteral("ttyUSB9")), true);
    TForm_3D_Port& port = *Program->Form_3D_Port;
    ASSERT_TRUE(test_support::Wait_Until([&] { return port.isVisible(); }, 5000));
    EXPECT_FALSE(port.Search_View());
    EXPECT_EQ(port.Count_Label()->Text(), "3");
    EXPECT_EQ(port.Memo()->Text(), Ports.join('\n'));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 60000));
    // The silent ports had their probes first; the third answers.
    EXPECT_GT(Controllers[0]->Count_Received('!'), 0);
    EXPECT_GT(Controllers[1]->Count_Received('!'), 0);
    EXPECT_GT(answering.Count_Received('!'), 0);
    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), Ports[2]);
    // The link-up closes the port window.
    ASSERT_TRUE(test_support::Wait_Until([&] { return !port.isVisible(); }, 5000));
}

// With searching on and the saved port listed, the start opens the saved port: the controller there has its first
// probe within two seconds, and no search window comes up; a missing saved port still starts the search.
TEST_F(Sorvik_Control_E2E, TheSavedPortIsOpenedAtStartAndOnlyAMissingOneIsSearched)
{
    Controller_Emulator& controller = Add_Emulator(QStringLiteral("ttyUSB0"));
    QElapsedTimer started;
    started.start();
    Start(Ports[0], true);
    TForm_3D_Port& port = *Program->Form_3D_Port;
    bool search_shown = false;
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            search_shown = search_shown || port.isVisible();
            return controller.Count_Received('!') > 0;
        },
        3000));
    EXPECT_LE(started.elapsed(), 2000);
    ASSERT_TRUE(test_support::Wait_Until(
        [&] {
            search_shown = search_shown || port.isVisible();
            return Context.Link.Link_Connected;
        },
        5000));
    EXPECT_FALSE(search_shown);
    EXPECT_FALSE(port.isVisible());
}

TEST_F(Sorvik_Control_E2E, AMissingSavedPortStartsTheSearchAtStart)
{
    Add_Emulator(QStringLiteral("ttyUSB1"));
    Start(Base.filePath(QStringLiteral("ttyUSB0")), true);
    TForm_3D_Port& port = *Program->Form_3D_Port;
    ASSERT_TRUE(test_support::Wait_Until([&] { return port.isVisible() || Context.Link.Link_Connected; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    EXPECT_EQ(QString::fromLocal8Bit(Context.Settings->Port_Name), Ports[0]);
}

TEST_F(Sorvik_Control_E2E, UnpluggedPortShowsKind20AndItsReturnReopensAndClosesTheMessage)
{
    Add_Emulator(QStringLiteral("ttyUSB0"));
    Start(Ports[0], false);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    // The adapter is pulled out: the device goes, and the link's writes fail.
    Controllers.clear();
    QFile::remove(Ports[0]);
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_3D_Kind() == 20; }, 20000));
    EXPECT_EQ(msg.Message_Label()->Text(), Context.Lang_Text(QStringLiteral("Error_ComPort_UnBlock")));
    EXPECT_EQ(Program->Form_3D_Tools->Port_Label()->Text(), Tools_3D_Port_Text(Ports[0]));
    // Plugged in again: the port reopens, the controller answers and the message closes.
    Ports.clear();
    Add_Emulator(QStringLiteral("ttyUSB0"));
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 5000));
}

// Controllers swapped at the same port while the port-gone message is up: whatever the new controller makes the
// program say (another controller, firmware it cannot serve) is on screen 2 s after it was said and stays there
// until the fitter answers it, every time.
TEST_F(Sorvik_Control_E2E, TheMessageAboutTheNextControllerStaysUntilAnswered)
{
    struct Swap {
        int Version;
        int Kind;
    };
    // 4.50 and 4.48 are other controllers than the one before (kind 13); 4.20 is firmware Sorvik cannot serve.
    const Swap swaps[] = { { 450, 13 }, { 420, 2 }, { 448, 13 }, { 450, 13 }, { 420, 2 } };
    Add_Emulator(QStringLiteral("ttyUSB0"));
    Start(Ports[0], false);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    int n = 0;
    for (const Swap& swap : swaps) {
        SCOPED_TRACE("swap " + std::to_string(++n) + " to " + std::to_string(swap.Version));
        Controllers.clear();
        QFile::remove(Ports[0]);
        ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_3D_Kind() == 20; }, 20000));
        Ports.clear();
        Program->Last_Message_Kind = 0;
        Controller_Emulator& controller
            = Add_Emulator(QStringLiteral("ttyUSB0"), Protocol_Class::Chained, swap.Version);
        ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Last_Message_Kind == swap.Kind; }, 20000));
        QElapsedTimer said;
        said.start();
        ASSERT_TRUE(test_support::Wait_Until([&] { return said.elapsed() >= 2000; }, 5000));
        ASSERT_TRUE(msg.isVisible());
        ASSERT_EQ(msg.MSG_3D_Kind(), swap.Kind);
        // The link goes on; the message stays.
        const int polled = controller.Count_Received(0x23);
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received(0x23) >= polled + 3; }, 5000));
        ASSERT_TRUE(msg.isVisible());
        ASSERT_EQ(msg.MSG_3D_Kind(), swap.Kind);
        // Answered (OK, or Cancel on the firmware message), it goes.
        ASSERT_FALSE(msg.Buttons().empty());
        emit msg.Buttons().back()->Clicked();
        ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 3000));
    }
}

// Firmware Sorvik cannot serve, the message answered Cancel: the windows are locked, and every control that does
// nothing now is drawn disabled; the loader's button opens the loader, and F10 reaches the close question from each
// window. (Clicks go through the windows' viewports, as the fitter's do.)
TEST_F(Sorvik_Control_E2E, AfterCancelOnFirmwareItCannotServeTheLoaderAndF10Work)
{
    Add_Emulator(QStringLiteral("ttyUSB0"), Protocol_Class::Chained, 420);
    Start(Ports[0], false);
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_3D_Kind() == 2; }, 20000));
    Vector_Button* cancel = nullptr;
    for (Vector_Button* b : msg.Buttons())
        if (b->Tag == int(MSG_3D_Button::Cancel))
            cancel = b;
    ASSERT_TRUE(cancel);
    Real_Click(msg, *cancel);
    ASSERT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 3000));

    const QString loader_button = QStringLiteral("Button_3D_Tools_GEN");
    for (Vector_Window* window : std::initializer_list<Vector_Window*> {
             Program->Form_CLB_3D, Program->Form_3D_Tools, Program->Form_3D_Indic }) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        // The window itself takes keys and clicks; what it locks, it draws locked.
        EXPECT_TRUE(window->isEnabled());
        QList<QGraphicsItem*> items;
        const std::function<void(QGraphicsItem*)> walk = [&](QGraphicsItem* parent) {
            for (QGraphicsItem* child : parent->childItems()) {
                items << child;
                walk(child);
            }
        };
        walk(&window->Layout());
        for (QGraphicsItem* item : items) {
            auto* button = dynamic_cast<Vector_Button*>(item);
            if (!button || !button->isVisible())
                continue;
            std::string chain;
            for (QGraphicsItem* i = button; i; i = i->parentItem())
                if (auto* o = dynamic_cast<QGraphicsObject*>(i))
                    chain += o->objectName().toStdString() + (i->isEnabled() ? "+ " : "- ");
            EXPECT_EQ(button->isEnabled(), button->objectName() == loader_button) << chain;
        }
    }
    // F10 from each window asks whether to close; No keeps the program.
    for (QWidget* window : std::initializer_list<QWidget*> { Program->Form_CLB_3D, Program->Form_3D_Tools }) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        Question_Answerer no(QMessageBox::No);
        QTest::keyClick(window, Qt::Key_F10);
        ASSERT_TRUE(test_support::Wait_Until([&] { return no.Asked.size() == 1; }, 3000));
        EXPECT_EQ(no.Asked[0], Context.Lang_Text(QStringLiteral("Close_Program_Question")));
        EXPECT_TRUE(Program->Form_CLB_3D->isVisible());
    }
    // The loader's button opens the loader.
    auto* loader = Program->Form_3D_Tools->Find_As<Vector_Button>(loader_button);
    ASSERT_TRUE(loader);
    Real_Click(*Program->Form_3D_Tools, *loader);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Program->Form_LDR && Program->Form_LDR->isVisible(); }, 5000));
    EXPECT_TRUE(Context.Link_Owner->Firmware()->Loader().Owns_Link());
}

// A port message left from before (the blocked port of a search) closes once the search connects to a controller.
TEST_F(Sorvik_Control_E2E, AConnectionClosesTheBlockedPortMessage)
{
    Add_Emulator(QStringLiteral("ttyUSB0")).Add_Fault({});
    Add_Emulator(QStringLiteral("ttyUSB1"));
    // The saved port is gone: the search tries the silent port and the answering one.
    Start(Base.filePath(QStringLiteral("ttyUSB9")), true);
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    Program->Show_Message(19, QString(), 0);
    ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_3D_Kind() == 19; }, 5000));
    // It says what to do, whole inside the message.
    const auto* text = msg.Find_As<Vector_Label>(QStringLiteral("Label_MSG_Text"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->Text().contains(QStringLiteral("plug it in again"))) << text->Text().toStdString();
    const QRectF box(QPointF(0, 0), text->Size());
    EXPECT_LE(QFontMetricsF(text->Font()).boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, text->Text()).height(),
        box.height());
    ASSERT_FALSE(Context.Link.Link_Connected);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 60000));
    EXPECT_TRUE(test_support::Wait_Until([&] { return !msg.isVisible(); }, 5000));
}

TEST_F(Sorvik_Control_E2E, UnpluggedWithSearchingOnOpensThePortWindow)
{
    Add_Emulator(QStringLiteral("ttyUSB0"));
    Start(Ports[0], true);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    TForm_3D_Port& port = *Program->Form_3D_Port;
    ASSERT_TRUE(test_support::Wait_Until([&] { return !port.isVisible(); }, 5000));
    Controllers.clear();
    QFile::remove(Ports[0]);
    ASSERT_TRUE(test_support::Wait_Until([&] { return port.isVisible(); }, 20000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return port.Search_View(); }, 5000));
    EXPECT_EQ(port.Search_Label()->Text(), Context.Lang_Text(QStringLiteral("Search_Port")));
}

namespace
{

struct Firmware_Case {
    int Version;
    int Kind; // 0: no message
    bool Usable;
    const char* Text_Key; // the given text, or nullptr
};

class Sorvik_Firmware_At_Link_Up : public Sorvik_Control_E2E, public ::testing::WithParamInterface<Firmware_Case>
{
};

} // namespace

// At link-up a controller whose firmware Sorvik cannot serve is told so and the windows lock; a known-bad firmware
// without a file to replace it gets the firmware check's message in Sorvik's own kind.
TEST_P(Sorvik_Firmware_At_Link_Up, ShowsTheKindAndLocksTheWindows)
{
    const Firmware_Case c = GetParam();
    Add_Emulator(QStringLiteral("ttyUSB0"), Protocol_Class::Chained, c.Version);
    Start(Ports[0], false);
    ASSERT_TRUE(test_support::Wait_Until([&] { return Context.Link.Link_Connected; }, 20000));
    TForm_3D_MSG& msg = *Program->Form_3D_MSG;
    if (c.Kind != 0) {
        ASSERT_TRUE(test_support::Wait_Until([&] { return msg.isVisible() && msg.MSG_3D_Kind() == c.Kind; }, 5000));
    } else {
        // The check runs at link-up; three current-data requests later nothing was asked for and nothing waits.
        Controller_Emulator& controller = *Controllers[0];
        const int polled = controller.Count_Received(0x23);
        ASSERT_TRUE(test_support::Wait_Until([&] { return controller.Count_Received(0x23) >= polled + 3; }, 5000));
        EXPECT_EQ(Program->Last_Message_Kind, 0) << Program->Last_Message_Text.toStdString();
        EXPECT_FALSE(msg.State().Start_Pending);
        EXPECT_FALSE(msg.isVisible()) << msg.MSG_3D_Kind();
    }
    if (c.Text_Key) {
        EXPECT_TRUE(msg.Message_Label()->Text().contains(Context.Lang_Text(QString::fromLatin1(c.Text_Key))))
            << msg.Message_Label()->Text().toStdString();
    }
    EXPECT_EQ(Program->Form_3D_Tools->Controls_Locked(), !c.Usable);
    EXPECT_EQ(Program->Form_3D_Indic->Layout().isEnabled(), c.Usable);
    EXPECT_EQ(Program->Form_CLB_3D->Layout().isEnabled(), c.Usable);
}

INSTANTIATE_TEST_SUITE_P(Versions, Sorvik_Firmware_At_Link_Up,
    ::testing::Values(Firmware_Case { 448, 0, true, nullptr }, // keeps the map, nothing newer to look for
        Firmware_Case { 220, 1, false, "MSG_New_Version" }, // older than 2.30
        Firmware_Case { 420, 2, false, "MSG_New_Version_NoLoader" }, // 2.30 and later, no map
        Firmware_Case { 452, 13, true, "MSG_Fatal_Hex" })); // known bad, no file in HEX
