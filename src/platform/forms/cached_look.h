#pragma once
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <cstring>
#include <optional>
#include <type_traits>
#include <vector>

// A clear picture of `size` in memory of its own, given back to the system when the picture goes. Made through the
// allocator, a freed block of a page's size raises its threshold for such blocks and stays in the process.
QImage Scratch_Picture(QSize size);

// A container whose own drawing (a page control's pane, a group box's frame and title, a panel's frame) does not
// change with what it holds. A live value inside it changes at every reply, and the container beneath the value is
// painted again each time: the style's outlines, fills and title for its whole frame, clipped to the value's
// rectangle. This draws the container once whenever something its drawing depends on changed (size, palette,
// font, style, state, title, frame, tabs) and looks at its inside: where that is one colour (or nothing), a repaint
// that lies within it is that colour, filled, and the style is not asked. Nothing is kept but the colour.
//
// Base is QGroupBox or QTabWidget (or a class of either) or QFrame itself, whose paintEvent draws only the frame.
template <class Base> class Cached_Look : public Base
{
    static_assert(
        std::is_same_v<QFrame, Base> || std::is_base_of_v<QGroupBox, Base> || std::is_base_of_v<QTabWidget, Base>);

public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        Look now = Look_Now();
        if (!Known || now != *Known) {
            Known = std::move(now);
            Take_Inside();
        }
        if (!Inside.isEmpty() && Inside.contains(event->region().boundingRect())) {
            if (Inside_Colour.alpha() != 0) {
                QPainter painter(this);
                for (const QRect& r : event->region())
                    painter.fillRect(r, Inside_Colour);
            }
            return;
        }
        Base::paintEvent(event);
    }

    bool event(QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::StyleChange:
        case QEvent::PaletteChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::ActivationChange:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Resize:
            Known.reset();
            break;
        default:
            break;
        }
        return Base::event(event);
    }

private:
    struct Look {
        std::vector<qint64> Numbers;
        QString Text;
        QFont Font;
        bool operator==(const Look&) const = default;
    };

    Look Look_Now() const
    {
        Look look;
        look.Font = this->font();
        look.Numbers = { this->width(), this->height(), qint64(this->devicePixelRatioF() * 1000),
            qint64(this->palette().cacheKey()), qint64(reinterpret_cast<quintptr>(this->style())), this->isEnabled(),
            this->hasFocus(), this->underMouse(), this->isActiveWindow() };
        if constexpr (std::is_base_of_v<QGroupBox, Base>) {
            look.Text = this->title();
            look.Numbers.insert(look.Numbers.end(),
                { this->isCheckable(), this->isChecked(), this->isFlat(), qint64(this->alignment()) });
        } else if constexpr (std::is_base_of_v<QTabWidget, Base>) {
            const QTabBar* bar = this->tabBar();
            const QRect place = bar->geometry(), current = bar->tabRect(bar->currentIndex());
            look.Numbers.insert(look.Numbers.end(),
                { this->currentIndex(), this->count(), this->documentMode(), qint64(this->tabPosition()),
                    qint64(this->tabShape()), place.x(), place.y(), place.width(), place.height(), current.x(),
                    current.y(), current.width(), current.height() });
        } else {
            const QRect frame = this->frameRect();
            look.Numbers.insert(look.Numbers.end(),
                { this->frameStyle(), this->lineWidth(), this->midLineWidth(), frame.x(), frame.y(), frame.width(),
                    frame.height() });
        }
        return look;
    }

    // Draws what the base's paintEvent draws into a clear picture; the inside is the part of `inner` that is one
    // colour all over, or none.
    void Take_Inside()
    {
        Inside = QRect();
        QRect inner;
        QImage picture = Scratch_Picture(this->size());
        if (picture.isNull())
            return;
        {
            // Set up as a painter on the widget itself is (the style takes the font and the pen from it).
            QPainter into(&picture);
            into.setPen(QPen(this->palette().brush(this->foregroundRole()), 1));
            into.setBackground(this->palette().brush(this->backgroundRole()));
            into.setFont(this->font());
            into.setLayoutDirection(this->layoutDirection());
            if constexpr (std::is_base_of_v<QGroupBox, Base>) {
                QStyleOptionGroupBox option;
                this->initStyleOption(&option);
                this->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &into, this);
                inner = this->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, this);
            } else if constexpr (std::is_base_of_v<QTabWidget, Base>) {
                // A page control in document mode draws the tab bar's base instead: left to the base.
                if (this->documentMode())
                    return;
                QStyleOptionTabWidgetFrame option;
                this->initStyleOption(&option);
                option.rect = this->style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
                this->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &into, this);
                inner = option.rect;
            } else {
                this->drawFrame(&into);
                inner = this->contentsRect();
            }
        }
        // The style's outline and shading may reach a few pixels into the inside: the first band off it that is
        // one colour.
        for (int band = 0; band <= 4; ++band) {
            const QRect area = inner.adjusted(band, band, -band, -band) & picture.rect();
            if (area.isEmpty())
                return;
            if (const std::optional<QRgb> colour = One_Colour(picture, area)) {
                Inside = area;
                Inside_Colour = QColor::fromRgba(qUnpremultiply(*colour));
                return;
            }
        }
    }

    static std::optional<QRgb> One_Colour(const QImage& picture, const QRect& area)
    {
        const QRgb first = picture.pixel(area.topLeft());
        // Each line against a line of the colour, compared as memory: a page's pane is a million pixels.
        const std::vector<QRgb> row(size_t(area.width()), first);
        const size_t bytes = row.size() * sizeof(QRgb);
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + area.left();
            if (std::memcmp(line, row.data(), bytes) != 0)
                return std::nullopt;
        }
        return first;
    }

    std::optional<Look> Known;
    // Where the container's own drawing is Inside_Colour alone (empty: nowhere known).
    QRect Inside;
    QColor Inside_Colour;
};
