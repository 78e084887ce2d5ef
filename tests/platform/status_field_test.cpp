#include "platform/forms/status_field.h"
#include "test_support.h"
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>

namespace
{
// The field's width for `room` pixels of text (its frame, margins and rounding pixels around).
int Width_For_Room(const Status_Field& field, int room)
{
    return room
        + (field.sizeHint().width() - int(std::ceil(QFontMetricsF(field.font()).horizontalAdvance(field.text()))));
}

int Advance(const Status_Field& field, const QString& line)
{
    return int(std::ceil(QFontMetricsF(field.font()).horizontalAdvance(line.trimmed())));
}

// The rows of `image` that hold ink darker than the background.
std::vector<int> Inked_Rows(const QImage& image)
{
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
    return rows;
}
} // namespace

// The port's warning with a long device path, the connection's state and the controller's values: on one line
// where one holds them, else on two broken between words or after a slash or a dash of a path; a value is never
// broken, and what two lines cannot hold is shortened (and counts as cut).
TEST(Status_Field, ATextTakesOneLineThenTwoAndIsCutOnlyWhenTwoCannotHoldIt)
{
    Status_Field field;
    field.setAlignment(Qt::AlignCenter);
    const QString warning = QStringLiteral("no controller on /dev/serial/by-id/usb-FTDI_FT232R-if00-port0: Settings "
                                           "(F7) > Setup Port");
    const QString path = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0");
    const struct {
        const char* What;
        QString Text;
        double Room_Share; // of the text's one-line width
        int Lines; // 0: cut
    } cases[] = {
        { "warning, room for one line", warning, 1.0, 1 },
        { "warning, two thirds", warning, 0.66, 2 },
        { "warning, a third", warning, 0.33, 0 },
        { "path, three quarters", path, 0.75, 2 },
        { "state, half and a bit", QStringLiteral("connected, no data: replies too late"), 0.6, 2 },
        { "a value never broken", QStringLiteral("100%"), 0.7, 0 },
        { "a date never broken", QStringLiteral("2013.03.21"), 0.6, 0 },
        { "label and value", QStringLiteral("Date : 2013.03.21"), 0.7, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        field.setText(c.Text);
        const int one_line = Advance(field, c.Text);
        const int room = int(one_line * c.Room_Share);
        field.resize(Width_For_Room(field, room), field.sizeHint().height());
        const QStringList lines = field.Shown_Lines();
        if (c.Lines == 0) {
            EXPECT_NE(field.Shown_Text(), c.Text) << lines.join(u'|').toStdString();
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines[0].contains(QChar(0x2026))) << lines[0].toStdString();
            continue;
        }
        EXPECT_EQ(lines.size(), c.Lines) << lines.join(u'|').toStdString();
        EXPECT_EQ(field.Shown_Text(), c.Text);
        for (const QString& line : lines) {
            EXPECT_LE(Advance(field, line), room) << line.toStdString();
            // A break lies between words or after a path's slash or dash.
            if (&line != &lines.back()) {
                EXPECT_TRUE(line.endsWith(u' ') || line.endsWith(u'/') || line.endsWith(u'-')) << line.toStdString();
            }
        }
    }
}

// The field is as high for one line as for two: a bar of such fields does not move when a long text comes.
// Its least width, when it must be read whole, holds its text on two lines and no less does.
TEST(Status_Field, KeepsTheHeightOfTwoLinesAndItsLeastWidthHoldsItsTextWhole)
{
    Status_Field field;
    field.setFrameShape(QFrame::Panel);
    field.setText(QStringLiteral("ok"));
    const int height = field.sizeHint().height();
    EXPECT_GE(height, 2 * QFontMetrics(field.font()).height());
    field.setText(QStringLiteral("no controller on /tmp/test/ttyUSB0: Settings (F7) > Setup Port"));
    EXPECT_EQ(field.sizeHint().height(), height);
    EXPECT_EQ(field.minimumSizeHint().height(), height);
    field.Set_Whole_Text(true);
    const QSize least = field.minimumSizeHint();
    EXPECT_LT(least.width(), field.sizeHint().width());
    field.resize(least.width(), height);
    EXPECT_EQ(field.Shown_Text(), field.text()) << field.Shown_Lines().join(u'|').toStdString();
    EXPECT_EQ(field.Shown_Lines().size(), 2);
    field.resize(least.width() - 1, height);
    EXPECT_NE(field.Shown_Text(), field.text());
    // A floor set before it is whole stays the least width.
    Status_Field floored;
    floored.setText(QStringLiteral("ok"));
    floored.setMinimumWidth(140);
    floored.Set_Whole_Text(true);
    EXPECT_EQ(floored.minimumSizeHint().width(), 140);
    // A value field keeps the width of its widest value.
    Status_Field value;
    value.Set_Widest_Text(QStringLiteral("100%"));
    value.setText(QStringLiteral("5%"));
    const int widest = value.sizeHint().width();
    value.setText(QStringLiteral("100%"));
    EXPECT_EQ(value.sizeHint().width(), widest);
}

// What the field says it shows is what it draws: two lines of ink for a text on two lines, one for one.
TEST(Status_Field, DrawsTheLinesItShows)
{
    Status_Field field;
    field.setAlignment(Qt::AlignCenter);
    QPalette palette = field.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    field.setPalette(palette);
    field.setAutoFillBackground(true);
    const auto line_count = [&field] {
        QImage image(field.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        field.render(&image);
        const std::vector<int> rows = Inked_Rows(image);
        int runs = 0;
        for (size_t i = 0; i < rows.size(); ++i)
            if (i == 0 || rows[i] != rows[i - 1] + 1)
                ++runs;
        return runs;
    };
    field.setText(QStringLiteral("connected, no data: replies too late"));
    const int one_line = Advance(field, field.text());
    field.resize(Width_For_Room(field, one_line), field.sizeHint().height());
    EXPECT_EQ(line_count(), 1);
    field.resize(Width_For_Room(field, one_line * 2 / 3), field.sizeHint().height());
    ASSERT_EQ(field.Shown_Lines().size(), 2);
    EXPECT_EQ(line_count(), 2);
}

// For any text of words, values and paths and any width: the lines shown make up the text and each fits the
// room, or the text is shortened to one line and so reported; at the least width of a whole field the text
// shows whole.
TEST(Status_Field, EveryTextIsShownWholeInItsRoomOrReportedCut)
{
    const unsigned seed = test_support::Run_Seed("STATUS_FIELD_SEED", "status field texts");
    QRandomGenerator random(seed);
    const QStringList pieces = { QStringLiteral("no"), QStringLiteral("controller"), QStringLiteral("on"),
        QStringLiteral("/dev/ttyUSB0:"), QStringLiteral("/tmp/test_e2e-AbC123/ttyUSB0"), QStringLiteral("Settings"),
        QStringLiteral("(F7)"), QStringLiteral(">"), QStringLiteral("100%"), QStringLiteral("2013.03.21"),
        QStringLiteral("Version"), QStringLiteral(":"), QStringLiteral("4.48"), QStringLiteral("\"Dunmar 4\""),
        QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0") };
    for (int round = 0; round < 300; ++round) {
        QStringList words;
        const int count = 1 + int(random.bounded(8));
        for (int i = 0; i < count; ++i)
            words << pieces[int(random.bounded(int(pieces.size())))];
        const QString text = words.join(u' ');
        Status_Field field;
        field.setText(text);
        field.Set_Whole_Text(true);
        const int width = 20 + int(random.bounded(400));
        field.resize(width, field.sizeHint().height());
        const QStringList lines = field.Shown_Lines();
        const std::string trace = "seed " + std::to_string(seed) + ", text \"" + text.toStdString() + "\", width "
            + std::to_string(width) + ", lines \"" + lines.join(u'|').toStdString() + "\"";
        ASSERT_GE(lines.size(), 1) << trace;
        ASSERT_LE(lines.size(), 2) << trace;
        const int room = width - (field.sizeHint().width() - Advance(field, text));
        if (field.Shown_Text() == text) {
            for (const QString& line : lines)
                EXPECT_LE(Advance(field, line), room) << trace;
        } else {
            EXPECT_EQ(lines.size(), 1) << trace;
        }
        field.resize(field.minimumSizeHint().width(), field.sizeHint().height());
        EXPECT_EQ(field.Shown_Text(), text) << trace << ", least width " << field.width();
    }
}
