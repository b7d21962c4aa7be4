/*
 * Gives GoogleTest readable QString and QStringList values; the PrintTo overloads share QString's
 * namespace so argument-dependent lookup finds them.
 */
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

// Readable GoogleTest failure output for Qt texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& text : list)
        *os << " \"" << text.toStdString() << '"';
    *os << " }";
}
QT_END_NAMESPACE
