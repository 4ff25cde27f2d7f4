#pragma once

#include "checks/preflight/PreflightProfile.h"
#include "checks/preflight/PreflightReport.h"
#include "checks/safezone/SafeZoneVerdict.h"

#include <QList>
#include <QString>

#include <optional>

// The measured frames of one file turned into its safe-zone items (the
// titles' and the logo's, each with its sentence, status, zone, remedy and
// note) and the frame its report pictures. Pure; any thread.
namespace tarnwick::SafeZoneScan {

// What the scan could do about the brand's logo.
struct LogoSource {
    enum class Kind {
        searched,    // a logo file was read and the frames searched
        noLogoFile,  // the chosen guide lists no logo file
        unreadable,  // none of the guide's logo files read as a picture
        noGuide,     // no guide chosen, or the frames could not be searched
    };
    Kind kind = Kind::noGuide;
    QString guideName;
    QString fileName;  // the guide's first logo file, for `unreadable`

    static LogoSource searched(QString guide) { return {Kind::searched, std::move(guide), {}}; }
    static LogoSource noLogoFile(QString guide) { return {Kind::noLogoFile, std::move(guide), {}}; }
    static LogoSource unreadable(QString guide, QString file) { return {Kind::unreadable, std::move(guide), std::move(file)}; }
    static LogoSource noGuide() { return {}; }

    friend bool operator==(const LogoSource&, const LogoSource&) = default;
};

struct Findings {
    QList<Preflight::Item> items;        // "SAFE_ZONE_TITLES", then "SAFE_ZONE_LOGO"; either may be missing
    std::optional<qsizetype> picturedFrame;

    friend bool operator==(const Findings&, const Findings&) = default;
};

// A zone that switches titles or the logo off gives no item for it. A logo
// that could not be judged gets an info item saying why. The pictured frame
// is the worse of the two verdicts' worst frames (the titles' among
// equals), else the first frame showing a logo that is fine, else the
// titles' frame.
Findings findings(const QList<SafeZoneCheck::Frame>& frames, const PreflightProfile::SafeZone& zone, bool video,
                  const LogoSource& logo, const PreflightProfile& profile);

} // namespace tarnwick::SafeZoneScan
