#pragma once

#include <QStringView>

#include <unicode/ucol.h>

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A shortcut through an ICU collator for texts made of printable ASCII
// (U+0020 to U+007E), the bulk of file names and paths. Over such texts a
// collator at secondary strength in numeric mode reduces to comparing, one
// after the other, the primary rank of each character and the value of each
// run of digits, and its answer is settled by the first difference; ICU's
// own answer is needed only where that reduction does not hold. The ranks
// and every condition the reduction rests on are learnt from the collator
// itself, so a locale that reorders, merges or splits ASCII characters gets
// the matching ranks or no shortcut at all.
namespace tarnwick {

class AsciiCollation {
public:
    // The shortcut for a collator set to secondary strength with numeric
    // collation on; none when the collator's treatment of some ASCII
    // character cannot be reduced to a rank (an expansion, or two characters
    // with one primary weight that still differ at secondary strength).
    static std::optional<AsciiCollation> learn(const UCollator& collator);

    // The collator's order of the two texts; none when it depends on more
    // than printable ASCII read as ranks: a character outside it up to the
    // first difference or just after it, a contraction begun before it
    // (Czech "ch"), or a digit run too long for ICU to take as one number.
    // The caller asks the collator then.
    std::optional<std::weak_ordering> compare(QStringView first, QStringView second) const;

private:
    AsciiCollation() = default;

    // Whether one of the collator's contractions may begin among the first
    // `read` characters of a text, which then are not just their ranks.
    bool beginsContraction(QStringView text, qsizetype read) const;

    // The primary rank of each printable character, 0 for the others; all
    // ten digits share one rank, where a digit run sorts among the others.
    std::array<std::uint8_t, 128> m_rank{};
    // The printable starts, two characters or more, of the collator's
    // contractions and context-dependent mappings; a text holding one may
    // not be read character by character from there on.
    std::vector<std::u16string> m_contractionStarts;
    std::array<bool, 128> m_startsContraction{};
};

} // namespace tarnwick
