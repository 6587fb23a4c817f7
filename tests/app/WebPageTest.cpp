// WebPageTest.cpp -- the browser page's query (the remote settings file, refused unless a plain file name)
// and DOM key names as the engine names keys.
#include "app/WebPage.h"

#include <gtest/gtest.h>

namespace {

TEST(WebPageTest, QueryValuesAreFoundAndDecoded) {
    struct Case {
        const char* query;
        std::optional<std::string> value;
    };
    // A name without "=" is present with an empty value, while a missing name or a broken escape
    // such as "%2" gives no value. The name must match whole, so "xremote" does not count, and the
    // leading "?" is optional.
    const Case cases[] = {
        {"?remote=a.json", "a.json"},       {"?x=1&remote=live%20settings.json&y", "live settings.json"},
        {"remote=a+b.json", "a b.json"},    {"?remote", ""},
        {"?xremote=a.json", std::nullopt},  {"?remote=%2", std::nullopt},
        {"?remote=%zz.json", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPage::QueryValue(c.query, "remote"), c.value) << c.query;
}

TEST(WebPageTest, OnlyAPlainFileNameBesideThePageIsFetched) {
    struct Case {
        const char* query;
        const char* file;
    };
    // The check has to see the decoded value: "%2Fetc%2Fpasswd" contains no slash until it becomes
    // "/etc/passwd", and "%5C" turns into a backslash. An absent name and a refused one both give
    // an empty string.
    const Case cases[] = {
        {"?remote=remote_test.json", "remote_test.json"},
        {"?other=1", ""},
        {"?remote=https://elsewhere.example/x.json", ""},
        {"?remote=data:application/json,{}", ""},
        {"?remote=sub/x.json", ""},
        {"?remote=%2Fetc%2Fpasswd", ""},
        {"?remote=..", ""},
        {"?remote=..%5Cx.json", ""},
        {"?remote=", ""},
        {"?remote=%0a.json", ""},
        {"?remote=%zz", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(WebPage::RemoteSettingsFile(c.query), c.file) << c.query;
}

TEST(WebPageTest, KeysAreNamedAsTheDesktopNamesThem) {
    // Letters are named in upper case whichever way they were typed, so "k" and "M" give "K" and
    // "M".
    const std::pair<const char*, const char*> cases[] = {
        {"k", "K"},           {"M", "M"},   {"1", "1"},          {" ", "Space"},
        {"Escape", "Escape"}, {"F1", "F1"}, {"Enter", "Return"}, {"ArrowLeft", "Left"},
        {"Tab", "Tab"},
    };
    for (const auto& [dom, engine] : cases) EXPECT_EQ(WebPage::KeyName(dom), engine) << dom;
}

TEST(WebPageTest, OnlyKeysOfOneCharacterTypeText) {
    // Characters are counted, not bytes: "\xc3\xa9" is two bytes of UTF-8 but one letter and is
    // typed, whereas "\xc3" alone is an incomplete sequence. "\x7f" is a single character too, but
    // a control code, so it types nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"5", "5"},    {"k", "k"},   {" ", " "},        {"\xc3\xa9", "\xc3\xa9"},
        {"Enter", ""}, {"", ""},     {"Backspace", ""}, {"F1", ""},
        {"\x7f", ""},  {"\xc3", ""},
    };
    for (const auto& [dom, typed] : cases) EXPECT_EQ(WebPage::TypedText(dom), typed) << dom;
}

}  // namespace
