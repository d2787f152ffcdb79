#pragma once
// A byte string that never holds more than Capacity bytes: every assignment, append and
// concatenation silently keeps only the first Capacity bytes. Positions count from 1, as the
// program's byte walks (cut-backs, bare names, column tests) are written that way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvandrick {

template <std::size_t Capacity = 255>
class ShortString {
    static_assert(Capacity > 0 && Capacity <= 255, "the length byte holds at most 255");

  public:
    ShortString() = default;
    // Implicit by design: any text becomes a short string the way the program assigns it, cut.
    // NOLINTBEGIN(google-explicit-constructor)
    ShortString(const char* text) { assign(std::string_view(text)); }
    ShortString(std::string_view text) { assign(text); }
    ShortString(const std::string& text) { assign(text); }
    template <std::size_t Other>
    ShortString(const ShortString<Other>& other) {
        assign(other.view());
    }
    // NOLINTEND(google-explicit-constructor)

    static constexpr std::size_t capacity() { return Capacity; }

    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    std::string_view view() const { return {data_.data(), length_}; }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

    // Byte at 1-based position; 0 for a position outside the string ("a column beyond the end
    // of a line holds nothing").
    std::uint8_t at(std::size_t position) const {
        if (position < 1 || position > length_) return 0;
        return static_cast<std::uint8_t>(data_[position - 1]);
    }
    std::uint8_t first() const { return at(1); }
    std::uint8_t last() const { return at(length_); }

    ShortString& assign(std::string_view text) {
        length_ = static_cast<std::uint8_t>(text.size() < Capacity ? text.size() : Capacity);
        for (std::size_t i = 0; i < length_; ++i) data_[i] = text[i];
        return *this;
    }
    ShortString& append(std::string_view text) {
        std::size_t room = Capacity - length_;
        std::size_t n = text.size() < room ? text.size() : room;
        for (std::size_t i = 0; i < n; ++i) data_[length_ + i] = text[i];
        length_ = static_cast<std::uint8_t>(length_ + n);
        return *this;
    }
    ShortString& append(char c) { return append(std::string_view(&c, 1)); }
    ShortString& operator+=(std::string_view text) { return append(text); }
    ShortString& operator+=(char c) { return append(c); }

    // Deletes count bytes starting at the 1-based position.
    void erase(std::size_t position, std::size_t count = 1) {
        if (position < 1 || position > length_ || count == 0) return;
        std::size_t from = position - 1;
        if (count > length_ - from) count = length_ - from;
        for (std::size_t i = from; i + count < length_; ++i) data_[i] = data_[i + count];
        length_ = static_cast<std::uint8_t>(length_ - count);
    }
    // Puts text in front of the 1-based position; what no longer fits falls off the end.
    void insert(std::string_view text, std::size_t position) {
        if (position < 1) position = 1;
        if (position > static_cast<std::size_t>(length_) + 1) position = length_ + 1;
        std::string joined(view().substr(0, position - 1));
        joined.append(text);
        joined.append(view().substr(position - 1));
        assign(joined);
    }

    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    friend bool operator!=(const ShortString& a, std::string_view b) { return a.view() != b; }

  private:
    std::array<char, Capacity> data_{};
    std::uint8_t length_ = 0;
};

template <std::size_t C>
ShortString<C> operator+(ShortString<C> a, std::string_view b) {
    a.append(b);
    return a;
}
template <std::size_t C>
ShortString<C> operator+(std::string_view a, const ShortString<C>& b) {
    ShortString<C> joined(a);
    joined.append(b.view());
    return joined;
}
template <std::size_t C>
ShortString<C> operator+(ShortString<C> a, const ShortString<C>& b) {
    a.append(b.view());
    return a;
}

using Str = ShortString<255>;

}  // namespace tolvandrick
