#pragma once

#include "search/files/SearchQuery.h"

#include <QString>

#include <optional>

namespace tarnwick {

class FileSearchRunner;

// What the Find Files view edits and remembers, apart from its widgets: the
// query, whether "More conditions" is open, and the last text handed over
// from elsewhere (the header's field) with the name pattern made from it.
// Also the texts the view composes from the runner. A plain value.
//
// Contract:
// - A fresh form holds SearchQuery's defaults and no seed.
// - `applySeed` with an empty text changes nothing and answers false. Any
//   other text (blanks only too) becomes the name pattern with blanks and
//   tabs trimmed from both ends, read as all words; Subfolders and Hidden
//   stay as they were and every other criterion returns to its default.
//   The seed is remembered; the answer is true (a search is due).
// - `setNamePattern` ends the all-words reading as soon as the pattern is
//   not the seeded one (there is no seed, or it differs); typing the seed
//   back does not bring the reading back.
// - `feedTitle`: "Search: " and the seed as handed over while the name is
//   still its pattern, else the name pattern, else the text looked for.
struct FindFilesForm {
    struct Seed {
        QString text;    // as handed over
        QString pattern; // the name pattern made from it

        bool operator==(const Seed&) const = default;
    };

    SearchQuery query;
    bool showAdvanced = false;
    std::optional<Seed> headerSeed;

    bool applySeed(const QString& text);
    void setNamePattern(const QString& pattern);
    QString feedTitle() const;
    // Whether the tab's note "All words, any order" shows: the all-words
    // reading with masks off and a blank in the pattern.
    bool showsAllWordsNote() const;

    // The run's one line: the limit reached, else the running counts, else
    // the number found, else nothing. Plain numbers, composed, not looked up.
    static QString statusLine(const FileSearchRunner& runner);
};

} // namespace tarnwick
