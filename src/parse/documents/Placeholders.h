// Placeholders: the table names that stand for lifted documents in the
// scan text, "__Stored_Procedure_Table_" index "__", written and read back
// here only. The index is written as "%d" writes it: no sign, no leading
// zero.
#ifndef KQDQL_PARSE_DOCUMENTS_PLACEHOLDERS_H
#define KQDQL_PARSE_DOCUMENTS_PLACEHOLDERS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace kqdql {

inline constexpr std::string_view kPlaceholderPrefix = "__Stored_Procedure_Table_";
inline constexpr std::string_view kPlaceholderSuffix = "__";
// The most bytes a placeholder takes: the prefix, an int's digits and
// sign, the suffix.
inline constexpr std::size_t kLongestPlaceholder =
    kPlaceholderPrefix.size() + 11 + kPlaceholderSuffix.size();

// Writes the placeholder of index, spelled with prefix in place of
// kPlaceholderPrefix, to out, which has room for it; returns its length.
std::size_t writePlaceholder(std::size_t index, char* out,
                             std::string_view prefix = kPlaceholderPrefix) noexcept;
// The index of the placeholder spelled with prefix that starts at
// text[at], its length going to length; count when none starts there or
// its index is not below count.
std::size_t readPlaceholder(std::string_view text, std::size_t at, std::size_t count,
                            std::size_t& length,
                            std::string_view prefix = kPlaceholderPrefix) noexcept;

// The prefix that inserted placeholders are spelled with when text holds
// placeholders of its own, so that the two can be told apart after a
// parse: as long as kPlaceholderPrefix and made of the same kind of bytes,
// so that the scanner reads the same tokens, and found nowhere in text.
// Empty when text holds every such prefix, which takes billions of bytes.
std::string markerPrefixFor(std::string_view text);

// The placeholder of index as a string.
std::string placeholderName(std::size_t index);
// The index that name is the whole placeholder of, when it is below
// count; otherwise count.
std::size_t placeholderIndex(std::string_view name, std::size_t count) noexcept;

}  // namespace kqdql

#endif
