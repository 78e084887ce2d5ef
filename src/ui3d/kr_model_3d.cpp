/*
 * Classifies firmware by two inclusive ranges, which differ only at 155.
 */
#include "ui3d/kr_model_3d.h"

bool KR_3D_Model_Of(int firmware_version)
{
    return firmware_version >= 155 && firmware_version <= 199;
}

bool KR_3D_Is_Model(int firmware_version)
{
    return firmware_version >= 156 && firmware_version <= 199;
}
