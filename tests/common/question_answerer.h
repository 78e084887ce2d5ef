#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers every question box that opens while it lives with the given button, and keeps the texts it was asked,
// so a test drives an action that asks first (a box runs its own event loop; the timer answers from inside it).
class Question_Answerer
{
public:
    explicit Question_Answerer(QMessageBox::StandardButton answer)
        : Answer(answer)
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QAbstractButton* button = box->button(Answer);
            if (!button)
                return;
            Asked << box->text();
            if (On_Asked)
                On_Asked();
            button->click();
        });
        Timer.start(10);
    }
    Question_Answerer(const Question_Answerer&) = delete;
    Question_Answerer& operator=(const Question_Answerer&) = delete;

    QMessageBox::StandardButton Answer;
    QStringList Asked;
    // Runs as a question is seen, before it is answered: what the test must take at that moment.
    std::function<void()> On_Asked;

private:
    QTimer Timer;
};
