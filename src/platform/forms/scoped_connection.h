#pragma once
#include <QMetaObject>
#include <QObject>
#include <utility>

// A connection that ends with the form that holds it. A form's child can signal while the form is being destroyed:
// the focused line edit of a combo box ends its editing as the dying window takes its focus away, after the form's
// own part is gone. Held as a member, the connection is cut before that, so the form's slot never runs on a form
// that no longer is one.
class Scoped_Connection
{
public:
    Scoped_Connection() = default;
    Scoped_Connection(const Scoped_Connection&) = delete;
    Scoped_Connection& operator=(const Scoped_Connection&) = delete;
    Scoped_Connection& operator=(QMetaObject::Connection connection)
    {
        QObject::disconnect(Held);
        Held = std::move(connection);
        return *this;
    }
    ~Scoped_Connection() { QObject::disconnect(Held); }

private:
    QMetaObject::Connection Held;
};
