// Sorvik's message window holds its whole text: a long one (a password-store or History-copy failure with its
// path) makes the window taller, with the buttons under the text; a short one keeps the design size.
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_label.h"
#include "ui3d/forms/form_3d_msg.h"
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace
{

// Every reaction does nothing and the link reads as down, so what the test measures comes from the
// window alone.
struct Quiet_Reactions : MSG_3D_Reactions {
    void Set_Skip_Next_Activate() override { }
    bool Link_Connected() override { return false; }
    void Open_Loader() override { }
    void Open_CFG_Page_Now(int) override { }
    void Clear_Password(bool) override { }
    void Set_Password() override { }
    void Request_Exit() override { }
    void Set_Check_Password(bool) override { }
};

// The height the label's text takes, wrapped at the label's width.
qreal Text_Height(const Vector_Label& label)
{
    // The rectangle is 1e6 high, in effect without a lower limit, so only the label's width
    // decides where lines break. The height returned is what the wrapped text needs, not what the
    // label offers.
    return QFontMetricsF(label.Font())
        .boundingRect(QRectF(0, 0, label.Size().width(), 1e6), Qt::AlignCenter | Qt::TextWordWrap, label.Text())
        .height();
}

} // namespace

TEST(Form_3D_MSG_Fit, TheWindowGrowsToHoldItsTextAndTheButtonsStayUnderIt)
{
    const QString long_failure = QStringLiteral(
        "The History copy of the car file could not be written: /home/fitter/Sorvik/Config/History/"
        "AB123_2026-12-17_19-20-00.cfg (No space left on device). The car file itself is unchanged. Free some space "
        "on the disk or choose another car folder in the settings, then save again. Until then the configuration in "
        "the program is kept only in memory.");
    struct Case {
        const char* Name;
        int Kind;
        QString Text;
        // True where the text needs more than the design height. False demands that the height
        // stays within it, so needless growth fails as well.
        bool Grows;
    };
    const Case cases[] = {
        { "short, OK", 13, QStringLiteral("Configuration data is saved"), false },
        { "long, OK", 13, long_failure, true },
        { "long, warning", 12, long_failure, true },
    };
    // Declared outside the loop, so it outlives each window built on it.
    Quiet_Reactions reactions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm_3D_MSG window(reactions);
        window.Show_MSG_3D(c.Kind, c.Text);
        window.Run_Display();
        const Vector_Label* label = window.Message_Label();
        ASSERT_NE(label, nullptr);
        ASSERT_TRUE(label->Text().contains(c.Text.left(20))) << label->Text().toStdString();
        // The half unit allows for fractional font metrics, here and in the button check below.
        EXPECT_LE(Text_Height(*label), label->Size().height() + 0.5) << "the text is cut";
        EXPECT_EQ(window.height() > TForm_3D_MSG::Design_Client.height(), c.Grows) << window.height();
        // The label's lower edge is taken in scene coordinates, because a button's own position
        // may be relative to a different parent.
        const qreal text_bottom = label->mapToScene(QPointF(0, label->Size().height())).y();
        for (const Vector_Button* button : window.Buttons())
            EXPECT_GE(button->mapToScene(QPointF(0, 0)).y(), text_bottom - 0.5) << "a button over the text";
        window.Close_MSG_3D();
    }
}
