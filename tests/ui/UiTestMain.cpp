#include <gtest/gtest.h>
#include <QApplication>

// The window tests need a QApplication for the whole run. Without a
// platform chosen they run headless, so that no window pops up on a
// developer's desktop and test discovery works on a build machine.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
