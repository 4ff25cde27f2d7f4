#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarnwick::Agent::RuleCheck {

// The texts every rule of the rule check reads, made once per check from
// the command in canonical form (NFC).
struct Texts {
    std::optional<QString> link; // the command's first web link (webLink)
    QString said;     // the command with that link, as written, blanked
    QString lower;    // `said` lower-cased
    QString unquoted; // `lower` with every quoted span blanked
    // `lower` with spoken sizes in digits, size amounts ("2 gb") blanked and
    // the names the model proposed blanked where they stand as whole words,
    // so that neither counts as the user's names, kinds or counts.
    QString plain;
    bool emailed = false; // the command sends by mail or holds an address

    friend bool operator==(const Texts&, const Texts&) = default;
};

// The working texts of `command` for the model's `steps`: the folders of
// create-folders and organize steps and, unless the files go by mail, every
// new name are the model's words. Pure; any thread.
Texts workingTexts(const QString& command, const QList<Step>& steps);

// `text` with every occurrence of `word` that stands as a whole word (no
// letter, digit or mark touching it on either side) replaced by one blank;
// "a" leaves "папка" and "data" alone.
QString blankingWholeWord(const QString& text, const QString& word);

} // namespace tarnwick::Agent::RuleCheck
