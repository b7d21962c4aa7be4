#include "sim/FirmwareVersionBlock.h"

namespace orbel::sim {

namespace {

constexpr int kBlockSize = 24;

QString blockAt(const QByteArray& upload, int offset)
{
    if (offset >= upload.size())
        return {};
    QByteArray block = upload.mid(offset, kBlockSize);
    const qsizetype nul = block.indexOf('\0');
    if (nul >= 0)
        block.truncate(nul);
    return QString::fromLatin1(block);
}

QString after(const QString& block, const QString& tag, int count)
{
    const qsizetype at = block.indexOf(tag);
    return at < 0 ? QString() : block.mid(at + tag.size(), count);
}

} // namespace

QString UploadedFirmwareVersion(const QByteArray& upload, const QString& type, const QString& hardware)
{
    // Offsets within the upload: a ".bin" file travels behind an 8-byte header,
    // so both file kinds put the block at the same place of the bytes received.
    QString block;
    if (type == QLatin1String("2611"))
        block = blockAt(upload, hardware.contains(QLatin1String("2.1")) ? 52 : 68);
    else if (type == QLatin1String("2612"))
        block = blockAt(upload, 52);
    else if (type == QLatin1String("2614")) {
        block = blockAt(upload, 60);
        if (!block.contains(QLatin1String("d:2614")) || !block.contains(QLatin1String("swv:")) || !block.contains(QLatin1String("hwv:")))
            block = blockAt(upload, 52);
    } else
        block = blockAt(upload, 8);
    return after(block, QStringLiteral("swv:"), 5);
}

} // namespace orbel::sim
