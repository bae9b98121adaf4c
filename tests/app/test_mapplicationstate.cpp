// The start-up of the program's services.
#include "mapplicationstate.h"

#include "foundation/numbers/mrandom.h"
#include "foundation/program/mversion.h"

#include "testpaths.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<int, 4> nextDraws()
{
    std::array<int, 4> draws {};
    for (int& d : draws)
        d = programRand();
    return draws;
}

// Without the start-up seeding every run would ask the same questions: the sequence of an unseeded
// thread starts from seed 1.
TEST(ApplicationStartup, SeedsTheInterfaceThreadAndPointsTheLogAtTheDataFolder)
{
    seedRandom(1);
    const std::array<int, 4> unseeded = nextDraws();
    seedRandom(1);
    applicationState().startServices();
    // The time-of-day seed is 1 only in two milliseconds of a day.
    EXPECT_NE(nextDraws(), unseeded);
    EXPECT_EQ(&applicationState().logFile(), programLog());
    EXPECT_EQ(QString::fromUtf8(programLog()->path.constData()), programLogPath());
    uninstallLogMessageHandler();
}

TEST(ProgramVersion, IsTheOneTheBuildReads)
{
    const MVersion version = programVersion();
    EXPECT_STREQ(version.print(4).constData(), "2.55.00.00");
    const QString build = QStringLiteral("%1.%2.%3.%4")
                              .arg(version.majorPart())
                              .arg(version.minorPart())
                              .arg(version.patchPart())
                              .arg(version.buildPart());
    EXPECT_EQ(build, QStringLiteral(KELBOR_BUILD_VERSION));
}

} // namespace
