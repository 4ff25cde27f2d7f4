#pragma once

#include "platform/RawValues.h"

#include <QList>

#include <array>
#include <memory>

namespace tarnwick {

class IcuRegex;

// The video-meeting services whose links are recognised, in the order that
// breaks a tie when two links start at the same place. The raw value is the
// name shown for the service.
class MeetingService : public RawValueMembers<MeetingService> {
public:
    enum Value {
        meet,
        zoom,
        teams,
        webex,
        slack,
        telemost,
        jitsi,
        whereby,
        facetime,
        gotomeeting,
        chime,
        skype,
        discord,
        around,
        bluejeans,
        ringcentral
    };
    static constexpr std::array<Value, 16> allCases{meet,     zoom,   teams,       webex,   slack, telemost,
                                                   jitsi,    whereby, facetime,   gotomeeting, chime, skype,
                                                   discord,  around, bluejeans,   ringcentral};

    constexpr MeetingService(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The expression that recognises the service's links (matched without
    // regard to case): the scheme, the service's public hosts, the path
    // that marks a meeting, then the rest of the address.
    QString pattern() const;

    struct Matcher;
    // Every service's expression, compiled once for the process, in case
    // order; one that does not compile is left out.
    static const QList<Matcher>& matchers();

private:
    Value value_;
};

struct MeetingService::Matcher {
    MeetingService service;
    std::shared_ptr<const IcuRegex> expression;
};

template <>
struct RawValueTable<MeetingService> {
    static constexpr std::array<RawValue<MeetingService>, 16> entries{{
        {MeetingService::meet, "Google Meet"},
        {MeetingService::zoom, "Zoom"},
        {MeetingService::teams, "Microsoft Teams"},
        {MeetingService::webex, "Webex"},
        {MeetingService::slack, "Slack Huddle"},
        {MeetingService::telemost, "Telemost"},
        {MeetingService::jitsi, "Jitsi"},
        {MeetingService::whereby, "Whereby"},
        {MeetingService::facetime, "FaceTime"},
        {MeetingService::gotomeeting, "GoTo Meeting"},
        {MeetingService::chime, "Amazon Chime"},
        {MeetingService::skype, "Skype"},
        {MeetingService::discord, "Discord"},
        {MeetingService::around, "Around"},
        {MeetingService::bluejeans, "BlueJeans"},
        {MeetingService::ringcentral, "RingCentral"},
    }};
};

} // namespace tarnwick
