// Entry point of every test executable: a headless Qt application, then GoogleTest.
#include <QApplication>
#include <QStandardPaths>

#include "testpaths.h"

#include <cstring>

#include <gtest/gtest.h>

// Sanitizer settings live here, not in the environment, so a test executable run by hand
// behaves as it does under ctest.  Qt's platform plugin keeps a few objects until exit;
// the suppressions file names those libraries.
extern "C" const char* __asan_default_options()
{
    return "halt_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=0";
}
extern "C" const char* __ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
extern "C" const char* __lsan_default_options()
{
    return "suppressions=" KELBOR_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keep tests away from the user's own settings and data folders.
    QStandardPaths::setTestModeEnabled(true);
    // Test discovery only lists names: no application, so nothing of Qt is left at exit.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            testing::InitGoogleTest(&argc, argv);
            return RUN_ALL_TESTS();
        }
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
