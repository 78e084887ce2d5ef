#include "config/forms/text_layout.h"
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace
{
QFont Canvas_Font()
{
    QFont font;
    font.setPixelSize(12);
    return font;
}
} // namespace

TEST(Text_Layout, MeasuresInTheFont)
{
    const QFont font = Canvas_Font();
    EXPECT_EQ(Text_Width_In_Font("", font), 0);
    EXPECT_GT(Text_Width_In_Font("WWWW", font), Text_Width_In_Font("WW", font));
    EXPECT_EQ(Text_Height_In_Font("x", font), QFontMetrics(font).height());
}

TEST(Text_Layout, WrapTextToWidth)
{
    const QFont font = Canvas_Font();
    const QFontMetrics metrics(font);
    const QString text = "one two three four five six seven eight nine ten";
    // Fits: unchanged.
    EXPECT_EQ(Wrap_Text_To_Width(metrics.horizontalAdvance(text) + 20, text, font), text);

    const int width = metrics.horizontalAdvance("one two three") + 20;
    const QString wrapped = Wrap_Text_To_Width(width, text, font);
    const QStringList lines = wrapped.split(QStringLiteral("\n\r"));
    EXPECT_GT(lines.size(), 2);
    EXPECT_EQ(lines.join(QString()), text); // nothing lost, nothing added
    EXPECT_EQ(lines.front(), QString("one two three"));
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width - 20) << line.toStdString();
    for (const QString& line : lines.mid(1))
        EXPECT_TRUE(line.startsWith(u' ')) << line.toStdString();
}

TEST(Text_Layout, WrapEndsWhenAWordIsWiderThanTheWidth)
{
    // The rest after a cut begins with the blank; with a word wider than the
    // width next, cutting before the last blank used to leave an empty line
    // and the same rest again, without end.
    const QFont font = Canvas_Font();
    const QFontMetrics metrics(font);
    const QString word(40, u'W');
    const int width = metrics.horizontalAdvance("ab cd") + 20;
    for (const QString& text : { QString("ab cd " + word + " ef"), QString("ab " + word), QString(word + " " + word),
             QString("   " + word), QString("ab  " + word + "  cd") }) {
        const QString wrapped = Wrap_Text_To_Width(width, text, font);
        EXPECT_EQ(wrapped.split(QStringLiteral("\n\r")).join(QString()), text);
        EXPECT_FALSE(wrapped.split(QStringLiteral("\n\r")).contains(QString())) << wrapped.toStdString();
    }
    // A width too small for anything still comes to an end, one word a line.
    const QString tiny = Wrap_Text_To_Width(0, "a b c", font);
    EXPECT_EQ(tiny, QString("a\n\r b\n\r c"));
    EXPECT_EQ(Wrap_Text_To_Width(0, QString(), font), QString());
}

TEST(Text_Layout, ControlsOfTheUtilities)
{
    QLineEdit edit;
    edit.setText("-1 2 3 ms");
    EXPECT_EQ(Edit_Digits_To_Int(&edit), -123);

    QComboBox box;
    EXPECT_EQ(Combo_Text_Index(&box), -1);
    box.addItems({ "Normal", "High", "normal", "High" });
    box.setEditable(true);
    box.setEditText("High");
    EXPECT_EQ(Combo_Text_Index(&box), 3);
    box.setEditText("normal");
    EXPECT_EQ(Combo_Text_Index(&box), 2);
    box.setEditText("NORMAL");
    EXPECT_EQ(Combo_Text_Index(&box), -1);
    EXPECT_EQ(Combo_List_Handle(&box), box.view());
    EXPECT_EQ(Combo_Text_Index(nullptr), -1);
}
