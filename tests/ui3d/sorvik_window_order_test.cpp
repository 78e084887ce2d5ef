// Sorvik's windows all stay on top: on a desktop with a window manager (run on Xvfb with openbox by
// tests/scripts/under_window_manager.sh) the one the fitter clicked last would win. After each thing that puts a
// window or a message up (a click on the main window, the port gone, a controller this program cannot serve), the
// Control window's buttons bring their window in front of the main window, and no program message ends below a
// program window, except that the port message lets the windows it sends the fitter to come over it.
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_map.h"
#include "ui3d/forms/form_3d_msg.h"
#include "ui3d/forms/form_3d_port.h"
#include "ui3d/forms/form_clb_3d.h"
#include "ui3d/forms/osc_3d_view.h"
#include "ui3d/forms/sorvik_scope_3d.h"
#include "ui3d/forms/sorvik_tools_3d.h"
#include <QApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace
{

// The client windows the window manager stacks, the lowest first.
std::vector<WId> Stacking_Order()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    if (!xprop.waitForFinished(5000))
        return {};
    std::vector<WId> order;
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    QRegularExpressionMatchIterator ids = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(text);
    while (ids.hasNext())
        order.push_back(WId(ids.next().captured(0).toULongLong(nullptr, 16)));
    return order;
}

// Where the window lies in the manager's stack (-1: not there).
int Stack_Place(const std::vector<WId>& order, const QWidget& window)
{
    const auto at = std::find(order.begin(), order.end(), window.winId());
    return at == order.end() ? -1 : int(at - order.begin());
}

enum class Order_Before { Main_Clicked, Port_Gone, Unserved_Controller };
enum class Order_Button { Configuration, Map, Oscilloscope, Search_Port };

struct Order_Case {
    Order_Before What;
    Order_Button Pressed;
};

class Sorvik_Window_Order_Window_Manager : public ::testing::TestWithParam<Order_Case>, protected Started_Sorvik
{
protected:
    void TearDown() override { Program.reset(); }
};

} // namespace

TEST_P(Sorvik_Window_Order_Window_Manager, TheButtonsWindowComesInFrontAndNoMessageEndsBelow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server with a window manager";
    const Order_Case c = GetParam();
    Context.Install_Folder = Base.path();
    Program = std::make_unique<Sorvik_Program>(Context, QStringList { Base.filePath(Name) });
    Program->Start();
    TForm_CLB_3D& main = *Program->Form_CLB_3D;
    TForm_3D_MSG& message = *Program->Form_3D_MSG;
    ASSERT_TRUE(
        test_support::Wait_Until([&] { return main.isVisible() && Stack_Place(Stacking_Order(), main) >= 0; }, 10000));

    switch (c.What) {
    case Order_Before::Main_Clicked:
        // A note is open, then the fitter clicks the main window: the manager raises and activates it.
        Program->Show_Message(13, QStringLiteral("A note on screen"), 0xFF0000FF);
        ASSERT_TRUE(test_support::Wait_Until([&] { return message.isVisible(); }, 5000));
        main.raise();
        main.activateWindow();
        break;
    case Order_Before::Port_Gone:
        Program->Show_Message(19, QString(), 0xFF0000FF);
        ASSERT_TRUE(test_support::Wait_Until([&] { return message.isVisible(); }, 5000));
        break;
    case Order_Before::Unserved_Controller:
        Program->Show_Message(13, QStringLiteral("Another controller answers than before."), 0xFF0000FF);
        Program->Show_Message(2, QString(), 0xFF0000FF);
        Program->Show_Message(16, QStringLiteral("4.05"), 0xFF0000FF);
        ASSERT_TRUE(test_support::Wait_Until([&] { return message.isVisible(); }, 5000));
        main.raise();
        main.activateWindow();
        break;
    }
    const int kind = message.MSG_3D_Kind();
    ASSERT_NE(kind, 0);

    QWidget* opened = nullptr;
    switch (c.Pressed) {
    case Order_Button::Configuration:
        Program->Tools_3D->Open_CFG_Window(false);
        opened = Program->Form_3D_CFG;
        break;
    case Order_Button::Map:
        Program->Tools_3D->Open_Map_Window();
        opened = Program->Form_3D_MapRPM;
        break;
    case Order_Button::Oscilloscope:
        Program->Tools_3D->Open_OSC_Window();
        opened = &Program->Scope->OSC().Window;
        break;
    case Order_Button::Search_Port:
        Program->Tools_3D->Start_Port_Search();
        opened = Program->Form_3D_Port;
        break;
    }
    ASSERT_NE(opened, nullptr);
    // The port message lets the windows it sends the fitter to come over it; every other message stays on top.
    const bool yields
        = kind == 19 && (c.Pressed == Order_Button::Configuration || c.Pressed == Order_Button::Search_Port);
    std::vector<WId> order;
    const auto settled = [&] {
        if (!opened->isVisible() || !message.isVisible())
            return false;
        order = Stacking_Order();
        const int window_place = Stack_Place(order, *opened);
        const int message_place = Stack_Place(order, message);
        if (window_place < 0 || message_place < 0 || window_place < Stack_Place(order, main))
            return false;
        if (yields)
            return window_place > message_place;
        for (QWidget* window : Program->Windows_3D)
            if (window != &message && window->isVisible() && Stack_Place(order, *window) > message_place)
                return false;
        return true;
    };
    const bool ok = test_support::Wait_Until(settled, 8000);
    QStringList stack;
    for (const WId id : order)
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == id)
                stack << window->objectName();
    EXPECT_TRUE(ok) << "kind " << kind << ", " << opened->objectName().toStdString()
                    << "; stack from below: " << stack.join(QStringLiteral(", ")).toStdString();
    test_support::Keep_Screen(
        QStringLiteral("order_%1_%2").arg(int(c.What)).arg(int(c.Pressed)).toLatin1().constData());
}

INSTANTIATE_TEST_SUITE_P(Before_And_Button, Sorvik_Window_Order_Window_Manager,
    ::testing::Values(Order_Case { Order_Before::Main_Clicked, Order_Button::Configuration },
        Order_Case { Order_Before::Main_Clicked, Order_Button::Map },
        Order_Case { Order_Before::Main_Clicked, Order_Button::Oscilloscope },
        Order_Case { Order_Before::Port_Gone, Order_Button::Configuration },
        Order_Case { Order_Before::Port_Gone, Order_Button::Search_Port },
        Order_Case { Order_Before::Unserved_Controller, Order_Button::Configuration },
        Order_Case { Order_Before::Unserved_Controller, Order_Button::Oscilloscope }));
