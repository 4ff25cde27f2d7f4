/*
 * Compares journal entries by value and gathers the folders a journal says were created. Equality
 * first requires both entries to hold the same case, then ties that case's fields into tuples of
 * references and compares them pair by pair, with the field type choosing the rule. What the
 * `values` overloads list therefore decides what counts as equal.
 */
#include "agent/run/AgentEntry.h"

#include "agent/planner/WordMatching.h"

namespace tarnwick::Agent {
namespace {

bool same(const QUrl& a, const QUrl& b) { return a.toEncoded() == b.toEncoded(); }

// The exact comparison comes first, so identical texts skip the canonical conversion.
bool same(const QString& a, const QString& b) { return a == b || canonicalText(a) == canonicalText(b); }

bool same(bool a, bool b) { return a == b; }

template <typename... Values>
bool allSame(const std::tuple<const Values&...>& a, const std::tuple<const Values&...>& b)
{
    // The nested apply calls unpack both tuples into packs of equal length; the fold stops at the
    // first pair that differs.
    return std::apply(
        [&](const auto&... left) {
            return std::apply([&](const auto&... right) { return (same(left, right) && ...); }, b);
        },
        a);
}

// Each case's values in the order undo and the JSON form read them.
auto values(const Entries::CreatedFolder& e) { return std::tie(e.folder); }
auto values(const Entries::Moved& e) { return std::tie(e.from, e.to); }
auto values(const Entries::Copied& e) { return std::tie(e.item); }
auto values(const Entries::Renamed& e) { return std::tie(e.from, e.to); }
auto values(const Entries::Tagged& e) { return std::tie(e.file, e.tag, e.added); }
auto values(const Entries::Trashed& e) { return std::tie(e.from, e.to); }
auto values(const Entries::ActivatedFont& e) { return std::tie(e.font); }
auto values(const Entries::Commented& e) { return std::tie(e.file, e.old); }
auto values(const Entries::FieldSet& e) { return std::tie(e.file, e.id, e.old); }
auto values(const Entries::FieldCreated& e) { return std::tie(e.folder, e.id); }
auto values(const Entries::DeactivatedFont& e) { return std::tie(e.font); }
auto values(const Entries::AddedFont& e) { return std::tie(e.font); }

} // namespace

bool operator==(const Entry& a, const Entry& b)
{
    if (a.value_.index() != b.value_.index())
        return false;
    return std::visit(
        [&](const auto& left) {
            // The index check above guarantees that `b` holds this alternative; without it
            // std::get would throw std::bad_variant_access.
            const auto& right = std::get<std::decay_t<decltype(left)>>(b.value_);
            return allSame(values(left), values(right));
        },
        a.value_);
}

QList<QUrl> createdFolders(const Journal& journal)
{
    QList<QUrl> folders;
    for (const Entry& entry : journal)
        if (const auto* created = entry.as<Entries::CreatedFolder>())
            folders.append(created->folder);
    return folders;
}

} // namespace tarnwick::Agent
