#pragma once
#include "config/key_file.h"
#include "program/delayed_event_queue.h"
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// The font of every text of the 3D windows, chosen per language: family, size, style (bold 1, italic 2,
// underline 4, strike-out 8) and colour.
struct Font_3D_Settings {
    QString Family = QStringLiteral("Tahoma");
    int Size = 10;
    int Style = 0;
    uint32_t Colour = 0xFFDFE560;
};

constexpr int Font_3D_Min_Size = 6;
constexpr int Font_3D_Max_Size = 72;

// The four keys of a language: its name followed by "_N", "_S", "_St" and "_Cl".
QByteArray Font_3D_Key(const QString& language, const char* suffix);
// Reads the language's keys from a loaded settings file; missing or unreadable values keep the defaults, a size
// is held within 6..72.
Font_3D_Settings Font_3D_Read(Key_File& file, const QString& language);
// Writes the four keys (the colour as "#" and eight hexadecimal digits).
void Font_3D_Write(Key_File& file, const QString& language, const Font_3D_Settings& font);

// The requests to restyle a window, worked through one window per tick of a 10 ms timer so that no single step
// is long. An id is queued once; 0 stands for every window (ids 1 to 11) and replaces what was queued.
class Font_3D_Queue
{
public:
    static constexpr int Interval_Ms = 10;
    static constexpr int Max_Id = 15;
    Font_3D_Queue(Event_Timer& timer, std::function<void(int id)> apply);

    void Font_3D_Queue_Update(int id);
    // The timer's tick.
    void Font_3D_Queue_Tick();

    const std::vector<int>& Queued() const { return Ids; }

private:
    Event_Timer& Timer;
    std::function<void(int)> Apply;
    std::vector<int> Ids;
};
