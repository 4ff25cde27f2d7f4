#pragma once

#include "core/files/FinderTags.h"
#include "platform/threads/WorkPool.h"

#include <QColor>
#include <QFuture>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class MenuModel;

// One entry of a themed menu. Builders return it so the caller can adjust
// the row (check state, tool tip, symbol, swatch, picture) before the menu
// opens; `id` and the kind with its payload are fixed at creation.
class MenuEntry {
public:
    enum class Kind { action, submenu, tags, separator, pending };

    using Action = std::function<void()>;
    using Content = std::function<void(MenuModel&)>;
    using Pick = std::function<void(std::optional<FinderTag>)>;

    static std::shared_ptr<MenuEntry> makeAction(const QString& title, bool isEnabled, Action action);
    static std::shared_ptr<MenuEntry> makeSubmenu(const QString& title, Content content);
    static std::shared_ptr<MenuEntry> makeTags(QSet<QString> active, Pick pick);
    static std::shared_ptr<MenuEntry> makeSeparator();
    static std::shared_ptr<MenuEntry> makePending();

    const QUuid id = QUuid::createUuid();
    // Shown as it is: builders localise it, file and application names
    // stay verbatim. Never read as markup.
    QString title;
    bool isEnabled = true;
    // Checked marks the current choice; partly checked shows nothing.
    Qt::CheckState state = Qt::Unchecked;
    std::optional<QString> toolTip;
    std::optional<QString> symbol;
    std::optional<QColor> swatch;
    // A picture for the leading column (an application's icon); null for none.
    QIcon image;
    // The row keeps a leading icon column, empty when there is nothing to show.
    bool iconColumn = false;

    Kind kind() const { return kind_; }
    // Enabled actions and submenus: only they are highlighted, chosen or
    // found by typing.
    bool isSelectable() const { return isEnabled && (kind_ == Kind::action || kind_ == Kind::submenu); }

    const Action& action() const { return action_; }
    // Fills a fresh child model; it first gives the child the icons flag the
    // parent had when the submenu was built.
    const Content& content() const { return content_; }
    // The tag names present on the items the menu acts on.
    const QSet<QString>& activeTags() const { return activeTags_; }
    const Pick& pick() const { return pick_; }

private:
    MenuEntry(QString title, bool isEnabled, Kind kind);

    Kind kind_;
    Action action_;
    Content content_;
    QSet<QString> activeTags_;
    Pick pick_;
};

// What a themed menu shows: its entries in order, the level's least width
// and whether new actions and submenus get an icon column. A view builds a
// fresh model each time a menu opens. Changes of the entries and of the
// width are announced, so an open level draws again; changing an entry's
// fields after it was added is not. Main thread only; deferred content is
// loaded on the thread pool and applied here.
class MenuModel : public QObject {
    Q_OBJECT
public:
    using Entry = MenuEntry;
    using EntryList = QList<std::shared_ptr<MenuEntry>>;

    static constexpr double kDefaultMinWidth = 210;

    MenuModel();

    const EntryList& entries() const { return entries_; }
    void setEntries(EntryList entries);
    double minWidth() const { return minWidth_; }
    void setMinWidth(double width);
    bool icons() const { return icons_; }
    void setIcons(bool icons) { icons_ = icons; }

    // An action titled with the localised `title`. With icons on, the row
    // gets its icon column and the symbol of the untranslated title, if any.
    MenuEntry& item(const QString& title, bool isEnabled, MenuEntry::Action action);
    void separator();
    // A submenu, always enabled; its child gets the icons flag this model has
    // now, whatever the flag is when the submenu opens.
    void submenu(const QString& title, std::function<void(MenuModel&)> content);
    // The row of tag colours; its title "Tags" is never shown nor translated.
    void tags(QSet<QString> active, MenuEntry::Pick pick);

    // A hidden placeholder, replaced by the entries `content` builds once
    // `load` has run on the thread pool. A result that arrives after the
    // model is gone, or after the placeholder was removed, changes nothing.
    template <typename Value>
    void deferred(std::function<Value()> load, std::function<void(MenuModel&, Value)> content)
    {
        const QUuid placeholder = appendPlaceholder();
        loadDeferred<Value>(QPointer<MenuModel>(this), placeholder, std::move(load), std::move(content));
    }

    // The entries as a level shows them: no placeholders, no separator at
    // either end nor right after another.
    EntryList visibleEntries() const;
    std::shared_ptr<MenuEntry> entry(const QUuid& id) const;

Q_SIGNALS:
    void entriesChanged();
    void minWidthChanged();

private:
    void append(std::shared_ptr<MenuEntry> entry);
    QUuid appendPlaceholder();
    // Puts the entries `fill` builds into a child model in place of the
    // placeholder, in one change; nothing when the placeholder is gone.
    void replacePlaceholder(const QUuid& placeholder, const std::function<void(MenuModel&)>& fill);

    template <typename Value>
    static QCoro::Task<> loadDeferred(QPointer<MenuModel> model, QUuid placeholder, std::function<Value()> load,
                                      std::function<void(MenuModel&, Value)> content)
    {
        QFuture<Value> loading = QtConcurrent::run(&workPool(), std::move(load));
        Value value = co_await loading;
        if (!model)
            co_return;
        model->replacePlaceholder(placeholder, [&](MenuModel& child) { content(child, std::move(value)); });
    }

    EntryList entries_;
    double minWidth_ = kDefaultMinWidth;
    bool icons_ = false;
};

} // namespace tarnwick
