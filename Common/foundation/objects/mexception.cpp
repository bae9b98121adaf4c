/*
 * Translates an exception's fixed English text on construction and provides the out-of-line throw
 * for future versions.
 */
#include "foundation/objects/mexception.h"

#include <QCoreApplication>

MException::MException(const char* englishText)
    : m_message(QCoreApplication::translate("QObject", englishText))
{
}

MException::~MException() = default;

void throwFutureVersion()
{
    throw MLoadingFutureVersionException();
}
