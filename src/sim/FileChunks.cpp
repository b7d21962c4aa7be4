/*
 * Splits a file's bytes into reply payloads of at most kChunkData data bytes, each behind a reply
 * header. split() decides the pieces, and the three builders differ only in the header they put in
 * front.
 */
#include "sim/FileChunks.h"

#include "link/ReplyRecord.h"
#include "link/Requests.h"
#include "sim/ByteWriter.h"

#include <algorithm>

namespace orbel::sim {

namespace {

// Calls piece(offset, length, last) for each piece of `size` bytes.
template <typename Piece>
void split(qsizetype size, Piece piece)
{
    // An empty file still yields one piece, so the reader gets a chunk that ends the file.
    if (size == 0) {
        piece(0, 0, true);
        return;
    }
    // 2500 bytes give pieces (0,1000), (1000,1000) and (2000,500), with only the third flagged
    // last. Exactly 1000 bytes give one piece, which is last.
    for (qsizetype offset = 0; offset < size; offset += kChunkData) {
        const qsizetype length = std::min<qsizetype>(kChunkData, size - offset);
        piece(offset, length, offset + length == size);
    }
}

} // namespace

QList<QByteArray> FileChunks(std::uint8_t type, const QByteArray& data)
{
    QList<QByteArray> chunks;
    split(data.size(), [&](qsizetype offset, qsizetype length, bool last) {
        QByteArray chunk;
        // Two header bytes: the reply code, then the type with kLastChunk set on the final piece.
        ByteWriter(chunk).u8(kReplyFileChunk).u8(type | (last ? kLastChunk : 0)).bytes(data.mid(offset, length));
        chunks.append(chunk);
    });
    return chunks;
}

QList<QByteArray> NumberedFileChunks(std::uint8_t type, const QList<QByteArray>& files)
{
    QList<QByteArray> chunks;
    for (qsizetype n = 0; n < files.size(); ++n) {
        const QByteArray& data = files[n];
        split(data.size(), [&](qsizetype offset, qsizetype length, bool last) {
            QByteArray chunk;
            ByteWriter(chunk)
                .u8(kReplyProfileChunk)
                .u8(type | (last ? kLastChunk : 0))
                .u8(static_cast<std::uint32_t>(n + 1))
                .bytes(data.mid(offset, length));
            chunks.append(chunk);
        });
    }
    return chunks;
}

QList<QByteArray> EventLogChunks(std::uint8_t kind, std::uint16_t count, std::uint16_t number, const QByteArray& data)
{
    QList<QByteArray> chunks;
    split(data.size(), [&](qsizetype offset, qsizetype length, bool) {
        QByteArray chunk;
        ByteWriter(chunk)
            .u8(kReplyEventLogChunk)
            .u8(kind)
            .u16(count)
            .u16(number)
            .u32(static_cast<std::uint32_t>(data.size()))
            .u32(static_cast<std::uint32_t>(offset + length))
            .bytes(data.mid(offset, length));
        chunks.append(chunk);
    });
    return chunks;
}

} // namespace orbel::sim
