#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// What the command bar keeps from one command to the next for as long as
// the program runs, and hands to the context of the next command: what the
// last run reported as its result, where it last put files and the text of
// the last command. Empty until a command has run.
struct CommandMemory {
    QList<QUrl> lastResult;
    std::optional<QUrl> lastDestination;
    std::optional<QString> lastCommand;

    friend bool operator==(const CommandMemory&, const CommandMemory&) = default;
};

} // namespace tarnwick::Agent
