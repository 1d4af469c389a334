#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Bytes of a binary file format in little-endian order, appended one field at
// a time; fields written earlier can be patched once their value is known.
class CLittleEndianBuffer
{
public:
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(v & 0xFF);
        U8(v >> 8);
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float v);
    void Bytes(const std::vector<std::uint8_t>& bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void PadTo(std::size_t multiple)
    {
        while (m_bytes.size() % multiple != 0)
            U8(0);
    }

    void PatchU16(std::size_t at, std::uint16_t v)
    {
        m_bytes[at] = v & 0xFF;
        m_bytes[at + 1] = v >> 8;
    }
    void PatchU32(std::size_t at, std::uint32_t v)
    {
        PatchU16(at, v & 0xFFFF);
        PatchU16(at + 2, v >> 16);
    }

    std::size_t Size() const { return m_bytes.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};
