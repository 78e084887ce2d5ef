// ViretoGAS saves the same car file after a connection reading under faults as after an undisturbed one.
#include "car_file_after_faults.h"
#include "started_viretogas.h"
#include <memory>

TEST(Car_File_After_Faults_E2E, ViretoGASSavesWhatItReadWhateverTheFaults)
{
    car_file_after_faults::Expect_Same_Car_File_After_Faults(
        { 1, 2, 3, 4, 276263552, 2763889523 },
        [](const car_file_after_faults::Set_Up& set_up) {
            auto program = std::make_unique<Started_ViretoGAS>();
            EXPECT_TRUE(program->Plug(QStringLiteral("Dunmar"), set_up.Version, set_up.Protocol));
            return program;
        },
        [](Started_ViretoGAS& program) {
            program.Start_Program_Plain("Port_Name                    " + program.Port_Name.toLocal8Bit() + " {}\r\n");
        });
}
