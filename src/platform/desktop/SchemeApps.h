#pragma once

#include <QHash>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {

// Whether some application of the desktop takes addresses of a URL scheme:
// the default application of "x-scheme-handler/<scheme>" names a desktop
// entry that the data folders hold (DefaultApplication::forType).
//
// Contract: a scheme that does not make an address ("<scheme>://") has no
// application and nothing is run. The desktop is asked off the main thread,
// once per scheme, and the answer is kept for the life of the object.
// Main thread.
class SchemeApps {
public:
    // The program's answers.
    static SchemeApps& shared();

    QCoro::Task<bool> hasApp(const QString& scheme);
    // The answer kept for `scheme`; none before the desktop was asked.
    std::optional<bool> known(const QString& scheme) const;

    // Whether "<scheme>://" is a valid address: a letter, then letters,
    // digits, "+", "-" and ".".
    static bool isScheme(const QString& scheme);

private:
    QHash<QString, bool> answers_;
};

} // namespace tarnwick
