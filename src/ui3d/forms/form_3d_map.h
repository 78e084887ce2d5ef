#pragma once
#include "calibration/rpm_grid_3d.h"
#include "config/key_file.h"
#include "link/link_timer.h"
#include "link/live_state.h"
#include "ui3d/forms/window_3d.h"
#include "ui3d/map_rpm_3d_editor.h"
#include <QRect>
#include <array>
#include <memory>
#include <optional>

class Vector_Panel;
class Vector_Callout;
class Vector_Button;
class Vector_Combo_Track_Bar;
class Title_Button_3D;

// What the correction-map window asks of the program.
class Map_RPM_3D_Services
{
public:
    virtual ~Map_RPM_3D_Services() = default;
    virtual bool Connected() const = 0;
    // The firmware has the fixed-size map.
    virtual bool Small_Grid() const = 0;
    // The map goes to the controller (the pending request of the send program).
    virtual void Send_Map() = 0;
    virtual QString Lang_Text(const QString& key) const = 0;
    // A question over the window with No as its default; true for Yes.
    virtual bool Ask_Yes_No(const QString& text) = 0;
    // A 3D colour item (ARGB) by its key, and the 3D windows' font colour.
    virtual uint32_t Colour(const char* key) const = 0;
    virtual uint32_t Font_Colour() const = 0;
    virtual QRect Main_Place() const = 0;
    // The free work area beside the docked windows.
    virtual QRect Free_Area() const = 0;

    // The fonts of a window kind go on its items (this window is kind 9).
    virtual void Apply_Fonts(int /*kind*/) { }
};

// The correction-map window: the map held by the program as a grid of cells (speeds across, petrol times down,
// factors inside), a cursor and selection moved by keys and mouse, values stepped within their limits, marks on
// the cells that differ from the default map, the engine's working point with a fading trail, and the map sent to
// a connected controller a second after the last change.
class TForm_3D_MapRPM : public Window_3D
{
    Q_OBJECT
public:
    // `timers` drives the window's three timers (tests pass a clock of their own); null: Qt's timers.
    TForm_3D_MapRPM(RPM_Grid_3D_Class& map, Map_RPM_3D_Services& services, Link_Timer_Factory* timers = nullptr,
        QWidget* parent = nullptr);
    ~TForm_3D_MapRPM() override;

    // The decimal separator of the shown texts.
    QChar Separator = QLatin1Char('.');

    static constexpr int Font_Kind = 9;
    static constexpr QSize Design_Client { 638, 549 };

    // ---- operations
    void Open_MapRPM_3D();
    void Apply_MapRPM_3D_Mode();
    void Show_MapRPM_3D_Working_Point(const Live_State& live);
    // A car file's map was read: shown and sent while the window is open.
    void Map_Loaded();
    void Start_MapRPM_3D_Transmit();
    void Save_MapRPM_3D_Window(Key_File& file) const;
    // True when the window was open at the last exit (the main window reopens it).
    bool Load_MapRPM_3D_Window(Key_File& file);
    // Where the reopened window goes.
    QRect Reopen_Place() const;
    void Toggle_Maximised();

    // ---- handlers
    void HudButton_3D_MapRPM_ClearClick();
    // The Clear action without a question (a new map size is cleared and sent as it is made).
    void Clear_MapRPM_3D_Cells();
    void HudButton_3D_MapRPM_DefaultClick();
    void HudComboTrackBar_3D_MapRPM_ColsChange();
    void HudComboTrackBar_3D_MapRPM_RowsChange();
    void Timer_3D_MapRPM_ResizeTimer();
    void Timer_3D_MapRPM_TransmitTimer();
    void Timer_3D_MapRPM_TailTimer();

    // ---- state, for the program and tests
    bool MapRPM_Open_3D = false;
    bool Maximised() const { return Maximised_; }
    bool Locked() const { return Editor.Lock; }
    const Map_RPM_3D_Editor& Edit_State() const { return Editor; }
    RPM_Grid_3D_Point Working_Point() const { return Working; }
    Link_Timer& Timer_Resize() { return *Timer_3D_MapRPM_Resize; }
    Link_Timer& Timer_Transmit() { return *Timer_3D_MapRPM_Transmit; }
    Link_Timer& Timer_Tail() { return *Timer_3D_MapRPM_Tail; }
    // How many times the cells were built (a size change only).
    int Grid_Builds() const { return Builds; }
    Vector_Label* Cell_Label(int i, int j) const;
    Vector_Callout* Cell_Frame(int i, int j) const;
    Vector_Panel* Cell_Panel(int i, int j) const;
    // The cell of an item name "C<col>_R<row>"; none for another name.
    static std::optional<RPM_Grid_3D_Point> Cell_Of_Name(const QString& name);
    Title_Button_3D& Maximise_Button() { return *Maximise; }
    // The window's own keys, handed over by the program's key gate after the shared hot keys: F maximises, the
    // editor's keys move the selection and step the values; true when the key was taken.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void Build_MapRPM_3D_Grid();
    void Free_Cells();
    void Apply_MapRPM_3D_Size(int cols, int rows);
    void Show_Values();
    void Reset_Opacity();
    void Draw_MapRPM_3D_Marks();
    void Show_MapRPM_3D_Cell_Info();
    void Refresh_After_Input(bool values_changed);
    void Rescale();
    void Place_Over_Main();
    void Apply_Texts();
    void Connect_Cell(Vector_Label* label);
    std::optional<RPM_Grid_3D_Point> Cell_At_Scene(QPointF scene_position) const;
    QColor Item_Colour(const char* key) const { return QColor::fromRgba(Services.Colour(key)); }

    RPM_Grid_3D_Class& Map;
    Map_RPM_3D_Services& Services;
    Map_RPM_3D_Editor Editor;
    std::unique_ptr<Link_Timer_Factory> Own_Timers;
    std::unique_ptr<Link_Timer> Timer_3D_MapRPM_Resize;
    std::unique_ptr<Link_Timer> Timer_3D_MapRPM_Transmit;
    std::unique_ptr<Link_Timer> Timer_3D_MapRPM_Tail;
    int Resize_Mode = 0;

    Vector_Panel* HudPanel_3D_MapRPM = nullptr;
    Vector_Label* HudLabel_3D_MapRPM_CellData = nullptr;
    Vector_Label* HudLabel_3D_MapRPM_Current = nullptr;
    Vector_Label* HudLabel_3D_MapRPM_CurrGas = nullptr;
    Vector_Label* HudLabel_3D_MapRPM_Cols = nullptr;
    Vector_Label* HudLabel_3D_MapRPM_Rows = nullptr;
    Vector_Button* HudButton_3D_MapRPM_Clear = nullptr;
    Vector_Button* HudButton_3D_MapRPM_Default = nullptr;
    Vector_Combo_Track_Bar* HudComboTrackBar_3D_MapRPM_Cols = nullptr;
    Vector_Combo_Track_Bar* HudComboTrackBar_3D_MapRPM_Rows = nullptr;
    std::unique_ptr<Title_Button_3D> Maximise;

    static constexpr int Table_Cols = RPM_Grid_3D_Class::Table_Cols;
    static constexpr int Table_Rows = RPM_Grid_3D_Class::Table_Rows;
    std::array<std::array<Vector_Panel*, Table_Rows>, Table_Cols> Panels {};
    std::array<std::array<Vector_Callout*, Table_Rows>, Table_Cols> Frames {};
    std::array<std::array<Vector_Label*, Table_Rows>, Table_Cols> Labels {};
    int Built_Cols = 0;
    int Built_Rows = 0;
    int Builds = 0;

    RPM_Grid_3D_Point Working;
    int Work_State = 0;
    bool Maximised_ = false;
    bool Reopen = false;
    // Left, top, width and height as the settings file kept them.
    std::array<std::optional<int>, 4> Saved_Bounds {};
    // Shown since it was opened: a further show (the stay-on-top switch) changes nothing.
    bool Shown_Since_Open = false;
    QString Range_Text = QStringLiteral("Range");
    QString Factor_Text = QStringLiteral("Factor");
};
