#pragma once
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// The Settings page (TabSheet_Settings) of the main window.
class Settings_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Settings_Page(QWidget* parent = nullptr);

    QLineEdit* Edit_Port_Name;
    QPushButton* Button_Setup_Port;
    QPushButton* Button_Select_ComPort;
    QCheckBox* CheckBox_Search_Port;
    QLabel* Label_Search_Port;
    QCheckBox* CheckBox_Full_Screen;
    QCheckBox* CheckBox_Save_by_Closed;
    QLabel* Label_Save_by_Closed;
    QCheckBox* CheckBox_CheckPassword;
    QLabel* Label_checkPassword;
    QPushButton* Button_INI_Save;
    QPushButton* Button_INI_Load;
    QPushButton* Button_INI_Default;
    QPushButton* Button_INI_Sound;
    QCheckBox* CheckBox_Sim;
    QLabel* Label_Sim;
};
