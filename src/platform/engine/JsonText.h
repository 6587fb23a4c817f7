// JsonText.h -- every JSON text the game reads is parsed here, over one input type. nlohmann's parser is a
// template per input type (a std::string, a string_view, an iterator pair) and per document type, and each
// instantiation is a whole parser in the program; reading through one keeps one lexer and one parser.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

class JsonText {
public:
    using Callback = nlohmann::json::parser_callback_t;

    // As nlohmann::json::parse: a fault throws parse_error (or another json exception) or, with
    // `allowExceptions` false, gives a discarded value. `read`, when given, follows how many characters the
    // parser has consumed, so that a callback can say where in the text an event is.
    static nlohmann::json Parse(std::string_view text, const Callback& callback = nullptr,
                                bool allowExceptions = true, std::size_t* read = nullptr);

    // The same reading into a document that keeps each object's members in the text's order.
    static nlohmann::ordered_json ParseOrdered(std::string_view text, bool allowExceptions = true);
};
