#include "ui/brand/BrandGuideCardTexts.h"

#include "platform/text/Localization.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandGuideCardTexts {

QString readingNote(const BrandGuide::Analysis& analysis)
{
    if (analysis.documents.size() == 1)
        return pseudoMarked(localized(u"Read by %1 from %2"_s).arg(analysis.model, analysis.documents.front()));
    // The count goes in first: a model's name holding "%lld" stays as named.
    return pseudoMarked(
        localizedNumbers(u"Read by %1 from %lld documents"_s, {qint64(analysis.documents.size())}).arg(analysis.model));
}

QString readingNoteToolTip(const BrandGuide::Analysis& analysis) { return analysis.documents.join(u'\n'); }

QString coloursCaption(bool editing, double tolerance)
{
    // The limits as doubles: the largest qint64 rounds up to 2^63, itself
    // out of reach.
    constexpr double kBeyond = 9223372036854775808.0;
    const double whole = std::trunc(tolerance);
    if (!editing || !std::isfinite(whole) || whole >= kBeyond || whole < -kBeyond)
        return localized(u"COLOURS"_s);
    return pseudoMarked(localizedNumbers(u"COLOURS · ΔE ≤ %lld"_s, {qint64(whole)}));
}

} // namespace tarnwick::BrandGuideCardTexts
