/*
 * Covers the 3D fonts in three parts: the queue that spreads font requests over timer ticks, the
 * entries that store a font per language, and the functions that put a font on controls. The queue
 * tests replace the timer with a recording one and collect the applied ids, so ticks happen only
 * when a test asks for them. The storage tests parse and write key files in memory. The apply
 * tests give controls a known font or build a small tree of them, then check which parts of the
 * new font arrived.
 */
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_text_box.h"
#include "recording_event_timer.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/font_apply_3d.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{

using Fake_Timer = Recording_Event_Timer;

struct Font_Queue_Fixture : ::testing::Test {
    // One tick of the timer, if it runs; returns the ids applied in it.
    std::vector<int> Tick()
    {
        // Emptied first, so the result holds this tick's ids and none from an earlier one.
        Applied.clear();
        // A stopped timer does not reach the queue, so an empty result can mean that the timer is
        // off as well as that nothing was due.
        if (Timer.Active)
            Queue.Font_3D_Queue_Tick();
        return Applied;
    }
    Fake_Timer Timer;
    std::vector<int> Applied;
    // Declared last because it takes a reference to Timer and its callback writes to Applied:
    // members are built in this order and destroyed in reverse, so both outlive the queue.
    Font_3D_Queue Queue { Timer, [this](int id) { Applied.push_back(id); } };
};

} // namespace

TEST_F(Font_Queue_Fixture, RepeatedRequestsApplyOnceOneWindowPerTick)
{
    Queue.Font_3D_Queue_Update(2);
    Queue.Font_3D_Queue_Update(4);
    // A repeated id is not added again and keeps its first place, so the order stays 2, 4.
    Queue.Font_3D_Queue_Update(2);
    EXPECT_EQ(Queue.Queued(), (std::vector<int> { 2, 4 }));
    EXPECT_EQ(Tick(), (std::vector<int> { 2 }));
    EXPECT_TRUE(Timer.Active);
    EXPECT_EQ(Tick(), (std::vector<int> { 4 }));
    // The queue is empty: the timer stays off.
    EXPECT_FALSE(Timer.Active);
    EXPECT_TRUE(Tick().empty());
    for (int interval : Timer.Intervals)
        EXPECT_EQ(interval, 10);
}

TEST_F(Font_Queue_Fixture, AllReplacesTheQueueAndAppliesOneToElevenInOneTick)
{
    Queue.Font_3D_Queue_Update(2);
    Queue.Font_3D_Queue_Update(4);
    // Id 0 means all windows: it throws out the waiting 2 and 4 and sits alone in the queue until
    // the tick expands it to 1 to 11. Id 15 is not part of that range and has to be asked for by
    // itself.
    Queue.Font_3D_Queue_Update(0);
    EXPECT_EQ(Queue.Queued(), (std::vector<int> { 0 }));
    EXPECT_EQ(Tick(), (std::vector<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    EXPECT_TRUE(Queue.Queued().empty());
    EXPECT_TRUE(Tick().empty());
}

TEST_F(Font_Queue_Fixture, TheBigButtonAloneAndIdsOutsideTheTable)
{
    Queue.Font_3D_Queue_Update(15);
    Queue.Font_3D_Queue_Update(16);
    Queue.Font_3D_Queue_Update(-1);
    // Ids 16 and -1 are dropped without an error; had they been queued, the timer would still be
    // running after this tick.
    EXPECT_EQ(Tick(), (std::vector<int> { 15 }));
    EXPECT_FALSE(Timer.Active);
}

TEST(Fonts_3D, KeysPerLanguageRoundTripAndSizeIsHeld)
{
    Key_File file(Key_File_Variant::Sorvik);
    // Each line is a key, padding, the value and a closing {}. English has only a size above the
    // range, German a size below it and a colour that is not in "#" form, so their other parts
    // fall back to the defaults.
    file.Key_File_Parse("Russian_N                         Arial {}\r\n"
                        "Russian_S                         14 {}\r\n"
                        "Russian_St                        fsBold fsItalic  {}\r\n"
                        "Russian_Cl                        #FF102030 {}\r\n"
                        "English_S                         200 {}\r\n"
                        "German_S                          2 {}\r\n"
                        "German_Cl                         red {}\r\n");
    const Font_3D_Settings ru = Font_3D_Read(file, QStringLiteral("Russian"));
    EXPECT_EQ(ru.Family, "Arial");
    EXPECT_EQ(ru.Size, 14);
    // Bold counts 1 and italic 2, so the two names together give 3.
    EXPECT_EQ(ru.Style, 3);
    EXPECT_EQ(ru.Colour, 0xFF102030u);
    // A size from the file is held within 6..72; a missing or unreadable value keeps the default.
    const Font_3D_Settings en = Font_3D_Read(file, QStringLiteral("English"));
    EXPECT_EQ(en.Size, 72);
    EXPECT_EQ(en.Family, Font_3D_Settings().Family);
    const Font_3D_Settings de = Font_3D_Read(file, QStringLiteral("German"));
    EXPECT_EQ(de.Size, 6);
    EXPECT_EQ(de.Colour, Font_3D_Settings().Colour);

    Key_File out(Key_File_Variant::Sorvik);
    Font_3D_Write(out, QStringLiteral("Russian"), ru);
    const QByteArray text = out.Key_File_Text();
    EXPECT_TRUE(text.contains("Russian_Cl                        #FF102030")) << text.toStdString();
    EXPECT_TRUE(text.contains("Russian_St                        fsBold fsItalic")) << text.toStdString();
    // The written text goes through a fresh file, so the comparison below covers the text format
    // and not just values kept in memory.
    Key_File back(Key_File_Variant::Sorvik);
    back.Key_File_Parse(text);
    const Font_3D_Settings again = Font_3D_Read(back, QStringLiteral("Russian"));
    EXPECT_EQ(again.Family, ru.Family);
    EXPECT_EQ(again.Size, ru.Size);
    EXPECT_EQ(again.Style, ru.Style);
    EXPECT_EQ(again.Colour, ru.Colour);
}

TEST(Fonts_3D, EachSwitchChangesOnlyItsPart)
{
    Font_3D_Settings font;
    font.Family = QStringLiteral("Courier");
    font.Size = 17;
    // Bold and underline without italic (2), so the italic check below catches a wrongly mapped
    // bit.
    font.Style = 1 | 4;
    font.Colour = 0xFF00FF00;
    // The start font and colour differ from the new ones in every part, which makes both a missed
    // change and an unwanted one visible.
    QFont start;
    start.setFamily(QStringLiteral("Serif"));
    start.setPixelSize(9);
    const QColor start_colour(0x12, 0x34, 0x56);
    // Four cases turn on a single switch each and the last turns on all of them.
    const Font_3D_Parts cases[] = { { true, false, false, false }, { false, true, false, false },
        { false, false, true, false }, { false, false, false, true }, { true, true, true, true } };
    for (const Font_3D_Parts& p : cases) {
        // New controls for each case, so nothing applied by an earlier one carries over.
        Vector_Label label(nullptr, QStringLiteral("L"));
        label.Set_Font(start);
        label.Set_Colour(start_colour);
        Vector_Button button(nullptr, QStringLiteral("B"));
        button.Set_Font(start);
        button.Set_Text_Colour(start_colour);
        Font_3D_Apply_To_Text(label, font, p);
        Font_3D_Apply_To_Button(button, font, p);
        // Adds the four switches to a failure message, which tells the cases of the loop apart.
        SCOPED_TRACE(testing::Message() << p.Family << p.Size << p.Style << p.Colour);
        for (const QFont& f : { label.Font(), button.Font() }) {
            EXPECT_EQ(f.family(), p.Family ? "Courier" : "Serif");
            EXPECT_EQ(f.pixelSize(), p.Size ? 17 : 9);
            EXPECT_EQ(f.bold(), p.Style);
            EXPECT_EQ(f.underline(), p.Style);
            EXPECT_FALSE(f.italic());
        }
        EXPECT_EQ(label.Colour().rgba(), p.Colour ? 0xFF00FF00u : start_colour.rgba());
        EXPECT_EQ(button.Text_Colour_Of().rgba(), p.Colour ? 0xFF00FF00u : start_colour.rgba());
    }
}

TEST(Fonts_3D, ApplyBelowTakesTheExceptionsParts)
{
    Vector_Item root(nullptr, QStringLiteral("Root"));
    auto* plain = new Vector_Label(&root, QStringLiteral("Plain"));
    auto* colour_only = new Vector_Button(&root, QStringLiteral("Colour_Only"));
    // Two levels below the root, so the walk has to go down through the panel and not stop at
    // direct children.
    auto* deep = new Vector_Label(new Vector_Item(&root, QStringLiteral("Panel")), QStringLiteral("Deep"));
    Font_3D_Settings font;
    font.Family = QStringLiteral("Courier");
    font.Colour = 0xFFABCDEF;
    // The exception is found by the control's name and replaces the general parts for it: this
    // button takes the colour but keeps its own family.
    Font_3D_Apply_Below(root, font, Font_3D_All, { { "Colour_Only", { false, false, false, true } } });
    EXPECT_EQ(plain->Font().family(), "Courier");
    EXPECT_EQ(deep->Font().family(), "Courier");
    EXPECT_EQ(deep->Colour().rgba(), 0xFFABCDEFu);
    EXPECT_NE(colour_only->Font().family(), "Courier");
    EXPECT_EQ(colour_only->Text_Colour_Of().rgba(), 0xFFABCDEFu);
}

// Every kind of control with a text takes the font: boxes, radio buttons, lists, group frames, text boxes, memos.
TEST(Fonts_3D, ApplyBelowReachesEveryKindOfTextControl)
{
    Vector_Item root(nullptr, QStringLiteral("Root"));
    auto* box = new Vector_Check_Box(&root, QStringLiteral("Box"), QStringLiteral("Idle"));
    auto* radio = new Vector_Radio_Button(&root, QStringLiteral("Radio"), QStringLiteral("One"));
    auto* combo = new Vector_Combo_Box(&root, QStringLiteral("Combo"));
    auto* group = new Vector_Group_Box(&root, QStringLiteral("Group"), QStringLiteral("Group"));
    auto* text = new Vector_Text_Box(&root, QStringLiteral("Text"));
    auto* memo = new Vector_Memo(&root, QStringLiteral("Memo"));
    Font_3D_Settings font;
    font.Family = QStringLiteral("Courier");
    font.Size = 17;
    font.Style = 1;
    font.Colour = 0xFF102030;
    // Without an exceptions list, all four parts go to each control below the root.
    Font_3D_Apply_Below(root, font, Font_3D_All);
    // Takes the font and colour as plain values, so one check serves control classes of different
    // types; the trace names the control that failed.
    const auto check = [&](const QFont& f, const QColor& colour, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(f.family(), "Courier");
        EXPECT_EQ(f.pixelSize(), 17);
        EXPECT_TRUE(f.bold());
        EXPECT_EQ(colour.rgba(), 0xFF102030u);
    };
    check(box->Font(), box->Text_Colour_Of(), "check box");
    check(radio->Font(), radio->Text_Colour_Of(), "radio button");
    check(combo->Font(), combo->Text_Colour_Of(), "combo box");
    check(group->Font(), group->Text_Colour_Of(), "group box");
    check(text->Font(), text->Text_Colour_Of(), "text box");
    check(memo->Font(), memo->Text_Colour_Of(), "memo");
}
