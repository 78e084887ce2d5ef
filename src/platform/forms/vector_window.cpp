#include "platform/forms/vector_window.h"
#include <QApplication>
#include <QKeyEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <algorithm>

namespace
{

// Marks the widgets of a vector window that its see-through rule is for.
constexpr const char* Vector_Surface_Property = "Vector_Surface";

// The window itself: geometry and the stay-on-top flag of the top-level widget.
class Widget_Placement : public Vector_Window_Placement
{
public:
    explicit Widget_Placement(QWidget& widget)
        : Widget(widget)
    {
    }
    QRect Geometry() const override { return Widget.geometry(); }
    void Set_Geometry(const QRect& geometry) override { Widget.setGeometry(geometry); }
    bool Stay_On_Top() const override { return Widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint); }
    void Set_Stay_On_Top(bool on) override
    {
        if (on == Stay_On_Top())
            return;
        // Changing a flag hides a shown window; it comes back where it was.
        const bool shown = Widget.isVisible();
        const QRect place = Widget.geometry();
        Widget.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) {
            Widget.setGeometry(place);
            Widget.show();
        }
    }

private:
    QWidget& Widget;
};

// Where an item and everything on it may draw, in scene coordinates.
QRectF Subtree_Rect(const QGraphicsItem& item)
{
    return item.sceneBoundingRect() | item.mapRectToScene(item.childrenBoundingRect());
}

// A plain background drawn as it stands: seen, not faded, not behind its parent, not clipped by its parent.
bool Layer_Candidate(const Vector_Item& item)
{
    const QGraphicsItem* parent = item.parentItem();
    return item.Plain_Background() && item.isVisible() && item.effectiveOpacity() == 1.0
        && !(item.flags() & QGraphicsItem::ItemStacksBehindParent)
        && !(parent && (parent->flags() & QGraphicsItem::ItemClipsChildrenToShape));
}

} // namespace

QPointF Vector_Layout_Scale(QSizeF design_window, QSizeF design_layout, QSizeF window)
{
    constexpr qreal Smallest = 0.05;
    auto axis = [&](qreal design_w, qreal layout_w, qreal now_w) {
        if (layout_w <= 0)
            return 1.0;
        const qreal margin = std::max<qreal>(0, design_w - layout_w);
        return std::max(Smallest, (now_w - margin) / layout_w);
    };
    return QPointF(axis(design_window.width(), design_layout.width(), window.width()),
        axis(design_window.height(), design_layout.height(), window.height()));
}

Vector_Window::Vector_Window(
    const QString& name, QSize design_size, QRectF design_layout, QMargins hud_margins, QWidget* parent)
    : QGraphicsView(parent)
    , Design_Size_(design_size)
    , Design_Layout_(design_layout)
    , HUD_Margins_(hud_margins)
{
    setObjectName(name);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The windows float beside each other and the fitter works in one while pointing at another: a hint shows
    // whichever of them is active (a disabled button says why).
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Only the view and its viewport are see-through. A sheet cascades into every child widget, dialogs and
    // question boxes opened over this window included, so its rule names this window's own surface and nothing
    // else: a dialog keeps the program's dialog look whatever window opened it. The hints are windows of their
    // own over this one: they keep a plain opaque look.
    setProperty(Vector_Surface_Property, true);
    viewport()->setProperty(Vector_Surface_Property, true);
    setStyleSheet(QStringLiteral("*[%1=\"true\"] { background: transparent; border: none } "
                                 "QToolTip { background: #FFFFE1; color: black; border: 1px solid #808080; "
                                 "padding: 2px }")
                      .arg(QLatin1String(Vector_Surface_Property)));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Live values move items many times a second; a scene of a few hundred items finds the ones under the
    // pointer as fast without a spatial index, which every move would otherwise update.
    Scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(&Scene);

    Hud = new Vector_HUD_Window(nullptr, QStringLiteral("HudWindow_") + name);
    Scene.addItem(Hud);
    Layout_ = new Vector_Layout(Hud, QStringLiteral("Layout_") + name);
    Layout_->Set_Bounds(design_layout.x() - hud_margins.left(), design_layout.y() - hud_margins.top(),
        design_layout.width(), design_layout.height());
    connect(Hud, &Vector_HUD_Window::Title_Drag_Started, this, &Vector_Window::Start_Move);
    connect(Hud, &Vector_HUD_Window::Title_Dragged, this, &Vector_Window::Move_To);
    connect(Hud, &Vector_HUD_Window::Title_Drag_Ended, this, [this] {
        if (Drag_Ended)
            Drag_Ended();
    });
    connect(Hud, &Vector_HUD_Window::Grip_Drag_Started, this, &Vector_Window::Start_Resize);
    connect(Hud, &Vector_HUD_Window::Grip_Dragged, this, &Vector_Window::Resize_To);

    Placement_ = std::make_unique<Widget_Placement>(*this);
    resize(design_size);
    Fit_Scene();
}

Vector_Window::~Vector_Window()
{
    // The items go before the scene's own teardown, while their signals still reach a whole window.
    Scene.clear();
}

void Vector_Window::Set_Placement(std::unique_ptr<Vector_Window_Placement> placement)
{
    Placement_ = std::move(placement);
}

QRect Vector_Window::HUD_Rect() const
{
    return rect().marginsRemoved(HUD_Margins_);
}

void Vector_Window::Set_Design(QSize design_size, QRectF design_layout)
{
    Design_Size_ = design_size;
    Design_Layout_ = design_layout;
    Layout_->Set_Bounds(design_layout.x() - HUD_Margins_.left(), design_layout.y() - HUD_Margins_.top(),
        design_layout.width(), design_layout.height());
    Fit_Scene();
}

void Vector_Window::Fit_Scene()
{
    const QSizeF now = size();
    const QRect hud = HUD_Rect();
    Hud->Set_Position(hud.topLeft());
    Hud->Set_Size(hud.size());
    // The margin shows nothing, and clicks there reach the window below.
    if (!HUD_Margins_.isNull())
        setMask(QRegion(hud));
    const QPointF scale = Vector_Layout_Scale(Design_Size_, Design_Layout_.size(), now);
    Layout_->Set_Scale(scale.x(), scale.y());
    Scene.setSceneRect(QRectF(QPointF(0, 0), now));
}

void Vector_Window::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    Fit_Scene();
}

bool Vector_Window::Blocked_By_Modal() const
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal && modal != window();
}

void Vector_Window::keyPressEvent(QKeyEvent* event)
{
    if (Blocked_By_Modal()) {
        event->accept();
        return;
    }
    if (Key_Preview && Key_Preview(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}

void Vector_Window::Start_Move(QPoint screen_position)
{
    Grab_Offset = screen_position - Placement_->Geometry().topLeft();
}

void Vector_Window::Move_To(QPoint screen_position)
{
    QRect proposed = Placement_->Geometry();
    proposed.moveTopLeft(screen_position - Grab_Offset);
    if (Snap)
        proposed = Snap(proposed);
    Placement_->Set_Geometry(proposed);
}

void Vector_Window::Start_Resize(QPoint screen_position)
{
    Resize_Start_Pointer = screen_position;
    Resize_Start_Size = Placement_->Geometry().size();
}

void Vector_Window::Resize_To(QPoint screen_position)
{
    const QPoint moved = screen_position - Resize_Start_Pointer;
    QRect geometry = Placement_->Geometry();
    geometry.setSize((Resize_Start_Size + QSize(moved.x(), moved.y())).expandedTo(Smallest_Size));
    Placement_->Set_Geometry(geometry);
}

std::vector<Vector_Window::Layer_Entry> Vector_Window::Background_Entries() const
{
    std::vector<Layer_Entry> entries;
    // The layer is copied pixel for pixel into the window: only while the view shows the scene unscaled.
    if (!Layer_On || !viewportTransform().isIdentity() || devicePixelRatio() != 1 || !Layer_Candidate(*Hud))
        return entries;
    // The body is drawn first of all; a panel on the layout follows it into the layer when nothing drawn before
    // the panel can reach into its place.
    entries.push_back({ Hud, Hud->sceneTransform(), Hud->Size(), Hud->Look_Version() });
    if (!Layout_->isVisible() || (Hud->flags() & QGraphicsItem::ItemClipsChildrenToShape))
        return entries;
    std::vector<QRectF> drawn;
    for (QGraphicsItem* child : Hud->childItems()) {
        if (child == Layout_)
            break;
        if (child->isVisible())
            drawn.push_back(Subtree_Rect(*child));
    }
    for (QGraphicsItem* child : Layout_->childItems()) {
        if (!child->isVisible())
            continue;
        auto* item = dynamic_cast<Vector_Item*>(child);
        const QRectF place = child->sceneBoundingRect();
        const bool clear
            = std::none_of(drawn.begin(), drawn.end(), [&](const QRectF& r) { return r.intersects(place); });
        if (item && clear && Layer_Candidate(*item)) {
            entries.push_back({ item, item->sceneTransform(), item->Size(), item->Look_Version() });
            if (!child->childItems().isEmpty())
                drawn.push_back(child->mapRectToScene(child->childrenBoundingRect()));
        } else {
            drawn.push_back(Subtree_Rect(*child));
        }
    }
    return entries;
}

void Vector_Window::Update_Background_Layer()
{
    std::vector<Layer_Entry> entries = Background_Entries();
    const QSize size = viewport()->size();
    if (entries != Layer_Items || (!entries.empty() && Layer.size() != size)) {
        Layer_Items = std::move(entries);
        Layer = QImage();
        if (!Layer_Items.empty()) {
            Layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
            Layer.fill(Qt::transparent);
            QPainter painter(&Layer);
            painter.setRenderHints(renderHints());
            QStyleOptionGraphicsItem option;
            for (const Layer_Entry& entry : Layer_Items) {
                painter.setWorldTransform(entry.Transform);
                option.exposedRect = entry.Item->boundingRect();
                // No widget: the item draws itself whatever its mark says.
                entry.Item->paint(&painter, &option, nullptr);
            }
            ++Layer_Draws;
        }
    }
    Leave_Background_Layer();
    for (const Layer_Entry& entry : Layer_Items) {
        entry.Item->In_Background_Layer = true;
        Layer_Marked.emplace_back(entry.Item);
    }
}

void Vector_Window::Leave_Background_Layer()
{
    for (const QPointer<Vector_Item>& item : Layer_Marked)
        if (item)
            item->In_Background_Layer = false;
    Layer_Marked.clear();
}

void Vector_Window::paintEvent(QPaintEvent* event)
{
    Exposed = event->region();
    Update_Background_Layer();
    Vector_Item::Set_Repaint_Region(viewport(), &Exposed);
    QGraphicsView::paintEvent(event);
    Vector_Item::Set_Repaint_Region(nullptr, nullptr);
}

void Vector_Window::drawBackground(QPainter* painter, const QRectF& rect)
{
    QGraphicsView::drawBackground(painter, rect);
    if (Layer_Marked.empty())
        return;
    // A copy is what drawing the items gives only on a surface of the layer's kind that starts clear where it is
    // painted (a translucent window's repaint, a picture of the window); elsewhere the items draw themselves.
    const QPaintEngine* engine = painter->paintEngine();
    const QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image
        || static_cast<const QImage*>(device)->format() != Layer.format() || !painter->deviceTransform().isIdentity()
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1.0) {
        Leave_Background_Layer();
        return;
    }
    painter->save();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    // Rectangle by rectangle: a plain rectangle clip lets the painter copy rows instead of blending spans.
    for (const QRect& r : Exposed) {
        painter->setClipRect(r);
        painter->drawImage(QPoint(0, 0), Layer);
    }
    painter->restore();
}

void Vector_Window::Set_Background_Layer(bool on)
{
    Layer_On = on;
    viewport()->update();
}

void Vector_Window::hideEvent(QHideEvent* event)
{
    QGraphicsView::hideEvent(event);
    // A hidden window keeps no picture of itself.
    Leave_Background_Layer();
    Layer_Items.clear();
    Layer = QImage();
}

QImage Vector_Window::Render()
{
    QImage image(size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    Scene.render(&painter, QRectF(QPointF(0, 0), size()), Scene.sceneRect());
    return image;
}
