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
    // Finding the codec by name costs more than decoding a cell: once per thread.
    thread_local QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace orbel::eventlog
