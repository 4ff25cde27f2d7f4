#pragma once

#include "remote/google/MeetingService.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace tarnwick {

class SchemeApps;

// A meeting's video link: the service it belongs to and the address as
// found.
//
// Contract: links come from other people's invitations, so a link is only
// ever an http or https address; `joinURL` may turn it into the Teams or Zoom
// application's own address, and into nothing else. Pure values, any thread,
// except the joins that ask the desktop.
struct MeetingLink {
    // None when the link is a conference address of no known service.
    std::optional<MeetingService> service;
    QUrl url;

    bool operator==(const MeetingLink&) const = default;

    // The first link of a known service in `text`, once redirect wrappers are
    // unwrapped: the one that starts earliest, the service earlier in the
    // table when two start together; trailing ".,;:!?)]}*" is not part of
    // it. None when there is none or it makes no http(s) address.
    static std::optional<MeetingLink> detect(const QString& text);

    // `text` with Google's "/url?q=" redirects and Outlook's Safe Links
    // replaced by the addresses they carry, percent-decoded; a wrapper whose
    // target does not decode stays.
    static QString unwrapRedirects(const QString& text);

    // An event's link: the video address when there is one (the service the
    // address shows, or none; no link when it is not http(s)); otherwise the
    // first link found in the event's address, its location and its notes as
    // plain text, in that order.
    static std::optional<MeetingLink> choose(const std::optional<QUrl>& video, const std::optional<QUrl>& url,
                                             const std::optional<QString>& location,
                                             const std::optional<QString>& notes);

    // The address that joins: a Teams https link in the Teams application's
    // scheme when `hasApp("msteams")`; a Zoom "/j/<digits>" link as the Zoom
    // application's join address (its "pwd" kept, every other item dropped)
    // when `hasApp("zoommtg")`; otherwise the link itself.
    QUrl joinURL(const std::function<bool(const QString& scheme)>& hasApp) const;
    // The same with the desktop's answers. Main thread.
    static QCoro::Task<QUrl> joinURL(const MeetingLink& link, SchemeApps& apps);

    // Where the Zoom application's join address points.
    static constexpr QLatin1StringView kZoomHost{"zoom.us"};
};

} // namespace tarnwick
