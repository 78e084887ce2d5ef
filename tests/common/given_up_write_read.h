#pragma once
// A write of the configuration the controller never confirms: the program reads back what the controller holds, and
// that read asks first, as a connection's read over unsent changes does. The question is answered as the fitter
// would once the controller answers again.
#include "controller_emulator/controller_emulator.h"
#include "test_support.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <functional>

struct Given_Up_Read_Question {
    // The texts asked, the buttons offered, the value on screen while the question was open.
    QStringList Asked;
    QStringList Buttons;
    int Shown_While_Asked = -1;
};

// Waits for the question of the read back; while it is open the value on screen is taken with `shown`; the
// controller's faults are cleared (it answers again), then `answer` is clicked.
inline Given_Up_Read_Question Answer_Read_After_Given_Up_Write(
    emulator::Controller_Emulator& controller, const std::function<int()>& shown, QMessageBox::StandardButton answer)
{
    Given_Up_Read_Question question;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(answer))
            return;
        question.Asked << box->text();
        for (QAbstractButton* button : box->buttons())
            question.Buttons << button->text().remove(QLatin1Char('&'));
        question.Shown_While_Asked = shown();
        controller.Clear_Faults();
        box->button(answer)->click();
    });
    answerer.start(10);
    test_support::Wait_Until([&] { return !question.Asked.isEmpty(); }, 40000);
    return question;
}
