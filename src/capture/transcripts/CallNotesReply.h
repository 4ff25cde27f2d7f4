#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The notes of a call as the language model writes them, read from its
// reply, written back as JSON for the next request, and checked after a
// translation. Pure; any thread.
namespace tarnwick::CallNotes {

struct ActionItem {
    QString who;   // a name, or "Me" or "Them"
    QString what;  // the task
    QString when;  // the deadline, or empty

    friend bool operator==(const ActionItem&, const ActionItem&) = default;
};

// JSON: "summary", "key_points", "decisions", "action_items" (objects of
// "who", "what", "when") and "open_questions", all required.
struct Notes {
    QString summary;
    QStringList keyPoints;
    QStringList decisions;
    std::vector<ActionItem> actionItems;
    QStringList openQuestions;

    // No summary and no item in any list.
    bool isEmpty() const;

    friend bool operator==(const Notes&, const Notes&) = default;
};

// The reply read leniently (fences removed) into notes, cleaned: texts
// trimmed, empty list items and repeats (ignoring case) dropped, action
// items without a task dropped and a deadline the task already names
// cleared. None when the reply is not JSON of that form, a key missing.
std::optional<Notes> parseNotes(const QString& reply);

// The notes as compact JSON, keys sorted, "/" not escaped.
QString notesJSON(const Notes& notes);

// Whether a translation kept the structure: as many items in every list,
// and a summary in both or in neither.
bool sameShape(const Notes& source, const Notes& translated);

// The translation with the source's "who" put back wherever it named "Me"
// or "Them" (alone or first, as in "Me, Anna"): the model translates them
// even when told not to, and the labels are looked up by those words.
Notes keepingSpeakers(const std::vector<ActionItem>& source, Notes translated);

} // namespace tarnwick::CallNotes
