/*
 * Walks the text once, appending only allowed ASCII characters and stopping as soon as 64 have
 * been kept.
 */
#include "link/SafeName.h"

namespace orbel {

QString SafeNameComponent(const QString& text)
{
    constexpr qsizetype kMaxLength = 64;
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '-' || u == '_' || u == '.';
        // A dot is dropped only while nothing is kept yet: "..a.b" gives "a.b".
        if (!safe || (u == '.' && out.isEmpty()))
            continue;
        out.append(c);
        if (out.size() == kMaxLength)
            break;
    }
    return out;
}

} // namespace orbel
