#pragma once
#include "platform/forms/vector_hud.h"
#include <QGraphicsView>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <functional>
#include <memory>
#include <vector>

// Where a vector window sits on the screen and whether it stays on top. The window goes through this for every
// move and resize, so that tests (the offscreen platform places nothing) drive and read it.
class Vector_Window_Placement
{
public:
    virtual ~Vector_Window_Placement() = default;
    virtual QRect Geometry() const = 0;
    virtual void Set_Geometry(const QRect& geometry) = 0;
    virtual bool Stay_On_Top() const = 0;
    virtual void Set_Stay_On_Top(bool on) = 0;
};

// The scale of a window's layout at a window size: the margins around the layout keep their design size and the
// layout takes the rest; a size at or below the margins gives the smallest scale, never zero or less.
QPointF Vector_Layout_Scale(QSizeF design_window, QSizeF design_layout, QSizeF window);

// A borderless translucent top-level window holding one scene: a HUD window inside a transparent margin and the
// layout of the window's controls at its design place (window coordinates). The margin lets docked windows and
// screen edges overlap the window without hiding any of the HUD; it takes no clicks (the window's mask). Dragging the
// title bar moves the window through the snap function; the size grip resizes it. Key presses go to the window's key
// preview first.
class Vector_Window : public QGraphicsView
{
    Q_OBJECT
public:
    Vector_Window(const QString& name, QSize design_size, QRectF design_layout, QMargins hud_margins = {},
        QWidget* parent = nullptr);
    ~Vector_Window() override;

    Vector_HUD_Window& HUD() { return *Hud; }
    Vector_Layout& Layout() { return *Layout_; }
    QSize Design_Size() const { return Design_Size_; }
    // A window whose content changes its size (a side menu appears) takes a new design size and layout.
    void Set_Design(QSize design_size, QRectF design_layout);
    QRectF Design_Layout() const { return Design_Layout_; }
    QMargins HUD_Margins() const { return HUD_Margins_; }
    // Where the HUD window is drawn, in window coordinates.
    QRect HUD_Rect() const;

    // The item of the given name in this window, or nullptr.
    Vector_Item* Find(const QString& name) { return Hud->Find(name); }
    template <class Item> Item* Find_As(const QString& name) { return Hud->Find_As<Item>(name); }

    Vector_Window_Placement& Placement() { return *Placement_; }
    // Tests put a placement of their own in.
    void Set_Placement(std::unique_ptr<Vector_Window_Placement> placement);

    // Takes the place a title-bar drag would give the window and returns where it goes (a snap may change the
    // size too).
    std::function<QRect(const QRect& proposed)> Snap;
    // Called after each move by a drag (the docked place is cleared, for instance).
    std::function<void()> Drag_Ended;
    // A grip resize stops at this size.
    QSize Smallest_Size { 88, 44 };
    // The key preview: true stops the key there.
    std::function<bool(int key, Qt::KeyboardModifiers modifiers)> Key_Preview;

    // The whole scene drawn at the window's size, for tests and screenshots.
    QImage Render();

    // A modal dialog of another window is open: this window takes no keys, not even those that reach it before the
    // dialog has the focus.
    bool Blocked_By_Modal() const;

    // The background layer is on unless switched off: then every item draws itself on every repaint (tests compare
    // the two). How many times the layer was drawn tells that it is kept across repaints.
    void Set_Background_Layer(bool on);
    int Background_Layer_Draws() const { return Layer_Draws; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    // The window's body and the panels on it that nothing drawn before them overlaps, drawn once into an image
    // and copied into each repaint, so that a changed value repaints only its own item over them. The items are
    // the same and drawn the same way, so the pixels are those of drawing them one by one.
    struct Layer_Entry {
        Vector_Item* Item;
        QTransform Transform;
        QSizeF Size;
        quint64 Look;
        bool operator==(const Layer_Entry&) const = default;
    };
    std::vector<Layer_Entry> Background_Entries() const;
    void Update_Background_Layer();
    void Leave_Background_Layer();

    void Fit_Scene();
    void Start_Move(QPoint screen_position);
    void Move_To(QPoint screen_position);
    void Start_Resize(QPoint screen_position);
    void Resize_To(QPoint screen_position);

    QSize Design_Size_;
    QRectF Design_Layout_;
    QMargins HUD_Margins_;
    QGraphicsScene Scene;
    Vector_HUD_Window* Hud = nullptr;
    Vector_Layout* Layout_ = nullptr;
    std::unique_ptr<Vector_Window_Placement> Placement_;
    std::vector<Layer_Entry> Layer_Items;
    std::vector<QPointer<Vector_Item>> Layer_Marked;
    QImage Layer;
    QRegion Exposed;
    int Layer_Draws = 0;
    bool Layer_On = true;
    QPoint Grab_Offset;
    QPoint Resize_Start_Pointer;
    QSize Resize_Start_Size;
};
