#pragma once
#include "program/ny_greeting.h"
#include <QDialog>
#include <QPointer>
#include <memory>

class QFrame;
class QLabel;

// The greeting picture: a winter night with a tree and the year's wish, drawn
// by the program so that it needs no file.
QPixmap NY_Greeting_Picture(const QSize& size);

// The new-year greeting: a borderless 300 x 390 picture, centred over the main
// window, that closes itself 3 s after it appeared; created once at start-up.
class TForm_NY : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_NY(QWidget* parent = nullptr, const NY_Greeting_Variant& variant = NY_ViretoGAS);
    ~TForm_NY() override;

    // Arms the greeting (once per run, in its period only).
    void Start_NY_Greeting() { Greeting->Start_NY_Greeting(); }
    NY_Greeting& Greeting_State() { return *Greeting; }
    void Center_Over(QWidget* window) { Anchor = window; }
    // Another clock and timer (tests); the greeting starts over on them.
    void Use_Clock_And_Timer(std::function<QDate()> today, std::unique_ptr<Event_Timer> timer);

    QFrame* Panel1;
    QLabel* Image1;

private:
    void Build_Greeting(std::function<QDate()> today, std::unique_ptr<Event_Timer> timer);
    void Show_Greeting();

    NY_Greeting_Variant Variant;
    std::unique_ptr<Event_Timer> Timer_NY;
    std::unique_ptr<NY_Greeting> Greeting;
    QPointer<QWidget> Anchor;
};
