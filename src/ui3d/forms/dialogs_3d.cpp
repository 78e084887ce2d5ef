/*
 * Shows Qt's standard dialogs over a 3D window and hands back plain values. Each question function
 * builds its dialog on the stack, sets its options and passes it to Dialog_3D_Exec, which prepares
 * the window, brings it to the front and blocks in exec() until the user answers. Nothing is kept
 * between calls.
 */
#include "ui3d/forms/dialogs_3d.h"
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

void Dialog_3D_Prepare(QDialog& dialog, const QWidget* over)
{
    // setParent() replaces the window flags and hides the widget, so the old flags are passed
    // along and the stay-on-top flag is set only afterwards.
    dialog.setParent(nullptr, dialog.windowFlags() | Qt::Dialog);
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The system's own look, whatever the windows around it draw.
    dialog.setStyleSheet(QString());
    dialog.setPalette(QApplication::style()->standardPalette());
    dialog.setAutoFillBackground(true);
    // The size must be settled here, because the centring below works from dialog.size().
    dialog.adjustSize();
    // A null or hidden `over` leaves the area empty, and the primary screen takes its place; with
    // no screen either, the dialog isn't moved.
    QRect area = over && over->isVisible() ? over->frameGeometry() : QRect();
    if (area.isEmpty())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
    if (!area.isEmpty()) {
        QRect place(QPoint(), dialog.size());
        place.moveCenter(area.center());
        // Wholly on the screen even over a window that reaches beyond it.
        if (const QScreen* screen = QGuiApplication::screenAt(area.center()); screen) {
            const QRect free = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp doesn't allow. On a screen from 0 to 799, a dialog 1000 wide gives max(0,
            // 799 - 1000) = 0, so its left edge stays visible.
            place.moveLeft(std::clamp(place.left(), free.left(), std::max(free.left(), free.right() - place.width())));
            place.moveTop(std::clamp(place.top(), free.top(), std::max(free.top(), free.bottom() - place.height())));
        }
        dialog.move(place.topLeft());
    }
}

int Dialog_3D_Exec(QDialog& dialog, const QWidget* over)
{
    Dialog_3D_Prepare(dialog, over);
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
}

bool Dialog_3D_Ask_Yes_No(const QWidget* over, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    // Closing the box without a choice counts as No.
    return Dialog_3D_Exec(box, over) == QMessageBox::Yes;
}

QString Dialog_3D_Get_Text(const QWidget* over, const QString& title, const QString& label, const QString& text)
{
    QInputDialog dialog;
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setInputMode(QInputDialog::TextInput);
    // An accepted empty text and a cancel both come back as an empty string.
    if (Dialog_3D_Exec(dialog, over) != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

QColor Dialog_3D_Get_Colour(const QWidget* over, const QColor& initial, bool alpha)
{
    QColorDialog dialog(initial);
    dialog.setOption(QColorDialog::ShowAlphaChannel, alpha);
    // A native dialog wouldn't take the flags and palette set in Dialog_3D_Prepare, so Qt's own is
    // used.
    dialog.setOption(QColorDialog::DontUseNativeDialog, true);
    if (Dialog_3D_Exec(dialog, over) != QDialog::Accepted)
        return {};
    return dialog.selectedColor();
}

bool Dialog_3D_Get_Font(const QWidget* over, QFont& font)
{
    QFontDialog dialog(font);
    dialog.setOption(QFontDialog::DontUseNativeDialog, true);
    if (Dialog_3D_Exec(dialog, over) != QDialog::Accepted)
        return false;
    // The caller's font is written only after acceptance; a cancel leaves it as it was.
    font = dialog.selectedFont();
    return true;
}

QString Dialog_3D_Open_File(const QWidget* over, const QString& folder, const QString& filter)
{
    QFileDialog dialog(nullptr, QString(), folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (Dialog_3D_Exec(dialog, over) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
