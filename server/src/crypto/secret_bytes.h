#pragma once

#include <sodium.h>

#include <array>
#include <cstddef>
#include <string>

namespace tolvane::server::crypto {

/// A fixed-size secret (a private key, a key-encryption key) that is wiped when it ends.
/// Not copyable, so no stray copy outlives the moment it is needed.
template <std::size_t N>
class SecretBytes {
  public:
    SecretBytes() = default;
    ~SecretBytes() { sodium_memzero(bytes_.data(), N); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    unsigned char* data() { return bytes_.data(); }
    [[nodiscard]] const unsigned char* data() const { return bytes_.data(); }
    static constexpr std::size_t size() { return N; }

  private:
    std::array<unsigned char, N> bytes_{};
};

/// Text that holds a secret (an exported key); wiped when it ends. The capacity is fixed up
/// front so appending never leaves an unwiped older buffer behind.
class SecretText {
  public:
    explicit SecretText(std::size_t capacity) { text_.reserve(capacity); }
    ~SecretText() { sodium_memzero(text_.data(), text_.capacity()); }
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;
    // The buffer (larger than the in-place small-string storage) changes hands, no copy.
    SecretText(SecretText&& other) noexcept : text_(std::move(other.text_)) {}
    SecretText& operator=(SecretText&&) = delete;

    /// Appends without growing past the capacity given at construction (extra is dropped).
    void append(std::string_view part) {
        text_.append(part.substr(0, text_.capacity() - text_.size()));
    }
    [[nodiscard]] const std::string& str() const { return text_; }

  private:
    std::string text_;
};

}  // namespace tolvane::server::crypto
