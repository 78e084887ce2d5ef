#pragma once
#include "calibration/rpm_scaler.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QFrame;
class QPushButton;

// What the scaler window asks of the program: the settings go to the controller through the link, and the
// Configuration page's editors follow them.
struct RPM_Scaler_Window_Links {
    std::function<void()> Petrol; // pending request 7
    std::function<void(const QString&)> Set_Prescaler; // RPM_Source := ratio, item 69 sent
    std::function<void(int)> Set_Threshold; // RPM_Sensitiv := value, pending request 20
    std::function<void(bool)> Running_Changed; // bit 7 of request 0x80, the main window enabled again
    std::function<QString(const QString&)> Text; // language text of a key
    // The main window takes no input while the scaler is shown, and takes it again however the scaler closes.
    std::function<void(bool)> Enable_Main_Window;
    // Fonts of the program's settings on a control (parts: Control_Font_Part bits).
    std::function<void(QWidget*, unsigned)> Apply_Font;
    std::function<bool()> Skin_On; // the skinned look: the spinner is white on black
};

// Dialog window "Form_RPM_Scaler"; created once at start-up by the program block and kept until exit. It searches
// on the idling engine the prescaler (and the threshold) under which the controller measures idle speed.
class TForm_RPM_Scaler : public QDialog, private RPM_Scaler_Host
{
    Q_OBJECT
public:
    explicit TForm_RPM_Scaler(QWidget* parent = nullptr);
    ~TForm_RPM_Scaler() override;

    void Set_Links(RPM_Scaler_Window_Links links) { links_ = std::move(links); }
    void Set_Options(const RPM_Scaler_Options& options);
    void Set_Counts(const RPM_Scaler_Counts& counts);
    // On showing: the values the controller has now; with_threshold: the threshold is searched as well.
    void Prepare(int rpm, const QString& source, int sensitivity, bool with_threshold);
    // One data reply while a search runs.
    void RPM_Scaler_Tick(int rpm);

    bool Running() const { return scaler_->Running(); }
    const RPM_Scaler_Class& Scaler() const { return *scaler_; }
    QPushButton* Start_Stop_Button() const { return button_; }

protected:
    void showEvent(QShowEvent* event) override;
    // However the window goes (its close box, Escape, the program), a running search acts as stopped: the factory
    // setting is put back on the following replies.
    void hideEvent(QHideEvent* event) override;

private:
    void Scaler_Petrol() override;
    void Scaler_Set_Prescaler(const QString& ratio) override;
    void Scaler_Set_Threshold(int hundredths) override;
    void Scaler_Changed() override;
    void Start_Stop_Clicked(bool down);
    void Show_State();
    QString Text(const QString& key) const;

    RPM_Scaler_Window_Links links_;
    RPM_Scaler_Options options_;
    std::unique_ptr<RPM_Scaler_Class> scaler_;
    bool with_threshold_ = true;
    bool was_running_ = false;
    int spinner_ = 0;
    QFrame* panel_rpm_ = nullptr;
    QFrame* panel_scaler_ = nullptr;
    QFrame* panel_sensitiv_ = nullptr;
    QFrame* panel_comments_ = nullptr;
    QLabel* rpm_data_ = nullptr;
    QLabel* scaler_data_ = nullptr;
    QLabel* sensitiv_data_ = nullptr;
    QLabel* sensitiv_label_ = nullptr;
    QLabel* comments_ = nullptr;
    QLabel* spinner_image_ = nullptr;
    QLabel* interval_ = nullptr;
    QPushButton* button_ = nullptr;
};
