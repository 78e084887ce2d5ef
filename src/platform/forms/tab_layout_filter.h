#pragma once
#include <QObject>
#include <QRect>
#include <QSize>
#include <optional>

class QTabWidget;
class QWidget;

// A tab widget places its bar and pages anew, and repaints itself whole, at every layout request, and a page
// sends one up whenever one of its labels takes a new text: a live value repainted the whole window. The filter
// lets a request through only when something the placement depends on has changed since the last one it let
// through; otherwise the tab widget only passes the size news on to its parent, as it would have.
class Tab_Layout_Filter : public QObject
{
public:
    explicit Tab_Layout_Filter(QTabWidget* tabs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Corner {
        const QWidget* Widget = nullptr;
        bool Visible = false;
        QSize Hint;
        QRect Geometry;
        bool operator==(const Corner&) const = default;
    };
    struct Placement {
        QSize Size;
        int Count = 0;
        int Position = 0;
        int Shape = 0;
        bool Document_Mode = false;
        const QObject* Style = nullptr;
        bool Bar_Visible = false;
        QSize Bar_Hint;
        QSize Bar_Minimum;
        QRect Bar_Geometry;
        QRect Pages_Geometry;
        Corner Left;
        Corner Right;
        bool operator==(const Placement&) const = default;
    };
    Placement Current() const;

    QTabWidget* Tabs;
    std::optional<Placement> Placed;
    bool Passing = false;
};
