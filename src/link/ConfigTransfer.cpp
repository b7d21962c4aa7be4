#include "link/ConfigTransfer.h"

#include "config/io/ConfigImage.h"
#include "link/Requests.h"

#include <algorithm>
#include <cstring>

namespace orbel {

namespace {

constexpr int kChunkData = 1000;
constexpr char kSignature[] = {'G', 'F', 'C', '$'};

} // namespace

ConfigTransfer::ConfigTransfer(QObject* parent)
    : QObject(parent)
    , m_image(kConfigImageSize, '\0')
{
    m_image.replace(0, 4, "GFC$");
}

void ConfigTransfer::startRead(bool apply)
{
    m_chunkCount = 0;
    m_applyRead = apply;
    emit readStarted();
    emit sendRequested(FileReadRequest(kFileConfig));
}

void ConfigTransfer::onChunk(std::uint8_t type, std::span<const std::uint8_t> data)
{
    ++m_chunkCount;
    QByteArray& image = m_image;

    if (m_chunkCount == 1) {
        m_receivedTotal = 0;
        if (data.size() < 4 || std::memcmp(data.data(), kSignature, 4) != 0) {
            emit message(QStringLiteral("неправильный файл конфигурации!"));
            m_chunkCount = 1;
            finishRead(false);
            return;
        }
        image.fill('\0');
    }

    // Data past the image still counts, so the size check rejects the read.
    const qsizetype offset = qsizetype(m_chunkCount - 1) * kChunkData;
    if (offset < image.size()) {
        const qsizetype n = std::min<qsizetype>(qsizetype(data.size()), image.size() - offset);
        std::memcpy(image.data() + offset, data.data(), size_t(n));
    }
    m_receivedTotal += int(data.size());
    emit progress(std::min(m_receivedTotal, kConfigImageSize));
    // A terminal that keeps streaming past the image would hold the read open
    // for good: it fails as soon as the image cannot be right any more.
    if (m_receivedTotal > kConfigImageSize) {
        emit message(QStringLiteral("ошибка размера файла"));
        m_chunkCount = 0;
        finishRead(false);
        return;
    }

    if (!(type & kLastChunk))
        return;

    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(image.constData()),
                                              size_t(image.size()));
    const config::ImageCheck check = config::CheckConfigImage(bytes);
    if (check == config::ImageCheck::BadVersion) {
        emit notice(Notice::warning(config::VersionMismatchMessage(bytes)));
        finishRead(false);
        return;
    }
    if (m_receivedTotal != kConfigImageSize) {
        emit message(QStringLiteral("ошибка размера файла"));
        m_chunkCount = 0;
        finishRead(false);
        return;
    }
    if (check != config::ImageCheck::Ok) {
        emit message(QStringLiteral("ошибка CRC"));
        finishRead(false);
        return;
    }
    if (m_applyRead)
        emit imageReceived(image);
    emit message(QStringLiteral("файл конфигурации считан"));
    finishRead(true);
}

void ConfigTransfer::finishRead(bool ok)
{
    emit finished(Transfer::ConfigRead, ok);
}

void ConfigTransfer::finishWrite(bool ok)
{
    emit finished(Transfer::ConfigWrite, ok);
}

void ConfigTransfer::startWrite(const QByteArray& image)
{
    m_writer = ChunkedWrite{};
    if (image.size() != kConfigImageSize)
        return;
    m_image = image;
    m_writer.start(kFileConfig, image, kChunkData);
    sendWriteChunk();
}

void ConfigTransfer::sendWriteChunk()
{
    emit sendRequested(m_writer.nextPayload());
    emit progress(int(m_writer.bytesSent()));
}

// The write is over: the refusal has been reported, so neither the stall
// time-out nor a later acknowledgement may go on with it.
void ConfigTransfer::onChunkRefused()
{
    finishWrite(false);
}

void ConfigTransfer::onChunkAccepted()
{
    if (m_writer.nextChunk() == 0)
        return; // nothing was sent: a failed image build
    if (m_writer.lastSent()) {
        emit message(QStringLiteral("файл конфигурации записан"));
        emit message(QStringLiteral("устройство будет перезагружено"));
        emit writeStored();
        finishWrite(true);
        return;
    }
    sendWriteChunk();
}

} // namespace orbel
