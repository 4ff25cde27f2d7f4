/*
 * Picks what a file is checked against and awaits the check, answering nullopt when no profile or
 * guide can be found. A brand step takes the short path: saved guide, then brand check. Any other
 * step makes two trips to the work pool, the first settling profile and logo guide, the second
 * measuring the file with both. Between the trips the settled values stay in the coroutine's
 * frame, which the worker lambdas borrow by reference.
 */
#include "agent/services/CheckService.h"

#include "checks/brand/LayoutCheck.h"
#include "checks/preflight/PreflightFileCheck.h"
#include "checks/preflight/PreflightKind.h"
#include "core/jobs/CancelFlag.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"
#include "search/visual/LayoutReaders.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// What a preflight settled before checking: its profile and the logo
// guide.
struct Settled {
    PreflightProfile profile;
    std::optional<SafeZoneScan::Guide> guide;
};

std::optional<Settled> settle(const QUrl& file, const QString& against, const BrandStore& brands,
                              const Defaults& defaults)
{
    const QList<PreflightProfile> profiles = PreflightProfile::loadAll(PreflightProfile::folder()).profiles;
    const auto named = std::ranges::find(profiles, against, &PreflightProfile::name);
    std::optional<PreflightProfile> profile =
        named != profiles.end() ? std::optional(*named) : fallbackProfile(file, profiles);
    if (!profile)
        return std::nullopt;
    // Only the profile is required: without a logo guide the field stays empty and the preflight
    // still runs.
    return Settled{std::move(*profile), logoGuide(brands, defaults)};
}

// The guide named exactly as the preview settled it; the agent asks no
// model to look, so the check is its measured findings alone.
QCoro::Task<std::optional<Preflight::Report>> checkAgainstGuide(QUrl file, QString against, const BrandStore& brands)
{
    // The captures point into this coroutine's frame and at the caller's store; awaiting the
    // lambda below keeps the frame alive while a worker runs it.
    const auto finding = [&against, &brands]() -> std::optional<BrandGuide> {
        const QList<BrandGuide> guides = brands.list();
        const auto named = std::ranges::find(guides, against, &BrandGuide::name);
        // Answers a copy, since the list the iterator points into ends with the lambda.
        return named != guides.end() ? std::optional(*named) : std::nullopt;
    };
    const std::optional<BrandGuide> guide = co_await onWorkPool(finding);
    if (!guide)
        co_return std::nullopt;
    QCoro::Task<Preflight::Report> checking = BrandCheck::check(file, *guide, brands, VisualAnalysis::layoutReaders());
    Preflight::Report report = co_await checking;
    co_return report;
}

} // namespace

std::optional<PreflightProfile> fallbackProfile(const QUrl& file, const QList<PreflightProfile>& among)
{
    const std::optional<Preflight::Kind> kind = Preflight::kind(file);
    if (!kind)
        return std::nullopt;
    const QString media = kind->rawValue();
    // The kind outranks the list's order: for a video, a "video" profile is taken even when an
    // "any" profile stands before it.
    for (const QString& wanted : {media, u"any"_s}) {
        const auto found = std::ranges::find(among, wanted, &PreflightProfile::media);
        if (found != among.end())
            return *found;
    }
    return std::nullopt;
}

std::optional<SafeZoneScan::Guide> logoGuide(const BrandStore& brands, const Defaults& defaults)
{
    const std::optional<QString> id = defaults.text(QString::fromLatin1(kLogoGuideKey));
    if (!id)
        return std::nullopt;
    // The store reads only a folder the id names by itself.
    const std::optional<BrandGuide> guide = brands.guide(*id);
    if (!guide)
        return std::nullopt;
    return SafeZoneScan::Guide{guide->name, brands.logoURLs(*guide)};
}

QCoro::Task<std::optional<Preflight::Report>> check(QUrl file, Step step, const BrandStore& brands,
                                                    const Defaults& defaults)
{
    if (step.tool == Tool::brandCheck) {
        QCoro::Task<std::optional<Preflight::Report>> branded = checkAgainstGuide(file, step.against, brands);
        co_return co_await branded;
    }

    const QString against = step.against;
    const auto settling = [&file, &against, &brands, &defaults] { return settle(file, against, brands, defaults); };
    std::optional<Settled> settled = co_await onWorkPool(settling);
    if (!settled)
        co_return std::nullopt;
    // Dereferences `settled` without a test, so it may run only after the return above has ruled
    // out an empty one.
    const auto checking = [&file, &settled] {
        // The assistant's check is never stopped.
        const CancelFlag never;
        // Progress is dropped: the callback ignores the value it is given.
        return PreflightFileCheck::checkNow(file, settled->profile, settled->guide, never, [](double) {});
    };
    Preflight::Report report = co_await onWorkPool(checking);
    co_return report;
}

} // namespace tarnwick::Agent
