#pragma once

#include "platform/RawValues.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <functional>
#include <optional>

namespace tarnwick {

class Defaults;

// Where upcoming meetings come from.
class MeetingSource : public RawValueMembers<MeetingSource> {
public:
    enum Value { off, google, calendar };
    static constexpr std::array<Value, 3> allCases{off, google, calendar};

    constexpr MeetingSource(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Localized, except the product's name.
    QString title() const;

private:
    Value value_;
};

template <>
struct RawValueTable<MeetingSource> {
    static constexpr std::array<RawValue<MeetingSource>, 3> entries{{
        {MeetingSource::off, "off"},
        {MeetingSource::google, "google"},
        {MeetingSource::calendar, "calendar"},
    }};
};

// The meeting settings and the Google sign-in state the Meetings page
// shows, beside the meetings button of MeetingCenter. The calendar reader
// that signs in and fetches plugs in through `setService`; until one does,
// sign-in and refresh are not available and the page says so.
//
// Contract:
// - The source, the reminder and the OAuth client ID are read from the
//   store when made (an unknown source reads as off, a reminder that is not
//   an integer as 1) and written at every change.
// - Choosing the source that is already chosen changes nothing; another
//   one is stored, clears the last error and asks the service to refresh.
// Main thread.
class MeetingCalendar : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultRemindMinutes = 1;
    static constexpr std::array<int, 6> kReminders{-1, 0, 1, 2, 5, 10};

    // What signs in to Google and reads the meetings.
    struct Service {
        std::function<QCoro::Task<>()> signIn;
        std::function<void()> signOut;
        std::function<void()> refresh;
        // Ends a sign-in that waits for the browser, as cancelled.
        std::function<void()> cancelSignIn;
    };

    static MeetingCalendar& shared();
    explicit MeetingCalendar(Defaults& defaults, QObject* parent = nullptr);

    // Whether the client ID has the form Google gives apps' client IDs
    // ("123-abc.apps.googleusercontent.com"), after trimming spaces and tabs.
    static bool isClientID(const QString& text);
    static constexpr QLatin1StringView kClientIDSuffix{".apps.googleusercontent.com"};

    MeetingSource source() const { return source_; }
    void setSource(MeetingSource source);
    int remindMinutes() const { return remindMinutes_; }
    void setRemindMinutes(int minutes);
    const QString& clientID() const { return clientID_; }
    void setClientID(const QString& text);

    bool canSignIn() const { return bool(service_.signIn); }
    // A service without a refresh keeps the one the reader of the meetings
    // installed with `setRefresh`.
    void setService(Service service);
    void setRefresh(std::function<void()> refresh) { service_.refresh = std::move(refresh); }

    bool isSignedIn() const { return signedIn_; }
    const std::optional<QString>& googleEmail() const { return googleEmail_; }
    bool isSigningIn() const { return signingIn_; }
    const std::optional<QString>& lastError() const { return lastError_; }
    // Set by the service as its sign-in goes.
    void setSignedIn(bool signedIn, const std::optional<QString>& email);
    void setSigningIn(bool signingIn);
    void setLastError(const std::optional<QString>& error);

    QCoro::Task<> signIn();
    bool canCancelSignIn() const { return signingIn_ && bool(service_.cancelSignIn); }
    void cancelSignIn();
    void signOut();

Q_SIGNALS:
    void changed();

private:
    Defaults& defaults_;
    MeetingSource source_ = MeetingSource::off;
    int remindMinutes_ = kDefaultRemindMinutes;
    QString clientID_;
    Service service_;
    bool signedIn_ = false;
    std::optional<QString> googleEmail_;
    bool signingIn_ = false;
    std::optional<QString> lastError_;
};

} // namespace tarnwick
