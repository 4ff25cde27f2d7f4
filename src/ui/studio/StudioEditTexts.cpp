/*
 * Builds the edit card's texts from spans, rates and the model's durations. All times go through
 * StudioSheetState::clockText, so they read alike in the badge, the marked stretch and the rows;
 * nothing here keeps state.
 */
#include "ui/studio/StudioEditTexts.h"

#include "capture/studio/StudioModel.h"
#include "platform/text/Localization.h"
#include "ui/studio/StudioSheetState.h"

#include <cmath>

namespace tarnwick::StudioEditTexts {

using namespace Qt::StringLiterals;

namespace {

QString span(double start, double end)
{
    return StudioSheetState::clockText(start) + u"–"_s + StudioSheetState::clockText(end);
}

// NaN and infinity do not count as whole, which also keeps them away from the qint64 casts below.
bool whole(double value) { return std::isfinite(value) && value == std::round(value); }

} // namespace

QString lengthBadge(const StudioModel& model)
{
    return pseudoMarked(localized(u"%1 of %2"_s)
                            .arg(StudioSheetState::clockText(model.editMap().outputDuration()),
                                 StudioSheetState::clockText(model.duration())));
}

QString marked(const TimeSpan& stretch)
{
    return localized(u"Marked %1–%2"_s)
        .arg(StudioSheetState::clockText(stretch.start), StudioSheetState::clockText(stretch.end));
}

QString rateTitle(double rate)
{
    // 0.5 gives "×0.5 slower", 1.5 gives "×1.5 faster" and 4 gives "×4 faster". A rate of 1 would
    // read as faster, so the card names that one itself.
    if (rate < 1)
        return u"×"_s + QString::number(rate, 'f', 1) + u" slower"_s;
    return u"×"_s + (whole(rate) ? QString::number(qint64(rate)) : QString::number(rate, 'g', 15)) + u" faster"_s;
}

QString cutRow(const TimeSpan& cut)
{
    return pseudoMarked(localized(u"Cut %1–%2"_s)
                            .arg(StudioSheetState::clockText(cut.start), StudioSheetState::clockText(cut.end)));
}

QString speedRow(const SpeedSpan& speed)
{
    const QString rate = whole(speed.rate) ? QString::number(qint64(speed.rate)) : QString::number(speed.rate, 'f', 1);
    return u"×"_s + rate + u" "_s + span(speed.start, speed.end);
}

} // namespace tarnwick::StudioEditTexts
