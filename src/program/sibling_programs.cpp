/*
 * Lets one program find another of its family and ask it to close over a local socket. Both sides
 * build the path with Sibling_Socket_Path and must agree on the two short lines below. The
 * listener checks the peer's user, reads the request and hands the owner a callback that sends the
 * reply; the asker probes, writes and waits while events keep running. The listening side works by
 * signals and so needs a running event loop.
 */
#include "program/sibling_programs.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

const QByteArray Close_Request = "close\n";
const QByteArray Closed_Reply = "closed\n";
// The only request is one short line. The socket keeps no more than this of what a client sends, so a client
// cannot make the program hold what it pushes; one that fills it without ending a line is dropped.
constexpr qint64 Request_Limit = 64;

// Uses deleteLater because it is called from inside the socket's own readyRead handler, where a
// direct delete would destroy the sender.
void Drop(QLocalSocket* socket)
{
    socket->abort();
    socket->deleteLater();
}

// Only a process of the same user may ask.
bool Same_User(const QLocalSocket& socket)
{
    // The kernel reports the peer's user here, not the peer itself; if the query fails, the answer
    // is no.
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

// The condition is tested before the deadline, so one already met succeeds even with no time left.
// Processing events can run other code of the program before this returns.
bool Wait_For(const std::function<bool()>& done, QDeadlineTimer deadline)
{
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace

QString Sibling_Socket_Path(const QString& class_name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + class_name;
}

Sibling_Listener::Sibling_Listener(const QString& class_name, std::function<void(std::function<void()>)> close)
    : Server(std::make_unique<QLocalServer>())
    , Close(std::move(close))
{
    // Has to be set before listen, which creates the socket with these access rights.
    Server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = Sibling_Socket_Path(class_name);
    // A socket left by a program that crashed would block the name for good.
    if (!Server->listen(path) && Server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(path);
        Server->listen(path);
    }
    connect(Server.get(), &QLocalServer::newConnection, this, [this] {
        // Takes every waiting connection, since several may have queued up by the time the signal
        // is handled.
        while (QLocalSocket* socket = Server->nextPendingConnection()) {
            if (!Same_User(*socket)) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            socket->setReadBufferSize(Request_Limit);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // Close runs the owner's code and the reply may come much later; the socket can be
                // deleted in between, so each use tests the guard again.
                const QPointer<QLocalSocket> guarded(socket);
                while (guarded && guarded->canReadLine()) {
                    if (guarded->readLine(Request_Limit) != Close_Request) {
                        Drop(guarded);
                        return;
                    }
                    Close([guarded] {
                        if (guarded) {
                            guarded->write(Closed_Reply);
                            guarded->flush();
                        }
                    });
                }
                // With 64 bytes buffered and no line end, nothing more could be read in to finish
                // the line. A shorter piece stays and waits for the rest.
                if (guarded && guarded->bytesAvailable() >= Request_Limit)
                    Drop(guarded);
            });
        }
    });
}

// Defined here because the header only declares QLocalServer, and unique_ptr needs the full type
// to delete it.
Sibling_Listener::~Sibling_Listener() = default;

bool Sibling_Listener::Listening() const
{
    return Server->isListening();
}

QStringList Running_Siblings(const QStringList& class_names)
{
    QStringList running;
    for (const QString& name : class_names) {
        QLocalSocket probe;
        probe.connectToServer(Sibling_Socket_Path(name));
        // A name that does not connect costs at most 200 ms. The probe sends no request, so it
        // closes nothing.
        if (probe.state() == QLocalSocket::ConnectedState || probe.waitForConnected(200)) {
            running.append(name);
            probe.disconnectFromServer();
        }
    }
    return running;
}

bool Close_Sibling(const QString& class_name, int timeout_ms)
{
    if (class_name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(Sibling_Socket_Path(class_name));
    if (!socket.waitForConnected(500))
        return false;
    socket.write(Close_Request);
    socket.flush();
    QByteArray reply;
    Wait_For(
        [&] {
            // The reply may arrive in pieces and is therefore collected. A lost connection also
            // ends the wait, as when the sibling exits without answering.
            reply += socket.readAll();
            return reply.contains(Closed_Reply) || socket.state() == QLocalSocket::UnconnectedState;
        },
        QDeadlineTimer(timeout_ms));
    // True says that the sibling was reached, even if the wait ran out without a reply.
    return true;
}

// With A, B and C given and A and C running, only C is asked to close. The result is also empty if
// C stops listening between the probe and the request.
QString Close_Last_Sibling(const QStringList& class_names, int timeout_ms)
{
    const QStringList running = Running_Siblings(class_names);
    if (running.isEmpty() || !Close_Sibling(running.last(), timeout_ms))
        return {};
    return running.last();
}
