// JsonText.cpp -- the one input type the parser reads (a counting walk over the text), and the ordered
// document built from the same parser's events.
#include "platform/engine/JsonText.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Walks the text for the parser and keeps how far it has read.
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char* begin = nullptr;
    std::size_t* read = nullptr;  // characters consumed so far

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        ++at;
        *read = std::max(*read, static_cast<std::size_t>(at - begin));
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
};

using Adapter = nlohmann::detail::iterator_input_adapter<CountingIterator>;
using Parser = nlohmann::detail::parser<nlohmann::json, Adapter>;

Adapter Over(std::string_view text, std::size_t& read) {
    read = 0;
    const CountingIterator first{text.data(), text.data(), &read};
    const CountingIterator last{text.data() + text.size(), text.data(), &read};
    return Adapter(first, last);
}

}  // namespace

nlohmann::json JsonText::Parse(std::string_view text, const Callback& callback, bool allowExceptions,
                               std::size_t* read) {
    std::size_t consumed = 0;
    nlohmann::json result;
    Parser(Over(text, read ? *read : consumed), callback, allowExceptions).parse(true, result);
    return result;
}

nlohmann::ordered_json JsonText::ParseOrdered(std::string_view text, bool allowExceptions) {
    // The ordered document differs from the plain one only in how it keeps members, so the plain parser's
    // events build it: a second parser would be a second copy of the lexer and the grammar.
    std::size_t consumed = 0;
    nlohmann::ordered_json result;
    nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json> builder(result, allowExceptions);
    Parser(Over(text, consumed), nullptr, allowExceptions).sax_parse(&builder, /*strict=*/true);
    if (builder.is_errored()) result = nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    return result;
}
