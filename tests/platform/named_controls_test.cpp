#include "platform/forms/named_controls.h"

#include <QLabel>
#include <QLayout>
#include <gtest/gtest.h>

TEST(Named_Value_Panel, FramedPanelWithItsCaptionOnTop)
{
    QWidget page;
    QFrame* panel = Named_Value_Panel(&page, QStringLiteral("Panel_GEN_Temp_Panel"), QStringLiteral("Temperature"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parentWidget(), &page);
    EXPECT_EQ(page.findChild<QFrame*>(QStringLiteral("Panel_GEN_Temp_Panel")), panel);
    EXPECT_EQ(panel->frameShape(), QFrame::StyledPanel);
    ASSERT_NE(panel->layout(), nullptr);
    ASSERT_EQ(panel->layout()->count(), 1);
    auto* caption = qobject_cast<QLabel*>(panel->layout()->itemAt(0)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("Temperature"));
    EXPECT_EQ(caption->alignment(), Qt::AlignCenter);
}
