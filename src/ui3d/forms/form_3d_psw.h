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

// What the 3D password window reaches in the program; an empty entry does nothing.
struct PSW_3D_Links {
    std::function<QString(const QString&)> Text;
    // A 3D colour by its key.
    std::function<QColor(const char*)> Colour;
    // The typed text in the controller's code page.
    std::function<QByteArray(const QString&)> Encode;
    std::function<QString(const QByteArray&)> Decode;
    // The main window's layout, the Control and the Indication window.
    std::function<void(bool)> Enable_Main;
    std::function<void(int kind)> Show_Message;
    // The Indication window's caption names the installer.
    std::function<void()> Refresh_Caption;
    std::function<void()> Refresh_Font;
    // Where the owner (the main window) is: the window shows centred on it.
    std::function<QRect()> Owner_Geometry;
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

    void Attach(Password_Lock* lock, PSW_3D_Links links);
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

private:
    QString Text(const QString& key) const;
    QColor Colour(const char* key) const;

    Password_Lock* Lock = nullptr;
    PSW_3D_Links Links;
    QColor Message_Colour;
    Vector_Panel* Panel_Message = nullptr;
    Vector_Label* Message = nullptr;
    Vector_Memo* Comments = nullptr;
    Vector_Check_Box* Save = nullptr;
    Vector_Text_Box* Password = nullptr;
    Vector_Button* Button_Check = nullptr;
    Vector_Button* Button_Clear = nullptr;
};
