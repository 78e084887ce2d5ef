#pragma once
#include "config/program_variant.h"
#include <QList>
#include <QString>
#include <cstdint>

// Colour of a status text: a colour item (background item, text item + 1) in
// ViretoGAS and Zendar; a colour text ("#" and eight hexadecimal digits) in Sorvik.
struct Status_Colour {
    int Item = 0;
    QString Text;
};

// Where the ring shows its texts (the main window's status strip, Sorvik's HUD label).
class Status_Display
{
public:
    virtual ~Status_Display() = default;
    virtual void Show_Status(const Status_Colour& colour, const QString& text) = 0;
    // The ring is empty: the strip is emptied and hidden.
    virtual void Hide_Status() = 0;
    // Sorvik: the Control window redraws after a tick.
    virtual void Redraw_Status() { }
};

// The display rotation timer (Timer_Error, 2000 ms).
class Status_Timer
{
public:
    virtual ~Status_Timer() = default;
    virtual void Start_Status_Timer() = 0;
    virtual void Stop_Status_Timer() = 0;
};

inline constexpr int Status_Rotation_Ms = 2000;

// Colour items used with the ring.
inline constexpr int Status_Colour_Warning = 55;
inline constexpr int Status_Colour_Good_News = 57;
inline constexpr int Status_Colour_Transmission = 61;
inline constexpr int Status_Colour_Service = 63;

// The ring of lasting conditions shown in turn on the status strip. A text is
// added when its condition starts and removed when it ends; each different text
// has its own slot (the ring grows as needed).
class ViretoMSG_Class
{
public:
    struct Slot {
        Status_Colour Colour;
        QString Text;
    };

    ViretoMSG_Class(Status_Display& display, Status_Timer& timer, Program_Variant variant);

    // Shows a text at once without storing it.
    void Show_Status_Message(const Status_Colour& colour, const QString& text);
    void Show_Status_Message(int colour_item, const QString& text)
    {
        Show_Status_Message(Status_Colour { colour_item, {} }, text);
    }
    // Adds a text unless it is there (exact compare) and shows it.
    void Add_Status_Message(const Status_Colour& colour, const QString& text);
    void Add_Status_Message(int colour_item, const QString& text)
    {
        Add_Status_Message(Status_Colour { colour_item, {} }, text);
    }
    // Removes a text and shows the next one.
    void Remove_Status_Message(const QString& text);
    // The rotation tick.
    void Show_Next_Status_Message();
    // A new connection starts with no warnings: every message goes and the display follows.
    void Reset_Status_Messages();

    int Count() const { return int(Slots.size()); }
    // The slot shown last, 1..Count (0 while empty and nothing shown).
    int Current_Slot() const { return Current; }
    bool Contains(const QString& text) const;
    const QList<Slot>& Ring() const { return Slots; }

    // The strip shows a text (the end of a bulk transfer shows it again by this).
    bool Panel_Shown = false;
    // Status byte of the last current data, for the status reactions.
    uint8_t Last_Status = 0;
    // Flag byte (Sorvik starts it at 192); its top bit keeps the injector buttons enabled.
    uint8_t Flags = 0;

private:
    void Show(const Slot& slot);

    Status_Display& Display;
    Status_Timer& Timer;
    Program_Variant Variant;
    QList<Slot> Slots;
    int Current = 0;
};
