#pragma once

#include "agent/planner/AgentKind.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a command leaves out ("всё кроме pdf", "all images but not psd",
// "vše kromě vybraných"), read from the command text for the exclusion
// fields of a step's match. Pure; any thread.
namespace tarnwick::Agent {

struct Exclusion {
    // Extension masks ("*.pdf") in ascending order, then exact file names
    // the clause spells with their extension ("report.pdf").
    QStringList names;
    QList<Kind> kinds;
    bool selection = false; // the selected files are left out

    friend bool operator==(const Exclusion&, const Exclusion&) = default;
};

// The exclusion clause of a command: the words after the first exclusion
// word (exceptWords, in list order), up to punctuation, a following action
// (" и перенес", " and ") or a destination (" в папку …"), at most six
// words. An extension written alone leaves out only itself, even in a family
// of many ("cr2" of the raw formats); a family named by its kind word leaves
// out all its extensions. A full stop ends the clause only before a blank or
// the end, so a file name keeps its extension. None when the command has no
// clause or the clause names nothing.
std::optional<Exclusion> exclusionClause(const QString& command);

// The kinds a lower-case text names by word stem, in the kinds' table order
// (folder, image, video, document, audio, archive), each once. The verbs of
// archiving ("заархивируй") name no archive.
QList<Kind> kindWords(const QString& lowered);

} // namespace tarnwick::Agent
