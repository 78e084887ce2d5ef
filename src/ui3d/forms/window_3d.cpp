/*
 * Gives the 3D windows their common frame, closing and show step, and builds the oscilloscope and
 * indicator option windows on it. Layout_3D derives the area for the controls from the design
 * size, both at construction and when Set_Design_Size_3D changes that size. Show, resize and move
 * events go to the base class first and then to an optional callback, while an activation is
 * reported before the base class handles it.
 */
#include "ui3d/forms/window_3d.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "ui3d/forms/title_buttons_3d.h"
#include "ui3d/indic_docking.h"
#include <QEvent>
#include <QKeyEvent>

namespace
{
// The layout inside the HUD of a 3D window of a design size.
QRectF Layout_3D(QSize design_size)
{
    // Leaves 4 pixels at the left, right and bottom inside the margins, and 2 below the title: the
    // height loses 2 + 4 = 6 besides the title.
    return QRectF(HUD_Margins_3D.left() + 4, HUD_Margins_3D.top() + Vector_HUD_Window::Title_Height + 2,
        design_size.width() - HUD_Margins_3D.left() - HUD_Margins_3D.right() - 8,
        design_size.height() - HUD_Margins_3D.top() - HUD_Margins_3D.bottom() - Vector_HUD_Window::Title_Height - 6);
}
} // namespace

Window_3D::Window_3D(const QString& name, const QString& caption, QSize design_size, QWidget* parent)
    : Vector_Window(name, design_size, Layout_3D(design_size), HUD_Margins_3D, parent)
{
    setWindowTitle(caption);
    HUD().Set_Title(caption);
    setAttribute(Qt::WA_QuitOnClose, false);
}

void Window_3D::Make_Closable_3D()
{
    HUD().Set_Close_Button(true);
    // The unique connection keeps a second call from connecting the button twice.
    connect(&HUD(), &Vector_HUD_Window::Close_Clicked, this, &QWidget::close, Qt::UniqueConnection);
    Close_On_Escape = true;
}

void Window_3D::keyPressEvent(QKeyEvent* event)
{
    // Accepting the key while a modal window blocks this one keeps it from going on to the parent
    // widget.
    if (Blocked_By_Modal()) {
        event->accept();
        return;
    }
    if (Close_On_Escape && event->key() == Qt::Key_Escape) {
        // Key_Preview sees Esc first, and the window stays open if it returns true. Esc is used up
        // either way.
        if (!Key_Preview || !Key_Preview(event->key(), event->modifiers()))
            close();
        event->accept();
        return;
    }
    Vector_Window::keyPressEvent(event);
}

void Window_3D::showEvent(QShowEvent* event)
{
    Vector_Window::showEvent(event);
    if (Shown)
        Shown();
}

Vector_Label* Add_Label_3D(QGraphicsItem* parent, const char* name, const QString& text, qreal x, qreal y, qreal w,
    qreal h, Qt::Alignment align)
{
    auto* label = new Vector_Label(parent, QString::fromLatin1(name), text);
    label->Set_Bounds(x, y, w, h);
    label->Set_Alignment(align);
    // Only the pixel size changes; the label keeps the rest of its font.
    QFont font = label->Font();
    font.setPixelSize(10);
    label->Set_Font(font);
    return label;
}

TForm_3D_OSC::TForm_3D_OSC(QWidget* parent)
    : Window_3D(QStringLiteral("3D_OSC"), QStringLiteral("Oscilloscope"), QSize(638, 569), parent)
{
    Make_Closable_3D();
    Maximise = std::make_unique<Title_Button_3D>(
        HUD(), QStringLiteral("Circle_3D_OSC_Maximise"), Title_Button_3D::Kind::Maximise, [this] {
            if (Maximise_Pressed)
                Maximise_Pressed();
        });
    // A new maximise button shows neither look, so one is chosen here.
    Maximise->Set_Look(false);
    // Place takes HUD coordinates, so the margins come off the window's. At a width of 638 the
    // circle starts at window x 583.
    Maximise->Place(QPointF(width() - 55 - HUD_Margins().left(), 15 - HUD_Margins().top()));
}

// The button's items live in the scene, which goes with the window.
TForm_3D_OSC::~TForm_3D_OSC()
{
    // The destructor stands here because the header only declares Title_Button_3D, and unique_ptr
    // needs the full type to delete it.
    Maximise.reset();
}

void TForm_3D_OSC::resizeEvent(QResizeEvent* event)
{
    Window_3D::resizeEvent(event);
    Maximise->Place(QPointF(width() - 55 - HUD_Margins().left(), 15 - HUD_Margins().top()));
    if (Resized)
        Resized();
}

void TForm_3D_OSC::moveEvent(QMoveEvent* event)
{
    Window_3D::moveEvent(event);
    if (Moved)
        Moved();
}

bool TForm_3D_OSC::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && Activated)
        Activated();
    return Window_3D::event(event);
}

TForm_3D_IND_Option::TForm_3D_IND_Option(QWidget* parent)
    : Window_3D(QStringLiteral("3D_IND_Option"), QStringLiteral("Indicators"), QSize(320, 240), parent)
{
}

void Window_3D::Set_Design_Size_3D(QSize design_size)
{
    // With an unchanged design size the window also keeps its present size, even if it was resized
    // since.
    if (design_size == Design_Size())
        return;
    Set_Design(design_size, Layout_3D(design_size));
    resize(design_size);
}
