#pragma once
#include "ui3d/forms/window_3d.h"
#include "ui3d/message_service_3d.h"
#include <QTimer>

class Vector_Button;
class Vector_Check_Box;
class Vector_Circle;
class Vector_Label;
class Vector_Panel;

// The message window of the 3D program: one message at a time, built from its kind (text, buttons, countdown,
// do-not-show box). A message asked for shows 100 ms later; a pressed button closes it 200 ms later.
// Where a message window of `frame` size shows: centred on its owner's frame, inside the screen's work area.
QPoint MSG_3D_Place(const QRect& owner, const QSize& frame, const QRect& area);

class TForm_3D_MSG : public Window_3D
{
    Q_OBJECT
public:
    TForm_3D_MSG(MSG_3D_Reactions& reactions, QWidget* parent = nullptr);

    // The layout inside the HUD is 334 x 165.
    static constexpr QSize Design_Client { 368, 219 };

    void Show_MSG_3D(int kind, const QString& text);
    void Close_MSG_3D();
    // The raiser of kind 4 asks for the do-not-show box first.
    void Ask_Not_Show_Box() { Service.Not_Show_Box = true; }
    int MSG_3D_Kind() const { return Service.Kind; }
    bool Showing() const { return Service.Showing; }
    MSG_3D_Service& State() { return Service; }
    std::function<QString(const QString&)> Lang_Text;
    // The window a message is centred on as it shows (the main window); none leaves the place as it is.
    std::function<QRect()> Owner_Frame;

    Vector_Label* Message_Label() const { return Message; }
    Vector_Label* Countdown_Label() const { return Countdown; }
    const std::vector<Vector_Button*>& Buttons() const { return Dynamic_Buttons; }
    Vector_Check_Box* Not_Show_Box() const { return Box; }
    // Runs the start timer's tick at once (tests).
    void Run_Display() { Display_Tick(); }
    QTimer Timer_3D_MSG_run;
    QTimer Timer_3D_MSG;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Display_Tick();
    void Countdown_Tick();
    void Build();
    void Destroy_Dynamic();
    void Load_Texts();

    MSG_3D_Service Service;
    Vector_Panel* Text_Panel = nullptr;
    Vector_Panel* Strip = nullptr;
    Vector_Check_Box* Box = nullptr;
    Vector_Circle* Indicator = nullptr;
    Vector_Label* Message = nullptr;
    Vector_Label* Countdown = nullptr;
    std::vector<Vector_Button*> Dynamic_Buttons;
    QString Captions[7];
};
