#include "eventlog/Text1251.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace orbel::eventlog {

std::string To1251(const QString& text)
{
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(text);
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

QString From1251(const std::string& bytes)
{
    QStringDecoder decoder("windows-1251");
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace orbel::eventlog
