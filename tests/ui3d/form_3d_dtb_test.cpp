#include "config/car_file.h"
#include "config/settings.h"
#include "config_window_placement.h"
#include "platform/forms/vector_button.h"
#include "platform/forms/vector_controls.h"
#include "platform/forms/vector_hud.h"
#include "platform/forms/vector_label.h"
#include "platform/forms/vector_list_box.h"
#include "platform/forms/vector_shapes.h"
#include "ui3d/forms/form_3d_dtb.h"
#include "ui3d/forms/title_buttons_3d.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

constexpr QRect Work { 0, 0, 1366, 728 };

// A car folder of four files read by the window: two cars of the same model in different letter case, a value
// holding "|", missing keys, and a file the reader refuses (too large).
struct Form_3D_DTB_Test : ::testing::Test {
    static Settings_Environment Environment(const QString& folder)
    {
        Settings_Environment environment;
        environment.Program_Folder = folder;
        return environment;
    }
    Form_3D_DTB_Test()
    {
        Write("B200.cfg",
            "Car_Model      Opel {}\nCar_Engine     1.6 {}\nUser_Name      Kowalski {}\nCar_Comments   new pump {}\n");
        Write("A100.cfg", "Car_Model      skoda {}\nUser_Name      Nowak|senior {}\nUser_Phone     12 {}\n");
        Write("C300.cfg", "Car_Model      OPEL {}\nDate_Save      05.01.2026 {}\nCar_Comments   tank {}\n");
        QFile big(Dir.filePath("D400.cfg"));
        EXPECT_TRUE(big.open(QIODevice::WriteOnly));
        EXPECT_TRUE(big.resize(Car_File_Size_Limit + 1));
        big.close();
        Settings.Code_Page = "1252";
        auto placement = std::make_unique<Recorded_Placement>();
        placement->Window = &Window;
        Placement = placement.get();
        Window.Set_Placement(std::move(placement));
        DTB_3D_Links links;
        links.Text = [](const QString& key) { return key.mid(4); };
        links.Work_Area = [] { return Work; };
        links.Scan = [this](Client_Database_3D& table) {
            ++Scans;
            table.Scan(Dir.path(), Settings);
        };
        links.Show_Wait = [this] { Waiting = true; };
        links.Close_Wait = [this] { Waiting = false; };
        links.Apply_Fonts = [this] { ++Fonts; };
        Window.Attach(std::move(links));
    }
    void Write(const char* name, const QByteArray& text)
    {
        QFile file(Dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The show and its three steps, as the window's timer runs them.
    void Show_And_Scan()
    {
        Window.Show_DTB();
        for (int guard = 0; Window.Queue().Count() > 0 && guard < 10; ++guard)
            Window.Queue().Run_Queued_Action();
    }
    // The column's cells as the list shows them, row after row.
    QStringList Column(int column) const
    {
        QStringList cells;
        const Vector_List_Box& list = *Window.List();
        for (int i = column - 1; i < list.Count(); i += TForm_3D_DTB::Columns)
            cells << list.Item(i);
        return cells;
    }

    QTemporaryDir Dir;
    Settings_Class Settings { Environment(Dir.path()) };
    TForm_3D_DTB Window;
    Recorded_Placement* Placement = nullptr;
    int Scans = 0;
    int Fonts = 0;
    bool Waiting = false;
};

} // namespace

TEST_F(Form_3D_DTB_Test, TheShowReadsTheFolderBehindTheWaitIndicatorAndListsEveryFileInTenColumns)
{
    Window.Show_DTB();
    EXPECT_TRUE(Window.Open());
    // Designed size, centred in the work area; fonts first, then the wait indicator, 100 ms apart.
    EXPECT_EQ(Placement->Place, QRect((1366 - 640) / 2, (728 - 480) / 2, 640, 480));
    ASSERT_EQ(Window.Queue().Count(), 2);
    EXPECT_EQ(Window.Queue().Action_At(1), TForm_3D_DTB::Fonts);
    EXPECT_EQ(Window.Queue().Action_At(2), TForm_3D_DTB::Show_Wait);
    EXPECT_EQ(Window.Queue().Delay_At(1), 100);
    EXPECT_EQ(Window.Queue().Delay_At(2), 100);
    Window.Queue().Run_Queued_Action();
    EXPECT_EQ(Fonts, 1);
    EXPECT_EQ(Scans, 0);
    Window.Queue().Run_Queued_Action();
    // The indicator shows before the folder is read, and goes when the rows are there.
    EXPECT_TRUE(Waiting);
    EXPECT_EQ(Scans, 0);
    ASSERT_EQ(Window.Queue().Action_At(1), TForm_3D_DTB::Scan_Fill);
    Window.Queue().Run_Queued_Action();
    EXPECT_EQ(Scans, 1);
    EXPECT_FALSE(Waiting);

    ASSERT_EQ(Window.List()->Count(), 4 * 10);
    EXPECT_EQ(Column(1), (QStringList { "A100", "B200", "C300", "D400" }));
    EXPECT_EQ(Column(2), (QStringList { "skoda", "Opel", "OPEL", "" }));
    EXPECT_EQ(Column(3), (QStringList { "", "1.6", "", "" }));
    EXPECT_EQ(Column(5), (QStringList { "", "", "05.01.2026", "" }));
    // A value holding "|" is shown whole; the unreadable file is a row of empty cells.
    EXPECT_EQ(Column(7), (QStringList { "Nowak|senior", "Kowalski", "", "" }));
    for (int c = 2; c <= 10; ++c)
        EXPECT_TRUE(Column(c).last().isEmpty()) << c;
    // Texts in the language: title, boxes and the ten header captions.
    EXPECT_EQ(Window.HUD().Title(), "Form");
    EXPECT_EQ(Window.Details_Box()->Text(), "Details");
    EXPECT_EQ(Window.Comments_Box()->Text(), "Comments");
    const QStringList headers { "Numer", "Model", "Engine", "Jet", "Save", "Mounting", "Name", "Phone", "Address",
        "eMail" };
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(Window.List()->Header_Button(c)->Text(), headers[c]);
}

TEST_F(Form_3D_DTB_Test, TheHeadersSortWithoutRegardToCaseAndEqualCellsKeepTheFileOrder)
{
    Show_And_Scan();
    struct Case {
        int Header; // 0..9
        QStringList Numbers;
    };
    const Case cases[] = {
        // "" < "Opel" = "OPEL" < "skoda": the two Opels keep the order of their files.
        { 1, { "D400", "B200", "C300", "A100" } },
        // Empty names first, in file order.
        { 6, { "C300", "D400", "B200", "A100" } },
        { 0, { "A100", "B200", "C300", "D400" } },
        // The same header twice gives the same order.
        { 1, { "D400", "B200", "C300", "A100" } },
        { 1, { "D400", "B200", "C300", "A100" } },
    };
    for (const Case& c : cases) {
        emit Window.List()->Header_Clicked(c.Header);
        EXPECT_EQ(Column(1), c.Numbers) << c.Header;
    }
    // The rows move whole: the comments follow their car.
    emit Window.List()->Header_Clicked(1);
    emit Window.List()->Item_Clicked(2 * 10 + 1);
    EXPECT_EQ(Window.Comments_Label()->Text(), "tank");
}

TEST_F(Form_3D_DTB_Test, AClickSelectsTheRowAndNamesTheCellAndUpAndDownKeepTheColumn)
{
    Show_And_Scan();
    Vector_List_Box& list = *Window.List();
    // Row 1 (B200), column 3 (engine).
    emit list.Item_Clicked(1 * 10 + 2);
    EXPECT_EQ(Window.Current_Column(), 3);
    EXPECT_EQ(Window.Details_Label()->Text(), "Engine : 1.6");
    EXPECT_EQ(Window.Comments_Label()->Text(), "new pump");
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Is_Selected(i), i / 10 == 1) << i;

    // Down: the next row, the same column.
    list.Set_Item_Index(list.Item_Index() + 10);
    emit list.Key_Up(Qt::Key_Down, Qt::NoModifier);
    EXPECT_EQ(list.Item_Index(), 2 * 10 + 2);
    EXPECT_EQ(Window.Details_Label()->Text(), "Engine : ");
    EXPECT_EQ(Window.Comments_Label()->Text(), "tank");
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Is_Selected(i), i / 10 == 2) << i;
    // Up twice.
    list.Set_Item_Index(list.Item_Index() - 20);
    emit list.Key_Up(Qt::Key_Up, Qt::NoModifier);
    EXPECT_EQ(list.Item_Index(), 2);
    EXPECT_EQ(Window.Details_Label()->Text(), "Engine : ");
    EXPECT_TRUE(Window.Comments_Label()->Text().isEmpty());
    // Left takes the column of the current item.
    list.Set_Item_Index(1);
    emit list.Key_Up(Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(Window.Current_Column(), 2);
    EXPECT_EQ(Window.Details_Label()->Text(), "Model : skoda");
}

TEST_F(Form_3D_DTB_Test, MaximiseCoversTheWorkAreaWithTheMarginAndRestoreCentresTheDesignedSize)
{
    Show_And_Scan();
    EXPECT_FALSE(Window.Maximised());
    EXPECT_FALSE(Window.Max_Button().Shows_Restore());
    // The button asks through the queue, 100 ms later.
    emit Window.Max_Button().Circle()->Mouse_Down(Qt::LeftButton, {});
    ASSERT_EQ(Window.Queue().Action_At(1), TForm_3D_DTB::Toggle_Maximised);
    EXPECT_EQ(Window.Queue().Delay_At(1), 100);
    Window.Queue().Run_Queued_Action();
    EXPECT_TRUE(Window.Maximised());
    EXPECT_EQ(Placement->Place, QRect(-12, -12, 1366 + 24, 728 + 24));
    EXPECT_TRUE(Window.Max_Button().Shows_Restore());
    // The circle follows the right edge.
    EXPECT_DOUBLE_EQ(Window.Max_Button().Circle()->x(), 1366 + 24 - 54 - Window.HUD_Margins().left());
    Window.Run_Action(TForm_3D_DTB::Toggle_Maximised);
    EXPECT_FALSE(Window.Maximised());
    EXPECT_EQ(Placement->Place, QRect(363, 124, 640, 480));
    EXPECT_FALSE(Window.Max_Button().Shows_Restore());

    // Made smaller than the work area, a maximised window is no longer maximised; never below 400 x 300.
    Window.Run_Action(TForm_3D_DTB::Toggle_Maximised);
    Window.resize(1000, 700);
    EXPECT_FALSE(Window.Maximised());
    EXPECT_FALSE(Window.Max_Button().Shows_Restore());
    Window.resize(390, 280);
    EXPECT_EQ(Window.size(), QSize(400, 300));
}

TEST_F(Form_3D_DTB_Test, AnEmptyFolderGivesAnEmptyTableAndClosingStopsTheSteps)
{
    for (const QString& name : QDir(Dir.path()).entryList({ "*.cfg" }))
        ASSERT_TRUE(QFile::remove(Dir.filePath(name)));
    Show_And_Scan();
    EXPECT_EQ(Window.List()->Count(), 0);
    EXPECT_FALSE(Waiting);
    // Closed before its scan: nothing runs later and the indicator does not stay.
    Window.Show_DTB();
    Window.Queue().Run_Queued_Action();
    Window.Queue().Run_Queued_Action();
    EXPECT_TRUE(Waiting);
    Window.close();
    EXPECT_FALSE(Window.Open());
    EXPECT_FALSE(Waiting);
    EXPECT_EQ(Window.Queue().Count(), 0);
    EXPECT_EQ(Scans, 1);
}
