#include "ui2d/forms/settings_page.h"
#include "platform/forms/named_controls.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

Settings_Page::Settings_Page(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TabSheet_Settings"));
    auto* layout = new QGridLayout(this);

    auto* port = Named<QGroupBox>(this, QStringLiteral("GroupBox_Setup_Ports"), tr("Port"));
    auto* port_grid = new QGridLayout(port);
    Edit_Port_Name = Named<QLineEdit>(port, QStringLiteral("Edit_Port_Name"));
    Edit_Port_Name->setReadOnly(true);
    Button_Setup_Port = Named<QPushButton>(port, QStringLiteral("Button_Setup_Port"), tr("Setup"));
    Button_Select_ComPort = Named<QPushButton>(port, QStringLiteral("Button_Select_ComPort"), tr("Search"));
    CheckBox_Search_Port = Named<QCheckBox>(port, QStringLiteral("CheckBox_Search_Port"), QString());
    Label_Search_Port = Named<QLabel>(port, QStringLiteral("Label_Search_Port"), tr("Search the port at start"));
    port_grid->addWidget(Edit_Port_Name, 0, 0);
    port_grid->addWidget(Button_Setup_Port, 0, 1);
    port_grid->addWidget(Button_Select_ComPort, 0, 2);
    port_grid->addWidget(CheckBox_Search_Port, 1, 0, Qt::AlignRight);
    port_grid->addWidget(Label_Search_Port, 1, 1, 1, 2);
    layout->addWidget(port, 0, 0);

    auto* window = Named<QGroupBox>(this, QStringLiteral("GroupBox_INI_Window"), tr("Window"));
    auto* window_grid = new QGridLayout(window);
    CheckBox_Full_Screen = Named<QCheckBox>(window, QStringLiteral("CheckBox_Full_Screen"), tr("Full screen"));
    CheckBox_Save_by_Closed = Named<QCheckBox>(window, QStringLiteral("CheckBox_Save_by_Closed"), QString());
    Label_Save_by_Closed
        = Named<QLabel>(window, QStringLiteral("Label_Save_by_Closed"), tr("Save the settings at exit"));
    window_grid->addWidget(CheckBox_Full_Screen, 0, 0, 1, 2);
    window_grid->addWidget(CheckBox_Save_by_Closed, 1, 0);
    window_grid->addWidget(Label_Save_by_Closed, 1, 1);
    CheckBox_CheckPassword = Named<QCheckBox>(window, QStringLiteral("CheckBox_CheckPassword"), QString());
    Label_checkPassword
        = Named<QLabel>(window, QStringLiteral("Label_checkPassword"), tr("Check the controller password"));
    window_grid->addWidget(CheckBox_CheckPassword, 2, 0);
    window_grid->addWidget(Label_checkPassword, 2, 1);
    // A box with a label of its own has no caption: the label carries the text and toggles the box.
    for (QCheckBox* box : { CheckBox_Search_Port, CheckBox_Save_by_Closed, CheckBox_CheckPassword })
        box->setText(QString());
    window_grid->setColumnStretch(1, 1);
    layout->addWidget(window, 0, 1);

    auto* extras = new QHBoxLayout;
    Button_INI_Sound = Named<QPushButton>(this, QStringLiteral("Button_INI_Sound"), tr("Sound"));
    CheckBox_Sim = Named<QCheckBox>(this, QStringLiteral("CheckBox_Sim"), QString());
    CheckBox_Sim->setText(QString());
    Label_Sim = Named<QLabel>(this, QStringLiteral("Label_Sim"), tr("Simulator"));
    extras->addWidget(Button_INI_Sound);
    extras->addSpacing(24);
    extras->addWidget(CheckBox_Sim);
    extras->addWidget(Label_Sim);
    extras->addStretch();
    layout->addLayout(extras, 1, 0, 1, 2, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    Button_INI_Save = Named<QPushButton>(this, QStringLiteral("Button_INI_Save"), tr("Save"));
    Button_INI_Load = Named<QPushButton>(this, QStringLiteral("Button_INI_Load"), tr("Load"));
    Button_INI_Default = Named<QPushButton>(this, QStringLiteral("Button_INI_Default"), tr("Default"));
    buttons->addStretch();
    for (QPushButton* b : { Button_INI_Save, Button_INI_Load, Button_INI_Default })
        buttons->addWidget(b);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
}
