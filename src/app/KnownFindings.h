// KnownFindings.h -- the list of screen-audit findings that are known and waiting for their fix, one per line
// ("STATE RULE PATH", '#' starts a comment), and its comparison with a run's findings: a finding not on the
// list fails, and so does a listed one that no longer occurs, so the list only ever shrinks as fixes land.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/ScreenAudit.h"

class KnownFindings {
public:
    // Reads the list's text; a line that names no state, rule and path is an error (one line each in
    // `errors`) and is skipped.
    static KnownFindings Parse(const std::string& text, std::vector<std::string>& errors);
    // Reads the file; false when it cannot be opened.
    static bool Load(const std::string& path, KnownFindings& out, std::vector<std::string>& errors);

    struct Comparison {
        std::vector<ScreenAudit::Finding> unexpected;  // found, not listed
        std::vector<std::string> gone;                 // listed for a state that ran, no longer found
        size_t known = 0;                              // found and listed
    };
    // Compares the findings of the states that ran; listed findings of states that did not run are left
    // alone (a run of part of the gallery says nothing about the rest).
    Comparison Compare(const std::vector<ScreenAudit::Finding>& found,
                       const std::set<std::string>& states) const;

    const std::set<std::string>& keys() const { return keys_; }

private:
    std::set<std::string> keys_;
};
