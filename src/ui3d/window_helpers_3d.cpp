/*
 * Translates key codes into window actions, page numbers into a yes or no for text entry, and
 * controller error bytes into language keys, from fixed tables and without state.
 */
#include "ui3d/window_helpers_3d.h"
#include <Qt>
#include <array>

Hotkey_3D Window_3D_Hotkey(int key, int cylinders)
{
    Hotkey_3D h;
    static constexpr std::array<int, 8> Cylinder_Keys { Qt::Key_Z, Qt::Key_X, Qt::Key_C, Qt::Key_V, Qt::Key_B,
        Qt::Key_N, Qt::Key_M, Qt::Key_Comma };
    if (key == Qt::Key_A) {
        h.What = Hotkey_3D::Kind::Toggle_Injector;
        return h;
    }
    for (size_t i = 0; i < Cylinder_Keys.size(); ++i)
        if (key == Cylinder_Keys[i]) {
            // The index is one below the cylinder number: V at index 3 is cylinder 4 and needs a
            // count of at least 4. Otherwise the key still ends the search and the result stays
            // None.
            if (int(i) < cylinders) {
                h.What = Hotkey_3D::Kind::Toggle_Injector;
                h.Injector = int(i) + 1;
            }
            return h;
        }
    if (key == Qt::Key_F9)
        h.What = Hotkey_3D::Kind::Minimise;
    else if (key == Qt::Key_F10)
        h.What = Hotkey_3D::Kind::Close_All;
    return h;
}

bool CLB_3D_Is_CFG_Text_Page_Number(int page)
{
    return page == 14 || page == 15 || page == 16 || page == 32 || page == 41;
}

Error_Line_3D CLB_3D_Error_Keys(uint8_t e1, uint8_t e2, bool gas_injector_link, bool extended_flags)
{
    Error_Line_3D line;
    const auto add = [&line](bool on, const char* key) {
        if (on)
            line.Keys << QString::fromLatin1(key);
    };
    add(e1 & 0x01, "Memo_ERR_TempVap_Current_1");
    add(e1 & 0x10, "Memo_ERR_TempGas_Current_1");
    add(e2 & 0x01, "Memo_ERR_PressVap_Current_1");
    add(e2 & 0x10, "Memo_ERR_PressCol_Current_1");
    if (gas_injector_link) {
        add(e2 & 0x02, "Memo_ERR_Link_Inject_1");
        add(e2 & 0x02, "Memo_ERR_Link_Inject_2");
        add(e2 & 0x04, "Memo_ERR_Press_Leakage_Gas");
        add(e2 & 0x08, "Memo_ERR_Short_Circuit");
    }
    // The whole bytes decide, including bits that add no key, so Keys can be empty while Ok is
    // false, as with e1 = 0x02.
    line.Ok = e2 == 0 && (e1 == 0 || (extended_flags && e1 == 0x80));
    if (line.Ok)
        line.Keys << QStringLiteral("Memo_ERR_OK");
    return line;
}
