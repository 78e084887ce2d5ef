/*
 * Runs tables of cases through three helpers of the 3D window: a key and a cylinder count become a
 * hot key action, a page number is sorted as configuration text or not, and two error bytes become
 * a list of text keys with an OK flag. No window or controller is created, so each row holds the
 * whole input and the whole expected result.
 */
#include "ui3d/window_helpers_3d.h"
#include <gtest/gtest.h>

TEST(Window_Helpers_3D, HotKeyTable)
{
    using K = Hotkey_3D::Kind;
    // An injector key acts only when its number is within the cylinder count: the comma key is
    // injector 8, so it toggles with 8 cylinders and gives None with 6. Whenever the kind is not a
    // toggle, Injector is expected to be 0.
    struct Case {
        int Key;
        int Cylinders;
        K What;
        int Injector;
    };
    const Case cases[] = {
        { Qt::Key_A, 4, K::Toggle_Injector, 0 },
        { Qt::Key_Z, 4, K::Toggle_Injector, 1 },
        { Qt::Key_X, 4, K::Toggle_Injector, 2 },
        { Qt::Key_C, 4, K::Toggle_Injector, 3 },
        { Qt::Key_V, 4, K::Toggle_Injector, 4 },
        // Injector 5 and 6 on a four-cylinder controller: nothing.
        { Qt::Key_B, 4, K::None, 0 },
        { Qt::Key_N, 4, K::None, 0 },
        { Qt::Key_B, 8, K::Toggle_Injector, 5 },
        { Qt::Key_N, 8, K::Toggle_Injector, 6 },
        { Qt::Key_M, 8, K::Toggle_Injector, 7 },
        { Qt::Key_Comma, 8, K::Toggle_Injector, 8 },
        { Qt::Key_Comma, 6, K::None, 0 },
        { Qt::Key_F9, 4, K::Minimise, 0 },
        { Qt::Key_F10, 4, K::Close_All, 0 },
        // Not hot keys: F stays with the windows (full screen), others go on to the diagram.
        { Qt::Key_F, 4, K::None, 0 },
        { Qt::Key_1, 4, K::None, 0 },
        { Qt::Key_S, 4, K::None, 0 },
    };
    for (const Case& c : cases) {
        const Hotkey_3D h = Window_3D_Hotkey(c.Key, c.Cylinders);
        EXPECT_EQ(h.What, c.What) << std::hex << c.Key << std::dec << " " << c.Cylinders;
        EXPECT_EQ(h.Injector, c.Injector) << std::hex << c.Key;
    }
    for (int page = 0; page < 140; ++page) {
        // The loop covers 0 to 139, so the neighbours of the five text pages, such as 13, 17, 31
        // and 33, must give false.
        const bool text = page == 14 || page == 15 || page == 16 || page == 32 || page == 41;
        EXPECT_EQ(CLB_3D_Is_CFG_Text_Page_Number(page), text) << page;
    }
}

TEST(Window_Helpers_3D, ErrorLineFromTheErrorBytes)
{
    // Ok is held apart from Keys because a set bit may have no text: 0x80 without the extended
    // flags gives an empty list and still Ok false. An empty list therefore does not mean that
    // there is no error.
    struct Case {
        uint8_t E1, E2;
        bool Link, Extended;
        QStringList Keys;
        bool Ok;
    };
    const QString vap_t = QStringLiteral("Memo_ERR_TempVap_Current_1");
    const QString gas_t = QStringLiteral("Memo_ERR_TempGas_Current_1");
    const QString vap_p = QStringLiteral("Memo_ERR_PressVap_Current_1");
    const QString col_p = QStringLiteral("Memo_ERR_PressCol_Current_1");
    const QString link_1 = QStringLiteral("Memo_ERR_Link_Inject_1");
    const QString link_2 = QStringLiteral("Memo_ERR_Link_Inject_2");
    const QString leak = QStringLiteral("Memo_ERR_Press_Leakage_Gas");
    const QString shorted = QStringLiteral("Memo_ERR_Short_Circuit");
    const QString ok = QStringLiteral("Memo_ERR_OK");
    // The order of the keys matters, first byte before second. For 0x11 and 0x11, bit 0 and bit 4
    // of E1 give vap_t and gas_t, then the same bits of E2 give vap_p and col_p.
    const Case cases[] = {
        { 0, 0, false, false, { ok }, true },
        { 0x01, 0, false, false, { vap_t }, false },
        { 0x11, 0x11, false, false, { vap_t, gas_t, vap_p, col_p }, false },
        // The injector-link bits only with that capability.
        { 0, 0x0E, true, false, { link_1, link_2, leak, shorted }, false },
        { 0, 0x0E, false, false, {}, false },
        { 0, 0x04, true, false, { leak }, false },
        // 128 in the first byte is no error only with the extended flags.
        { 0x80, 0, false, true, { ok }, true },
        { 0x80, 0, false, false, {}, false },
        { 0x81, 0, false, true, { vap_t }, false },
        { 0x80, 0x10, true, true, { col_p }, false },
    };
    for (const Case& c : cases) {
        const Error_Line_3D line = CLB_3D_Error_Keys(c.E1, c.E2, c.Link, c.Extended);
        EXPECT_EQ(line.Keys, c.Keys) << int(c.E1) << " " << int(c.E2);
        EXPECT_EQ(line.Ok, c.Ok) << int(c.E1) << " " << int(c.E2);
    }
}
