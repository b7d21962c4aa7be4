#pragma once

#include <QByteArray>
#include <QList>

namespace orbel::sim {

// Turns the PC's byte stream back into request payloads. Unlike the PC's own
// parser it accepts payloads up to the sender's limit (a firmware part is 1026
// bytes). A magic whose packet fails its checksum is skipped and the stream is
// re-read from the next magic; while a packet is still incomplete, a complete
// valid packet behind a later magic is delivered, so a false magic with a large
// length never holds up real requests.
class RequestDeframer {
public:
    // Appends received bytes and returns the payloads completed by them, in order.
    QList<QByteArray> feed(const QByteArray& bytes);
    qsizetype buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
};

} // namespace orbel::sim
