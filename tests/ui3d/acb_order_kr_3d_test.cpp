/*
 * Exercises two sets of plain functions without opening a window: those that edit and size an ACB
 * order, and those that map a KR firmware number to a model and its elements. An order is a text
 * of cylinder groups joined by plus signs, and a step is the one-based place of a group in it.
 * Both table tests run their rows through one loop, with a trace naming the row that failed.
 */
#include "ui3d/acb_order_3d.h"
#include "ui3d/kr_model_3d.h"
#include <Qt>
#include <gtest/gtest.h>

namespace
{

TEST(ACB_Order_3D, EditingAStepKeepsTheOtherGroupsInPlace)
{
    // Step counts groups from 1, and one past the last group starts a new one. Cylinders is the
    // highest digit a group accepts.
    struct Case {
        const char* Order;
        std::vector<int> Keys;
        int Step;
        int Cylinders;
        const char* Result;
    };
    const int back = Qt::Key_Backspace;
    const Case cases[] = {
        // Backspace twice on "12": the emptied group disappears and the later ones move up.
        { "1+12+123+1234", { back, back }, 2, 4, "1+123+1234" },
        { "1+12+123+1234", { back }, 2, 4, "1+1+123+1234" },
        { "1+12+123+1234", { '.' }, 3, 4, "1+12+1234" },
        { "1+12+123+1234", { '3' }, 3, 4, "1+12+123+1234" }, // 3 is already there
        { "1+12+123+1234", { '7' }, 1, 4, "1+12+123+1234" }, // no cylinder 7
        { "1+12+123+1234", { '4' }, 2, 4, "1+124+123+1234" },
        { "1+12+123+1234", { 0x63 }, 2, 4, "1+123+123+1234" }, // keypad 3
        { "1+12+123+1234", { 0x69, 'A', '0' }, 2, 4, "1+12+123+1234" },
        { "1+12", { '5' }, 3, 8, "1+12+5" }, // a new step at the end
        { "15+1256+123567+12345678", { 0x68 }, 1, 8, "158+1256+123567+12345678" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Order << " step " << c.Step);
        QByteArray order = c.Order;
        // Each key works on the order the previous key returned, so two backspaces on 12 pass
        // through 1 before the group goes.
        for (int key : c.Keys)
            order = ACB_3D_Edit_Order_Step(order, key, c.Step, c.Cylinders);
        EXPECT_EQ(order, QByteArray(c.Result));
    }
    EXPECT_EQ(ACB_3D_Get_Order_Step("14+1245+123456", 2), "1245");
    EXPECT_EQ(ACB_3D_Get_Order_Step("14+1245+123456", 4), "");
    EXPECT_EQ(ACB_3D_Get_Order_Step("1+2+3+4+5+6+7", 7), ""); // six steps at most
}

TEST(ACB_Order_3D, DefaultOrdersAndProgressMaximum)
{
    EXPECT_EQ(ACB_3D_Default_Order(4), "1+12+123+1234");
    EXPECT_EQ(ACB_3D_Default_Order(5), "1+12+123+1234+12345");
    EXPECT_EQ(ACB_3D_Default_Order(6), "14+1245+123456");
    EXPECT_EQ(ACB_3D_Default_Order(8), "15+1256+123567+12345678");
    EXPECT_EQ(ACB_3D_Default_Order(3), "");
    EXPECT_EQ(ACB_3D_Default_Order(7), "");
    // Eight cylinders: four groups, each its own step times; the fifth and sixth steps do not count.
    const int pause[6] = { 1, 2, 3, 4, 100, 100 };
    const int stabil[6] = { 10, 20, 30, 40, 100, 100 };
    // Three plus signs make four groups, whose step times sum to 11 + 22 + 33 + 44 = 110; doubled
    // and with 21 added, 241 is expected.
    const int groups = int(ACB_3D_Default_Order(8).count('+')) + 1;
    EXPECT_EQ(ACB_3D_Progress_Maximum(pause, stabil, groups, 7), 2 * (11 + 22 + 33 + 44) + 21);
}

TEST(KR_Model_3D, FirmwareDecidesModelAndElements)
{
    struct Case {
        int Firmware;
        bool Model;
        bool Elements_14_15;
    };
    for (const Case c : { Case { 154, false, false }, Case { 155, true, false }, Case { 156, true, true },
             Case { 199, true, true }, Case { 200, false, false } }) {
        SCOPED_TRACE(c.Firmware);
        EXPECT_EQ(KR_3D_Model_Of(c.Firmware), c.Model);
        EXPECT_EQ(KR_3D_Is_Model(c.Firmware), c.Elements_14_15);
        std::array<uint8_t, 162> available {};
        // 7 is neither 0 nor 1, so an element that was written can be told from one left alone.
        available.fill(7);
        KR_3D_Set_Elements(available, c.Firmware);
        for (uint8_t id : KR_3D_Hidden_Elements) {
            // Elements 14 and 15 follow the narrower rule: firmware 155 has the model but still
            // leaves them at 0.
            if (id != 14 && id != 15) {
                EXPECT_EQ(available[id], c.Model ? 0 : 1) << int(id);
            }
        }
        EXPECT_EQ(available[14], c.Elements_14_15 ? 1 : 0);
        EXPECT_EQ(available[15], c.Elements_14_15 ? 1 : 0);
        // Elements the model does not touch keep what the page gave them.
        EXPECT_EQ(available[11], 7);
        EXPECT_EQ(available[161], 7);
    }
}

} // namespace
