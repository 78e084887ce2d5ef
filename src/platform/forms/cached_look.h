#pragma once
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <type_traits>
#include <vector>

// A container whose own drawing (a group box's frame and title, a panel's frame) does not change with what it
// holds. A live value inside it changes at every reply, and the container beneath the value is painted again each
// time, with the style's outlines and text for its whole frame clipped to the value's rectangle. This keeps the
// container's own drawing as a picture, made again only when something it depends on changed (size, palette, font,
// style, state, title, frame), and paints the value's rectangle of it.
// Base is QGroupBox (or a class of it) or QFrame itself, whose paintEvent draws only the frame.
template <class Base> class Cached_Look : public Base
{
    static_assert(std::is_same_v<QFrame, Base> || std::is_base_of_v<QGroupBox, Base>);

public:
    using Base::Base;

protected:
    void paintEvent(QPaintEvent*) override
    {
        Look now = Look_Now();
        if (Picture.isNull() || now != Known) {
            const qreal ratio = this->devicePixelRatioF();
            Picture = QPixmap(this->size() * ratio);
            Picture.setDevicePixelRatio(ratio);
            Picture.fill(Qt::transparent);
            // What the base's paintEvent draws, drawn into the picture.
            // Set up as a painter on the widget itself is (the style takes the font and the pen from it).
            QPainter into(&Picture);
            into.setPen(QPen(this->palette().brush(this->foregroundRole()), 1));
            into.setBackground(this->palette().brush(this->backgroundRole()));
            into.setFont(this->font());
            into.setLayoutDirection(this->layoutDirection());
            if constexpr (std::is_base_of_v<QGroupBox, Base>) {
                QStyleOptionGroupBox option;
                this->initStyleOption(&option);
                this->style()->drawComplexControl(QStyle::CC_GroupBox, &option, &into, this);
            } else {
                this->drawFrame(&into);
            }
            Known = std::move(now);
        }
        QPainter painter(this);
        painter.drawPixmap(QPointF(0, 0), Picture);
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
            Picture = QPixmap();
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
        } else if constexpr (std::is_base_of_v<QFrame, Base>) {
            const QRect frame = this->frameRect();
            look.Numbers.insert(look.Numbers.end(),
                { this->frameStyle(), this->lineWidth(), this->midLineWidth(), frame.x(), frame.y(), frame.width(),
                    frame.height() });
        }
        return look;
    }

    QPixmap Picture;
    Look Known;
};
