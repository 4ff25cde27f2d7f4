#pragma once

#include "checks/brand/BrandGuide.h"

#include <QString>

#include <optional>

// The one line the guide card shows of a guide's type rules. Any thread.
namespace tarnwick::BrandCardPieces {

// The phrases of the rules the guide states, joined by " · ", each
// localised as one text with its value: "sentence case" for a text case,
// "no ALL CAPS" or "headlines in capitals" for capitals to avoid or kept to
// headlines, "no italics", "subheads 50–70% of the headline" and "body
// 60–80% of the subhead" for the size ratios (the first two values, as
// whole percentages cut toward zero). The words are matched exactly
// ("Avoid" adds nothing). A ratio of fewer than two values, or with a value
// that is no finite number or whose percentage no whole number holds,
// gives no phrase: a hand-edited guide may hold one. None without type
// rules or without any phrase.
std::optional<QString> typeRulesSummary(const std::optional<BrandGuide::TypeRules>& rules);

} // namespace tarnwick::BrandCardPieces
