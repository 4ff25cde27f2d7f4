/*
 * Turns links into sites and choices into titles and limits. Site::detect takes the lower-cased
 * host from host() and compares it with the lists in domains(), so those must be written in lower
 * case.
 */
#include "media/download/VideoDownload.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoDownload {
namespace {

// Each site's own domains: the main one first, then its short-link,
// embedding or former domains.
QStringList domains(Site site)
{
    switch (site) {
    case Site::youtube: return {u"youtube.com"_s, u"youtu.be"_s, u"youtube-nocookie.com"_s};
    case Site::facebook: return {u"facebook.com"_s, u"fb.watch"_s, u"fb.com"_s};
    case Site::instagram: return {u"instagram.com"_s, u"instagr.am"_s};
    case Site::tiktok: return {u"tiktok.com"_s};
    case Site::x: return {u"x.com"_s, u"twitter.com"_s};
    case Site::vimeo: return {u"vimeo.com"_s};
    case Site::dailymotion: return {u"dailymotion.com"_s, u"dai.ly"_s};
    }
    return {};
}

} // namespace

QString Site::title() const
{
    switch (value_) {
    case youtube: return u"YouTube"_s;
    case facebook: return u"Facebook"_s;
    case instagram: return localized(u"Instagram"_s);
    case tiktok: return u"TikTok"_s;
    case x: return localized(u"X (Twitter)"_s);
    case vimeo: return localized(u"Vimeo"_s);
    case dailymotion: return localized(u"Dailymotion"_s);
    }
    return {};
}

std::optional<Site> Site::detect(const QString& link)
{
    const std::optional<QString> linkHost = host(link);
    if (!linkHost)
        return std::nullopt;
    for (const Site site : allCases) {
        for (const QString& domain : domains(site)) {
            if (*linkHost == domain || linkHost->endsWith(u'.' + domain))
                return site;
        }
    }
    return std::nullopt;
}

QString Quality::title() const
{
    switch (value_) {
    case best: return localized(u"Best available"_s);
    case p1080: return localized(u"Up to 1080p"_s);
    case p720: return localized(u"Up to 720p"_s);
    case audio: return localized(u"Audio only (m4a)"_s);
    }
    return {};
}

std::optional<int> Quality::heightLimit() const
{
    switch (value_) {
    case p1080: return 1080;
    case p720: return 720;
    // No limit for two reasons: the best takes any height, and sound has none.
    case best:
    case audio: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> host(const QString& link)
{
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString name = url.host().toLower();
    const QString scheme = url.scheme().toLower();
    // A bare "youtube.com/watch" parses as a relative address with an empty host, so the validity
    // check above does not catch it and this one does.
    if (name.isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return name;
}

QString installButtonTitle(const QString& name)
{
    // The name is filled in for %@, so a translation can place it where its grammar needs it.
    return localizedFilled(u"Install %@"_s, {name});
}

} // namespace tarnwick::VideoDownload
