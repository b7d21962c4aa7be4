/*
 * Prepares firmware files for upload and checks terminal firmware against the connected terminal.
 * The upload buffer is either the file unchanged or the file behind an 8-byte header holding its
 * length and its wrapping byte sum. For terminal firmware, FirmwareVersionBlock reads a 24-byte
 * text block at an offset chosen from the terminal's model and hardware text. VersionBlockField
 * pulls tagged values out of that block, and CheckTerminalFirmware turns them into a refusal, a
 * question or acceptance.
 */
#include "firmware/FirmwareFile.h"

#include "core/TerminalModel.h"

#include <QtEndian>

namespace orbel {
namespace {

constexpr qsizetype kVersionBlockSize = 24;

QString BlockAt(const QByteArray& file, qsizetype offset)
{
    // An offset outside the file gives an empty block. This includes negative offsets left after
    // the header shift. mid clips at the file end, so a short file gives a shorter block.
    if (offset < 0 || offset >= file.size())
        return {};
    QByteArray block = file.mid(offset, kVersionBlockSize);
    const qsizetype nul = block.indexOf('\0');
    if (nul >= 0)
        block.truncate(nul);
    return QString::fromLatin1(block);
}

bool HasAllTags(const QString& block, const QString& type)
{
    // The model tag counts only when it is followed by the given type text.
    return block.contains(QLatin1String("d:") + type) && block.contains(QLatin1String("swv:"))
        && block.contains(QLatin1String("hwv:"));
}

} // namespace

bool IsBinFileName(const QString& path)
{
    return path.endsWith(QLatin1String(".bin"), Qt::CaseSensitive);
}

bool TakesHeader(FirmwareKind kind, const QString& path)
{
    return KindInfo(kind).headerForBin && IsBinFileName(path);
}

std::uint32_t FirmwareByteSum(QByteArrayView bytes)
{
    std::uint32_t sum = 0;
    // Each byte is widened as unsigned first, so 0xFF adds 255, not -1.
    for (const char byte : bytes)
        sum += std::uint8_t(byte);
    return sum;
}

QByteArray FirmwareUploadBuffer(const QByteArray& file, bool header)
{
    if (!header)
        return file;
    QByteArray buffer(kFirmwareHeaderSize, '\0');
    // For a 3-byte file 01 02 03, the header is 03 00 00 00 06 00 00 00 and the buffer is 11 bytes
    // long.
    qToLittleEndian(std::uint32_t(file.size()), buffer.data());
    qToLittleEndian(FirmwareByteSum(file), buffer.data() + 4);
    return buffer + file;
}

QString FirmwareVersionBlock(const QByteArray& file, const QString& type, const QString& hardware, bool bin)
{
    // Offsets in a file without the header; a ".bin" file lacks those 8 bytes.
    const qsizetype shift = bin ? kFirmwareHeaderSize : 0;
    // Offsets assume a file with the header, so a ".bin" M2612 file is read at 52 - 8 = 44. For
    // M2611, the offset also depends on whether the hardware text contains "2.1".
    switch (TerminalModelFromType(type)) {
    case TerminalModel::M2611:
        return BlockAt(file, (hardware.contains(QLatin1String("2.1")) ? 52 : 68) - shift);
    case TerminalModel::M2612:
        return BlockAt(file, 52 - shift);
    case TerminalModel::M2614: {
        const QString block = BlockAt(file, 60 - shift);
        // Falls back to offset 52 when the block at 60 lacks any of the three tags.
        return HasAllTags(block, type) ? block : BlockAt(file, 52 - shift);
    }
    case TerminalModel::None:
    case TerminalModel::Other:
        break;
    }
    // Models the switch does not place read at 8, which becomes 0 for a ".bin" file.
    return BlockAt(file, 8 - shift);
}

QString VersionBlockField(const QString& block, const QString& tag, int count)
{
    const qsizetype at = block.indexOf(tag);
    // For a block "d:ABCD swv:12345", the tag "swv:" with count 5 gives "12345". The result is
    // shorter when the block ends sooner.
    return at < 0 ? QString() : block.mid(at + tag.size(), count);
}

QString FirmwareSizeProblem(qsizetype size)
{
    // A size of exactly kFirmwareMaxBytes passes.
    if (size <= 0)
        return QStringLiteral("Файл обновления пуст!");
    if (size > kFirmwareMaxBytes)
        return QStringLiteral("Файл обновления слишком велик: терминал принимает не более %1 байт!").arg(kFirmwareMaxBytes);
    return {};
}

FirmwareFileCheck CheckTerminalFirmware(const QString& block, const Identity& terminal)
{
    using Verdict = FirmwareFileCheck::Verdict;
    const QString model = VersionBlockField(block, QStringLiteral("d:"), 4);
    // Refuses when the model tag is missing or its 4 characters differ from the terminal's type.
    if (!block.contains(QLatin1String("d:")) || model != terminal.type)
        return {Verdict::Refuse, QStringLiteral("Выбранный файл обновления не подходит для вашего устройства!"), {}, {}};
    if (!block.contains(QLatin1String("swv:")) || !block.contains(QLatin1String("hwv:")))
        return {};
    const QString hardware = VersionBlockField(block, QStringLiteral("hwv:"), 3);
    // Only the platform's major digit has to match: "2.1" and "2.0" do.
    if (hardware.left(1) != terminal.hardware.left(1)) {
        return {Verdict::Refuse,
                QStringLiteral("Вы пытаетесь загрузить файл обновления с версией аппаратной\rплатформы ") + hardware
                    + QStringLiteral(" в устройство с версией аппаратной платформы ") + terminal.hardware
                    + QStringLiteral("!"),
                {}, {}};
    }
    const QString next = VersionBlockField(block, QStringLiteral("swv:"), 5);
    // Both versions are cut to 5 characters. A file that passes every check always gets Ask, never
    // Accept.
    const QString current = terminal.software.left(5);
    return {Verdict::Ask,
            QStringLiteral("Обновить прошивку терминала версии ") + current + QStringLiteral(" на версию ") + next
                + QStringLiteral("?            \rПри обновлении прошивки терминала файлы черного ящика, профили "
                                 "ускорений, профили траекторий и файл конфигурации могут быть удалены!"),
            current, next};
}

} // namespace orbel
