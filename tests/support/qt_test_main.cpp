// One QApplication for the whole test executable, on the offscreen platform. File dialogs are
// Qt's own widgets, whatever platform theme the environment names: a dialog of the desktop would
// be no widget that a test can answer.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (as ctest does to learn them) starts no application: it needs no window
    // system, fonts or platform plugin, and takes no longer on a busy machine than the list does.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
