/*
 * Checks two helpers that work on widgets by object name: one builds a framed panel with a centred
 * caption label as its layout's single item, the other sets a caption on a named widget below a
 * page and returns whether it did. Each test hangs its widgets under a QWidget on the stack, which
 * deletes them when the test ends.
 */
#include "platform/forms/named_controls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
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

TEST(Set_Named_Caption, EachKindShowsTheCaptionWhereItShowsText)
{
    QWidget page;
    auto* box = new QGroupBox(&page);
    box->setObjectName("GroupBox_A");
    // The label and the check box sit inside the group box, not directly on the page, so the
    // lookup by name has to reach below the page's own children.
    auto* label = new QLabel(box);
    label->setObjectName("Label_A");
    auto* check = new QCheckBox(box);
    check->setObjectName("CheckBox_A");
    auto* edit = new QLineEdit(&page);
    edit->setObjectName("Edit_A");
    EXPECT_TRUE(Set_Named_Caption(&page, "GroupBox_A", "group"));
    EXPECT_TRUE(Set_Named_Caption(&page, "Label_A", "label"));
    EXPECT_TRUE(Set_Named_Caption(&page, "CheckBox_A", "check"));
    EXPECT_EQ(box->title(), "group");
    EXPECT_EQ(label->text(), "label");
    EXPECT_EQ(check->text(), "check");
    // An edit holds a value, not a caption; a name that is not there changes nothing.
    EXPECT_FALSE(Set_Named_Caption(&page, "Edit_A", "value"));
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(Set_Named_Caption(&page, "Label_None", "x"));
    // A null page is answered with false, like a name that is not found.
    EXPECT_FALSE(Set_Named_Caption(nullptr, "Label_A", "x"));
}
