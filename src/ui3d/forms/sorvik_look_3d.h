#pragma once
#include "platform/forms/vector_animation.h"
#include "program/delayed_event_queue.h"
#include "ui3d/colours_3d.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/frames_3d.h"
#include <QColor>
#include <QString>
#include <array>
#include <memory>
#include <optional>

class Sorvik_Program;

// The look of Sorvik's 3D windows: the user's colours, the 3D font of the current language with the queue that
// restyles one window after the other, the frames around groups and value labels, and the main window's factory
// fill.
class Sorvik_Look_3D
{
public:
    explicit Sorvik_Look_3D(Sorvik_Program& program);
    ~Sorvik_Look_3D();
    Sorvik_Look_3D(const Sorvik_Look_3D&) = delete;
    Sorvik_Look_3D& operator=(const Sorvik_Look_3D&) = delete;

    // The frames the 3D windows draw around their groups and value labels.
    Frames_3D Frames;
    // The user's 3D colours, read with the places and written back with them.
    Colors_3D Colours;
    // The colours' display names in the current language, fetched with the main window's texts.
    std::array<QString, Colors_3D_Count> Colors_3D_Names;
    // The configured font of the current language.
    Font_3D_Settings Font_3D;
    // The main window's fill before the saved one replaced it: the factory look.
    std::optional<Vector_Fill> Factory_Fill_3D;
    // The windows take the font one after the other (empty until the Control window's rows are built).
    std::unique_ptr<Font_3D_Queue> Fonts_3D;

    QColor Colour(const char* item) const { return QColor::fromRgba(Colours.Value(item)); }
    // The font queue starts and the font of the current language is read from the settings file.
    void Start_Fonts();
    void Font_3D_Load();
    // Queues a window (by its font id) for the font; nothing before the queue has started.
    void Font_3D_Queue_Update(int id);
    void Font_3D_Apply_Window(int id);
    // The main window's labels, buttons and boxes, with the diagram's pop-ups and scales.
    void Font_3D_Apply_Main_Window();
    // The Indication window's colours.
    void Colors_3D_Apply_Indic();

private:
    Sorvik_Program& Program;
    QTimer_Event_Timer Timer_CLB_3D_Font;
};
