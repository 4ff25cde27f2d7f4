#pragma once

#include <QSet>
#include <QString>

// The Linux desktop's way of hiding items that do not start with a dot: a
// file named ".hidden" in their folder that lists their names, one a line.
//
// Contract:
// - Names are compared exactly; empty lines mean nothing.
// - A folder without the file, or whose file cannot be read, lists nothing.
// - Changing the list rewrites the file whole and atomically, keeping every
//   other line in its order; a list left without names is removed. A list
//   that exists but cannot be read is never overwritten.
// - Nothing is cached: every call reads the file anew. Calls may run on any
//   thread; two changes of one folder's list at the same time may lose one.
namespace tarnwick::HiddenList {

// The names `folder`'s list holds.
QSet<QString> names(const QString& folder);

// Adds `name` to the end of `folder`'s list (creating it) or removes every
// line that holds it. False when the list could not be changed, and when
// `name` cannot be one line of it (empty, or holding "/" or a line break);
// true when it already was as asked.
bool setListed(const QString& folder, const QString& name, bool listed);

} // namespace tarnwick::HiddenList
