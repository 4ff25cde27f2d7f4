/*
 * Keeps the meeting settings in step with the store and mirrors the sign-in state that a
 * plugged-in service reports. Setters update the fields before emitting changed(), so a slot that
 * reads the object back sees the new values. Work such as signing in or refreshing is handed to
 * the functions in service_, any of which may be empty.
 */
#include "remote/google/MeetingCalendar.h"

#include "platform/store/Defaults.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString MeetingSource::title() const
{
    switch (value_) {
    case off: return localized(u"Off"_s);
    case google: return u"Google"_s;
    case calendar: return localized(u"System calendar"_s);
    }
    return {};
}

MeetingCalendar& MeetingCalendar::shared()
{
    // Never deleted, so the reference stays valid while other statics are destroyed at exit.
    static MeetingCalendar* calendar = new MeetingCalendar(Defaults::standard());
    return *calendar;
}

MeetingCalendar::MeetingCalendar(Defaults& defaults, QObject* parent) : QObject(parent), defaults_(defaults)
{
    source_ = MeetingSource::fromRawValue(defaults.text(u"meetingSource"_s).value_or(QString()))
                  .value_or(MeetingSource::off);
    const QVariant reminder = defaults.value(u"meetingRemindMinutes"_s);
    const std::optional<qint64> minutes = defaults.storedInteger(u"meetingRemindMinutes"_s);
    // Text such as "5" and fractions such as 2.5 are refused and give the default of 1.
    remindMinutes_ = reminder.typeId() != QMetaType::QString && minutes && *minutes == reminder.toDouble()
                         ? int(*minutes)
                         : kDefaultRemindMinutes;
    clientID_ = defaults.text(u"googleClientID"_s).value_or(QString());
}

bool MeetingCalendar::isClientID(const QString& text)
{
    // \z rather than $, which would also match before a final line break.
    static const IcuRegex pattern(u"\\A[0-9]+-[a-z0-9]+"_s + IcuRegex::escaped(QString(kClientIDSuffix)) + u"\\z"_s);
    // Only the check trims; setClientID() stores the text as it was given.
    return pattern.matches(trimmedOfSpacesAndTabs(text));
}

void MeetingCalendar::setSource(MeetingSource source)
{
    if (source == source_)
        return;
    source_ = source;
    defaults_.set(u"meetingSource"_s, source.rawValue());
    lastError_.reset();
    // MeetingCenter drops the old source's meetings on this signal, so it has to come before the
    // refresh that fetches new ones.
    Q_EMIT changed();
    if (service_.refresh)
        service_.refresh();
}

void MeetingCalendar::setRemindMinutes(int minutes)
{
    defaults_.set(u"meetingRemindMinutes"_s, qint64(minutes));
    // The store is written even when the value is the same; only a real change is announced.
    if (std::exchange(remindMinutes_, minutes) != minutes)
        Q_EMIT changed();
}

void MeetingCalendar::setClientID(const QString& text)
{
    defaults_.set(u"googleClientID"_s, text);
    if (std::exchange(clientID_, text) != text)
        Q_EMIT changed();
}

void MeetingCalendar::setService(Service service)
{
    // MeetingCenter installs its refresh separately, and a service that only signs in and out
    // would otherwise wipe it.
    if (!service.refresh)
        service.refresh = std::move(service_.refresh);
    service_ = std::move(service);
    Q_EMIT changed();
}

void MeetingCalendar::setSignedIn(bool signedIn, const std::optional<QString>& email)
{
    signedIn_ = signedIn;
    googleEmail_ = email;
    Q_EMIT changed();
}

void MeetingCalendar::setSigningIn(bool signingIn)
{
    signingIn_ = signingIn;
    Q_EMIT changed();
}

void MeetingCalendar::setLastError(const std::optional<QString>& error)
{
    lastError_ = error;
    Q_EMIT changed();
}

QCoro::Task<> MeetingCalendar::signIn()
{
    if (service_.signIn)
        co_await service_.signIn();
}

void MeetingCalendar::cancelSignIn()
{
    // The check also covers an empty function, which would throw if called.
    if (canCancelSignIn())
        service_.cancelSignIn();
}

void MeetingCalendar::signOut()
{
    if (service_.signOut)
        service_.signOut();
    signedIn_ = false;
    googleEmail_.reset();
    // A caller that wants to explain the sign-out must set its error after this call.
    lastError_.reset();
    Q_EMIT changed();
}

} // namespace tarnwick
