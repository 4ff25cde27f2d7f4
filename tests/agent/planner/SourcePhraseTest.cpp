/*
 * Checks the phrase in parentheses by which a step tells which files it works on. The phrase
 * depends first on the step's source: a selection has a fixed wording, a match is worded from its
 * criteria, and the other sources tested give an empty string. The tests set criteria on a Match
 * one at a time, then a few together, then many at once, to pin both the wording and the order.
 */
#include "agent/planner/AgentStep.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Builds a copy step whose source is a match and lets the caller fill in that match. The source
// has to be set here, because the criteria are worded only for a match.
Step matching(const std::function<void(Match&)>& set)
{
    Step step(Tool::copy);
    step.source = Source::match;
    set(step.match);
    return step;
}

TEST(SourcePhraseTest, OnlyTheSelectionAndAMatchWithCriteriaHaveAPhrase)
{
    Step selected(Tool::copy);
    selected.source = Source::selection;
    selected.match.kinds = {Kind::image}; // a selection is not filtered: its match says nothing
    EXPECT_EQ(selected.sourcePhrase(), u" (selected)"_s);

    for (const Source source : {Source(Source::previous), Source(Source::none)}) {
        Step step(Tool::copy);
        step.source = source;
        // The step carries a criterion that would be worded for a match, so the empty result comes
        // from the source and not from an empty match.
        step.match.names = {u"a.psd"_s};
        EXPECT_EQ(step.sourcePhrase(), QString()) << source.rawValue().toStdString();
    }
    // With no criteria the phrase is empty, not a pair of empty parentheses.
    EXPECT_EQ(matching([](Match&) {}).sourcePhrase(), QString());
    // Exclusions and the subfolder flag narrow nothing down in words.
    EXPECT_EQ(matching([](Match& m) {
                  m.excludeNames = {u"*.tmp"_s};
                  m.excludeKinds = {Kind::folder};
                  m.excludeSelection = true;
                  m.subfolders = true;
              }).sourcePhrase(),
              QString());
}

TEST(SourcePhraseTest, EachCriterionOfAMatchIsWordedOnItsOwn)
{
    // The leading space belongs to the phrase, so it can be appended straight to other words.
    // Kind::file alone is spelled out as "files, not folders", but beside another kind it is just
    // "file". Kinds and names are joined by commas, colours by "and", and names after the third
    // are dropped without a sign.
    const struct {
        const char* what;
        std::function<void(Match&)> set;
        QString phrase;
    } table[] = {
        {"files only", [](Match& m) { m.kinds = {Kind::file}; }, u" (files, not folders)"_s},
        {"file among kinds", [](Match& m) { m.kinds = {Kind::file, Kind::folder}; }, u" (file, folder)"_s},
        {"kinds in their order", [](Match& m) { m.kinds = {Kind::video, Kind::psd, Kind::code}; },
         u" (video, psd, code)"_s},
        {"three names at most, no ellipsis",
         [](Match& m) { m.names = {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}; }, u" (a, b, c)"_s},
        {"one name", [](Match& m) { m.names = {u"*.psd"_s}; }, u" (*.psd)"_s},
        {"description", [](Match& m) { m.description = u"a red car"_s; }, u" (“a red car”)"_s},
        {"colours", [](Match& m) { m.colors = {u"red"_s, u"blue"_s, u"teal"_s}; }, u" (red and blue and teal)"_s},
        {"text inside", [](Match& m) { m.text = u"invoice 42"_s; }, u" (“invoice 42” inside)"_s},
        {"empty only", [](Match& m) { m.emptyOnly = true; }, u" (empty)"_s},
        {"lower bound", [](Match& m) { m.sizeMin = 10'000'000; }, u" (over 10 MB)"_s},
        {"upper bound", [](Match& m) { m.sizeMax = 10'000'000; }, u" (up to 10 MB)"_s},
        {"range in one unit",
         [](Match& m) {
             // Two bounds make one criterion, a range, and not an "over" part followed by an "up
             // to" part.
             m.sizeMin = 10'000'000;
             m.sizeMax = 20'000'000;
         },
         u" (10–20 MB)"_s},
        {"range over two units",
         [](Match& m) {
             m.sizeMin = 500'000;
             m.sizeMax = 2'000'000;
         },
         u" (500 KB–2 MB)"_s},
        {"today", [](Match& m) { m.modified = Age::today; }, u" (today)"_s},
        {"week", [](Match& m) { m.modified = Age::week; }, u" (this week)"_s},
        {"month", [](Match& m) { m.modified = Age::month; }, u" (this month)"_s},
        {"year", [](Match& m) { m.modified = Age::year; }, u" (this year)"_s},
        {"older than", [](Match& m) { m.olderThanDays = 30; }, u" (older than 30 days)"_s},
        {"kinds, names and age",
         [](Match& m) {
             // Different criteria are separated by a middle dot, while commas stay within one. The
             // limit of three names holds here too, so "d" is missing.
             m.kinds = {Kind::image, Kind::video};
             m.names = {u"a"_s, u"b"_s, u"c"_s, u"d"_s};
             m.modified = Age::week;
         },
         u" (image, video · a, b, c · this week)"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(matching(row.set).sourcePhrase(), row.phrase) << row.what;
}

TEST(SourcePhraseTest, EveryCriterionAtOnceKeepsItsPlace)
{
    const Step step = matching([](Match& m) {
        // The criteria are set in the reverse of the order in which they are worded, so the
        // expected text shows the fixed order: kinds come first and the age in days last. Both age
        // criteria may be present, and each gets its own part.
        m.olderThanDays = 7;
        m.modified = Age::year;
        m.sizeMin = 1'000'000;
        m.emptyOnly = true;
        m.text = u"total"_s;
        m.colors = {u"red"_s};
        m.description = u"sunset"_s;
        m.names = {u"x"_s};
        m.kinds = {Kind::pdf};
    });
    EXPECT_EQ(step.sourcePhrase(),
              u" (pdf · x · “sunset” · red · “total” inside · empty · over 1 MB · this year · older than 7 days)"_s);
}

} // namespace
} // namespace tarnwick::Agent
