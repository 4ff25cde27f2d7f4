#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <tuple>
#include <variant>

// One change a plan run made to the user's files, tags, comments, custom
// fields or fonts, with exactly what undo needs to reverse it. A run keeps
// its entries in the order the changes took effect (its journal); undo walks
// them backwards. Plain immutable values; any thread.
namespace tarnwick::Agent {

namespace Entries {

struct CreatedFolder { QUrl folder; };
struct Moved { QUrl from; QUrl to; };
struct Copied { QUrl item; };          // a new item the run made
struct Renamed { QUrl from; QUrl to; };
struct Tagged { QUrl file; QString tag; bool added = true; };
struct Trashed { QUrl from; QUrl to; }; // `to` lies inside the Trash
struct ActivatedFont { QUrl font; };
struct Commented { QUrl file; QString old; };          // old: "" when there was none
struct FieldSet { QUrl file; QString id; QString old; };
struct FieldCreated { QUrl folder; QString id; };
struct DeactivatedFont { QUrl font; };
struct AddedFont { QUrl font; };       // the font library knows it since the run

} // namespace Entries

// The alternatives in their declared order; the index is the case.
using EntryCase = std::variant<Entries::CreatedFolder, Entries::Moved, Entries::Copied, Entries::Renamed,
                               Entries::Tagged, Entries::Trashed, Entries::ActivatedFont, Entries::Commented,
                               Entries::FieldSet, Entries::FieldCreated, Entries::DeactivatedFont,
                               Entries::AddedFont>;

class Entry {
public:
    static Entry createdFolder(QUrl folder) { return Entry(Entries::CreatedFolder{std::move(folder)}); }
    static Entry moved(QUrl from, QUrl to) { return Entry(Entries::Moved{std::move(from), std::move(to)}); }
    static Entry copied(QUrl item) { return Entry(Entries::Copied{std::move(item)}); }
    static Entry renamed(QUrl from, QUrl to) { return Entry(Entries::Renamed{std::move(from), std::move(to)}); }
    static Entry tagged(QUrl file, QString tag, bool added)
    {
        return Entry(Entries::Tagged{std::move(file), std::move(tag), added});
    }
    static Entry trashed(QUrl from, QUrl to) { return Entry(Entries::Trashed{std::move(from), std::move(to)}); }
    static Entry activatedFont(QUrl font) { return Entry(Entries::ActivatedFont{std::move(font)}); }
    static Entry commented(QUrl file, QString old) { return Entry(Entries::Commented{std::move(file), std::move(old)}); }
    static Entry fieldSet(QUrl file, QString id, QString old)
    {
        return Entry(Entries::FieldSet{std::move(file), std::move(id), std::move(old)});
    }
    static Entry fieldCreated(QUrl folder, QString id)
    {
        return Entry(Entries::FieldCreated{std::move(folder), std::move(id)});
    }
    static Entry deactivatedFont(QUrl font) { return Entry(Entries::DeactivatedFont{std::move(font)}); }
    static Entry addedFont(QUrl font) { return Entry(Entries::AddedFont{std::move(font)}); }

    explicit Entry(EntryCase value) : value_(std::move(value)) {}

    const EntryCase& value() const { return value_; }
    // The case's values, when the entry is of case `Case`; null otherwise.
    template <typename Case>
    const Case* as() const { return std::get_if<Case>(&value_); }

    // Same case and equal values in order: URLs by their whole encoded
    // text (a trailing "/" makes another URL), texts by canonical
    // equivalence, flags exactly.
    friend bool operator==(const Entry&, const Entry&);

private:
    EntryCase value_;
};

using Journal = QList<Entry>;

// The folders of the journal's createdFolder entries, in journal order.
QList<QUrl> createdFolders(const Journal& journal);

} // namespace tarnwick::Agent
