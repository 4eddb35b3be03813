#pragma once

// The downloaded package, held in memory until its signature has been checked. Backed by its own
// mapping in huge pages where the system offers them: filling tens of megabytes of fresh 4 KiB
// pages costs far more page faults than the transfer itself.

#include <cstddef>
#include <cstdint>
#include <span>

namespace tembra::updater {

class PackageBuffer {
public:
    PackageBuffer() = default;
    ~PackageBuffer();
    PackageBuffer(PackageBuffer&& other) noexcept;
    PackageBuffer& operator=(PackageBuffer&& other) noexcept;
    PackageBuffer(const PackageBuffer&) = delete;
    PackageBuffer& operator=(const PackageBuffer&) = delete;

    // Makes room for at least `capacity` bytes; false when memory is exhausted.
    bool reserve(std::size_t capacity);
    // Appends the bytes, growing as needed; false when memory is exhausted.
    bool append(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> bytes() const { return {m_data, m_size}; }
    std::size_t size() const { return m_size; }

private:
    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

}  // namespace tembra::updater
