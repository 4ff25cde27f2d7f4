#pragma once

#include <QString>

#include <optional>

namespace tarnwick::Agent {

// The question asked instead of any plan when the command wants "the junk"
// gone without saying what junk is: deleting on a guess would take the wrong
// files. None when a junk word is missing or the command already says what
// it means (duplicates, versions, empty files, a grouping, an age or a
// target folder). `intent` is the intent text of `command`; the question is
// in the command's language. Pure; any thread.
std::optional<QString> cleanupQuestion(const QString& intent, const QString& command);

} // namespace tarnwick::Agent
