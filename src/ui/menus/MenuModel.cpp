/*
 * Builds menus as lists of shared entries and announces each change of the list. The helpers that
 * add entries go through append(), and from there through setEntries(), the one place that stores
 * a list and signals it. The stored list keeps placeholders and surplus separators;
 * visibleEntries() works out what is shown on each call. Content that arrives late takes the place
 * of its placeholder in a single change.
 */
#include "ui/menus/MenuModel.h"

#include "core/panes/MenuSymbol.h"
#include "platform/text/Localization.h"

#include <algorithm>

namespace tarnwick {

MenuEntry::MenuEntry(QString title, bool isEnabled, Kind kind)
    : title(std::move(title)), isEnabled(isEnabled), kind_(kind)
{
}

std::shared_ptr<MenuEntry> MenuEntry::makeAction(const QString& title, bool isEnabled, Action action)
{
    std::shared_ptr<MenuEntry> entry(new MenuEntry(title, isEnabled, Kind::action));
    entry->action_ = std::move(action);
    return entry;
}

std::shared_ptr<MenuEntry> MenuEntry::makeSubmenu(const QString& title, Content content)
{
    std::shared_ptr<MenuEntry> entry(new MenuEntry(title, true, Kind::submenu));
    entry->content_ = std::move(content);
    return entry;
}

std::shared_ptr<MenuEntry> MenuEntry::makeTags(QSet<QString> active, Pick pick)
{
    std::shared_ptr<MenuEntry> entry(new MenuEntry(QStringLiteral("Tags"), true, Kind::tags));
    entry->activeTags_ = std::move(active);
    entry->pick_ = std::move(pick);
    return entry;
}

std::shared_ptr<MenuEntry> MenuEntry::makeSeparator()
{
    return std::shared_ptr<MenuEntry>(new MenuEntry(QString(), false, Kind::separator));
}

std::shared_ptr<MenuEntry> MenuEntry::makePending()
{
    return std::shared_ptr<MenuEntry>(new MenuEntry(QString(), false, Kind::pending));
}

MenuModel::MenuModel() = default;

void MenuModel::setEntries(EntryList entries)
{
    entries_ = std::move(entries);
    Q_EMIT entriesChanged();
}

void MenuModel::setMinWidth(double width)
{
    if (minWidth_ == width)
        return;
    minWidth_ = width;
    Q_EMIT minWidthChanged();
}

void MenuModel::append(std::shared_ptr<MenuEntry> entry)
{
    // The signal goes out once per appended entry, so filling a model that already has listeners
    // notifies them at each step.
    EntryList grown = entries_;
    grown.append(std::move(entry));
    setEntries(std::move(grown));
}

MenuEntry& MenuModel::item(const QString& title, bool isEnabled, MenuEntry::Action action)
{
    std::shared_ptr<MenuEntry> entry = MenuEntry::makeAction(localized(title), isEnabled, std::move(action));
    if (icons_) {
        entry->iconColumn = true;
        // The symbol is looked up by the title as passed in, not by its localized form, so it
        // doesn't depend on the language.
        entry->symbol = menuSymbol(title);
    }
    MenuEntry& made = *entry;
    append(std::move(entry));
    // entriesChanged has already gone out by now; what the caller sets through the reference is
    // not announced.
    return made;
}

void MenuModel::separator()
{
    append(MenuEntry::makeSeparator());
}

void MenuModel::submenu(const QString& title, std::function<void(MenuModel&)> content)
{
    // Copied by value because the closure runs later, on the child model, and must not reach back
    // into this one. The child gets the setting before its content, since item() and submenu()
    // read it as they add entries.
    const bool icons = icons_;
    std::shared_ptr<MenuEntry> entry =
        MenuEntry::makeSubmenu(localized(title), [icons, content = std::move(content)](MenuModel& child) {
            child.setIcons(icons);
            content(child);
        });
    if (icons_) {
        entry->iconColumn = true;
        entry->symbol = menuSymbol(title);
    }
    append(std::move(entry));
}

void MenuModel::tags(QSet<QString> active, MenuEntry::Pick pick)
{
    append(MenuEntry::makeTags(std::move(active), std::move(pick)));
}

QUuid MenuModel::appendPlaceholder()
{
    std::shared_ptr<MenuEntry> placeholder = MenuEntry::makePending();
    const QUuid id = placeholder->id;
    append(std::move(placeholder));
    return id;
}

void MenuModel::replacePlaceholder(const QUuid& placeholder, const std::function<void(MenuModel&)>& fill)
{
    const auto found = std::find_if(entries_.cbegin(), entries_.cend(),
                                     [&](const std::shared_ptr<MenuEntry>& entry) { return entry->id == placeholder; });
    // An unknown id, or one already replaced, changes nothing, and fill is not called.
    if (found == entries_.cend())
        return;
    const qsizetype index = found - entries_.cbegin();
    MenuModel child;
    child.setIcons(icons_);
    // fill must leave this model alone, as the index was taken before it runs. With A,
    // placeholder, B and a fill that adds X and Y, index 1 gives A, X, Y, B; a fill that adds
    // nothing just removes the placeholder.
    fill(child);
    EntryList replaced = entries_;
    replaced.removeAt(index);
    for (qsizetype i = 0; i < child.entries().size(); ++i)
        replaced.insert(index + i, child.entries().at(i));
    setEntries(std::move(replaced));
}

MenuModel::EntryList MenuModel::visibleEntries() const
{
    EntryList shown;
    for (const std::shared_ptr<MenuEntry>& entry : entries_) {
        switch (entry->kind()) {
        case MenuEntry::Kind::pending:
            break;
        case MenuEntry::Kind::separator:
            // Drops a leading separator and one that follows another. A pending entry between two
            // separators doesn't part them, because the test looks at the last entry shown.
            if (!shown.isEmpty() && shown.last()->kind() != MenuEntry::Kind::separator)
                shown.append(entry);
            break;
        default:
            shown.append(entry);
        }
    }
    while (!shown.isEmpty() && shown.last()->kind() == MenuEntry::Kind::separator)
        shown.removeLast();
    return shown;
}

std::shared_ptr<MenuEntry> MenuModel::entry(const QUuid& id) const
{
    for (const std::shared_ptr<MenuEntry>& entry : entries_) {
        if (entry->id == id)
            return entry;
    }
    return nullptr;
}

} // namespace tarnwick
