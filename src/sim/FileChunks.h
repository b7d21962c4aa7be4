#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace orbel::sim {

inline constexpr int kChunkData = 1000;

// A file read of types 1, 5, 6, 7: `82 ff data`, ff with 0x80 on the last
// chunk. An empty file is one chunk without data.
QList<QByteArray> FileChunks(std::uint8_t type, const QByteArray& data);

// A read of types 2, 3, 4: every file numbered from 1 as `90 ff nn data`, each
// file ending with its own last chunk.
QList<QByteArray> NumberedFileChunks(std::uint8_t type, const QList<QByteArray>& files);

// One event log or image download stream: `89 kind count number size position data`.
QList<QByteArray> EventLogChunks(std::uint8_t kind, std::uint16_t count, std::uint16_t number, const QByteArray& data);

} // namespace orbel::sim
