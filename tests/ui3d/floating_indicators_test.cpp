/*
 * Covers the floating value windows at three levels: the table that takes ten texts and keeps one
 * per open kind, the key file entries that remember a window, and the windows themselves. The
 * first tests need no window and work on the values, captions, entries and colours directly. The
 * window tests put Floating_Indicators_3D on a services object whose fields are set before a
 * window opens or loads, then read back labels, placement, colour and the rendered picture.
 * Closing a window also edits the key file in services.File, so that pointer is set before the
 * close.
 */
#include "link/live_state.h"
#include "quiet_indicator_services.h"
#include "ui3d/floating_indicators.h"
#include <gtest/gtest.h>

// Kinds 10 and 11 both read slot 9 of the input; the work state passed to Update decides which of
// them is refreshed and which keeps its old text.
TEST(Floating_Indicators, PetrolKindsHoldByWorkState)
{
    IND_3D_Values v;
    // Kind 2 is left closed on purpose: its slot is filled later and its text must still be empty.
    v.Open[1] = v.Open[10] = v.Open[11] = true;
    std::array<QString, 10> indication;
    indication[1] = "2400";
    indication[9] = "3.45";
    v.Update(indication, 1); // petrol
    EXPECT_EQ(v.Text[1], "2400");
    EXPECT_EQ(v.Text[10], "3.45");
    EXPECT_EQ(v.Text[11], "");
    indication[9] = "4.10";
    v.Update(indication, Work_State_Gas);
    EXPECT_EQ(v.Text[10], "3.45") << "kind 10 holds while on gas";
    EXPECT_EQ(v.Text[11], "4.10");
    indication[9] = "3.60";
    indication[2] = "13.8";
    v.Update(indication, 1);
    EXPECT_EQ(v.Text[11], "4.10") << "kind 11 holds while on petrol";
    EXPECT_EQ(v.Text[10], "3.60");
    EXPECT_EQ(v.Text[2], "") << "a closed kind takes nothing";
}

TEST(Floating_Indicators, CaptionsJoinTheTwoNamesOfThePetrolKinds)
{
    // Stands in for the language lookup by returning what follows the last underscore, so a key
    // such as Label_CLB_3D_RPM gives "RPM".
    const auto text = [](const QString& key) { return key.section('_', -1); };
    for (auto [kind, caption] :
        { std::pair { 1, "RPM" }, { 9, "Petrol" }, { 10, "Petrol / Petrol" }, { 11, "Petrol / Gas" } })
        EXPECT_EQ(IND_3D_Caption(kind, text), caption) << kind;
    EXPECT_STREQ(IND_3D_Kind_Of(3).Colour_Item, "Color_3D_OSC_TempInside");
    EXPECT_STREQ(IND_3D_Kind_Of(4).Unit_Key, "Dim_Bar_Long");
}

TEST(Floating_Indicators, SixKeysWrittenReadAndDeletedAtOnce)
{
    Key_File file(Key_File_Variant::Sorvik);
    // The unrelated entry sits at index 0, hence the mid(1) below, and it must survive the delete.
    file.Key_File_Parse("Other = 1\r\n");
    IND_3D_Save(file, 7, QRect(30, 40, 180, 130), 0xFF11AA22);
    EXPECT_EQ(file.Key_File_Keys.mid(1),
        (QList<QByteArray> { "Form_3D_IND_Flag_7", "Form_3D_IND_Left_7", "Form_3D_IND_Top_7", "Form_3D_IND_Width_7",
            "Form_3D_IND_Height_7", "Form_3D_IND_Color_7" }));
    EXPECT_EQ(file.Key_File_Values.mid(1), (QList<QByteArray> { "True", "30", "40", "180", "130", "#FF11AA22" }));
    const IND_3D_Saved saved = IND_3D_Load(file, 7);
    EXPECT_TRUE(saved.Open);
    // Bounds runs left, top, width, height, so index 2 is the width.
    EXPECT_EQ(saved.Bounds[2], 180);
    EXPECT_EQ(saved.Colour, 0xFF11AA22u);
    // A kind without entries reads as closed.
    EXPECT_FALSE(IND_3D_Load(file, 8).Open);
    IND_3D_Delete(file, 7);
    EXPECT_EQ(file.Key_File_Keys.size(), 1);
    EXPECT_TRUE(file.Key_File_Find("Other"));
}

TEST(Floating_Indicators, ColourTexts)
{
    // Eight digits carry the alpha first; six digits get an opaque alpha, so "#123456" becomes
    // 0xFF123456. A missing "#", a digit that is not hexadecimal, four digits or an empty text
    // give no colour.
    for (auto [text, colour] : { std::pair<QByteArray, std::optional<uint32_t>> { "#FF00FF00", 0xFF00FF00u },
             { "#80123456", 0x80123456u }, { "#123456", 0xFF123456u }, { "FF00FF00", std::nullopt },
             { "#GG00FF00", std::nullopt }, { "#1234", std::nullopt }, { "", std::nullopt } })
        EXPECT_EQ(IND_3D_Parse_Colour(text), colour) << text.constData();
    // Leading zeros are written out, which keeps the text at the eight digits the parser reads as
    // alpha plus colour.
    EXPECT_EQ(IND_3D_Colour_Text(0x0000000F), "#0000000F");
}

#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "ui3d/fonts_3d.h"
#include "ui3d/forms/floating_indicator_3d.h"
#include <QCoreApplication>

TEST(Floating_Indicators_3D, OneWindowPerKindForgottenAtOnceWhenClosed)
{
    Quiet_Indicator_Services services;
    Floating_Indicators_3D indicators(services);
    Key_File file(Key_File_Variant::Sorvik);
    IND_3D_Save(file, 1, QRect(5, 6, 150, 110), 0xFF00FF00);
    // Kind 2 has entries but is never opened here, which shows that closing kind 1 removes no
    // others.
    IND_3D_Save(file, 2, QRect(5, 6, 150, 110), 0xFF00FF00);
    services.File = &file;
    services.First_Colour = QColor(1, 2, 3);
    Floating_Indicator_3D* rpm = indicators.Open(1);
    ASSERT_NE(rpm, nullptr);
    EXPECT_EQ(indicators.Open(1), rpm) << "one window per kind";
    EXPECT_EQ(services.Drops, 1);
    // Open takes the colour from First_Colour even though the file holds green for kind 1; the
    // saved colour comes back through Load.
    EXPECT_EQ(rpm->Colour(), QColor(1, 2, 3));
    EXPECT_EQ(rpm->Num->Text(), "1");
    EXPECT_GE(rpm->Smallest_Size.width(), 120);
    EXPECT_GE(rpm->Smallest_Size.height(), 100);

    std::array<QString, 10> texts;
    texts[1] = "2400";
    indicators.Update(texts, 1);
    EXPECT_EQ(rpm->Data->Text(), "2400");

    // The entries are gone as soon as close() returns, while the window is looked up again only
    // after the events have run. The rpm pointer is not used past that point.
    rpm->close();
    EXPECT_EQ(file.Key_File_Keys.size(), 6) << "kind 1's six keys went at once, kind 2's stay";
    EXPECT_TRUE(IND_3D_Load(file, 2).Open);
    QCoreApplication::processEvents();
    EXPECT_EQ(indicators.Window(1), nullptr);
    EXPECT_NE(indicators.Open(1), nullptr) << "a later open makes a new window";
}

TEST(Floating_Indicators_3D, ReopensAtItsSavedPlaceAndColour)
{
    Quiet_Indicator_Services services;
    services.Main = QRect(100, 100, 600, 400);
    Floating_Indicators_3D indicators(services);
    Key_File file(Key_File_Variant::Sorvik);
    IND_3D_Save(file, 4, QRect(30, 40, 200, 150), 0xFF123456);
    // Fails on both counts: the corner lies far outside the screens and 60 x 50 is under the
    // smallest size.
    IND_3D_Save(file, 5, QRect(9000, 9000, 60, 50), 0xFF654321);
    indicators.Load(file);
    ASSERT_NE(indicators.Window(4), nullptr);
    EXPECT_EQ(indicators.Window(4)->Placement().Geometry(), QRect(30, 40, 200, 150));
    EXPECT_EQ(indicators.Window(4)->Colour(), QColor::fromRgba(0xFF123456));
    ASSERT_NE(indicators.Window(5), nullptr);
    // The corner becomes the main window's left edge and 22 below its top, 100 and 100 + 22, and
    // the size grows to 120 x 100.
    EXPECT_EQ(indicators.Window(5)->Placement().Geometry(), QRect(100, 122, 120, 100))
        << "off every screen: over the main window, held at the smallest size";
    EXPECT_EQ(indicators.Window(1), nullptr);
    Key_File out(Key_File_Variant::Sorvik);
    indicators.Save(out);
    // Two open windows with six keys each.
    EXPECT_EQ(out.Key_File_Keys.size(), 12);
}

// With VIRETO_SCREENSHOT_DIR set the picture is kept there for a person to look at.
TEST(Floating_Indicators_3D, ValueFillsTheWindowInItsColour)
{
    Quiet_Indicator_Services services;
    services.Texts.insert(QStringLiteral("Label_CLB_3D_RPM"), QStringLiteral("RPM"));
    services.Texts.insert(QString::fromLatin1(IND_3D_Kind_Of(1).Unit_Key), QStringLiteral("rpm"));
    Floating_Indicators_3D indicators(services);
    Floating_Indicator_3D* w = indicators.Open(1);
    ASSERT_NE(w, nullptr);
    std::array<QString, 10> texts;
    texts[1] = "2400";
    indicators.Update(texts, 1);
    w->Set_Colour(QColor(0, 255, 0));
    const QImage image = w->Render();
    int green = 0;
    // Counts strongly green pixels only: the red limit keeps white or pale pixels out, and the
    // green limit drops the darker blended edges of the digits.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            green += QColor(image.pixel(x, y)).green() > 200 && QColor(image.pixel(x, y)).red() < 60;
    EXPECT_GT(green, 150) << "the large digits";
    if (const QString keep = qEnvironmentVariable("VIRETO_SCREENSHOT_DIR"); !keep.isEmpty())
        image.save(keep + QStringLiteral("/indicator.png"));
}

TEST(Floating_Indicators_3D, TheThreeDFontGivesFamilyAndStyleButTheDigitsKeepTheirSizeAndColour)
{
    Quiet_Indicator_Services services;
    Floating_Indicators_3D indicators(services);
    Floating_Indicator_3D* w = indicators.Open(2);
    ASSERT_NE(w, nullptr);
    w->Set_Colour(QColor(0, 200, 0));
    Font_3D_Settings font;
    font.Family = QStringLiteral("Courier");
    font.Size = 14;
    font.Style = 1 | 2; // bold, italic
    // Red differs from the window's green, so a colour taken over from the font would show in the
    // labels.
    font.Colour = 0xFFFF0000;
    Font_3D_Apply_Indicator(*w, font);
    for (Vector_Label* label : { w->HUD().Title_Label(), w->Data, w->Dim }) {
        EXPECT_EQ(label->Font().family(), "Courier") << label->objectName().toStdString();
        EXPECT_TRUE(label->Font().bold());
        EXPECT_TRUE(label->Font().italic());
        EXPECT_EQ(label->Colour(), QColor(0, 200, 0)) << label->objectName().toStdString();
    }
    // The font asks for 14, but the digits stay at 36.
    EXPECT_EQ(w->Data->Font().pixelSize(), 36);
}

TEST(Floating_Indicators_3D, AWindowMadeSmallerThanOneHundredTwentyByOneHundredIsHeldThere)
{
    Quiet_Indicator_Services services;
    services.Main = QRect(100, 100, 600, 400);
    Floating_Indicators_3D indicators(services);
    Floating_Indicator_3D* w = indicators.Open(3);
    ASSERT_NE(w, nullptr);
    const QPoint corner = w->Placement().Geometry().topLeft();
    // By the size grip.
    emit w->HUD().Grip_Drag_Started(QPoint(300, 300));
    // The size follows the pointer's distance from where the drag started: 173 x 127 less 40 and
    // 20 gives 133 x 107, still above the limit.
    emit w->HUD().Grip_Dragged(QPoint(300 - 40, 300 - 20));
    EXPECT_EQ(w->Placement().Geometry().size(), QSize(173 - 40, 127 - 20));
    // This would ask for 173 - 300 by 127 - 300, both negative; the size stops at 120 x 100 and
    // the top left corner stays put.
    emit w->HUD().Grip_Dragged(QPoint(0, 0));
    EXPECT_EQ(w->Placement().Geometry(), QRect(corner, QSize(120, 100)));
    // By any other resize.
    for (auto [asked, held] : { std::pair { QSize(60, 50), QSize(120, 100) }, { QSize(119, 300), QSize(120, 300) },
             { QSize(200, 99), QSize(200, 100) } }) {
        // Width and height are held separately: 119 x 300 changes only in width, 200 x 99 only in
        // height.
        w->Placement().Set_Geometry(QRect(corner, asked));
        // Several passes let a correction that arrives through the event queue take effect before
        // the size is read.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(w->Placement().Geometry().size(), held) << asked.width() << "x" << asked.height();
    }
}
