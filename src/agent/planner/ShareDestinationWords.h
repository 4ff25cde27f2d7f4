#pragma once

#include "remote/sharing/ShareDestination.h"

#include <QList>
#include <QString>

namespace tarnwick {
class IcuRegex;
}

// The share services a command names, in Russian, English and Czech: which
// ones it chooses and which ones it refuses ("не через дропбокс"). Callers
// pass the lower-cased command; the patterns are built once per process.
// Pure; any thread.
namespace tarnwick::Agent {

// The alternation of every service name, as text, for patterns that embed
// it (the link phrases, put-on phrases); the table's order decides which
// service a matched word is.
const QString& destinationPatternText();

// The services named in `text`, in order of first appearance, no repeats.
QList<ShareDestination> destinationMatches(const QString& text);

// Appends the services inside every match of `pattern` to `rejected` and
// blanks the matches out of `text`.
void rejectedDestinations(const IcuRegex& pattern, QString& text, QList<ShareDestination>& rejected);

struct ShareChoice {
    QList<ShareDestination> chosen;
    QList<ShareDestination> rejected; // refused and not also chosen, no repeats

    friend bool operator==(const ShareChoice&, const ShareChoice&) = default;
};

// The services a command sends to and the ones it refuses. A service named
// as a folder ("in a box folder"), a file name, or as the source ("из
// дропбокса") is neither.
ShareChoice shareDestinations(const QString& command);

} // namespace tarnwick::Agent
