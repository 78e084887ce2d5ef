#pragma once
#include "config/password_rules.h"
#include "config/request_code.h"
#include "platform/code_page.h"
#include <QDate>
#include <QDialog>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>

class Password_Lock;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;

// What the password window reaches in the rest of the program. Every program answers each call; only the step
// back to the main window's first page is optional (a program without pages has none).
class PSW_Window_Services
{
public:
    virtual ~PSW_Window_Services() = default;

    // The language text of a key.
    virtual QString Text(const QString& key) = 0;
    // The program's code page (the controller's block is 8-bit text).
    virtual Code_Page Program_Code_Page() = 0;
    virtual QDate Today() = 0;
    // "Are you sure" with Yes and No, its top-left corner at the point given; true for Yes.
    // "Are you sure", or `question` when it names what the answer replaces; No is the default.
    virtual bool Ask_Sure(const QPoint& at, const QString& question) = 0;
    // The link runs the code after its next reply.
    // The cause is the fitter's action behind it: the password's Write or Clear, Yes to the factory settings.
    virtual void Set_Pending_Request(Request_Code code, Request_Cause cause) = 0;
    // Configuration, calibration map and RPM-dependence grid back to their defaults, and shown.
    virtual void Reset_To_Defaults() = 0;
    // The setting CheckPassword and the main window's box.
    virtual void Set_Check_Password(bool on) = 0;
    // The main window's caption shows the installer.
    virtual void Refresh_Caption() = 0;
    // The window the password window is centred over.
    virtual QWidget* Main_Window() = 0;

    // ---- optional
    // Closed while locked: the main window goes back to its first page.
    virtual void Show_First_Page() { }
};

// Dialog window "Form_PSW": sets, clears and checks the controller's password and can reset the controller to
// its factory settings.  Four panels on one place, one shown at a time: set (open controller), check (locked),
// warning (no password) and the result, which closes the window 2 s later.
class TForm_PSW : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_PSW(QWidget* parent = nullptr);

    // The lock and the program's services; detached (no lock, no services) the window asks nothing and sends
    // nothing.
    void Attach(Password_Lock* lock, std::unique_ptr<PSW_Window_Services> services);

    // Shows the window; `not_show_box` with the "do not show" box of the warning panel.
    void Show_PSW(bool not_show_box);

    QFrame* Panel_PSW_Set;
    QLabel* Label_PSW_Cnt;
    QLabel* Label_PSW_pass1;
    QLineEdit* Edit_PSW_pass1;
    QLabel* Label_PSW_pass2;
    QLineEdit* Edit_PSW_pass2;
    QLabel* Label_PSW_Name;
    QLineEdit* Edit_PSW_Name;
    QLabel* Label_PSW_Phone;
    QLineEdit* Edit_PSW_Phone;
    QLabel* Label_PSW_Date;
    QLabel* Label_PSW_Date_Set;
    QLabel* Label_PSW_Comm;
    QPlainTextEdit* Memo_PSW_Comm;
    QPushButton* Button_PSW_Clr;
    QPushButton* Button_PSW_Set;

    QFrame* Panel_PSW_Check;
    QLabel* Label_PSW_Input;
    QPlainTextEdit* Memo_PSW;
    QCheckBox* CheckBox_PSW_Save;
    QLabel* Label_PSW_Save;
    QLineEdit* Edit_PSW_Input;
    QPushButton* Button_PSW_Check;
    QPushButton* Button_PSW_Default;

    QFrame* Panel_PSW_Warning;
    QLabel* Label_PSW_Warning;
    QPushButton* Button_PSW_Setting;
    QPushButton* Button_PSW_Cancel;
    QCheckBox* CheckBox_PSW_Not_Show;
    QLabel* Label_PSW_Not_Show;

    QFrame* Panel_PSW_Ok;
    QLabel* Label_PSW_Ok;

    QTimer Timer_PSW_OK;

    // Handlers.
    void FormShow();
    void FormActivate();
    void FormClose();
    void Button_PSW_SetClick();
    void Button_PSW_ClrClick();
    void Button_PSW_CheckClick();
    void Button_PSW_DefaultClick();
    void Button_PSW_SettingClick();
    void CheckBox_PSW_Not_ShowClick();
    void Show_PSW_Info();

    // The panel shown now (for the main window and tests).
    QFrame* Current_Panel() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show_Panel(QFrame* panel);
    void Show_Result(const QString& key);
    void Clear_All();
    bool Sure(const QString& question = {});
    QString Text(const QString& key) const;
    Code_Page Page() const;
    QByteArray Bytes(const QString& text) const { return Page().Encode(text); }
    void Field_Focused(PSW_Field field);
    void Field_Edited(PSW_Field field);
    void Update_Set_Button();
    int Free_Bytes() const;
    QWidget* Field_Widget(PSW_Field field) const;
    QString Field_Text(PSW_Field field) const;
    void Set_Field_Text(PSW_Field field, const QString& text);
    // A refused entry: what was typed goes, the counter says why.
    void Refuse(PSW_Field field, PSW_Entry_Fault fault);
    void Fill_From_Lock();

    Password_Lock* Lock = nullptr;
    std::unique_ptr<PSW_Window_Services> Services;
    QStackedLayout* Panels = nullptr;
    QString Prompt;
    PSW_Field Focused = PSW_Field::Password_1;
    // Byte limits of the information fields from their last focus; texts last accepted.
    std::array<int, 5> Max_Bytes {};
    std::array<QString, 5> Accepted {};
    bool Restoring = false;
};
