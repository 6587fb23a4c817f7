// KnownFindings.cpp -- reading the list of known findings and comparing a run with it.
#include "app/KnownFindings.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

KnownFindings KnownFindings::Parse(const std::string& text, std::vector<std::string>& errors) {
    KnownFindings list;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // The cut comes before the words are read, so a '#' ends the line wherever it stands, even
        // inside a path; a line left blank is skipped without an error.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string state, rule, path;
        if (!(words >> state)) continue;
        words >> rule;
        // The path is the rest of the line and may hold spaces. The trim below drops blanks left
        // before a cut comment and the '\r' of a CRLF file.
        std::getline(words >> std::ws, path);
        while (!path.empty() && (path.back() == ' ' || path.back() == '\t' || path.back() == '\r'))
            path.pop_back();
        if (rule.empty() || path.empty()) {
            errors.push_back(
                fmt::format("line {}: '{}' does not name a state, a rule and a path", number, line));
            continue;
        }
        // Compare looks up Finding::Key() in this set as plain text, so the two formats must stay
        // identical, single spaces included.
        list.keys_.insert(fmt::format("{} {} {}", state, rule, path));
    }
    return list;
}

bool KnownFindings::Load(const std::string& path, KnownFindings& out, std::vector<std::string>& errors) {
    std::ifstream file(path);
    if (!file) return false;
    std::stringstream text;
    text << file.rdbuf();
    out = Parse(text.str(), errors);
    return true;
}

KnownFindings::Comparison KnownFindings::Compare(const std::vector<ScreenAudit::Finding>& found,
                                                 const std::set<std::string>& states) const {
    Comparison result;
    std::set<std::string> seen;
    for (const ScreenAudit::Finding& f : found) {
        // A finding that occurs twice counts once, as known or as unexpected.
        if (!seen.insert(f.Key()).second) continue;
        if (keys_.count(f.Key()))
            ++result.known;
        else
            result.unexpected.push_back(f);
    }
    for (const std::string& key : keys_) {
        // Parse reads the state as one word, so the first space always ends it.
        const std::string state = key.substr(0, key.find(' '));
        if (states.count(state) && !seen.count(key)) result.gone.push_back(key);
    }
    return result;
}
