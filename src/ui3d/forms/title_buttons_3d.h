#pragma once
#include <QObject>
#include <QPointF>
#include <array>
#include <functional>

class Vector_HUD_Window;
class Vector_Circle;
class Vector_Line;
class Vector_Callout;

// One of the small round buttons that a borderless 3D window draws in its title bar: maximise (its look tells
// whether the window is maximised), minimise or plus. The pointer over it lights it; a press runs the window's
// action.
class Title_Button_3D : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Maximise, Minimise, Plus };
    static constexpr qreal Rest_Opacity = 0.6;

    Title_Button_3D(Vector_HUD_Window& hud, const QString& name, Kind kind, std::function<void()> press);
    // Takes the line(s), the rectangles and the circle away, in this order.
    ~Title_Button_3D() override;
    Title_Button_3D(const Title_Button_3D&) = delete;
    Title_Button_3D& operator=(const Title_Button_3D&) = delete;

    // The circle's top-left corner in the HUD window.
    void Place(QPointF position);
    // Maximise look (line and the large rectangle) at the designed size, restore look (two small rectangles)
    // while maximised.
    void Set_Look(bool maximised);
    // The restore look is shown: the window is maximised.
    bool Shows_Restore() const;

    Vector_Circle* Circle() const { return Circle_; }
    Vector_Line* Line() const { return Line_; }
    Vector_Line* Second_Line() const { return Line_2; }
    Vector_Callout* Rectangle(int n) const { return Rectangles[size_t(n)]; }

private:
    Kind Kind_;
    Vector_Circle* Circle_ = nullptr;
    Vector_Line* Line_ = nullptr;
    Vector_Line* Line_2 = nullptr;
    std::array<Vector_Callout*, 3> Rectangles {};
};
