#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick::Agent {

// The command before this one, as the context message reports it.
struct PreviousCommand {
    QString command;
    qint64 count = 0;              // the files it left
    std::optional<QString> folder; // the name of the folder it left them in, when known
};

// The user message of a planner request: what the user sees (the open
// folder and its items, the selection, the other pane, the previous command,
// the check profiles and brand guides), one fact per line, and the command
// last. `items` are in list order, folder names ending in "/". The lines are
// joined by "\n" with none after the last. Inserted names keep their text,
// except that control characters and line breaks in them are written as
// blanks, so no file name can add a line of its own (a forged "Command:").
QString contextMessage(const QString& command, const QString& folder, const QStringList& items,
                       const QStringList& selection, const std::optional<QString>& other,
                       const std::optional<PreviousCommand>& previous, const QStringList& profiles,
                       const QStringList& brands);

} // namespace tarnwick::Agent
