// The client database inside the started program: the configuration window's button opens it, and it reads the
// program's car folder behind the wait indicator.
#include "config/settings.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "screenshots.h"
#include "started_sorvik.h"
#include "test_support.h"
#include "ui3d/config_window/form_3d_cfg.h"
#include "ui3d/forms/form_3d_dtb.h"
#include "ui3d/forms/form_wait.h"
#include "ui3d/forms/sorvik_look_3d.h"
#include <QDir>
#include <gtest/gtest.h>

namespace
{

class Sorvik_Database_3D : public ::testing::Test, protected Started_Sorvik
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(Base.path()).mkpath(QStringLiteral("Config")));
        ASSERT_TRUE(Write(QStringLiteral("Config/WX 1234.cfg"),
            "Car_Model      Fiat Punto {}\nCar_Engine     1.2 {}\nUser_Name      Anna {}\nUser_eMail     a@b.pl {}\n"
            "Car_Comments   reducer replaced {}\n"));
        ASSERT_TRUE(Write(QStringLiteral("Config/KR 77.cfg"), "Car_Model      audi A4 {}\nUser_Phone     600 {}\n"));
        ASSERT_TRUE(Write(QStringLiteral("Sorvik.ini"), "Search_Port False {}\n"));
        Start_Program();
    }
    // The button of an element on the configuration window's page, or nullptr.
    Vector_Button* Element_Button(int element)
    {
        TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
        return dynamic_cast<Vector_Button*>(
            cfg.Item_Of(Pool_Kind::Buttons, cfg.Model().Table.Find_Object(uint8_t(element), Object_Kind::Button)));
    }
    // Opens the configuration window on the first page of its menu that carries the element's button (the car,
    // owner and comments pages carry the database's) and presses it, all without running events: without a
    // controller every refresh of the link labels closes the window and frees the page's buttons, and when that
    // comes is the machine's speed, so no button is kept across a wait. False when no page has the button.
    bool Press(int element)
    {
        TForm_3D_CFG& cfg = *Program->Form_3D_CFG;
        cfg.Open_3D_CFG_Window(true, false, 1);
        for (int position = 1; position <= cfg.Menu_Item_Count(); ++position) {
            cfg.Select_Menu_Item(position);
            if (Vector_Button* button = Element_Button(element)) {
                emit button->Clicked();
                return true;
            }
        }
        return false;
    }
};

} // namespace

TEST_F(Sorvik_Database_3D, TheUserViewButtonOpensTheDatabaseWhichListsTheCarFolder)
{
    TForm_3D_DTB& dtb = *Program->Form_3D_DTB;
    TForm_Wait& wait = *Program->Form_Wait;
    EXPECT_FALSE(dtb.isVisible());
    Program->Look->Font_3D.Family = QStringLiteral("DejaVu Serif");
    Program->Look->Font_3D.Size = 9;
    // Another button of those pages opens nothing.
    ASSERT_TRUE(Press(133));
    EXPECT_FALSE(dtb.isVisible());
    // Other windows (the loader) put their frames up at creation.
    const int frames_before = Program->Look->Frames.Panel_Count();
    ASSERT_TRUE(Press(134));
    EXPECT_TRUE(dtb.isVisible());
    EXPECT_EQ(dtb.HUD().Title(), Context.Lang_Text(QStringLiteral("DTB_Form")));
    // The wait indicator turns over the window, centred, 150 x 150, until the rows are there.
    ASSERT_TRUE(test_support::Wait_Until([&] { return wait.Shown_Flag() || dtb.List()->Count() > 0; }, 3000));
    if (wait.Shown_Flag()) {
        EXPECT_TRUE(wait.Indicator().Running());
        EXPECT_EQ(wait.Placement().Geometry().size(), QSize(150, 150));
        EXPECT_EQ(wait.Placement().Geometry().center(), dtb.Placement().Geometry().center());
    }
    ASSERT_TRUE(test_support::Wait_Until([&] { return dtb.List()->Count() == 20; }, 3000));
    ASSERT_TRUE(test_support::Wait_Until([&] { return !wait.Shown_Flag(); }, 3000));
    EXPECT_FALSE(wait.Indicator().Running());
    // The configured font on the headers and the boxes; the table keeps its fixed-width font.
    for (const QFont& f : { dtb.List()->Header_Button(0)->Font(), dtb.Comments_Box()->Font(),
             dtb.Details_Label()->Font(), dtb.HUD().Title_Label()->Font() }) {
        EXPECT_EQ(f.family(), "DejaVu Serif");
        EXPECT_EQ(f.pixelSize(), 9);
    }
    EXPECT_EQ(dtb.List()->Font().family(), "Courier New");
    const QStringList items = dtb.List()->Items();
    const QStringList numbers { items[0], items[10] };
    EXPECT_TRUE(numbers.contains("WX 1234") && numbers.contains("KR 77")) << numbers.join(',').toStdString();
    // Sorted by model, the Audi comes first; its row has no comments, the Fiat's has.
    emit dtb.List()->Header_Clicked(1);
    EXPECT_EQ(dtb.List()->Item(1), "audi A4");
    EXPECT_EQ(dtb.List()->Item(11), "Fiat Punto");
    emit dtb.List()->Item_Clicked(19);
    EXPECT_EQ(dtb.Details_Label()->Text(), Context.Lang_Text(QStringLiteral("DTB_eMail")) + " : a@b.pl");
    EXPECT_EQ(dtb.Comments_Label()->Text(), "reducer replaced");
    // The frames behind the two boxes.
    EXPECT_EQ(Program->Look->Frames.Panel_Count(), frames_before + 2);

    // Looked at: designed size and both screen sizes.
    test_support::Keep_Picture(dtb, QStringLiteral("sorvik_dtb_640.png"));
    for (const QSize size : { QSize(1366, 768), QSize(1920, 1080) }) {
        dtb.resize(size);
        test_support::Keep_Picture(dtb, QStringLiteral("sorvik_dtb_%1.png").arg(size.width()));
    }
    Show_Wait_Window(wait, &dtb, true, 150);
    test_support::Keep_Picture(wait, QStringLiteral("sorvik_wait.png"));
    wait.close();

    // Each show reads the folder again.
    dtb.close();
    ASSERT_TRUE(Write(QStringLiteral("Config/ZZ 1.cfg"), "Car_Model      Kia {}\n"));
    ASSERT_TRUE(Press(134));
    ASSERT_TRUE(test_support::Wait_Until([&] { return dtb.List()->Count() == 30; }, 3000));
    EXPECT_EQ(Program->Look->Frames.Panel_Count(), frames_before + 2);
}
