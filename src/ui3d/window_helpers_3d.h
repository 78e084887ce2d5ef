#pragma once
#include <QStringList>
#include <cstdint>

// What the shared hot keys of the 3D windows do, once the program's key gate has let the key through. The shift
// state plays no part.
struct Hotkey_3D {
    enum class Kind { None, Toggle_Injector, Minimise, Close_All };
    Kind What = Kind::None;
    // Toggle_Injector: 0 the all-injectors button, 1..8 a cylinder.
    int Injector = 0;
};

// A toggles all injectors; Z X C V B N M and comma cylinders 1 to 8; F9 minimises; F10 closes every window.
// `key` is a Qt key code. Nothing for a cylinder above the configured count.
Hotkey_3D Window_3D_Hotkey(int key, int cylinders);

// Configuration pages with text entry, where letters are typed and not hot keys.
bool CLB_3D_Is_CFG_Text_Page_Number(int page);

// The error line of the main window: the language keys of the controller's errors, each shown followed by ". ".
// The injector-link errors need that capability; with the extended error flags a first byte of 128 alone is no
// error. `Ok` is true when "Memo_ERR_OK" is the line.
struct Error_Line_3D {
    QStringList Keys;
    bool Ok = false;
};
Error_Line_3D CLB_3D_Error_Keys(uint8_t error_1, uint8_t error_2, bool gas_injector_link, bool extended_flags);
