#pragma once
#include "ui3d/forms/window_3d.h"
#include <QColor>
#include <QTimer>
#include <functional>

class Password_Lock;
class Vector_Button;
class Vector_Check_Box;
class Vector_Label;
class Vector_Memo;
class Vector_Panel;
class Vector_Text_Box;

// What the 3D password window reaches in the program.
class PSW_3D_Services
{
public:
    virtual ~PSW_3D_Services() = default;
    virtual QString Text(const QString& key) const = 0;
    // A 3D colour by its key.
    virtual QColor Colour(const char* key) const = 0;
    // The typed text in the controller's code page.
    virtual QByteArray Encode(const QString& text) const = 0;
    virtual QString Decode(const QByteArray& bytes) const = 0;
    // The main window's layout, the Control and the Indication window.
    virtual void Enable_Main(bool on) = 0;
    virtual void Show_Message(int kind) = 0;
    // The Indication window's caption names the installer.
    virtual void Refresh_Caption() = 0;
    virtual void Refresh_Font() = 0;
    // Where the owner (the main window) is: the window shows centred on it.
    virtual QRect Owner_Geometry() const = 0;
};

// The password window of the 3D program: it only checks the controller's password, or resets the controller to
// its factory settings. Its show locks the main window's layout, the Control and the Indication window; only a
// right password or the reset opens them again, closing the window does not.
class TForm_3D_PSW : public Window_3D
{
    Q_OBJECT
public:
    static constexpr QSize Design_Client { 417, 318 };
    explicit TForm_3D_PSW(QWidget* parent = nullptr);

    // Until it is attached the window shows the keys in white and asks nothing of the program.
    void Attach(Password_Lock* lock, PSW_3D_Services* services);
    // Shows the window over the locked windows.
    void Show_PSW_3D();
    // The check button (or Enter in the password box).
    void Check();
    // The clear button: asks with message kind 6; its Yes resets (Clear_Default).
    void Clear();
    // Message kind 6 answered Yes: no password and the controller's factory settings; `reset` puts configuration,
    // map, injector factors and correction map back to their defaults (done by the program).
    void Clear_Default(const std::function<void()>& reset);
    // Fills the texts and the information from the lock (the window's activation).
    void Apply_Texts();

    bool PSW_3D_Open = false;

    Vector_Label* Message_Label() const { return Message; }
    Vector_Panel* Message_Panel() const { return Panel_Message; }
    Vector_Memo* Comments_Memo() const { return Comments; }
    Vector_Check_Box* Save_Box() const { return Save; }
    Vector_Text_Box* Password_Box() const { return Password; }
    Vector_Button* Check_Button() const { return Button_Check; }
    Vector_Button* Clear_Button() const { return Button_Clear; }
    QTimer Timer_3D_Color_PSW;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // While it is shown, another window of the program that comes to the front does not cover it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(const QString& key) const;
    QColor Colour(const char* key) const;

    Password_Lock* Lock = nullptr;
    PSW_3D_Services* Services = nullptr;
    QColor Message_Colour;
    Vector_Panel* Panel_Message = nullptr;
    Vector_Label* Message = nullptr;
    Vector_Memo* Comments = nullptr;
    Vector_Check_Box* Save = nullptr;
    Vector_Text_Box* Password = nullptr;
    Vector_Button* Button_Check = nullptr;
    Vector_Button* Button_Clear = nullptr;
};
