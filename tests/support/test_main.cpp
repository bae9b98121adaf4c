// Entry point of every test executable: a headless Qt application, then GoogleTest.
#include <QApplication>
#include <QStandardPaths>

#include "modalwatch.h"
#include "testpaths.h"

#include <cstdio>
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

namespace {

// With KELBOR_NO_SKIPS set (the full test run does), a test that skipped because a tool it judges
// by is missing fails the executable: a check that never ran must not pass.  Skips that say they
// run "on request" (writers of seeds and pictures) or need what is not "on this system" (a
// locale the machine cannot make) are left alone.
int unexpectedSkips()
{
    if (qEnvironmentVariableIsEmpty("KELBOR_NO_SKIPS"))
        return 0;
    int count = 0;
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int k = 0; k < suite.total_test_count(); ++k) {
            const testing::TestInfo& info = *suite.GetTestInfo(k);
            const testing::TestResult& result = *info.result();
            if (!info.should_run() || !result.Skipped())
                continue;
            bool onRequest = false;
            for (int p = 0; p < result.total_part_count(); ++p)
                if (std::strstr(result.GetTestPartResult(p).message(), "on request")
                    || std::strstr(result.GetTestPartResult(p).message(), "on this system"))
                    onRequest = true;
            if (onRequest)
                continue;
            std::fprintf(stderr, "Skipped without being asked to: %s.%s\n", suite.name(), info.name());
            ++count;
        }
    }
    return count;
}

} // namespace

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
    bool ok = false;
    const int deadline = qEnvironmentVariableIntValue("KELBOR_MODAL_DEADLINE_MS", &ok);
    ModalWatch watch(ok && deadline > 0 ? deadline : ModalWatch::defaultDeadlineMs);
    ModalWatch::install(&watch);
    const int failed = RUN_ALL_TESTS();
    ModalWatch::install(nullptr);
    return failed != 0 ? failed : (unexpectedSkips() != 0 ? 1 : 0);
}
