/*
 * Compares a wrapped label with a plain word-wrapped QLabel: both must report the same height for
 * a width while text, font, margins and style sheets change. The changes pile up, each acting on
 * the state left by those before it, so both labels must receive the same sequence. Heights are
 * compared after each change, and once more after a style sheet is set on the parent.
 */
#include "platform/forms/wrapped_label.h"
#include <QApplication>
#include <QFont>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

TEST(Wrapped_Label, AnswersAsAPlainLabelAfterEveryChange)
{
    // Every change goes to both: a wrapped label and a plain word-wrapped one.
    QWidget frame;
    Wrapped_Label* label = new Wrapped_Label(&frame);
    QLabel* plain = new QLabel(&frame);
    plain->setWordWrap(true);
    // Polishing is forced because the labels are never shown, and a style sheet's font and padding
    // reach a widget when it is polished.
    auto both = [&](const std::function<void(QLabel&)>& change) {
        change(*label);
        change(*plain);
        label->ensurePolished();
        plain->ensurePolished();
    };
    const std::pair<const char*, std::function<void(QLabel&)>> changes[] = {
        { "a text", [](QLabel& l) { l.setText(QStringLiteral("Lambda sensor voltage, narrow band")); } },
        { "a longer text",
            [](QLabel& l) { l.setText(QStringLiteral("A much longer text that needs a few more lines")); } },
        { "a larger font",
            [](QLabel& l) {
                QFont f = l.font();
                f.setPointSize(f.pointSize() + 6);
                l.setFont(f);
            } },
        { "a margin", [](QLabel& l) { l.setMargin(9); } },
        { "an indent", [](QLabel& l) { l.setIndent(20); } },
        { "contents margins", [](QLabel& l) { l.setContentsMargins(15, 3, 15, 3); } },
        { "a style sheet padding", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { padding: 12px; }")); } },
        { "a style sheet font", [](QLabel& l) { l.setStyleSheet(QStringLiteral("QLabel { font-size: 22px; }")); } },
        { "a short text", [](QLabel& l) { l.setText(QStringLiteral("ok")); } },
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        both(change);
        // Width 60 returns after 300 and each width is asked twice, so a height remembered from
        // another width or from before the change would show as a mismatch.
        for (const int width : { 60, 120, 300, 60 }) {
            EXPECT_EQ(label->heightForWidth(width), plain->heightForWidth(width)) << width;
            EXPECT_EQ(label->heightForWidth(width), plain->heightForWidth(width)) << width << ", asked again";
        }
    }
    // A sheet on the parent reaches the label too.
    frame.setStyleSheet(QStringLiteral("QLabel { padding: 20px; font-size: 9px; }"));
    label->ensurePolished();
    plain->ensurePolished();
    for (const int width : { 60, 120, 300 })
        EXPECT_EQ(label->heightForWidth(width), plain->heightForWidth(width)) << width << " under the parent's sheet";
}
