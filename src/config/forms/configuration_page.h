#pragma once
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

// The Configuration page (TabSheet_Configuration) of the main window.
class Configuration_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Configuration_Page(QWidget* parent = nullptr);

    QPushButton* Button_CFG_Receiv;
    QPushButton* Button_CFG_Transmitt;
    QPushButton* Button_CFG_Save;
    QPushButton* Button_CFG_Load;
    QPushButton* Button_CFG_Default;
    QPushButton* Button_CFG_User_Password;
    QListWidget* Panel_CFG_Options_List;
    QWidget* Panel_CFG_Options;

    // Up and Down keys: the previous or next entry of the options list.
    void Select_Options_Step(int step);
    // True while a car or owner edit (or the client search, or the comments) has the focus: the main window's
    // single-key commands are off then.
    bool Client_Edit_Focused() const;
};
