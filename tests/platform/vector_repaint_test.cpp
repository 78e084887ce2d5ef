// What a vector window repaints when its items change: a live value costs the place of the item that shows it,
// and a value written again unchanged costs nothing.
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_shapes.h"
#include "platform/forms/vector_window.h"
#include "test_support.h"
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace
{

// Collects the regions the window's surface is painted in.
class Paint_Recorder : public QObject
{
public:
    explicit Paint_Recorder(QWidget& surface) { surface.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
    QRegion Painted;
};

// Everything posted so far (the scene's dirty items, the view's update request, the paint) is handled; no timer
// is involved, so this is the whole of what a change causes.
void Settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A shown window with one item of each kind that shows live values, at the window's design size (no scaling).
struct Repaint_Fixture : ::testing::Test {
    Repaint_Fixture()
    {
        Vector_Layout& layout = Window.Layout();
        Label = new Vector_Label(&layout, QStringLiteral("Label_Value"), QStringLiteral("12.5"));
        Label->Set_Bounds(10, 10, 80, 20);
        Circle = new Vector_Circle(&layout, QStringLiteral("Circle_Mark"));
        Circle->Set_Bounds(150, 60, 14, 14);
        Circle->Set_Fill(Qt::red);
        Line = new Vector_Line(&layout, QStringLiteral("Line_Join"));
        Line->Set_Ends({ 20, 120 }, { 120, 90 });
        Line->Set_Stroke(Qt::yellow, 2);
        Rectangle = new Vector_Rectangle(&layout, QStringLiteral("Rectangle_Bar"));
        Rectangle->Set_Bounds(180, 110, 60, 8);
        Button = new Vector_Button(&layout, QStringLiteral("Button_Set"), QStringLiteral("S"));
        Button->Set_Bounds(200, 10, 40, 18);
        Check = new Vector_Check_Box(&layout, QStringLiteral("CheckBox_View"), QStringLiteral("View"));
        Check->Set_Bounds(10, 40, 100, 16);
        Bar = new Vector_Progress_Bar(&layout, QStringLiteral("ProgressBar_Level"));
        Bar->Set_Bounds(10, 140, 100, 10);
        Drawing = new Vector_Drawing(&layout, QStringLiteral("Image_Trace"));
        Drawing->Set_Bounds(200, 130, 40, 20);
        Recorder = std::make_unique<Paint_Recorder>(*Window.viewport());
        Window.show();
        // The first paint of the whole window, whenever the platform asks for it.
        EXPECT_TRUE(test_support::Wait_Until([this] { return Recorder->Painted.contains(Window.viewport()->rect()); }));
        // The view's first update after the show repaints it whole once more.
        Window.HUD().Set_Title(QStringLiteral("Repaint"));
        Settle();
    }
    // The region painted because of the action alone.
    QRegion Painted_By(const std::function<void()>& action)
    {
        Settle();
        Recorder->Painted = {};
        action();
        Settle();
        return Recorder->Painted;
    }
    QRect Place_Of(const Vector_Item& item) const { return item.mapRectToScene(item.boundingRect()).toAlignedRect(); }

    Vector_Window Window { QStringLiteral("Repaint"), QSize(300, 200), QRectF(10, 30, 280, 160) };
    Vector_Label* Label = nullptr;
    Vector_Circle* Circle = nullptr;
    Vector_Line* Line = nullptr;
    Vector_Rectangle* Rectangle = nullptr;
    Vector_Button* Button = nullptr;
    Vector_Check_Box* Check = nullptr;
    Vector_Progress_Bar* Bar = nullptr;
    Vector_Drawing* Drawing = nullptr;
    std::unique_ptr<Paint_Recorder> Recorder;
};

} // namespace

// A reply writes every value again; most of them are what is shown already.
TEST_F(Repaint_Fixture, ValuesWrittenAgainRepaintNothing)
{
    const std::pair<const char*, std::function<void()>> writes[] = {
        { "label text", [&] { Label->Set_Text(Label->Text()); } },
        { "label font", [&] { Label->Set_Font(Label->Font()); } },
        { "label colour", [&] { Label->Set_Colour(Label->Colour()); } },
        { "label alignment", [&] { Label->Set_Alignment(Qt::AlignLeft | Qt::AlignVCenter); } },
        { "label wrap", [&] { Label->Set_Word_Wrap(false); } },
        { "circle fill", [&] { Circle->Set_Fill(Qt::red); } },
        { "circle place", [&] { Circle->Set_Bounds(150, 60, 14, 14); } },
        { "circle outline", [&] { Circle->Set_Stroke(Circle->Stroke(), 1.0); } },
        { "line ends",
            [&] {
                Line->Set_Ends({ 20, 120 }, { 120, 90 });
            } },
        { "line stroke", [&] { Line->Set_Stroke(Qt::yellow, 2); } },
        { "rectangle corners", [&] { Rectangle->Set_Corner_Radius(0); } },
        { "button text", [&] { Button->Set_Text(QStringLiteral("S")); } },
        { "button colour", [&] { Button->Set_Text_Colour(Button->Text_Colour_Of()); } },
        { "button state", [&] { Button->Set_Pressed(false); } },
        { "check box text", [&] { Check->Set_Text(QStringLiteral("View")); } },
        { "check box font", [&] { Check->Set_Font(Check->Font()); } },
        { "layout scale", [&] { Window.Layout().Set_Scale(1, 1); } },
    };
    for (const auto& [what, write] : writes)
        EXPECT_TRUE(Painted_By(write).isEmpty()) << what;
}

TEST_F(Repaint_Fixture, ANewValueRepaintsOnlyItsItem)
{
    const std::pair<Vector_Item*, std::function<void()>> changes[] = {
        { Label, [&] { Label->Set_Text(QStringLiteral("13.0")); } },
        { Label, [&] { Label->Set_Colour(Qt::cyan); } },
        { Circle, [&] { Circle->Set_Fill(Qt::green); } },
        { Line, [&] { Line->Set_Stroke(Qt::magenta, 2); } },
        { Rectangle, [&] { Rectangle->Set_Fill(Qt::blue); } },
        { Button, [&] { Button->Set_Pressed(true); } },
        { Bar, [&] { Bar->Set_Value(50); } },
        { Drawing, [&] { Drawing->Set_Drawing([](QPainter& p) { p.drawLine(QPointF(0, 0), QPointF(40, 20)); }); } },
    };
    for (const auto& [item, change] : changes) {
        const QRegion painted = Painted_By(change);
        EXPECT_FALSE(painted.isEmpty()) << item->objectName().toStdString();
        // The view adds a margin of two pixels for antialiasing.
        EXPECT_TRUE(Place_Of(*item).adjusted(-3, -3, 3, 3).contains(painted.boundingRect()))
            << item->objectName().toStdString();
    }
    // A moved mark repaints where it was and where it is, nothing between.
    const QRect before = Place_Of(*Circle);
    const QRegion painted = Painted_By([&] { Circle->Set_Position({ 20, 60 }); });
    const QRect after = Place_Of(*Circle);
    EXPECT_TRUE(painted.intersects(before));
    EXPECT_TRUE(painted.intersects(after));
    EXPECT_FALSE(painted.contains(QPoint((before.center().x() + after.center().x()) / 2, before.center().y())));
}

// A hidden window paints nothing, however often its values change.
TEST_F(Repaint_Fixture, AHiddenWindowPaintsNothing)
{
    Window.hide();
    const QRegion painted = Painted_By([&] {
        for (int i = 0; i < 5; ++i) {
            Label->Set_Text(QString::number(i));
            Circle->Set_Position({ 20.0 + i, 60 });
        }
    });
    EXPECT_TRUE(painted.isEmpty());
}

namespace
{

// A window whose body and panels may go into the background layer, with values on them and a label drawn before a
// panel that it overlaps (that panel must stay out of the layer).
struct Layer_Fixture : ::testing::Test {
    Layer_Fixture()
    {
        Vector_Fill fill;
        fill.Style = Vector_Brush_Style::Gradient;
        fill.Gradient = { QColor(20, 40, 90, 210), QColor(10, 10, 30, 230) };
        Window.HUD().Set_Fill(fill);
        Window.HUD().Set_Title(QStringLiteral("Layer"));
        Window.HUD().Set_Size_Grip(true);
        Vector_Layout& layout = Window.Layout();
        Early = new Vector_Label(&layout, QStringLiteral("Label_Early"), QStringLiteral("over the second panel"));
        Early->Set_Bounds(120, 70, 150, 20);
        First = new Vector_Panel(&layout, QStringLiteral("HudPanel_First"));
        First->Set_Bounds(4, 4, 100, 120);
        Value = new Vector_Label(First, QStringLiteral("Label_Value"), QStringLiteral("12.5"));
        Value->Set_Bounds(6, 6, 80, 20);
        Value->Set_Colour(Qt::yellow);
        Mark = new Vector_Circle(First, QStringLiteral("Circle_Mark"));
        Mark->Set_Bounds(30, 60, 14, 14);
        Mark->Set_Fill(QColor(255, 0, 0, 200));
        Second = new Vector_Panel(&layout, QStringLiteral("HudPanel_Second"));
        Second->Set_Bounds(110, 60, 160, 90);
        Window.show();
    }
    // The window as its own repaint draws it, with the layer on or off.
    QImage Painted(bool layer)
    {
        Window.Set_Background_Layer(layer);
        QImage image(Window.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        Window.viewport()->render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    }

    Vector_Window Window { QStringLiteral("Layer"), QSize(300, 200), QRectF(10, 30, 280, 160) };
    Vector_Label* Early = nullptr;
    Vector_Panel* First = nullptr;
    Vector_Label* Value = nullptr;
    Vector_Circle* Mark = nullptr;
    Vector_Panel* Second = nullptr;
};

} // namespace

// The layer copies what the body and the panels draw: every pixel is the one of drawing each item in turn, before
// and after the window's look, a panel's place and the values change.
TEST_F(Layer_Fixture, ALayeredRepaintHasThePixelsOfDrawingEachItem)
{
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "as built", [] {} },
        { "a value", [&] { Value->Set_Text(QStringLiteral("13.75")); } },
        { "a moved mark",
            [&] {
                Mark->Set_Position({ 50, 80 });
            } },
        { "another fill",
            [&] {
                Vector_Fill fill;
                fill.Colour = QColor(60, 20, 20, 180);
                Window.HUD().Set_Fill(fill);
            } },
        { "a moved panel",
            [&] {
                First->Set_Position({ 8, 10 });
            } },
        { "a scaled layout", [&] { Window.resize(420, 260); } },
        { "the overlap gone",
            [&] {
                Early->Set_Position({ 120, 160 });
            } },
    };
    for (const auto& [what, change] : changes) {
        change();
        const QImage plain = Painted(false);
        const QImage layered = Painted(true);
        EXPECT_EQ(layered, plain) << what;
        EXPECT_TRUE(Window.HUD().In_Background_Layer) << what;
        EXPECT_TRUE(First->In_Background_Layer) << what;
    }
    // The second panel joined the layer once the label drawn before it no longer reached into it.
    EXPECT_TRUE(Second->In_Background_Layer);
}

TEST_F(Layer_Fixture, APanelOverlappedByWhatIsDrawnBeforeItDrawsItself)
{
    Painted(true);
    EXPECT_TRUE(First->In_Background_Layer);
    EXPECT_FALSE(Second->In_Background_Layer);
    // Faded, a panel is drawn with its opacity: not from the layer.
    First->setOpacity(0.5);
    EXPECT_EQ(Painted(true), Painted(false));
    Painted(true);
    EXPECT_FALSE(First->In_Background_Layer);
}

// The layer is drawn once and kept while only values change; a new look draws it again.
TEST_F(Layer_Fixture, TheLayerIsKeptUntilTheBackgroundChanges)
{
    Painted(true);
    const int draws = Window.Background_Layer_Draws();
    for (int i = 0; i < 5; ++i) {
        Value->Set_Text(QString::number(i));
        Mark->Set_Position({ 30.0 + i, 60 });
        Painted(true);
    }
    EXPECT_EQ(Window.Background_Layer_Draws(), draws);
    Window.HUD().Set_Size_Grip(false);
    Painted(true);
    EXPECT_EQ(Window.Background_Layer_Draws(), draws + 1);
    // Hidden, the window lets its layer go; shown again, it draws it anew.
    Window.hide();
    Window.show();
    Painted(true);
    EXPECT_EQ(Window.Background_Layer_Draws(), draws + 2);
}

namespace
{

// The window's pixels in `region` from a whole repaint, and nothing elsewhere.
QImage Within(const QImage& whole, const QRegion& region)
{
    QImage image(whole.size(), whole.format());
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), whole);
    return image;
}

// The window's own repaint of `region` alone, as a neighbour's new value asks for it.
QImage Repainted(Vector_Window& window, const QRegion& region)
{
    QImage image(window.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The region's corner goes where it is in the window.
    window.viewport()->render(&image, region.boundingRect().topLeft(), region, QWidget::DrawChildren);
    return image;
}

} // namespace

// A label whose box a repaint touches while its text lies elsewhere leaves its text out; every pixel of the
// repaint is still the one of a whole repaint. Generated windows of overlapping labels (one line, lines of their
// own, wrapped, clipped to their box, scaled by the window) and repaints of parts of them.
TEST(Vector_Label_Repaint, APartOfTheWindowRepaintedHasThePixelsOfTheWholeRepaint)
{
    const unsigned seed = test_support::Run_Seed("VECTOR_REPAINT_SEED", "vector label repaints");
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto number = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const QString words[] = { QStringLiteral("12.5"), QStringLiteral("RPM"), QStringLiteral("Gas time, ms"),
        QStringLiteral("Äpjgy|"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWW"), QStringLiteral("x\ny"),
        QStringLiteral("-0.75 bar"), QStringLiteral("Temperature of the gas") };
    const Qt::Alignment horizontal[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
    const Qt::Alignment vertical[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
    for (int round = 0; round < 6; ++round) {
        Vector_Window window(QStringLiteral("Labels"), QSize(300, 200), QRectF(10, 30, 280, 160));
        std::vector<Vector_Label*> labels;
        for (int i = 0; i < 12; ++i) {
            auto* label = new Vector_Label(
                &window.Layout(), QStringLiteral("Label_%1").arg(i), words[number(0, int(std::size(words)) - 1)]);
            label->Set_Bounds(number(0, 230), number(0, 140), number(8, 120), number(6, 40));
            QFont font = label->Font();
            font.setPixelSize(number(7, 22));
            label->Set_Font(font);
            label->Set_Alignment(horizontal[number(0, 2)] | vertical[number(0, 2)]);
            label->Set_Word_Wrap(number(0, 3) == 0);
            label->Set_Colour(QColor::fromHsv(number(0, 359), 200, 255));
            labels.push_back(label);
        }
        window.resize(number(220, 520), number(150, 380));
        window.show();
        for (int part = 0; part < 12; ++part) {
            QRegion region;
            if (part % 2 == 0) {
                // A label's own place, as its new value repaints it.
                const Vector_Label* label = labels[size_t(number(0, int(labels.size()) - 1))];
                region = label->mapRectToScene(label->boundingRect()).toAlignedRect().adjusted(-2, -2, 2, 2);
            }
            for (int r = number(part % 2, 2); r > 0; --r)
                region += QRect(number(0, window.width()), number(0, window.height()), number(1, 60), number(1, 30));
            region &= window.viewport()->rect();
            // (An empty region would render the whole window.)
            if (region.isEmpty())
                continue;
            // The whole window drawn right before, with nothing handled in between.
            const QImage whole = Repainted(window, QRegion(window.viewport()->rect()));
            const QImage repainted = Repainted(window, region);
            const QImage expected = Within(whole, region);
            if (repainted != expected) {
                int differ = 0;
                QPoint first(-1, -1);
                for (int y = 0; y < expected.height(); ++y)
                    for (int x = 0; x < expected.width(); ++x)
                        if (repainted.pixel(x, y) != expected.pixel(x, y) && ++differ == 1)
                            first = QPoint(x, y);
                FAIL() << "seed " << seed << ", round " << round << ", part " << part << ": " << differ
                       << " pixels differ, the first at " << first.x() << "," << first.y();
            }
        }
    }
}
