#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class QFormLayout;

// The About page (TabSheet_About) of the main window.
class About_Page : public QWidget
{
    Q_OBJECT
public:
    explicit About_Page(QWidget* parent = nullptr);

    QGroupBox* GroupBox_About_Program;
    QLineEdit* Edit_About_Ver;
    QLineEdit* Edit_About_Date;
    QLineEdit* Edit_About_Work_Gas;
    QLineEdit* Edit_About_Work_Petrol;
    QPushButton* Button_About_Diagram;
    QPushButton* Button_About_Help;
    QPushButton* Button_HEX_Loader;
    QPushButton* Button_About_History;
    QGroupBox* GroupBox_About_Technic;
    QLabel* Label_About_Technic_Email;
    QGroupBox* GroupBox_About_ViretoAddress;
    QLabel* Label_About_Address;
    QLabel* Label_About_Phone;
    QLabel* Label_About_eMail;
    QLabel* Label_About_Site;

    // The four value fields never keep the focus: a click hands it back to the page.
    void Edit_About_VerClick();
    // The operating times are shown only while one of them is not 0.
    void Show_Work_Hours(bool visible);
    bool Work_Hours_Shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFormLayout* Program_Form = nullptr;
};
