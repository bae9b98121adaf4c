#pragma once
// Process-wide locks and constants that have no better home.  Each is made on first use (a
// function-local static, whose construction C++ makes thread-safe), so none depends on the order in
// which static objects of different files are built, and each exists once.
//
// Locks owned elsewhere: the class registry's (cobject.h), the two random engines' (mrandom.h) and
// the log's framework-message handler (mlogfile.h).
#include <QSize>

class QMutex;
class QString;

// Guards the question-set code's one-time byte image of default settings, and the moment in which
// a set's texts are blanked to compute its settings bytes.
QMutex& questionSetDefaultsMutex();
// Guards the one-time word tables of the title-case converter for topic and directions titles.
QMutex& titleCaseMutex();

// The empty text of the developer print-test harness.
const QString& printTestEmptyText();
// Icon size of the custom-question editor's menus and tool buttons: 32 x 32.
QSize customQuestionIconSize();
