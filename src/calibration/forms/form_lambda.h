#pragma once
#include "calibration/lambda_corrector.h"

#include <QDialog>
#include <QVector>
#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;

// Dialog window "Form_Lambda" ("Lambda sensor corrector"); created once at start-up by the program block and kept
// until exit. It edits the corrector's three configuration words and shows the live input and output signals.
class TForm_Lambda : public QDialog
{
    Q_OBJECT
public:
    explicit TForm_Lambda(QWidget* parent = nullptr);

    // The corrector setting and the configuration whose words it edits.
    void Attach(Lambda_Corrector_Class* corrector, Configuration_Class* config);
    void Set_Text(std::function<QString(const QString&)> text) { text_ = std::move(text); }
    // Called when the dialog closes, so that the corrector button names the mode.
    void Set_Closed(std::function<void()> closed) { closed_ = std::move(closed); }
    // Every current-data reply while open: lambda and corrector output in 1/100 V; scale factor of the configuration.
    void Lambda_Update_Signals(int input_hundredths, int output_hundredths, int scale_factor);
    // The words follow the setting the dialog shows (the words are filled in when the dialog is shown).
    void Lambda_Config_To_Controls();

    // The packed words in hexadecimal and the "S" button that packs the dialog: for the hidden service mode only.
    void Set_Service_Mode(bool on);
    void Button_Preview_Calc_CFGClick();
    // Fonts of the program's settings on a control (parts: Control_Font_Part bits).
    void Set_Font(std::function<void(QWidget*, unsigned)> apply) { apply_font_ = std::move(apply); }
    // Language texts and fonts, as on activation.
    void Apply_Texts();

    // The zone whose value the sign buttons and MAX act on (0 none).
    void Select_Zone(int zone);
    int Preview_Periods() const { return preview_periods_; }
    bool Is_Open() const { return open_; }
    // The lambda type no longer suits the corrector: the dialog switches to translation and stays there.
    void Lambda_Translation_Only(bool only);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Lambda_Corrector_Setting From_Controls() const;
    void Show_Setting(const Lambda_Corrector_Setting& s);
    void Edited(const Lambda_Corrector_Setting& s);
    void Controls_Changed();
    void Lambda_Show_Mode_Panel();
    void Lambda_Draw_Emulation();
    void Draw_Signal(QLabel* image, const QVector<int>& points);
    void Show_Words();
    QString Text(const QString& key) const;

    Lambda_Corrector_Class* corrector_ = nullptr;
    Configuration_Class* config_ = nullptr;
    std::function<QString(const QString&)> text_;
    std::function<void()> closed_;
    std::function<void(QWidget*, unsigned)> apply_font_;
    bool filling_ = false;
    bool open_ = false;
    int zone_ = 0;
    int preview_periods_ = 0;
    int period_counter_ = 1;
    bool above_ = false;
    QVector<int> input_points_;
    QVector<int> output_points_;

    QRadioButton* translation_ = nullptr;
    QRadioButton* emulation_ = nullptr;
    QRadioButton* correction_ = nullptr;
    QGroupBox* work_ = nullptr;
    QCheckBox* gas_ = nullptr;
    QCheckBox* petrol_ = nullptr;
    QWidget* settings_panel_ = nullptr;
    QGroupBox* emulation_group_ = nullptr;
    QGroupBox* correction_group_ = nullptr;
    QSpinBox* period_ = nullptr;
    QSlider* period_bar_ = nullptr;
    QSpinBox* duty_ = nullptr;
    QSlider* duty_bar_ = nullptr;
    QLabel* preview_ = nullptr;
    QSpinBox* limit_1_ = nullptr;
    QSpinBox* limit_2_ = nullptr;
    std::array<QSpinBox*, 3> zones_ {};
    std::array<QLineEdit*, 2> zone_starts_ {};
    QCheckBox* same_ = nullptr;
    QRadioButton* rich_ = nullptr;
    QRadioButton* lean_ = nullptr;
    QRadioButton* without_ = nullptr;
    QPushButton* max_ = nullptr;
    QLabel* input_ = nullptr;
    QLabel* output_ = nullptr;
    QLabel* input_label_ = nullptr;
    QLabel* output_label_ = nullptr;
    QLabel* input_period_ = nullptr;
    QSlider* scan_width_ = nullptr;
    QTimer* period_timer_ = nullptr;
    QList<QWidget*> limit_column_;
    QPushButton* settings_toggle_ = nullptr;
    QWidget* service_ = nullptr;
    std::array<QLineEdit*, 3> words_ {};
};
