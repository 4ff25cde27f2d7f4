#pragma once

#include "agent/run/AgentEntry.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QJsonValue>
#include <QStringList>

// The JSON form of journal entries, as the saved last command holds them:
// an object with one member named for the case, holding an object with one
// member per value ("_0", "_1" for unlabelled values, else the label). URLs
// are "file://" and the percent-encoded path. Pure; any thread.
namespace tarnwick::Agent {

// Why an entry could not be read: what kind of fault, where (the member
// names from the value handed to the reader down to the fault, array
// positions as their decimal number) and a sentence saying so.
class EntryDecodingError : public Error {
public:
    enum class Kind { typeMismatch, keyNotFound, valueNotFound, dataCorrupted };

    EntryDecodingError(Kind kind, QStringList codingPath, const QString& message)
        : Error(message), kind_(kind), codingPath_(std::move(codingPath))
    {
    }

    Kind kind() const { return kind_; }
    const QStringList& codingPath() const { return codingPath_; }

private:
    Kind kind_;
    QStringList codingPath_;
};

// The sentence of an object that names no case, or more than one.
inline constexpr const char* kOneCaseExpected = "Invalid number of keys found, expected one.";

// Compact JSON (no spaces or line breaks), every "/" inside a string written
// "\/", other characters as UTF-8 except those JSON must escape.
QByteArray entryJson(const Entry& entry);
// The journal as a JSON array of entries, in journal order.
QByteArray journalJson(const Journal& journal);

// Reads one entry. Member names are matched exactly (letter case counts);
// members that name no case, or no value of the case, are passed over.
// Throws EntryDecodingError: not an object, or not exactly one case name
// (kOneCaseExpected), a value missing (keyNotFound), null (valueNotFound),
// of the wrong JSON type (typeMismatch), or a URL that does not parse
// (dataCorrupted). `codingPath` is where the value lies.
Entry readEntry(const QJsonValue& value, const QStringList& codingPath = {});
// Reads a journal array; one entry that fails fails the whole array.
Journal readJournal(const QJsonValue& value, const QStringList& codingPath = {});

} // namespace tarnwick::Agent
