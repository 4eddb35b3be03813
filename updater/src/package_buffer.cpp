/*
 * Holds a growing byte buffer in an anonymous private memory mapping whose capacity is always a
 * multiple of 2 MiB. append grows it through reserve, which maps fresh pages the first time and
 * enlarges the existing mapping afterwards. The destructor and the move operations pass the one
 * mapping between owners and leave a moved-from buffer empty.
 */
#include "tembra/updater/package_buffer.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace tembra::updater {
namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;

std::size_t rounded(std::size_t size) {
    // Rounds up to the next multiple: 1 byte gives 2 MiB, 2 MiB + 1 gives 4 MiB, and 0 stays 0.
    return (size + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
}

}  // namespace

PackageBuffer::~PackageBuffer() {
    if (m_data != nullptr)
        munmap(m_data, m_capacity);
}

PackageBuffer::PackageBuffer(PackageBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)) {}

PackageBuffer& PackageBuffer::operator=(PackageBuffer&& other) noexcept {
    if (this != &other) {
        // The old mapping moves into a local and is unmapped when the block ends.
        PackageBuffer old(std::move(*this));
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

bool PackageBuffer::reserve(std::size_t capacity) {
    if (capacity <= m_capacity)
        return true;
    const std::size_t size = rounded(capacity);
    // Growing remaps the pages already filled instead of copying them.
    void* data = m_data == nullptr ? mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                   : mremap(m_data, m_capacity, size, MREMAP_MAYMOVE);
    // On failure nothing changes, and m_data and m_capacity still describe the old mapping.
    if (data == MAP_FAILED)
        return false;
    madvise(data, size, MADV_HUGEPAGE);  // advice only: without huge pages it works all the same
    m_data = static_cast<std::uint8_t*>(data);
    m_capacity = size;
    return true;
}

bool PackageBuffer::append(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return true;
    // Growth at least doubles: a full 2 MiB buffer that takes one more byte reserves 4 MiB.
    if (m_size + bytes.size() > m_capacity &&
        !reserve(std::max(m_size + bytes.size(), m_capacity * 2)))
        return false;
    std::memcpy(m_data + m_size, bytes.data(), bytes.size());
    m_size += bytes.size();
    return true;
}

}  // namespace tembra::updater
