/*
 * Turns measured frames into a titles item and a logo item, then picks the frame the report
 * pictures. The verdicts come from SafeZoneCheck; this code adds the status, the remedy and the
 * note. Each half may leave a level and a frame index behind, and the last step weighs only those
 * two, so both halves have to run before it.
 */
#include "checks/safezone/SafeZoneFindings.h"

#include "checks/safezone/SafeZoneTexts.h"
#include "platform/text/Localization.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::SafeZoneScan {
namespace {

using SafeZoneCheck::Level;
using Preflight::Status;

const QString kTitlesCode = u"SAFE_ZONE_TITLES"_s;
const QString kLogoCode = u"SAFE_ZONE_LOGO"_s;

// An ok level passes without asking the profile; the other two go through severityFor with the
// item's code, so titles and logo can be graded apart. The switch has no default, and the last
// return only serves a value outside the enum.
Status statusOf(Level level, const QString& code, const PreflightProfile& profile)
{
    switch (level) {
    case Level::ok:
        return Status::pass;
    case Level::touch:
        return profile.severityFor(code, Status::warn);
    case Level::out:
        return profile.severityFor(code, Status::fail);
    }
    return Status::pass;
}

Preflight::Item item(const QString& code, const QString& name, const QString& value, Status status,
                     const QString& expected, const QString& fix, const QString& note)
{
    return {Preflight::Section::safeZone, code, name, value, status, expected, fix, note};
}

// What one half leaves for choosing the picture: its level and an index into `frames`, not a time.
struct Judged {
    Level level = Level::ok;
    qsizetype frame = 0;
};

} // namespace

Findings findings(const QList<SafeZoneCheck::Frame>& frames, const PreflightProfile::SafeZone& zone, bool video,
                  const LogoSource& logo, const PreflightProfile& profile)
{
    const QString description = SafeZoneCheck::zoneDescription(zone);
    const QString zoneNote = zone.source ? u"Zone: "_s + *zone.source + u'.' : QString();
    // Here the action margin only chooses between the two wordings of each remedy.
    const bool broadcast = zone.action.has_value();
    Findings result;

    std::optional<Judged> titles;
    // A switch the profile leaves unset counts as on, here and for the logo.
    if (zone.titles.value_or(true)) {
        const SafeZoneCheck::Verdict verdict = SafeZoneCheck::titlesVerdict(frames, zone, u"titles"_s, video);
        const QString fix = verdict.level == Level::ok ? QString()
            : broadcast
            ? u"Bring the titles inside title safe — TV sets crop the picture edges. Text that is part of the "
              u"footage (a sign, a label) can stay."_s
            : u"Move the titles inside the zone — the platform's caption, buttons and profile cover the marked "
              u"area. Text that is part of the footage (a sign, a label) can stay."_s;
        result.items.append(item(kTitlesCode, u"Safe zone · titles"_s, verdict.value,
                                 statusOf(verdict.level, kTitlesCode, profile), description, fix, zoneNote));
        // Without a worst frame the item above still stands, but the titles then have no say in
        // the picture.
        if (verdict.worstFrame)
            titles = Judged{verdict.level, *verdict.worstFrame};
    }

    std::optional<Judged> found;
    if (zone.logo.value_or(true)) {
        const QString name = u"Safe zone · logo"_s;
        // These items bypass statusOf, so no profile severity applies to them, and `found` stays
        // empty.
        auto notJudged = [&](const QString& value, const QString& note) {
            result.items.append(item(kLogoCode, name, value, Status::info, description, {}, note));
        };
        const bool anyLogo =
            std::any_of(frames.begin(), frames.end(), [](const SafeZoneCheck::Frame& frame) { return frame.logo.has_value(); });
        switch (logo.kind) {
        case LogoSource::Kind::noGuide:
            notJudged(u"not checked — no brand guide chosen"_s,
                      u"Choose a brand guide under “Logo from” above: its logo file is looked for on the frames."_s);
            break;
        case LogoSource::Kind::noLogoFile:
            notJudged(u"not checked — “"_s + logo.guideName + u"” has no logo file"_s,
                      u"Add the logo file to this guide in Brand Guardian (Tools menu). Without the file the logo "
                      u"isn't guessed."_s);
            break;
        case LogoSource::Kind::unreadable:
            notJudged(u"not checked — the logo file “"_s + logo.fileName + u"” of “"_s + logo.guideName
                          + u"” can't be read"_s,
                      u"Replace it with a PNG, JPEG or PDF of the logo in Brand Guardian."_s);
            break;
        case LogoSource::Kind::searched:
            if (!anyLogo) {
                notJudged(u"logo of “"_s + logo.guideName + u"” not found"_s
                              + (video ? u" on "_s + countPhrase(frames.size(), u"frame"_s) : QString()),
                          u"The search compares the outline of the guide's logo file; a recoloured, cropped, very "
                          u"small (under ~10% of the frame width) or animated logo can be missed."_s);
                break;
            }
            const SafeZoneCheck::Verdict verdict = SafeZoneCheck::logoVerdict(frames, zone, u"logo"_s, video);
            const QString fix = verdict.level == Level::ok ? QString()
                : broadcast ? u"Place the logo inside title safe — TV sets crop the picture edges."_s
                            : u"Move the logo inside the zone — in the marked area the platform's interface covers it."_s;
            result.items.append(item(kLogoCode, name, verdict.value, statusOf(verdict.level, kLogoCode, profile),
                                     description, fix, zoneNote));
            // Frame 0 stands in when the verdict names none. This index is used only for a level
            // that is not ok; a fine logo looks up its own frame below.
            found = Judged{verdict.level, verdict.worstFrame.value_or(0)};
            break;
        }
    }

    // Levels compare in enum order and the comparison is strict, so titles win a tie. Titles
    // touching in frame 2 and a logo out in frame 5 picture frame 5; with both out it is frame 2.
    if (found && found->level != Level::ok) {
        result.picturedFrame = !titles || titles->level < found->level ? found->frame : titles->frame;
    } else if (found && (!titles || titles->level == Level::ok)) {
        // The search cannot run off the end: `found` is set only after some frame was seen to hold
        // a logo.
        const auto first = std::find_if(frames.begin(), frames.end(),
                                        [](const SafeZoneCheck::Frame& frame) { return frame.logo.has_value(); });
        result.picturedFrame = qsizetype(first - frames.begin());
    } else if (titles) {
        // Reached when no logo was judged, or when the logo is fine but the titles are not.
        result.picturedFrame = titles->frame;
    }
    return result;
}

} // namespace tarnwick::SafeZoneScan
