#pragma once
#include "platform/forms/scoped_connection.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// Places a check dialog under the main window's message area, hanging from the start panel's lower edge.
void Place_Under_Message_Area(QWidget& dialog, const QWidget& start_panel, const QWidget& message_panel);

// The petrol injection type by hand, when the firmware cannot detect it.
class TForm_Injection_Set : public QDialog
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<void(bool sequential)> Continue;
        std::function<void()> Cancel;
    };
    explicit TForm_Injection_Set(QWidget* parent = nullptr);
    void Set_Links(Links links) { links_ = std::move(links); }
    // Texts and the configured type; the caller places and shows the dialog.
    void Activate(bool no_sequent);

    QRadioButton* RadioButton_SequentInjection;
    QRadioButton* RadioButton_NoSequentInjection;
    QPushButton* Label_SequentInjection;
    QPushButton* Label_NoSequentInjection;
    QLabel* Label_Msg;
    QPushButton* Button_Continue;
    QPushButton* Button_Cancel;

    // Esc and the window manager's close end the dialog as Cancel does.
    void reject() override;

private:
    void Finish(bool go_on);
    Links links_;
    bool finishing_ = false;
};

// The RPM prescaler and threshold sensitivity by hand, when the scaler found nothing or was skipped.
class TForm_RPM_set : public QDialog
{
public:
    struct Links {
        std::function<QString(const QString&)> Text;
        std::function<void(const QString& ratio)> Source_Changed;
        std::function<void(int hundredths)> Sensitiv_Changed;
        std::function<void()> Continue;
        std::function<void()> Cancel;
    };
    explicit TForm_RPM_set(QWidget* parent = nullptr);
    void Set_Links(Links links) { links_ = std::move(links); }
    void Activate(const QString& source, int sensitiv, bool sensitiv_supported, bool with_threshold);
    // An arrow of the sensitivity (up or down), as the fitter presses it.
    void Step_Sensitiv(bool up);
    int Position() const { return position_; }
    int Increment() const { return increment_; }

    QLabel* Label_RPM_Prescaler;
    QComboBox* ComboBox_RPM_Source;
    QLabel* Label_RPM_Sensitiv;
    QLineEdit* Edit_RPM_Sensitiv;
    QToolButton* UpDown_Up;
    QToolButton* UpDown_Down;
    QLabel* Label_RPM_Msg;
    QPushButton* Button_RPM_Continue;
    QPushButton* Button_RPM_Cancel;

    // Esc and the window manager's close end the dialog as Cancel does.
    void reject() override;

private:
    void Finish(bool go_on);
    bool finishing_ = false;
    void Source_Edited();
    void Show_Sensitiv();
    Links links_;
    QString source_;
    int position_ = 90;
    int increment_ = 1;
    bool settled_ = false;

private:
    // The typed entry's end of editing, cut before the window's own part is destroyed.
    Scoped_Connection Entry_Edited;
};
