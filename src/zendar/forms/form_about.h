#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class Settings_Class;

// The support and dealer contact groups of the settings, or, with both switched off, the program's name and
// version in red; History opens the program's change history.
class TForm_About : public QDialog
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
        std::function<void()> Show_History;
    };
    TForm_About(const Settings_Class& settings, QString program_name, QWidget* parent = nullptr);
    void Set_Links(Links links) { Link = std::move(links); }

    QWidget* Panel_About;
    QLabel* Label_About_ProgramName;
    QGroupBox* GroupBox_About_Technic;
    QLabel* Label_About_Technic;
    QLabel* Label_About_Technic_Email;
    QGroupBox* GroupBox_About_ViretoAddress;
    QLabel* Label_About_Address;
    QLabel* Label_About_Phone;
    QLabel* Label_About_eMail;
    QLabel* Label_About_Site;
    QPushButton* Button_About_History;

    void FormActivate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const Settings_Class& Settings;
    QString Program_Name;
    Links Link;
};
