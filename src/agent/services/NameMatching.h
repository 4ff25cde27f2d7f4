#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Finding the name a spoken or typed request means among names the system
// knows exactly (check profiles, brand guides), tolerating letter case,
// separators and word endings. Names come back as the list spells them.
// Pure text work, on any thread.
namespace tarnwick::Agent {

// The one name a request means best: the first equal to it ignoring case,
// else the first that contains it, else the one matching most of its words
// of two or more characters (the earliest on a tie). None when no word
// matches.
std::optional<QString> bestMatchingName(const QString& request, const QStringList& names);

// Every name the request fits, in list order: a name equal to it ignoring
// case alone; else each name (dashes and underscores read as blanks) that
// every request word of two or more characters matches; else the best
// matching name. Empty when the request has no such word and equals no name.
QStringList matchingNames(const QString& request, const QStringList& names);

} // namespace tarnwick::Agent
