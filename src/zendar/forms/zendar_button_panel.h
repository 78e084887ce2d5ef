#pragma once
#include <QFrame>
#include <functional>

class Program_Context;
class QPushButton;

// The windows the button column opens: the program answers each press.
class Zendar_Button_Program
{
public:
    virtual ~Zendar_Button_Program() = default;
    virtual void Label_Btn_AboutClick() = 0;
    virtual void Label_Btn_SettingClick() = 0;
    virtual void Label_Btn_LoaderClick() = 0;
    // The injection view opens and closes with its button, which stays down while the view is open.
    virtual void Label_Btn_InjectionClick() = 0;
    virtual void Label_Btn_OSCClick() = 0;
    virtual void Label_Btn_ErrorsClick() = 0;
    virtual void Label_Btn_PasswordClick() = 0;
};

// The main window's button column (Panel_Button): the buttons that open the other windows and the wiring picture.
class Zendar_Button_Panel : public QFrame
{
public:
    explicit Zendar_Button_Panel(Program_Context& context, QWidget* parent = nullptr);
    void Set_Program(Zendar_Button_Program& program) { Program = &program; }

    QPushButton* Label_Btn_About;
    QPushButton* Label_Btn_Scheme;
    QPushButton* Label_Btn_Setting;
    QPushButton* Label_Btn_Loader;
    QPushButton* Label_Btn_Injection;
    QPushButton* Label_Btn_OSC;
    QPushButton* Label_Btn_Errors;
    QPushButton* Label_Btn_Password;

    // The controller's wiring picture (key I, Scheme button): found in the language folder, else chosen by the
    // fitter there; opened through the document viewer.
    void Zendar_Show_Scheme();
    // The wiring-picture file dialog (tests answer it): the chosen file, empty when cancelled.
    std::function<QString(const QString& folder)> Choose_Scheme_File;

private:
    Program_Context& Context;
    Zendar_Button_Program* Program = nullptr;
};
