#pragma once
// The body of a form post: pairs in their order, each key and value percent-encoded from UTF-8 so
// that no character of a value (space, '+', '&', '=', '#', '%') can change how the server splits it.
#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

using MFormFields = QVector<QPair<QString, QString>>;

QByteArray formEncode(const MFormFields& fields);
