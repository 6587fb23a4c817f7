// JsonTextTest.cpp -- the one parser every loader goes through reads as nlohmann's own parse does: the same
// document (members in the text's order for the ordered one), the same discarded value or the same exception
// with the same byte for a fault, and a running count of what it has read for the callback's positions.
#include "platform/engine/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Well-formed texts, and faults of each kind: syntax, trailing text, an unfinished text, bad escapes, a
// number beyond a double, nothing at all.
const std::vector<std::string> kTexts{
    R"({"z":1,"a":[true,null,2.5,-3,18446744073709551615],"m":{"y":"\u00e9","b":{}}})",
    R"([{"b":1,"a":2},{"a":3,"b":4}])",
    R"("text")",
    " 42 ",
    R"({"a":1,"a":2})",
    R"({"a":1,})",
    R"({"a":1} x)",
    R"({"a":[1,2)",
    R"("\x")",
    R"("\ud800")",
    "1e309",
    "",
    "{\"a\":\n  tru}",
};

template <class Document, class Ours>
void ExpectSameReading(const std::string& text, Ours ours) {
    const Document expected = Document::parse(text, nullptr, false);
    const Document got = ours(text, false);
    EXPECT_EQ(got.is_discarded(), expected.is_discarded()) << text;
    if (!expected.is_discarded()) EXPECT_EQ(got.dump(), expected.dump()) << text;

    std::string expectedFault, gotFault;
    try {
        (void)Document::parse(text);
    } catch (const nlohmann::json::exception& e) {
        expectedFault = e.what();
    }
    try {
        (void)ours(text, true);
    } catch (const nlohmann::json::exception& e) {
        gotFault = e.what();
    }
    EXPECT_EQ(gotFault, expectedFault) << text;  // the message names the byte and the token
}

TEST(JsonTextTest, ReadsEveryTextAsTheLibrarysOwnParse) {
    for (const std::string& text : kTexts) {
        ExpectSameReading<nlohmann::json>(
            text, [](const std::string& t, bool allow) { return JsonText::Parse(t, nullptr, allow); });
        ExpectSameReading<nlohmann::ordered_json>(
            text, [](const std::string& t, bool allow) { return JsonText::ParseOrdered(t, allow); });
    }
}

TEST(JsonTextTest, OrderedDocumentKeepsMembersInTheTextsOrder) {
    const nlohmann::ordered_json doc = JsonText::ParseOrdered(R"({"z":{"y":1,"b":2},"a":3})");
    EXPECT_EQ(doc.dump(), R"({"z":{"y":1,"b":2},"a":3})");
}

TEST(JsonTextTest, CallbackSeesHowFarTheParserHasRead) {
    const std::string text = "{\"first\": 1,\n \"second\": [2]}";
    std::size_t read = 0;
    std::vector<std::pair<std::string, std::size_t>> keys;
    const auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        if (event == nlohmann::json::parse_event_t::key) keys.emplace_back(parsed.get<std::string>(), read);
        return true;
    };
    const nlohmann::json doc = JsonText::Parse(text, callback, true, &read);
    EXPECT_EQ(doc["second"][0], 2);
    // Each key is seen just after its closing quote.
    const std::vector<std::pair<std::string, std::size_t>> expected{{"first", text.find("first") + 6},
                                                                    {"second", text.find("second") + 7}};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(read, text.size());
}

}  // namespace
