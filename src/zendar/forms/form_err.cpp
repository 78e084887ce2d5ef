/*
 * Lists the texts of the errors handed to it and offers a button that asks for the controller's
 * error memory to be cleared. Showing or activating the window raises both flags and requests a
 * rebuild; Show_Error_Keys later fills the list and takes the refresh flag down. Hiding the window
 * lowers the open flag, and keys that arrive after that are dropped. Links that are not set are
 * skipped.
 */
#include "zendar/forms/form_err.h"
#include <QEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TForm_ERR::TForm_ERR(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_ERR"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Errors"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel_ERR = new QWidget(this);
    Panel_ERR->setObjectName(QStringLiteral("Panel_ERR"));
    outer->addWidget(Panel_ERR);
    auto* layout = new QVBoxLayout(Panel_ERR);
    layout->setContentsMargins(8, 8, 8, 8);
    Memo_ERR = new QListWidget(Panel_ERR);
    Memo_ERR->setObjectName(QStringLiteral("Memo_ERR"));
    Memo_ERR->setSelectionMode(QAbstractItemView::NoSelection);
    Memo_ERR->setFocusPolicy(Qt::NoFocus);
    Memo_ERR->setMinimumSize(625, 129);
    layout->addWidget(Memo_ERR, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Button_ERR_Clear = new QPushButton(QStringLiteral("Clear"), Panel_ERR);
    Button_ERR_Clear->setObjectName(QStringLiteral("Button_ERR_Clear"));
    Button_ERR_Clear->setMinimumSize(89, 30);
    buttons->addWidget(Button_ERR_Clear);
    layout->addLayout(buttons);
    connect(Button_ERR_Clear, &QPushButton::clicked, this, [this] { Button_ERR_ClearClick(); });
}

void TForm_ERR::FormActivate()
{
    ERR_Window_Open = true;
    ERR_Refresh_Requested = true;
    if (Link.Request_Rebuild)
        Link.Request_Rebuild();
    if (Link.Text) {
        setWindowTitle(Link.Text(QStringLiteral("Form_ERR")));
        Button_ERR_Clear->setText(Link.Text(QStringLiteral("Button_ERR_Clear")));
    }
    if (Link.Apply_Fonts_And_Caption)
        Link.Apply_Fonts_And_Caption(this);
}

// The list itself is left alone here: the old lines stay until Show_Error_Keys brings the next
// set. The rebuild is requested even when no controller is connected.
void TForm_ERR::Button_ERR_ClearClick()
{
    // Without a controller there is nothing to clear; the next replies rebuild the list.
    if (Link.Connected && Link.Connected() && Link.Set_Pending_Request)
        Link.Set_Pending_Request(Request_Code::Clear_Errors, Request_Cause::Control);
    ERR_Refresh_Requested = true;
    if (Link.Request_Rebuild)
        Link.Request_Rebuild();
}

void TForm_ERR::Show_Error_Keys(const QStringList& keys)
{
    // A hidden window keeps its old lines and its refresh flag; the next FormActivate requests a
    // new list.
    if (!ERR_Window_Open)
        return;
    Memo_ERR->clear();
    for (const QString& key : keys)
        Memo_ERR->addItem(Link.Text ? Link.Text(key) : key);
    ERR_Refresh_Requested = false;
}

void TForm_ERR::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TForm_ERR::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // ActivationChange comes on losing activation as well as on gaining it, so the second test
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Closed by its frame or by Escape alike.
void TForm_ERR::hideEvent(QHideEvent* event)
{
    ERR_Window_Open = false;
    QDialog::hideEvent(event);
}
