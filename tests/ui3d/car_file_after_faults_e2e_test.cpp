// Sorvik saves the same car file after a connection reading under faults as after an undisturbed one.
#include "car_file_after_faults.h"
#include "started_sorvik.h"
#include <memory>

TEST(Car_File_After_Faults_E2E, SorvikSavesWhatItReadWhateverTheFaults)
{
    car_file_after_faults::Expect_Same_Car_File_After_Faults(
        { 1, 2, 3, 4, 276263552, 2763889523 },
        [](const car_file_after_faults::Set_Up& set_up) {
            auto program = std::make_unique<Started_Sorvik>();
            EXPECT_TRUE(program->Plug(QStringLiteral("Dunmar"), set_up.Version, set_up.Protocol));
            EXPECT_TRUE(program->Name_Port());
            return program;
        },
        [](Started_Sorvik& program) { program.Start_Program(); });
}
