#pragma once
#include <QFont>
#include <QLabel>
#include <QMargins>
#include <QString>
#include <array>
#include <utility>

// A word-wrapped label that remembers the height it needs for a width. A layout asks a wrapped label for its height
// at every pass, and a pass runs whenever a neighbour's text changes (a live value beside a caption): the plain label
// lays its text out anew each time. The answer is taken again as soon as anything it depends on changes.
class Wrapped_Label : public QLabel
{
public:
    explicit Wrapped_Label(QWidget* parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    // A new style (a sheet here or on a parent) or font: the height is taken again.
    void changeEvent(QEvent* event) override;

private:
    struct Key {
        QString Text;
        QFont Font;
        QMargins Contents;
        int Margin = 0;
        int Indent = 0;
        int Alignment = 0;
        int Format = 0;
        bool Wrap = false;
        bool operator==(const Key&) const = default;
    };
    Key Current() const;

    // The look the answers belong to, and the last widths asked with their heights (a layout asks for a few).
    mutable Key Asked;
    mutable bool Known = false;
    mutable std::array<std::pair<int, int>, 4> Answers {};
    mutable size_t Next = 0;
};
