#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The comment a user gives a file, kept where the Linux desktop shares it:
// the attribute "user.xdg.comment" (named kFinderCommentAttribute here) as
// plain UTF-8 text. Nothing here throws or reports to the user, and everything
// may run on any thread.
namespace tarnwick {

// The file's comment as stored, "" when it has none or it cannot be read (or
// is not valid UTF-8). When `listed` (the names the caller already listed for
// the file) lacks the comment attribute, nothing is read.
QString readFinderComment(const QString& path,
                          const std::optional<QSet<QString>>& listed = std::nullopt);

// Stores the comment trimmed of white space and line breaks at both ends; a
// comment that trims to nothing removes the attribute. True on success,
// including removing a comment that was not there.
bool writeFinderComment(const QString& comment, const QString& path);

// Writes the comment to each file in order; a failure on one file does not
// stop the others.
void setFinderComment(const QString& comment, const QStringList& paths);

// Removes the comment of each file in order, passing over failures.
void clearFinderComment(const QStringList& paths);

} // namespace tarnwick
