// Windows that all stay on top, as Sorvik's are, on a desktop with a window manager (run on Xvfb with openbox by
// tests/scripts/under_window_manager.sh, where the manager stacks them): a click on one window raises it over the
// others, so a message kept in front is raised again over it, and a window a button opens comes in front even when
// it was open already; a message that yields to a window lets it come over it, and a question keeps the front.
#include "platform/forms/window_order.h"
#include "test_support.h"
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The client windows the manager stacks, the lowest first.
std::vector<WId> Managed_Stack()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), { QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING") });
    if (!xprop.waitForFinished(5000))
        return {};
    std::vector<WId> order;
    QRegularExpressionMatchIterator ids = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+"))
                                              .globalMatch(QString::fromLatin1(xprop.readAllStandardOutput()));
    while (ids.hasNext())
        order.push_back(WId(ids.next().captured(0).toULongLong(nullptr, 16)));
    return order;
}

class Window_Order_Window_Manager : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager";
        Main = Make("main", QRect(40, 40, 700, 500));
        Setup = Make("setup", QRect(90, 90, 400, 300));
        Message = Make("message", QRect(250, 200, 300, 150));
        Search = Make("search", QRect(270, 220, 300, 150));
    }
    std::unique_ptr<QWidget> Make(const char* name, QRect place)
    {
        auto window = std::make_unique<QWidget>();
        window->setObjectName(QLatin1String(name));
        window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window->setGeometry(place);
        return window;
    }
    // The names of the windows, the lowest first, once the manager stacks them as `wanted` (true when it did).
    bool Stacked(const QStringList& wanted)
    {
        return test_support::Wait_Until(
            [&] {
                Seen.clear();
                for (const WId id : Managed_Stack())
                    for (QWidget* window : { Main.get(), Setup.get(), Message.get(), Search.get() })
                        if (window->internalWinId() == id && window->isVisible())
                            Seen << window->objectName();
                return Seen == wanted;
            },
            5000);
    }
    void Show(QWidget& window)
    {
        window.show();
        ASSERT_TRUE(test_support::Wait_Until([&] { return Managed_Stack().size() > 0 && window.isVisible(); }, 5000));
    }

    std::unique_ptr<QWidget> Main;
    std::unique_ptr<QWidget> Setup;
    std::unique_ptr<QWidget> Message;
    std::unique_ptr<QWidget> Search;
    QStringList Seen;
};

} // namespace

TEST_F(Window_Order_Window_Manager, AMessageStaysOverEveryWindowAndAButtonsWindowComesInFront)
{
    Window_Order order;
    bool port_message = false;
    order.Keep_In_Front(*Message, [&](const QWidget& window) { return port_message && &window == Search.get(); });
    Show(*Main);
    Show(*Setup);
    Show(*Message);
    ASSERT_TRUE(Stacked({ "main", "setup", "message" })) << Seen.join(' ').toStdString();
    // A click on the main window: the manager raises and activates it; the message comes over it again.
    Bring_Window_Forward(*Main);
    EXPECT_TRUE(Stacked({ "setup", "main", "message" })) << Seen.join(' ').toStdString();
    // The button of a window open under the main window brings it in front, still under the message.
    Bring_Window_Forward(*Setup);
    EXPECT_TRUE(Stacked({ "main", "setup", "message" })) << Seen.join(' ').toStdString();
    // A port message lets the search it sends the fitter to come over it, and no other window.
    port_message = true;
    Show(*Search);
    Bring_Window_Forward(*Search);
    EXPECT_TRUE(Stacked({ "main", "setup", "message", "search" })) << Seen.join(' ').toStdString();
    // A question opened meanwhile keeps the front: the message is not raised over it.
    QMessageBox question(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
        QMessageBox::Yes | QMessageBox::No, Main.get());
    question.setWindowModality(Qt::ApplicationModal);
    question.open();
    ASSERT_TRUE(test_support::Wait_Until([&] { return QApplication::activeModalWidget() == &question; }, 5000));
    const auto question_on_top = [&] {
        const std::vector<WId> stack = Managed_Stack();
        return !stack.empty() && stack.back() == question.internalWinId();
    };
    EXPECT_TRUE(test_support::Wait_Until(question_on_top, 5000));
    question.done(QMessageBox::No);
}
