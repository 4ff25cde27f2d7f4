#include "agent/services/CheckService.h"

#include "checks/preflight/ComplianceEngine.h"
#include "checks/preflight/PreflightKind.h"
#include "checks/preflight/PreflightMeasure.h"
#include "checks/safezone/SafeZoneTexts.h"
#include "checks/video/VideoPreflight.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The safe-zone scan's even moments and whether it measures the titles'
// looks, as the assistant's check asks for them.
constexpr int kScanMoments = 40;
constexpr bool kScanLooks = false;

// What a preflight settled before measuring: its profile, the logo guide
// and the file's measure.
struct Settled {
    PreflightProfile profile;
    std::optional<SafeZoneScan::Guide> guide;
    std::optional<Preflight::Measurements> picture;  // a picture's, measured at once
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
    Settled settled{std::move(*profile), logoGuide(brands, defaults), std::nullopt};
    if (const std::optional<Preflight::Kind> kind = Preflight::kind(file); kind && *kind == Preflight::Kind::image)
        settled.picture = Preflight::measure(file);
    return settled;
}

QCoro::Task<Preflight::Measurements> measured(QUrl file, std::optional<Preflight::Measurements> picture)
{
    if (picture)
        co_return std::move(*picture);
    auto measuring = VideoPreflight::measure(file, [](double) {}, [] { return false; });
    co_return co_await measuring;
}

} // namespace

std::optional<PreflightProfile> fallbackProfile(const QUrl& file, const QList<PreflightProfile>& among)
{
    const std::optional<Preflight::Kind> kind = Preflight::kind(file);
    if (!kind)
        return std::nullopt;
    const QString media = kind->rawValue();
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

Preflight::Item undecodedFramesItem(const PreflightProfile::SafeZone& zone)
{
    return {Preflight::Section::safeZone,
            u"SAFE_ZONE_TITLES"_s,
            u"Safe zone"_s,
            u"not checked — no frame could be read"_s,
            Preflight::Status::warn,
            SafeZoneCheck::zoneDescription(zone),
            u"Re-export the file: the frames for the safe zone check can't be decoded."_s,
            QString()};
}

QCoro::Task<std::optional<Preflight::Report>> check(QUrl file, Step step, const BrandStore& brands,
                                                    const Defaults& defaults)
{
    // The brand check's engine is not part of the program yet.
    if (step.tool == Tool::brandCheck)
        co_return std::nullopt;

    const QString against = step.against;
    const auto settling = [&file, &against, &brands, &defaults] { return settle(file, against, brands, defaults); };
    std::optional<Settled> settled = co_await onWorkPool(settling);
    if (!settled)
        co_return std::nullopt;
    const PreflightProfile& profile = settled->profile;

    auto measuring = measured(file, std::move(settled->picture));
    const Preflight::Measurements measurements = co_await measuring;
    ComplianceEngine engine{measurements, profile, {}};
    engine.run();
    Preflight::Report report{file, measurements.kind, profile.name, std::move(engine.items), std::nullopt};

    if (profile.safeZone && measurements.kind != Preflight::Kind::audio && measurements.file.readable) {
        QList<double> cuts;
        if (measurements.video && measurements.video->picture.cutTimes)
            cuts = *measurements.video->picture.cutTimes;
        auto scanning = SafeZoneScan::scan(file, measurements.kind, *profile.safeZone, profile, cuts,
                                           measurements.file.duration, settled->guide, kScanMoments, kScanLooks);
        const std::optional<SafeZoneScan::Outcome> outcome = co_await scanning;
        if (outcome) {
            report.items.append(outcome->items);
            report.safeZone = outcome->snapshot;
        } else {
            report.items.append(undecodedFramesItem(*profile.safeZone));
        }
    }
    co_return report;
}

} // namespace tarnwick::Agent
