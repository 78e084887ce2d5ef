/*
 * Keeps small windows that each show one value, and an owner that holds them in an array indexed
 * by kind. Open builds a window, hooks its callbacks, places it and shows it; Update then passes
 * new texts through Values into the open windows. A close travels from closeEvent through the
 * Closed callback to the owner, which marks the kind as not open, deletes its saved keys and frees
 * the window on a later turn of the event loop. Save and Load carry place and colour between the
 * settings file and the windows, so Load ends in the same Open as a fresh indicator.
 */
#include "ui3d/forms/floating_indicator_3d.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "ui3d/forms/font_apply_3d.h"
#include <QCloseEvent>
#include <QTimer>

Floating_Indicator_3D::Floating_Indicator_3D(int kind, QWidget* parent)
    : Window_3D(QStringLiteral("3D_IND_Option"), QString(), QSize(173, 127), parent)
    , Kind(kind)
{
    Smallest_Size = QSize(IND_3D_Min_Width, IND_3D_Min_Height);
    Make_Closable_3D();
    Vector_Layout& layout = Layout();
    const qreal w = layout.Width(), h = layout.Height();
    // The value takes about the upper 70 percent and the unit the rest. With a layout 100 high,
    // data_h is 64, so the unit starts at 67 and is 100 - 7 - 64 = 29 high.
    const qreal data_h = 0.7 * h - 6;
    Data = new Vector_Label(&layout, QStringLiteral("HudLabel_3D_IND_Data"));
    Data->Set_Bounds(2, 3, w - 6, data_h);
    Data->Set_Alignment(Qt::AlignCenter);
    QFont big = Data->Font();
    big.setPixelSize(36);
    Data->Set_Font(big);
    Dim = new Vector_Label(&layout, QStringLiteral("HudLabel_3D_IND_Dim"));
    Dim->Set_Bounds(0.2 * w, data_h + 3, 0.6 * w, std::max<qreal>(8, h - 7 - data_h));
    Dim->Set_Alignment(Qt::AlignCenter);
    Num = new Vector_Label(&layout, QStringLiteral("HudLabel_3D_IND_Num"), QString::number(kind));
    Num->hide();
    for (Vector_Label* label : { Data, Dim }) {
        label->Set_Hit_Test(true);
        // Colour_Wanted is looked up at the moment of the press, so the owner may set it after
        // construction; while it is unset the press does nothing.
        QObject::connect(label, &Vector_Item::Mouse_Down, label, [this](Qt::MouseButton button, QPointF) {
            if (button == Qt::RightButton && Colour_Wanted)
                Colour_Wanted();
        });
    }
    // Must come after Data and Dim are created, since Set_Colour uses both without a null check.
    Set_Colour(Colour_);
}

void Floating_Indicator_3D::Set_Colour(const QColor& colour)
{
    Colour_ = colour;
    Data->Set_Colour(colour);
    Dim->Set_Colour(colour);
    HUD().Title_Label()->Set_Colour(colour);
}

void Font_3D_Apply_Indicator(Floating_Indicator_3D& window, const Font_3D_Settings& font)
{
    constexpr Font_3D_Parts Family_Style { true, false, true, false };
    for (Vector_Label* label : { window.HUD().Title_Label(), window.Data, window.Dim })
        if (label)
            Font_3D_Apply_To_Text(*label, font, Family_Style);
}

void Floating_Indicator_3D::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first; the window must still exist when Closed returns, so
    // the callback may not delete it directly.
    Window_3D::closeEvent(event);
    if (Closed)
        Closed();
}

void Floating_Indicator_3D::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    const QRect place = Placement().Geometry();
    // Only the side that is too small grows: 90 x 150 becomes 120 x 150. The resize that follows
    // from this call passes the test, so the correction doesn't repeat.
    if (place.width() < IND_3D_Min_Width || place.height() < IND_3D_Min_Height)
        Placement().Set_Geometry(QRect(place.topLeft(), place.size().expandedTo(Smallest_Size)));
}

bool Floating_Indicator_3D::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && Activated)
        Activated();
    return Window_3D::event(event);
}

Floating_Indicators_3D::Floating_Indicators_3D(Indicators_3D_Services& services)
    : Services(services)
{
}

Floating_Indicators_3D::~Floating_Indicators_3D()
{
    // Windows are destroyed along with this object; without their callback they can't reach back
    // into it while its members go.
    for (auto& window : Windows)
        if (window)
            window->Closed = nullptr;
}

Floating_Indicator_3D* Floating_Indicators_3D::Open(int kind, const IND_3D_Saved& saved)
{
    // Kinds count from 1, so slot 0 of the array stays unused. A kind outside the range gives
    // null, and for one that already has a window `saved` is ignored.
    if (kind < 1 || kind > IND_3D_Kinds)
        return nullptr;
    if (Windows[size_t(kind)])
        return Windows[size_t(kind)].get();
    Services.Drop_Stay_On_Top();
    auto window = std::make_unique<Floating_Indicator_3D>(kind);
    // The plain pointer stays usable after the move below, because the array then owns the same
    // object.
    Floating_Indicator_3D* w = window.get();
    Windows[size_t(kind)] = std::move(window);
    Values.Open[size_t(kind)] = true;
    w->Closed = [this, kind] {
        if (Program_Ending)
            return;
        // Deleted later: the close runs inside the window's own event.
        QTimer::singleShot(0, [this, kind] { Forget(kind); });
        // Cleared at once, so that Update and Save skip the window in the time before Forget frees
        // it.
        Values.Open[size_t(kind)] = false;
        Services.Change_Settings_File([kind](Key_File& file) { IND_3D_Delete(file, kind); });
    };
    w->Activated = [this] { Services.Drop_Stay_On_Top(); };
    w->Colour_Wanted = [this, w] {
        const QColor chosen = Services.Pick_Colour(w->Colour());
        if (!chosen.isValid())
            return;
        QColor solid = chosen;
        // Transparency from the dialog is dropped; the indicator's colour is always opaque here.
        solid.setAlpha(0xFF);
        w->Set_Colour(solid);
    };
    const IND_3D_Kind& k = IND_3D_Kind_Of(kind);
    const QString caption = IND_3D_Caption(kind, [this](const QString& key) { return Text(key); });
    w->HUD().Set_Title(caption);
    w->setWindowTitle(caption);
    w->Dim->Set_Text(Text(QString::fromLatin1(k.Unit_Key)));
    w->Data->Set_Text(Values.Text[size_t(kind)]);
    const QRect main = Services.Main_Place();
    // Each missing value has its own fallback. With the main window at (100, 50) and nothing
    // saved, the place starts at (100, 72); a saved width of 80 is raised to 120.
    const QRect place(saved.Bounds[0].value_or(main.left()), saved.Bounds[1].value_or(main.top() + 22),
        std::max(IND_3D_Min_Width, saved.Bounds[2].value_or(w->Design_Size().width())),
        std::max(IND_3D_Min_Height, saved.Bounds[3].value_or(w->Design_Size().height())));
    bool on_screen = false;
    for (const QRect& screen : Services.Screens())
        on_screen = on_screen || screen.intersects(place);
    // Touching one screen is enough to keep the saved place. If it lies off them all, as after a
    // monitor was removed, the window goes to the main window's corner and keeps its size.
    w->Placement().Set_Geometry(on_screen ? place : QRect(main.left(), main.top() + 22, place.width(), place.height()));
    w->Set_Colour(saved.Colour ? QColor::fromRgba(*saved.Colour) : Services.Start_Colour(kind));
    // Runs before show(), so the look and fonts are applied before the window appears.
    Services.Created(*w);
    w->show();
    return w;
}

void Floating_Indicators_3D::Forget(int kind)
{
    // A window that is visible again when the timer fires is kept.
    if (Windows[size_t(kind)] && !Windows[size_t(kind)]->isVisible())
        Windows[size_t(kind)].reset();
}

void Floating_Indicators_3D::Update(const std::array<QString, 10>& indication, int work_state)
{
    // Must come first: the loop copies the texts that this call works out.
    Values.Update(indication, work_state);
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (Windows[size_t(kind)] && Values.Open[size_t(kind)])
            Windows[size_t(kind)]->Data->Set_Text(Values.Text[size_t(kind)]);
}

void Floating_Indicators_3D::Save(Key_File& file) const
{
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind) {
        const Floating_Indicator_3D* w = Windows[size_t(kind)].get();
        // The cast is needed because Placement() is called on a const window; only the geometry is
        // read.
        if (w && Values.Open[size_t(kind)])
            IND_3D_Save(file, kind, const_cast<Floating_Indicator_3D*>(w)->Placement().Geometry(), w->Colour().rgba());
    }
}

void Floating_Indicators_3D::Load(Key_File& file)
{
    for (int kind = 1; kind <= IND_3D_Kinds; ++kind)
        if (const IND_3D_Saved saved = IND_3D_Load(file, kind); saved.Open)
            Open(kind, saved);
}
