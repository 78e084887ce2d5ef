#pragma once
#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;
class QWindow;

// A window a button opens comes to the front: shown (restored when minimised), raised and made the active one, also
// when it was already open under another window of the program.
void Bring_Window_Forward(QWidget& window);

// One window in front at a time for windows that all stay on top: whenever another window of the program becomes the
// active one (a click on it, a button that brings it forward), every program message kept here that is on screen is
// raised over it again, so that no message ends below a program window. A message may yield to the windows it sends
// the fitter to: over those it stays where it is. A question (a modal window) stays in front of every message.
class Window_Order : public QObject
{
public:
    Window_Order();
    Window_Order(const Window_Order&) = delete;
    Window_Order& operator=(const Window_Order&) = delete;

    // `yields_to` answers whether the message, as it stands, lets the window given lie over it.
    void Keep_In_Front(QWidget& message, std::function<bool(const QWidget& window)> yields_to = {});

private:
    void Active_Window_Changed(QWindow* window);

    struct Kept {
        QPointer<QWidget> Message;
        std::function<bool(const QWidget&)> Yields_To;
    };
    std::vector<Kept> Messages;
};
