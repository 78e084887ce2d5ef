#pragma once
#include "calibration/osc_file.h"
#include "calibration/osc_settings.h"
#include "calibration/osc_traces.h"
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <functional>

class Settings_Class;

// What the page asks of the program: colours, texts, the file dialogs, questions and messages. Tests answer
// them; the main window shows real dialogs.
struct Oscilloscope_Seams {
    enum class Answer { Yes, No, Cancel };
    std::function<QColor(int item)> Colour; // a colour item
    std::function<QString(const QString& key, const QString& english)> Text; // a language text
    // A path chosen in the save or open dialog from the folder and name given; empty when cancelled.
    std::function<QString(const QString& folder, const QString& name)> Ask_Save_Path;
    std::function<QString(const QString& folder, const QString& name)> Ask_Open_Path;
    // The recording exists: Yes starts it anew, No appends, Cancel stops.
    std::function<Answer(const QString& text)> Ask_Exists;
    // Through the message window.
    std::function<void(const QString& text)> Report;
    // The lambda sensor type of the configuration in use.
    std::function<QString()> Lambda_Type;
    // The test-drive window; the button is disabled without it.
    std::function<void()> Show_Test_Drive;
    // A monotonic clock in ms for the spacing of the live samples; a steady clock of the page without it.
    std::function<qint64()> Now_Ms;
};

// The Oscilloscope page (TabSheet_Oscilloscope) of the main window: eight live channels as scrolling traces,
// recording them to a .osc file, and replaying one or two recordings.
class Oscilloscope_Page : public QWidget
{
    Q_OBJECT
public:
    explicit Oscilloscope_Page(QWidget* parent = nullptr);
    ~Oscilloscope_Page() override;

    // Takes the settings (read and changed in place) and the seams, then initialises the page.
    void OSC_Attach(Settings_Class& settings, Oscilloscope_Seams seams);
    // The seams alone: the page keeps its settings to itself (a window without the program).
    void OSC_Attach_Seams(Oscilloscope_Seams seams);
    // The settings were loaded or reset behind the page: it takes and shows them again.
    void OSC_Settings_Reloaded();
    // After every current-data reply: the value boxes (page shown, live view possible), the recording (Record
    // and Start down) and the live traces (Start down).
    // `temperatures_known` false (no temperature table): the temperature boxes are blank, not 0.0.
    void OSC_Current_Data(const OSC_Values& values, bool temperatures_known = true);
    // No current data: the value boxes of the live view are blank (a loaded recording keeps its values).
    void OSC_Blank_Live_Values();
    // The program ends: what is collected is written.
    void OSC_Exit();
    void OSC_Redraw();
    // Draws the traces over the axes; a hidden page draws when it is shown (or its image is read).
    void OSC_Draw();
    // The page image with the traces as they are now.
    QImage OSC_Image();
    const OSC_Traces& Traces() const { return Trace_Sets; }
    int Selected_Slot() const { return Selected; }
    bool Recording() const { return Button_OSC_Record->isChecked() && Button_OSC_StartStop->isChecked(); }
    OSC_Writer& Writer() { return Record_Writer; }
    const OSC_Settings& Settings_Values() const { return Values; }

    QFrame* Panel_OSC;
    QLabel* Image_OSC;
    QPushButton* Button_OSC_StartStop;
    QPushButton* Button_OSC_Record;
    QPushButton* Button_OSC_Clear;
    QPushButton* Button_OSC_FromFile;
    QPushButton* Button_OSC_Test_Drive;
    QLabel* Label_OSC_Record;
    QGroupBox* GroupBox_OSC_Pressure;
    std::array<QCheckBox*, OSC_Channel_Count> Channel_Boxes {};
    std::array<QLineEdit*, OSC_Channel_Count> Value_Boxes {};
    std::array<QLabel*, OSC_Channel_Count> Channel_Labels {};
    QSpinBox* UpDown_OSC_Scale_mls;
    QSpinBox* UpDown_OSC_Scale_RPM;
    QDoubleSpinBox* UpDown_OSC_Scale_Degree;
    QDoubleSpinBox* UpDown_OSC_Scale_Bar;
    QCheckBox* CheckBox_OSC_View_Grid;
    QSlider* TrackBar_OSC_Step_Grid;
    QLineEdit* Edit_OSC_One_Pixel;
    std::array<QLineEdit*, 2> File_Name_Boxes {}; // Edit_OSC_FileName_1, _2
    std::array<QSlider*, 2> File_Sliders {}; // TrackBar_OSC_1, _2
    QCheckBox* CheckBox_OSC_File_Both;
    QTimer* Timer_OSC_Record;

    // The handlers of the buttons that ask (tests call them like a press).
    void Record_Pressed(bool down);
    void From_File();
    void Select_Slot(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The selected recording's file box lime, the other white (not while the live view or a recording runs).
    void Mark_File_Boxes();
    void Draw_Frame();
    bool Draw_Pending = false;
    void Start_Stop(bool down);
    void Clear();
    void Show_Settings();
    void Apply_Geometry();
    void Apply_Grid_Step();
    // The time-per-division box as wide as its text in its current font.
    void Fit_One_Pixel_Width();
    void Show_Recording_Label();
    void Mark_Current_File();
    void Store_Channel_Choice();
    void Load_Playback();
    void Set_Playback_File(const QString& path, qint64 samples);
    void Update_Both();
    void Show_Values(const OSC_Values* values, bool temperatures_known = true);
    void Write_Block(OSC_Writer::Result result);
    void Flush_Recording();
    void Store_File_Setting(const QString& path);
    void Draw_Axes();
    QColor Background() const;
    OSC_Flags Flags_Of(int slot) const;
    void Set_Flags(int slot, const OSC_Flags& flags);
    void Store_Settings();
    QString Lambda_Type() const;
    QColor Colour(int item) const;
    QString Text(const char* key, const char* english) const;

    Settings_Class* Settings = nullptr;
    OSC_Settings Values;
    Oscilloscope_Seams Seams;
    OSC_Geometry Geometry;
    OSC_Traces Trace_Sets;
    OSC_Axes Axes;
    QImage Axes_Image; // the frame and the scales, drawn at the first frame after they change
    OSC_Writer Record_Writer;
    OSC_Sample_Spacing Spacing;
    QElapsedTimer Steady_Clock;
    OSC_Flags Set_2_Flags {};
    int Selected = 1; // 0 none, 1, 2
    std::array<bool, 2> Loaded {};
    std::array<QString, 2> Slot_Path;
    bool Loading_Boxes = false;
    bool Initialised = false;
};
