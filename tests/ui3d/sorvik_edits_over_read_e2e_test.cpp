// Sorvik's rows of the table of automatic reads over unsent changes (see edits_over_read_table.h).
#include "answered_file_dialogs.h"
#include "edits_over_read_table.h"
#include "started_sorvik.h"
#include "ui3d/config_window/element_ids.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/sorvik_program.h"
#include "ui3d/forms/sorvik_tools_3d.h"

namespace
{

class Sorvik_Edits_Over_Read_E2E : public ::testing::TestWithParam<edits_over_read::Case>,
                                   protected edits_over_read::Table<Started_Sorvik>
{
protected:
    void TearDown() override { TearDown_Program(); }
    void Start(const QByteArray& port, const QByteArray& more = {}) override
    {
        using edits_over_read::Line;
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), Line("Port_Name", port) + Line("Search_Port", "False") + more));
        Start_Program();
    }
    // The Control window's Load, its dialog answered with the file.
    void Load_Offline(const QString& path) override
    {
        Dialogs.Open_Path = path;
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        Program->Tools_3D->Open_Car_File();
    }
    // On the configuration window's second page, as the fitter selects the value and steps it.
    void Step_RPM() override
    {
        TForm_3D_CFG& window = *Program->Form_3D_CFG;
        window.Open_3D_CFG_Window(true, false, 1);
        window.Select_Menu_Item(2);
        ASSERT_TRUE(
            test_support::Wait_Until([&] { return window.isVisible() && window.Model().Current_Page_Id == 2; }, 2000));
        const int position = window.Model().Table.Find_Element(Element_PG_RPM);
        ASSERT_GT(position, 0);
        window.Select_3D_CFG_Element(position, 0);
        window.Step_3D_CFG_Value(+1);
    }
    // The configuration window writes a change at once while a controller answers.
    bool Changes_Wait_For_Transmit() const override { return false; }
    // The Control window's Save, its dialog answered with the car file.
    void Save_While_Connected(const QString& path) override
    {
        Dialogs.Save_Path = path;
        Program->Tools_3D->Dialog_Answers = &Dialogs;
        Program->Tools_3D->Save_Car_File_As();
    }
    Answered_File_Dialogs Dialogs;
};

} // namespace

TEST_P(Sorvik_Edits_Over_Read_E2E, AnAutomaticReadAsksFirstAndEachAnswerDoesWhatItSays)
{
    Run_Case(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, Sorvik_Edits_Over_Read_E2E, ::testing::ValuesIn(edits_over_read::Cases()), edits_over_read::Case_Name);
