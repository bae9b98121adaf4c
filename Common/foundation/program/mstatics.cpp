/*
 * Gives callers references to two separate mutexes and one shared string, plus an icon size
 * returned by value.
 */
#include "foundation/program/mstatics.h"

#include <QMutex>
#include <QString>

QMutex& questionSetDefaultsMutex()
{
    static QMutex mutex;
    return mutex;
}

QMutex& titleCaseMutex()
{
    static QMutex mutex;
    return mutex;
}

const QString& printTestEmptyText()
{
    static const QString text;
    return text;
}

QSize customQuestionIconSize()
{
    return QSize(32, 32);
}
