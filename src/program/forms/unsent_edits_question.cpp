#include "program/forms/unsent_edits_question.h"
#include "config/car_file.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

bool Close_With_Unsent_Edits(QWidget* parent, Car_File_Class& car_file, const Unsent_Edits_Close& close)
{
    if (!car_file.Unsent_Edits())
        return true;
    const QString file = car_file.Car_File_Chosen() ? car_file.Car_File_Name() : QString();
    QString text = QStringLiteral("The configuration holds changes that are neither in the controller nor in a car "
                                  "file. Closing %1 loses them.\n\n")
                       .arg(close.What);
    const bool transmit = close.Transmit && !close.Must_Close;
    if (close.Must_Close)
        text = QStringLiteral("Another program of the family takes the controller's port, so %1 closes. The "
                              "configuration holds changes that are neither in the controller nor in a car file.\n\n")
                   .arg(close.What);
    if (transmit)
        text += close.Close_After_Transmit
            ? QStringLiteral("Transmit: write the configuration into the controller.\n")
            : QStringLiteral("Transmit: write the configuration into the controller; the program stays open until "
                             "the controller has it.\n");
    text += file.isEmpty() ? QStringLiteral("Save: write the configuration into a car file you choose.\n")
                           : QStringLiteral("Save: write the configuration into the car file %1.\n").arg(file);
    text += QStringLiteral("Discard: give the changes up; the configuration is what it was before them.");
    if (!close.Must_Close)
        text += QStringLiteral("\nCancel: keep the changes and go on working.");
    QMessageBox box(QMessageBox::Question, parent ? parent->window()->windowTitle() : QString(), text,
        close.Must_Close ? QMessageBox::Save | QMessageBox::Discard
                         : QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
        parent);
    if (transmit)
        box.addButton(QMessageBox::Apply)->setText(QStringLiteral("Transmit"));
    if (!close.Must_Close) {
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    const int answer = box.exec();
    if (close.Must_Close) {
        if (answer == QMessageBox::Save && close.Save)
            close.Save();
        return true;
    }
    switch (answer) {
    case QMessageBox::Apply:
        close.Transmit();
        return close.Close_After_Transmit;
    case QMessageBox::Save:
        if (close.Save)
            close.Save();
        // Only what the disk took lets the close go on; a failure stays shown.
        return !car_file.Unsent_Edits();
    case QMessageBox::Discard:
        car_file.Discard_Unsent_Edits();
        if (close.Discarded)
            close.Discarded();
        return true;
    default:
        return false;
    }
}
