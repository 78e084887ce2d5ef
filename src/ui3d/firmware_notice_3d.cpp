#include "ui3d/firmware_notice_3d.h"
#include "link/firmware_version.h"

Firmware_3D_Notice Firmware_3D_Check(int firmware_version)
{
    Firmware_3D_Notice notice;
    notice.Usable = Check_RPM_Grid_By_Version(firmware_version);
    if (!notice.Usable)
        notice.Message_Kind = firmware_version < 230 ? 1 : 2;
    return notice;
}
