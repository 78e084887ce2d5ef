#include "ui2d/forms/about_page.h"
#include "platform/forms/named_controls.h"
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

About_Page::About_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_About"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QGridLayout(this);

    GroupBox_About_Program = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_Program"), tr("Controller"));
    auto* form = new QFormLayout(GroupBox_About_Program);
    Program_Form = form;
    Edit_About_Ver = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Ver"));
    Edit_About_Date = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Date"));
    Edit_About_Work_Gas = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Work_Gas"));
    Edit_About_Work_Petrol = Named<QLineEdit>(GroupBox_About_Program, QStringLiteral("Edit_About_Work_Petrol"));
    form->addRow(tr("Version"), Edit_About_Ver);
    form->addRow(tr("Date"), Edit_About_Date);
    form->addRow(tr("Work on gas"), Edit_About_Work_Gas);
    form->addRow(tr("Work on petrol"), Edit_About_Work_Petrol);
    for (QLineEdit* edit : { Edit_About_Ver, Edit_About_Date, Edit_About_Work_Gas, Edit_About_Work_Petrol }) {
        edit->setReadOnly(true);
        edit->installEventFilter(this);
    }
    layout->addWidget(GroupBox_About_Program, 0, 0);

    GroupBox_About_Technic = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_Technic"), tr("Technician"));
    auto* technic = new QVBoxLayout(GroupBox_About_Technic);
    Label_About_Technic_Email
        = Named<QLabel>(GroupBox_About_Technic, QStringLiteral("Label_About_Technic_Email"), QStringLiteral(" "));
    technic->addWidget(Label_About_Technic_Email);
    GroupBox_About_Technic->setVisible(false);
    layout->addWidget(GroupBox_About_Technic, 1, 0);

    GroupBox_About_ViretoAddress
        = Named<QGroupBox>(this, QStringLiteral("GroupBox_About_ViretoAddress"), QStringLiteral(" "));
    auto* address = new QVBoxLayout(GroupBox_About_ViretoAddress);
    Label_About_Address = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Address"), " ");
    Label_About_Phone = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Phone"), " ");
    Label_About_eMail = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_eMail"), " ");
    Label_About_Site = Named<QLabel>(GroupBox_About_ViretoAddress, QStringLiteral("Label_About_Site"), " ");
    for (QLabel* l : { Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site })
        address->addWidget(l);
    GroupBox_About_ViretoAddress->setVisible(false);
    layout->addWidget(GroupBox_About_ViretoAddress, 0, 1);

    auto* buttons = new QHBoxLayout;
    Button_About_Diagram = Named<QPushButton>(this, QStringLiteral("Button_About_Diagram"), tr("Wiring diagram"));
    Button_About_Help = Named<QPushButton>(this, QStringLiteral("Button_About_Help"), tr("Help"));
    Button_HEX_Loader = Named<QPushButton>(this, QStringLiteral("Button_HEX_Loader"), tr("Loader"));
    Button_About_History = Named<QPushButton>(this, QStringLiteral("Button_About_History"), tr("History"));
    buttons->addStretch();
    for (QPushButton* b : { Button_About_Diagram, Button_About_Help, Button_HEX_Loader, Button_About_History })
        buttons->addWidget(b);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setRowStretch(2, 1);
}

void About_Page::Edit_About_VerClick()
{
    setFocus(Qt::OtherFocusReason);
}

void About_Page::Show_Work_Hours(bool visible)
{
    Program_Form->setRowVisible(Edit_About_Work_Gas, visible);
    Program_Form->setRowVisible(Edit_About_Work_Petrol, visible);
}

bool About_Page::Work_Hours_Shown() const
{
    return !Edit_About_Work_Gas->isHidden();
}

bool About_Page::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && qobject_cast<QLineEdit*>(watched))
        Edit_About_VerClick();
    return QWidget::eventFilter(watched, event);
}
