/*
 * Keeps up to four heights by width in front of QLabel::heightForWidth. The answers belong to one
 * Key; a different Key, or a change event for something the Key may not show, makes the next call
 * start afresh.
 */
#include "platform/forms/wrapped_label.h"
#include <QEvent>

Wrapped_Label::Wrapped_Label(QWidget* parent)
    : QLabel(parent)
{
    setWordWrap(true);
}

Wrapped_Label::Key Wrapped_Label::Current() const
{
    return Key { text(), font(), contentsMargins(), margin(), indent(), int(alignment()), int(textFormat()),
        wordWrap() };
}

int Wrapped_Label::heightForWidth(int width) const
{
    // A picture or a rich text keeps the plain answer.
    if (!pixmap().isNull() || textFormat() == Qt::RichText)
        return QLabel::heightForWidth(width);
    Key key = Current();
    if (!Known || !(key == Asked)) {
        Asked = std::move(key);
        Known = true;
        // Width -1 marks an unused slot. Next may stay where it is, since the slots are all
        // equally empty now.
        Answers.fill({ -1, 0 });
    }
    for (const auto& [asked_width, height] : Answers)
        if (asked_width == width)
            return height;
    const int height = QLabel::heightForWidth(width);
    // The slots form a ring: Next runs 0, 1, 2, 3, 0, so a fifth width replaces the oldest answer.
    Answers[Next] = { width, height };
    Next = (Next + 1) % Answers.size();
    return height;
}

void Wrapped_Label::changeEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::ContentsRectChange:
    case QEvent::LayoutDirectionChange:
        Known = false;
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}
