#pragma once
#include "zendar/zendar_injection.h"
#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The injection view: one engine cycle as a timing diagram, a row per injector, the petrol pulses in the lower
// field and the gas pulses in the upper one, with their times in microseconds. It is drawn again when new values
// arrive or a line box changes, never while hidden.
class TForm_Inject : public QDialog
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<int()> Inject_Num;
        std::function<bool()> Gas_Mode; // the controller's work state is gas
        // The line boxes keep their state in the settings.
        std::function<void(bool gas, bool on)> Line_Changed;
        // The detection window, opened over this one (its release comes back through Detect_Closed).
        std::function<void(bool open)> Detect;
        // The window closed: the main window's Injection button comes up.
        std::function<void()> Closed;
        std::function<void(QWidget*)> Apply_Fonts_And_Caption;
    };

    explicit TForm_Inject(QWidget* parent = nullptr);
    void Set_Links(Links links) { L = std::move(links); }

    // The values of the last reply, the state of the line boxes and the last span.
    Inject_Diag_Values Values;
    // New values arrived: boxes and diagram follow.
    void Inject_Diag_Update();
    // The main window opened it: the boxes take the settings.
    void Set_Lines(bool gas, bool petrol);
    void Detect_Closed();
    void FormActivate();
    const Inject_Frame& Last_Frame() const { return Frame; }

    QFrame* Panel_Inject_Gas;
    QFrame* Panel_Inject_Gas1;
    QFrame* Panel_Inject_Petrol;
    QFrame* Panel_Inject_Petrol1;
    QLabel* Label_Inject_Gas_Line;
    QCheckBox* CheckBox_Inject_Gas_Line;
    QLabel* Label_Inject_Petrol_Line;
    QCheckBox* CheckBox_Inject_Petrol_Line;
    QLabel* Label_Inject_Period;
    QLineEdit* Edit_Inject_Period;
    QPushButton* Button_Inject_Detect;
    std::array<QLineEdit*, 8> Edit_Inject_Gas_ON {};
    std::array<QLineEdit*, 8> Edit_Inject_Petrol_ON {};
    // The cylinder numbers beside the boxes; greyed beyond the cylinder count.
    std::array<QLabel*, 8> Label_Inject_Gas {};
    std::array<QLabel*, 8> Label_Inject_Petrol {};

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Fill_Boxes();
    void Compute_Frame();
    QString Text(const char* key) const;
    Links L;
    Inject_Frame Frame;
};
