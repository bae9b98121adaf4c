/*
 * Passes only if a QGuiApplication exists while the test runs.
 */
#include <gtest/gtest.h>
#include <QGuiApplication>
TEST(Placeholder, App) { EXPECT_NE(QGuiApplication::instance(), nullptr); }
