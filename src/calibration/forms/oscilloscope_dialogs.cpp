/*
 * Fills the three question seams of the oscilloscope with Qt dialogs over a given window. One
 * factory makes both path seams, differing in its save flag, and the supplied answer function is
 * asked before a file dialog opens. Without a choice a path seam returns an empty string, which
 * the page takes as no file.
 */
#include "calibration/forms/oscilloscope_dialogs.h"
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

void OSC_Set_File_Dialogs(Oscilloscope_Seams& seams, QWidget* window, OSC_Dialog_Answer answer)
{
    const auto ask_path = [window, answer](bool save) {
        return [window, save, answer](const QString& folder, const QString& name) {
            // An answer function that returns no value falls through to the real dialog.
            if (answer)
                if (const std::optional<QString> given = answer(save, folder, name))
                    return *given;
            QFileDialog dialog(
                window, QString(), QDir(folder).filePath(name), QStringLiteral("oscilloscope files (*.osc)"));
            dialog.setDefaultSuffix(QStringLiteral("osc"));
            dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
            dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
            // The oscilloscope asks itself whether an existing recording starts anew or is extended.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                ? dialog.selectedFiles().first()
                : QString();
        };
    };
    seams.Ask_Save_Path = ask_path(true);
    seams.Ask_Open_Path = ask_path(false);
    seams.Ask_Exists = [window](const QString& text) {
        switch (QMessageBox::question(window, window->windowTitle(), text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            return Oscilloscope_Seams::Answer::Yes;
        case QMessageBox::No:
            return Oscilloscope_Seams::Answer::No;
        // Closing the box counts as Cancel, the choice that leaves an existing recording alone.
        default:
            return Oscilloscope_Seams::Answer::Cancel;
        }
    };
}
