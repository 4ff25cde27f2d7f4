#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

struct Context;
struct Plan;

// A place outside the open folder that a command names as where files come
// from: "move the photos from the Desktop". The agent works only in the open
// folder and on what is selected there, so such a plan is refused with a
// sentence asking the user to open that place first.
struct NamedPlace {
    QString title;
    // The place follows any place preposition ("in", "from", "на" …).
    bool asSource = false;
    // The place follows a from-preposition ("from", "из", "z" …).
    bool asOrigin = false;

    friend bool operator==(const NamedPlace&, const NamedPlace&) = default;
};

// Whether the folder, with links, "." and ".." resolved, is `path`; false
// when there is no path. Reads the file system.
bool isSameFolder(const QUrl& folder, const std::optional<QByteArray>& path);
// Whether a place preposition (a from-preposition only, when `fromOnly`)
// stands before one of the place words, at most one word between them.
bool mentionsPlace(const QStringList& words, bool fromOnly, const QString& text);
// The title in the command's language: Russian for Cyrillic, Czech for Czech
// letters, else as given; a title without translation stays as it is.
QString placeTitle(const QString& command, const QString& title);
// The outside place the command (lower-cased, quoted names blanked) names,
// never the open folder itself, even reached through a link. Reads the file
// system to resolve paths.
std::optional<NamedPlace> namedPlace(const QString& text, const Context& context);
// The refusal for a plan that would take files from an outside place: one
// the words name as where files come from, or the place a step takes its
// files from (takesFilesFromPlace) when that is not the open folder;
// nothing when the plan works on the selection or names no such place.
std::optional<QString> scopeRefusal(const Plan& plan, const QString& command, const Context& context);

} // namespace tarnwick::Agent
