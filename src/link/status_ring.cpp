/*
 * Keeps a ring of status texts and shows them in turn, one step per timer tick. Adding shows the
 * new text at once; removing and resetting move on through the same step as the tick.
 */
#include "link/status_ring.h"

ViretoMSG_Class::ViretoMSG_Class(Status_Display& display, Status_Timer& timer, Program_Variant variant)
    : Display(display)
    , Timer(timer)
    , Variant(variant)
{
    if (variant == Program_Variant::Sorvik)
        Flags = 192;
}

void ViretoMSG_Class::Show(const Slot& slot)
{
    Panel_Shown = true;
    Display.Show_Status(slot.Colour, slot.Text);
}

// Stores nothing itself, so the next tick moves on to a slot or, on an empty ring outside Sorvik,
// hides the strip.
void ViretoMSG_Class::Show_Status_Message(const Status_Colour& colour, const QString& text)
{
    Timer.Start_Status_Timer();
    Show({ colour, text });
}

bool ViretoMSG_Class::Contains(const QString& text) const
{
    for (const Slot& slot : Slots)
        if (slot.Text == text)
            return true;
    return false;
}

void ViretoMSG_Class::Add_Status_Message(const Status_Colour& colour, const QString& text)
{
    if (Contains(text))
        return;
    Slots.append({ colour, text });
    Current = int(Slots.size());
    Show_Status_Message(colour, text);
}

void ViretoMSG_Class::Remove_Status_Message(const QString& text)
{
    Timer.Stop_Status_Timer();
    if (Slots.isEmpty())
        return;
    for (qsizetype i = 0; i < Slots.size(); ++i) {
        if (Slots[i].Text == text) {
            Slots.removeAt(i);
            // The search must stop here: Reset_Status_Messages passes the first slot's own text by
            // reference, which is gone after the removal.
            break;
        }
    }
    Show_Next_Status_Message();
}

void ViretoMSG_Class::Show_Next_Status_Message()
{
    Timer.Stop_Status_Timer();
    const int count = Count();
    if (Variant == Program_Variant::Sorvik) {
        // Sorvik's tick only advances; its Control window draws the current slot.
        if (count > 0)
            Current = Current >= count ? 1 : Current + 1;
        Timer.Start_Status_Timer();
        Display.Redraw_Status();
        return;
    }
    if (count > 0) {
        // Current counts from one: with three slots 3 wraps to 1, and a value left too high by a
        // removal wraps as well.
        Current = Current >= count ? 1 : Current + 1;
        Show(Slots[Current - 1]);
        Timer.Start_Status_Timer();
        return;
    }
    Current = 0;
    Panel_Shown = false;
    Display.Hide_Status();
}

void ViretoMSG_Class::Reset_Status_Messages()
{
    while (Count() > 0)
        Remove_Status_Message(Ring().first().Text);
    Show_Next_Status_Message();
}
