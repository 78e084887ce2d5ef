#pragma once
#include "calibration/osc_file.h"
#include "config/key_file.h"
#include "link/live_state.h"
#include "ui3d/forms/osc_3d_drawing.h"
#include "ui3d/sorvik_settings.h"
#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <array>
#include <optional>
#include <vector>

class Settings_Class;
class TForm_3D_OSC;
class Vector_Window;
class Vector_Callout;
class Vector_Image;
class Vector_Label;
class Vector_Button;
class Vector_Check_Box;
class Vector_Group_Box;
class Vector_Scroll_Bar;
class Vector_Rectangle;
class Vector_Progress_Bar;
class Vector_Item;

// The oscilloscope's settings, clamped.
OSC_3D_Options OSC_3D_Options_Of(const Sorvik_Settings& s);
// The "shown" setting of a channel.
bool& OSC_3D_View_Setting(Settings_Class& s, int channel);

// The window's place keys: written while it is open, deleted otherwise.
void OSC_3D_Save_Window(Key_File& file, bool open, const QRect& place);
struct OSC_3D_Saved_Place {
    bool Open = false;
    std::array<std::optional<int>, 4> Bounds; // left, top, width, height
};
OSC_3D_Saved_Place OSC_3D_Load_Window(Key_File& file);
// Over the main window unless the keys say otherwise; bounds that lie on no screen are not used.
QRect OSC_3D_Reopen_Place(
    const OSC_3D_Saved_Place& saved, const QRect& main, const QList<QRect>& screens, QSize smallest);

// What the oscilloscope window asks of the program.
class OSC_3D_Services
{
public:
    virtual ~OSC_3D_Services() = default;
    // The channel colours (items by channel), the fitter's choice of one, and other colour items (the grid, the
    // record label).
    virtual QColor Channel_Colour(int channel) const = 0;
    virtual void Set_Channel_Colour(int channel, QColor colour) = 0;
    virtual QColor Colour_Item(const char* item) const = 0;
    // The colour dialog (invalid: cancelled).
    virtual QColor Pick_Colour(QColor initial) = 0;
    virtual QString Text(const QString& key) const = 0;
    // The recording's file dialog (empty: cancelled) and the folder it starts in.
    virtual QString Choose_File(bool save, const QString& folder) = 0;
    virtual QString Default_Folder() const = 0;
    virtual void Report_Error(const QString& text) = 0;
    // Where the main window is and the screens' work areas, for the window's place at its show.
    virtual QRect Main_Place() const = 0;
    virtual QList<QRect> Screens() const = 0;
    // The free work area a maximised window fills.
    virtual QRect Free_Area() const = 0;
};

// The oscilloscope window's controls and what they do: live view, recording, playback of one or two
// recordings, scaling, grid and colours. The window exists from the start; its controls are built once and the
// traces start empty at every show.
class OSC_3D_View
{
public:
    OSC_3D_View(TForm_3D_OSC& window, Settings_Class& shared, Sorvik_Settings& settings, OSC_3D_Services& services);
    ~OSC_3D_View();
    OSC_3D_View(const OSC_3D_View&) = delete;
    OSC_3D_View& operator=(const OSC_3D_View&) = delete;

    // What the program answers; a test may put its own answers in front of the program's.
    OSC_3D_Services& Services() const { return *Services_; }
    void Set_Services(OSC_3D_Services& services) { Services_ = &services; }
    // True while the window is open (and from a restored flag until its show).
    bool OSC_Open_3D = false;
    OSC_3D_Saved_Place Saved;
    // The window's show: its place, then the layout.
    void Window_Shown();

    // The window's show: controls laid out, traces empty, scales from the settings.
    void Layout_OSC_3D_Window();
    // A decoded current-data reply: a sample while Start is down (the window open or not), and the recording.
    void Live_Reply(const Live_State& live);
    // The window closed: recording stops (the collected samples are written), live sampling goes on.
    void Window_Closed();
    // The texts of the language, at every activation of the window.
    void Apply_OSC_3D_Texts();
    // "F" and the maximise button: the window fills the free work area, or goes back over the main window.
    void Toggle_Maximised();
    bool Maximised() const { return Maximised_; }
    // The window's own keys (after the shared ones); true when the key was taken.
    bool Key_Down(int key);
    // The reduced controller model has no gas temperature and no pressures: their channels are off.
    void Apply_KR_Model(bool kr);

    void Switch_OSC_3D_Start();
    void Choose_OSC_3D_Record_File();
    void Show_OSC_3D_Record_State();
    bool From_File(int row);
    void Clear();
    void Set_OSC_3D_Grid_Step(int step);
    void Switch_OSC_3D_Auto_Scale();
    void Step_OSC_3D_Scale(OSC_3D_Group group, int direction);
    void Set_OSC_3D_Channel_Visible(int channel, bool shown);
    void Pick_OSC_3D_Colour(int channel);
    void Set_Samples_Per_Trace(int samples);
    void Show_OSC_3D_Channel_Choice();
    void Load_OSC_3D_Channel_Choice();
    void Apply_OSC_3D_Colours();
    void Draw_OSC_3D_Diagram();
    void Compute_OSC_3D_Scales();
    void Move_Cursor(qreal x);
    // The recording file from the stored folder and name.
    QString Record_Path() const;

    OSC_3D_Traces Traces;
    OSC_Writer Writer;
    std::array<int, 2> Row_Set {}; // the set of each file row, 0 none
    int Fade = 0;
    QTimer Timer_3D_OSC_Record;
    // Started by a move or resize of the active window; its tick fits the layout to the window again.
    QTimer Timer_3D_Resize_OSC;
    static constexpr QSize Smallest { 400, 300 };

    Vector_Window& Window;
    TForm_3D_OSC& Form;
    // The channels shown and the recording file are the shared settings'; the rest is Sorvik's own.
    Settings_Class& Shared;
    Sorvik_Settings& Setup;
    Vector_Image* Image_Diagram = nullptr;
    Vector_Image* Image_Dim_Left = nullptr;
    Vector_Image* Image_Dim_Right = nullptr;
    Vector_Rectangle* Contrast = nullptr;
    std::array<Vector_Check_Box*, OSC_3D_Channels> Check {};
    std::array<Vector_Label*, OSC_3D_Channels> Value {};
    // Injection, pressure, temperature.
    std::array<Vector_Group_Box*, 3> Groups {};
    // The pressure scale's caption and step buttons (no pressure readings on the reduced model).
    std::vector<Vector_Item*> Pressure_Scale;
    std::array<Vector_Button*, 3> Grid {};
    Vector_Button* Auto_Scale = nullptr;
    std::array<Vector_Scroll_Bar*, 4> Bars {}; // samples, panel opacity, width, grid opacity
    std::array<Vector_Button*, 2> File_Button {};
    std::array<Vector_Scroll_Bar*, 2> File_Bar {};
    Vector_Button* Record = nullptr;
    Vector_Progress_Bar* Record_Bar = nullptr;
    Vector_Label* Record_Label = nullptr;
    Vector_Check_Box* Both = nullptr;
    Vector_Button* Clear_Button = nullptr;
    Vector_Button* Start = nullptr;
    // The highlight frames of the pressed Start and Record buttons.
    Vector_Callout* Start_Frame = nullptr;
    Vector_Callout* Record_Frame = nullptr;

private:
    void Build();
    QString Text(const QString& key) const { return Services_->Text(key); }
    void Write_Result(OSC_Writer::Result result);
    void Record_Fade_Tick();
    OSC_3D_Look Look() const;
    void Window_Resized();
    void Resize_Tick();
    OSC_3D_Services* Services_;
    bool Laying_Out = false;
    bool Maximised_ = false;
    QPointer<TForm_3D_OSC> Form_Alive;
};
