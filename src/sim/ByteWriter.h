#pragma once

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstdint>

namespace orbel::sim {

// Text in the terminal's single-byte code page.
QByteArray ToCp1251(const QString& text);

// Appends fields to a payload in the wire's byte orders.
class ByteWriter {
public:
    explicit ByteWriter(QByteArray& out) : m_out(out) {}

    ByteWriter& u8(std::uint32_t v)
    {
        m_out.append(static_cast<char>(v & 0xFF));
        return *this;
    }
    ByteWriter& u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
    ByteWriter& u32(std::uint32_t v) { return u16(v).u16(v >> 16); }
    ByteWriter& u64(std::uint64_t v) { return u32(static_cast<std::uint32_t>(v)).u32(static_cast<std::uint32_t>(v >> 32)); }
    ByteWriter& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    ByteWriter& u16be(std::uint32_t v) { return u8(v >> 8).u8(v); }
    ByteWriter& u32be(std::uint32_t v) { return u16be(v >> 16).u16be(v); }
    // A text field of exactly `size` bytes: cut when longer, zero-padded when shorter.
    ByteWriter& text(const QString& value, int size)
    {
        QByteArray bytes = ToCp1251(value).left(size);
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        m_out.append(bytes);
        return *this;
    }
    ByteWriter& bytes(const QByteArray& value)
    {
        m_out.append(value);
        return *this;
    }
    ByteWriter& zeros(int count)
    {
        m_out.append(QByteArray(count, '\0'));
        return *this;
    }

private:
    QByteArray& m_out;
};

} // namespace orbel::sim
