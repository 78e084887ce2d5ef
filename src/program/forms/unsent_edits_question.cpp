/*
 * Asks the fitter what to do with an unsent configuration in two situations: before a close, and
 * when a controller's configuration was read meanwhile. In both, the text and the buttons are
 * built from the same conditions, so they must be changed together. The close question is asked
 * once and its answer becomes go or stay; the read question repeats until the waiting read is
 * settled or gone. What the answers do comes in partly as callbacks, and since the Save callback
 * returns nothing, its success is judged by the car file's state afterwards.
 */
#include "program/forms/unsent_edits_question.h"
#include "config/car_file.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <optional>

bool Close_With_Unsent_Edits(QWidget* parent, Car_File_Class& car_file, const Unsent_Edits_Close& close)
{
    if (!car_file.Unsent_Edits())
        return true;
    // An empty name stands for no chosen car file and switches the Save line to the wording with a
    // file choice.
    const QString file = car_file.Car_File_Chosen() ? car_file.Car_File_Name() : QString();
    QString text = QStringLiteral("The configuration holds changes that are neither in the controller nor in a car "
                                  "file. Closing %1 loses them.\n\n")
                       .arg(close.What);
    // A forced close does not offer Transmit even with the callback set, because the port is being
    // taken. The same flag adds the button below, so the Apply case is reached only with a
    // callable Transmit.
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
    // Qt's standard Apply button is relabelled, so that exec() returns a standard value the switch
    // can test.
    if (transmit)
        box.addButton(QMessageBox::Apply)->setText(QStringLiteral("Transmit"));
    // Enter and Escape both lead to Cancel, so a careless key press gives nothing up. A forced
    // close has no Cancel button to point at.
    if (!close.Must_Close) {
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    const int answer = box.exec();
    // A forced close cannot be refused, so the result is true whichever button was pressed.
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
        // The configuration is put back before Discarded runs, because that callback shows it; the
        // other way round the windows would display the values just given up.
        car_file.Discard_Unsent_Edits();
        if (close.Discarded)
            close.Discarded();
        return true;
    // Cancel and any unexpected result keep the changes and stop the close.
    default:
        return false;
    }
}

// Works as a loop because a failed save leads to a new question. Each way out takes the read,
// keeps the edits over it, or finds that no read is waiting any more.
void Ask_About_Edits_Over_Read(QWidget* parent, Car_File_Class& car_file, const Unsent_Edits_Close& actions,
    const QString& controller, bool other_controller)
{
    const bool transmit = actions.Transmit && !other_controller;
    // Declared outside the loop, so the next question can open with the reason the last save did
    // not succeed.
    QString failed;
    while (car_file.Read_Waits_For_Answer()) {
        const QString file = car_file.Car_File_Chosen() ? car_file.Car_File_Name() : QString();
        // The fitter's changes, or a car file loaded and not yet transmitted (its file holds it already).
        const bool edits = car_file.Unsent_Edits();
        // A clause without a full stop, because it is set into the middle of the sentences below.
        // Unsent edits take precedence; the other two wordings are for a loaded configuration that
        // has no edits of its own.
        const QString held = edits
            ? QStringLiteral("The configuration holds changes that are neither in the controller nor in a car file")
            : file.isEmpty()
            ? QStringLiteral("The configuration loaded from a car file is not in the controller")
            : QStringLiteral("The configuration loaded from the car file %1 is not in the controller").arg(file);
        QString text = failed.isEmpty() ? QString() : failed + QStringLiteral("\n\n");
        // The two-string form of arg() fills both places in one pass, so a percent sign with a
        // digit in a file name or in the controller's text is not taken for a place marker.
        text += other_controller
            ? QStringLiteral("Another controller answers (%1) than the one the configuration on screen belongs to. "
                             "%2; it is never written into this controller.\n\n")
                  .arg(controller, held)
            : QStringLiteral("The controller answers (%1). %2; the configuration read from the controller would "
                             "replace it.\n\n")
                  .arg(controller, held);
        // Transmit writes the whole configuration, not only the changes: another engine is named first.
        if (const int read = car_file.Read_Cylinders(); read > 0 && read != car_file.Cylinders()) {
            // Reached only when the read count is positive and differs. With 4 cylinders on screen
            // and 6 read, the text says "On screen: 4 cylinders, controller: 6.", followed by the
            // warning about writing 4 cylinders if Transmit is offered. A read count of 0 adds
            // nothing.
            text += QStringLiteral("On screen: %1 cylinders, controller: %2.").arg(car_file.Cylinders()).arg(read);
            if (transmit)
                text += QStringLiteral(" Transmit writes %1 cylinders into this controller.").arg(car_file.Cylinders());
            text += QStringLiteral("\n\n");
        }
        if (transmit)
            text += QStringLiteral("Transmit: write the whole configuration on screen into the controller.\n");
        const QString saved_what
            = edits ? QStringLiteral("the changes") : QStringLiteral("the configuration on screen");
        text += file.isEmpty() ? QStringLiteral("Save: write %1 into a car file you choose").arg(saved_what)
                               : QStringLiteral("Save: write %1 into the car file %2").arg(saved_what, file);
        text += edits ? QStringLiteral("; then the controller's configuration is shown.\n"
                                       "Discard: give the changes up; the controller's configuration is shown.")
                      : QStringLiteral("; then the controller's configuration is shown.\n"
                                       "Discard: show the controller's configuration; no car file is changed.");
        if (!other_controller)
            text += QStringLiteral("\nCancel: keep the configuration on screen, not sent; the controller keeps its "
                                   "own configuration.");
        QMessageBox box(QMessageBox::Question, parent ? parent->window()->windowTitle() : QString(), text,
            other_controller ? QMessageBox::Save | QMessageBox::Discard
                             : QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
            parent);
        if (transmit)
            box.addButton(QMessageBox::Apply)->setText(QStringLiteral("Transmit"));
        if (!other_controller) {
            box.setDefaultButton(QMessageBox::Cancel);
            box.setEscapeButton(QMessageBox::Cancel);
        }
        // exec() runs a nested event loop, which is how the waiting read can disappear before the
        // answer is in.
        const int answer = box.exec();
        // The question may have waited while the link went on: a read that is gone asks nothing more.
        if (!car_file.Read_Waits_For_Answer())
            return;
        switch (answer) {
        case QMessageBox::Apply:
            // The edits are kept over the read before the transmission starts. Transmit is
            // callable here, since its button exists only with the callback set.
            car_file.Keep_Edits_Over_Read();
            actions.Transmit();
            return;
        case QMessageBox::Save: {
            // The changes of another controller's car go into that car's file as they were made: what was read
            // from this controller since never goes with them.
            std::optional<Car_File_Class::Snapshot_Save> snapshot;
            // The optional lets the snapshot exist only for another controller's car and end at a
            // chosen point: at reset() after a good save, or on leaving this block when a failed
            // save continues the loop.
            if (other_controller)
                snapshot.emplace(car_file);
            // Straight to the disk: a save through the link would read the controller's configuration first.
            bool saved_ok = false;
            if (car_file.Car_File_Chosen()) {
                const Car_File_Result saved = car_file.CFG_Save_File();
                saved_ok = saved.Ok();
                if (!saved.Ok())
                    failed = QStringLiteral("Saving %1 failed%2; the file on disk is unchanged.")
                                 .arg(file, saved.Detail.isEmpty() ? QString() : QStringLiteral(": ") + saved.Detail);
            } else if (actions.Save) {
                actions.Save();
                // No car file was chosen on entering this branch, so a file dialog that was
                // cancelled is recognised by there still being none. Both conditions are needed,
                // because a loaded configuration without edits would pass the first one unsaved.
                saved_ok = !car_file.Unsent_Edits() && car_file.Car_File_Chosen();
                if (!saved_ok)
                    failed = QStringLiteral("The configuration on screen is not saved yet.");
            }
            // Only what the disk took lets the read replace the configuration; a failure is said and asked again.
            if (!saved_ok)
                continue;
            // The snapshot ends before the read is taken, so that it does not span the change to
            // the other configuration.
            snapshot.reset();
            car_file.Take_Read_Configuration();
            if (actions.Discarded)
                actions.Discarded();
            return;
        }
        case QMessageBox::Discard:
            car_file.Take_Read_Configuration();
            if (actions.Discarded)
                actions.Discarded();
            return;
        case QMessageBox::Cancel:
            car_file.Keep_Edits_Over_Read();
            return;
        default:
            // Closed without an answer: with another controller there is none but Save or Discard.
            if (!other_controller) {
                car_file.Keep_Edits_Over_Read();
                return;
            }
        }
    }
}
