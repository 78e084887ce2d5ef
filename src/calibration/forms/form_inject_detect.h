#pragma once
#include "calibration/inject_detect.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QTimer;

// What the detection window asks of the program.
struct Inject_Detect_Window_Links {
    std::function<void()> Start; // bit 0 of the '5' byte on, request program 24 pending
    std::function<void()> Clear_Command; // bit 0 of the '5' byte off
    std::function<int()> Rpm; // live RPM of the current data
    std::function<QString(const QString&)> Text;
    // Fonts of the program's settings on the window (as the other dialogs take them when shown).
    std::function<void(QWidget*, unsigned)> Apply_Font; // parts: Control_Font_Part bits
    std::function<bool()> Skin_On; // the skinned look: the spinner is white and black
};

// Dialog window "Form_Inject_Detect"; created once at start-up by the program block and kept until exit. It waits
// for idle, lets the controller detect the petrol injection type, shows the result and closes itself.
class TForm_Inject_Detect : public QDialog, private Inject_Detect_Host
{
    Q_OBJECT
public:
    enum class Injection { Sequent, No_Sequent, Mono };

    // Who opened the window: the main window's Configuration page (2) or the step-by-step wizard (3).
    struct Opener_Links {
        int Opener = 2;
        QWidget* Centre_On = nullptr; // the window is centred on its opener
        std::function<void(Injection)> Result; // the wizard's injection buttons copy the detected type
        // The opening button is released (the wizard also restarts its save wait).
        std::function<void()> Closed;
    };

    explicit TForm_Inject_Detect(QWidget* parent = nullptr);

    void Set_Links(Inject_Detect_Window_Links links) { links_ = std::move(links); }
    // The opening button: the window shows, centred on its opener, and waits for idle or starts at once.
    void Open(int firmware_version, Opener_Links opener);
    int Opener() const { return opener_.Opener; }
    // The window is shown: texts, fonts, and the detection waits or starts.
    void Activate(int firmware_version);
    // One reply while detecting: the animation moves on.
    void Inject_Detect_Animate();
    // The request program read the configuration back: the type the page shows now.
    void Inject_Detect_Result(Injection type);
    // The controller did not finish the detection in time: the window says so and stays open.
    void Inject_Detect_Timed_Out();
    void Link_Lost() { detect_.Link_Lost(); }
    bool Take_Reload_Request() { return detect_.Take_Reload_Request(); }
    bool Detecting() const { return detect_.Current_Phase() == Inject_Detect_Class::Phase::Detecting; }
    const Inject_Detect_Class& Detection() const { return detect_; }
    // The window's 1000 ms timer (public for tests that run the clock by hand).
    void Timer_Tick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Detect_Start() override;
    void Detect_Clear_Command() override;
    void Detect_Close_Window() override;
    void Detect_Changed() override;
    QString Text(const QString& key) const;
    QString Idle_Prompt() const;
    void Fit_Contents();

    Inject_Detect_Window_Links links_;
    Opener_Links opener_;
    Inject_Detect_Class detect_ { *this };
    int spinner_ = 0;
    QLabel* spinner_image_ = nullptr;
    QLabel* count_down_ = nullptr;
    QLabel* prompt_ = nullptr;
    std::array<QFrame*, 3> panels_ {};
    std::array<QLabel*, 3> panel_labels_ {};
    QTimer* timer_ = nullptr;
};
