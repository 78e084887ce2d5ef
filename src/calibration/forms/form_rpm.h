#pragma once
#include "calibration/rpm_scan.h"
#include "config/program_variant.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

// What the RPM settings window asks of the program. The program implements every call.
class RPM_Window_Services
{
public:
    virtual ~RPM_Window_Services() = default;

    // Sent at once (92 auto filter, 128 sensitivity, 69 source).
    virtual void Send_Item(int item) = 0;
    // The auto-filter box: obeys the transmit-now setting.
    virtual void Send_Item_By_Rule(int item) = 0;
    // 7 petrol work, 20 send the sensitivity.
    virtual void Set_Pending(Request_Code code, Request_Cause cause) = 0;
    // The configuration's value and the page's editor.
    virtual void Set_Sensitivity(int value) = 0;
    virtual void Set_Auto_Filter(bool on) = 0;
    virtual void Set_Filter(int value) = 0;
    virtual void Set_Source(const QString& ratio) = 0;
    // The configuration, calibration, work-mode and injector buttons.
    virtual void Enable_Main_Controls(bool on) = 0;
    // Bit 7 of request 0x80.
    virtual void Scan_Running(bool on) = 0;
    // The Configuration page's transmit action.
    virtual void Transmit() = 0;
    virtual void Open_Scaler() = 0;
    // The window closed: Button_CFG_RPM_set comes up.
    virtual void Closed() = 0;
    virtual QString Text(const QString& key) = 0;
    // Fonts of the program's settings on a control of the window (parts: Control_Font_Part bits).
    virtual void Apply_Font(QWidget* control, unsigned parts) = 0;
};

// Dialog window "Form_RPM" ("R.P.M. Diagnostics"); created once at start-up by the program block and kept until
// exit. It edits the RPM source, sensitivity and filter and runs the sensitivity scan, one step per data reply.
class TForm_RPM : public QDialog, private RPM_Scan_Host
{
    Q_OBJECT
public:
    // The program decides the scan's waits: 4 s stages in ViretoGAS, 5 s in Zendar.
    explicit TForm_RPM(Program_Variant variant, QWidget* parent = nullptr);

    // The program's services (until then: the keys as texts, nothing sent, nothing set).
    void Set_Services(std::unique_ptr<RPM_Window_Services> services);
    // Opening: the editors follow the configuration; period: reply delay + delay compensation (ms).
    void RPM_Form_Init(
        int period_ms, int sensitivity, int filter, bool auto_filter, const QStringList& ratios, const QString& source);
    // The Configuration page changed one of the four settings the window edits too: the window shows them
    // (nothing is sent back). A scan keeps its own sensitivity on the editor while it runs.
    void Mirror_Page(int sensitivity, int filter, bool auto_filter, const QString& source);
    // The data-poll period changed (reply delay + delay compensation): the step counts follow it.
    void Set_Poll_Period(int period_ms);
    // Language texts and fonts, as on opening.
    void Apply_Texts();
    // After every valid reply while connected.
    void RPM_Scan_Tick(bool connected);
    // Every current-data reply: the RPM at the controller's current sensitivity.
    void Current_Data(int rpm, int sensitivity);
    void RPM_Auto_Select(int first, int last);
    void RPM_Draw_Chart();

    RPM_Scan_Class& Scan() { return scan_; }
    const QImage& Chart() const { return chart_; }
    QPushButton* Start_Stop_Button() const { return start_stop_; }
    // A left press on the chart image at x, y (image pixels).
    void Chart_Press(int x, int y);
    int Cursor_Column() const { return cursor_on_ ? cursor_ : 0; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Scan_Send_Item(int item) override;
    void Scan_Set_Pending(Request_Code code, Request_Cause cause) override;
    void Scan_Set_Sensitivity(int hundredths) override;
    void Scan_Set_Auto_Filter(bool on) override;
    void Scan_Enable_Controls(bool enabled) override;
    void Scan_Changed() override;
    void Start_Stop_Clicked(bool down);
    void Sensitivity_Edited(int value);
    void Show_Cursor(int column);
    void Compute_Counts();
    QString Text(const QString& key) const;

    std::unique_ptr<RPM_Window_Services> services_;
    RPM_Scan_Class scan_ { *this };
    QImage chart_;
    int period_ = 160;
    int stage_ms_ = 4000;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    double pitch_ = 1;
    int cursor_ = 0;
    bool cursor_on_ = false;
    int selection_from_ = 0, selection_to_ = 0;
    bool selection_on_ = false;
    int last_sensitivity_ = 250;
    bool filling_ = false;
    QStringList ratios_;

    QLabel* image_ = nullptr;
    QProgressBar* gauge_ = nullptr;
    QLineEdit* gauge_count_ = nullptr;
    QPushButton* start_stop_ = nullptr;
    QSpinBox* sensitivity_ = nullptr;
    QSpinBox* filter_ = nullptr;
    QCheckBox* auto_filter_ = nullptr;
    QComboBox* source_ = nullptr;
    QSpinBox* timer_ = nullptr;
    QLineEdit* current_ = nullptr;
    QLineEdit* cursor_rpm_ = nullptr;
    QLineEdit* cursor_sensitivity_ = nullptr;
    QLabel* level_min_ = nullptr;
    QLabel* level_max_ = nullptr;
    QSpinBox* tolerance_ = nullptr;
    QRadioButton* min_diff_ = nullptr;
    QRadioButton* min_point_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLabel* auto_filter_label_ = nullptr;
    QWidget* panel_ = nullptr;
    QList<QWidget*> scan_disabled_;
};
