#include "test_folders.h"
#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with a QApplication, so widget tests and timer-driven
// tests share one main; CTest sets the offscreen platform.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The process's own folders first, so that nothing made before the first test reaches the user's.
    test_support::Private_Folders process_folders;
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new test_support::Private_Folders_Per_Test);
    return RUN_ALL_TESTS();
}
