#pragma once

// Sorvik serves only firmware that keeps the RPM map; any other controller is told which firmware it needs.
struct Firmware_3D_Notice {
    bool Usable = false;
    int Message_Kind = 0; // 0: none; 1: old firmware, update it; 2: the same without the loader
};

// For a connected controller of this firmware version (x 100).
Firmware_3D_Notice Firmware_3D_Check(int firmware_version);
