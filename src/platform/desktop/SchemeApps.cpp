/*
 * Answers whether a URL scheme has an application, from a cache keyed by the lowercased scheme.
 * hasApp() checks the spelling first, then the cache, and only then has a worker thread look the
 * application up, storing the answer when it resumes.
 */
#include "platform/desktop/SchemeApps.h"

#include "platform/desktop/DefaultApplication.h"

#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

using namespace Qt::StringLiterals;

namespace tarnwick {

SchemeApps& SchemeApps::shared()
{
    static SchemeApps apps;
    return apps;
}

bool SchemeApps::isScheme(const QString& scheme)
{
    // Plain ASCII ranges, since QChar::isLetter() would also let in letters such as "é".
    const auto letter = [](QChar each) { return (each >= u'a' && each <= u'z') || (each >= u'A' && each <= u'Z'); };
    if (scheme.isEmpty() || !letter(scheme.front()))
        return false;
    for (const QChar each : scheme) {
        if (!letter(each) && !(each >= u'0' && each <= u'9') && each != u'+' && each != u'-' && each != u'.')
            return false;
    }
    return QUrl(scheme + u"://"_s, QUrl::StrictMode).isValid();
}

std::optional<bool> SchemeApps::known(const QString& scheme) const
{
    const auto found = answers_.constFind(scheme.toLower());
    return found == answers_.cend() ? std::nullopt : std::optional(*found);
}

QCoro::Task<bool> SchemeApps::hasApp(const QString& scheme)
{
    if (!isScheme(scheme))
        co_return false;
    const QString key = scheme.toLower();
    if (const std::optional<bool> answer = known(key))
        co_return *answer;
    // A named local: g++ 12 destroys a temporary that lives across a
    // suspension twice.
    const auto ask = [type = u"x-scheme-handler/"_s + key] { return DefaultApplication::forType(type).has_value(); };
    // The worker sees only the string captured in `ask`; `answers_` is read before the wait and
    // written after it, not on the worker's thread.
    const bool found = co_await QtConcurrent::run(ask);
    answers_.insert(key, found);
    co_return found;
}

} // namespace tarnwick
