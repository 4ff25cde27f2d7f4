#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarnwick {

// One of the sidebar's ten collapsible sections. The declaration order is
// the default order from top to bottom; the raw value is the word the
// settings "sidebarOrder", "sidebarHidden", "sidebarSub" and
// "sidebarCollapsed" store.
class SidebarSection : public RawValueMembers<SidebarSection> {
public:
    enum Value { pockets, brand, favorites, volumes, system, share, weather, clocks, calendar, tasks };

    static constexpr std::array<Value, 10> allCases{pockets, brand,   favorites, volumes,  system,
                                                    share,   weather, clocks,    calendar, tasks};

    constexpr SidebarSection(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The header and its help text, localised at every call.
    QString title() const;
    QString help() const;

    // Defaults of the section settings never stored.
    static QList<SidebarSection> defaultOrder();
    static QSet<SidebarSection> defaultSub();       // brand, weather, clocks, calendar, tasks
    static QSet<SidebarSection> defaultCollapsed(); // clocks

    // A complete order from the stored words: unknown words dropped,
    // duplicates kept, sections added by later versions placed next to
    // their neighbours, any other missing section appended; the default
    // order when nothing is stored or nothing is left.
    static QList<SidebarSection> order(const std::optional<QStringList>& stored);
    // The order with `moved` standing directly before `target`; unchanged
    // when they are the same or either is missing.
    static QList<SidebarSection> move(SidebarSection moved, SidebarSection target,
                                      const QList<SidebarSection>& order);
    // The sections a page shows, in order: not hidden, and in `sub` exactly
    // when the page is the sub page.
    static QList<SidebarSection> visible(const QList<SidebarSection>& order,
                                         const QSet<SidebarSection>& hidden,
                                         const QSet<SidebarSection>& sub, bool subPage);

private:
    Value value_;
};

template <>
struct RawValueTable<SidebarSection> {
    static constexpr std::array<RawValue<SidebarSection>, 10> entries{{
        {SidebarSection::pockets, "pockets"},
        {SidebarSection::brand, "brand"},
        {SidebarSection::favorites, "favorites"},
        {SidebarSection::volumes, "volumes"},
        {SidebarSection::system, "system"},
        {SidebarSection::share, "share"},
        {SidebarSection::weather, "weather"},
        {SidebarSection::clocks, "clocks"},
        {SidebarSection::calendar, "calendar"},
        {SidebarSection::tasks, "tasks"},
    }};
};

inline size_t qHash(SidebarSection section, size_t seed = 0)
{
    return ::qHash(int(SidebarSection::Value(section)), seed);
}

} // namespace tarnwick
