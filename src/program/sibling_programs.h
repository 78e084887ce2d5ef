#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

// Finding and closing a sibling program: each program of the family listens on a local socket named after its
// main-window class in the user's private runtime folder, and answers only the same user.

// The socket's path for a main-window class.
QString Sibling_Socket_Path(const QString& class_name);

// Listens for one program. On a close request `close` runs with a reply to call once the program has let go of
// its port; the asker waits for that reply.
class Sibling_Listener : public QObject
{
public:
    Sibling_Listener(const QString& class_name, std::function<void(std::function<void()> reply)> close);
    ~Sibling_Listener() override;
    bool Listening() const;

private:
    std::unique_ptr<QLocalServer> Server;
    std::function<void(std::function<void()>)> Close;
};

// Which of the given programs run (answer on their socket), in the order given.
QStringList Running_Siblings(const QStringList& class_names);
// Sends a close request to one program and waits at most `timeout_ms` for its answer (events keep running
// meanwhile). False when it does not listen.
bool Close_Sibling(const QString& class_name, int timeout_ms = 2000);
// Asks for the programs in the given order and sends a close request to the last one found only; waits at most
// `timeout_ms` for its answer (events keep running meanwhile). Returns the class closed, empty when none answered.
QString Close_Last_Sibling(const QStringList& class_names, int timeout_ms = 2000);
