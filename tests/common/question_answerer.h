#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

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
            button->click();
        });
        Timer.start(10);
    }
    Question_Answerer(const Question_Answerer&) = delete;
    Question_Answerer& operator=(const Question_Answerer&) = delete;

    QMessageBox::StandardButton Answer;
    QStringList Asked;

private:
    QTimer Timer;
};
