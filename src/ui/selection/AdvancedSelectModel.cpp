/*
 * Turns a selection rule and the tab it is aimed at into counts, texts and finally a new
 * selection. The readers look up the target tab through the watch, and matchList keeps its result
 * so that count, chips and titles share one pass over the items. A new rule drops that list and
 * emits changed; the watch's own signal is passed on as the same one.
 */
#include "ui/selection/AdvancedSelectModel.h"

#include "core/panes/TabModel.h"
#include "core/panes/ToolTab.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"

namespace tarnwick {

AdvancedSelectModel::AdvancedSelectModel(AppState& app, ToolTab* tool, QObject* parent)
    : QObject(parent), app_(app), watch_(app, tool)
{
    connect(&watch_, &ToolTargetWatch::changed, this, &AdvancedSelectModel::changed);
}

void AdvancedSelectModel::setRule(const SelectRule& rule)
{
    // An equal rule gives no signal, so a listener that writes the rule back does not start a
    // loop.
    if (rule == rule_)
        return;
    rule_ = rule;
    // Dropped before the signal, because listeners read the matches while it is being delivered.
    matches_.reset();
    Q_EMIT changed();
}

void AdvancedSelectModel::takePendingRule()
{
    const std::optional<SelectRule> pending = app_.pendingSelectRule();
    if (!pending)
        return;
    // Cleared before setRule, whose signal may lead back here; a second call then finds nothing
    // pending.
    app_.setPendingSelectRule(std::nullopt);
    setRule(*pending);
}

TabModel* AdvancedSelectModel::targetTab() const { return watch_.targetTab(); }

QList<FileItem> AdvancedSelectModel::candidates() const
{
    const TabModel* tab = targetTab();
    return tab ? tab->fileItems() : QList<FileItem>{};
}

qsizetype AdvancedSelectModel::candidateCount() const
{
    const TabModel* tab = targetTab();
    return tab ? tab->fileItemCount() : 0;
}

const QList<FileItem>& AdvancedSelectModel::matchList() const
{
    const qint64 generation = watch_.generation();
    // A negative generation is never taken as unchanged, so the list is then rebuilt at each call.
    // The returned reference lasts only until the next rebuild or rule change.
    if (!matches_ || generation < 0 || generation != matchedGeneration_) {
        QList<FileItem> found;
        const SelectRule::Tester tester(rule_);
        for (const FileItem& item : candidates()) {
            if (tester.matches(item))
                found.append(item);
        }
        matches_ = std::move(found);
        matchedGeneration_ = generation;
    }
    return *matches_;
}

QStringList AdvancedSelectModel::chipNames() const
{
    QStringList names;
    for (const FileItem& item : matchList()) {
        if (names.size() == kChipCount)
            break;
        names.append(item.name);
    }
    return names;
}

std::optional<QString> AdvancedSelectModel::moreText() const
{
    const qsizetype count = matchCount();
    if (count <= kChipCount)
        return std::nullopt;
    // 11 matches give 8 chips and "+3 more".
    return localizedNumbers(QStringLiteral("+%lld more"), {qint64(count - kChipCount)});
}

QString AdvancedSelectModel::footerText() const
{
    return localizedNumbers(QStringLiteral("Matches: %lld of %lld"), {qint64(matchCount()), qint64(candidateCount())});
}

QString AdvancedSelectModel::countPhrase() const
{
    const qint64 count = candidateCount();
    const QString key = QStringLiteral("of %lld item");
    const QString translated = localized(key);
    // A text equal to its key, or one opening with the bracket U+27E6, does not count as a
    // translation; the English is then built by hand to get the plural right: "of 1 item", "of 5
    // items".
    if (translated != key && !translated.startsWith(u'\u27E6'))
        return localizedNumbers(key, {count});
    return pseudoMarked(QStringLiteral("of %1 %2").arg(count).arg(count == 1 ? u"item" : u"items"));
}

QString AdvancedSelectModel::mainTitle() const
{
    const qint64 count = matchCount();
    switch (rule_.action) {
    case SelectRule::Action::replace:
        return pseudoMarked(localizedNumbers(QStringLiteral("Select %lld"), {count}));
    case SelectRule::Action::add:
        return pseudoMarked(localizedNumbers(QStringLiteral("Add %lld to selection"), {count}));
    case SelectRule::Action::remove:
        return pseudoMarked(localizedNumbers(QStringLiteral("Deselect %lld"), {count}));
    case SelectRule::Action::invert:
        return pseudoMarked(localized(QStringLiteral("Invert selection")));
    }
    return {};
}

bool AdvancedSelectModel::canApply() const
{
    // Inverting may run without a single match, provided the tab has an item.
    return rule_.action == SelectRule::Action::invert ? candidateCount() >= 1 : matchCount() >= 1;
}

QString AdvancedSelectModel::textPrompt() const
{
    // Sample patterns are syntax, so they are not translated.
    if (rule_.match == SelectRule::Match::glob)
        return QStringLiteral("*.png");
    if (rule_.match == SelectRule::Match::regex)
        return QStringLiteral("^IMG_\\d+");
    const QString field = rawValue(rule_.field).toLower();
    return pseudoMarked(localized(QStringLiteral("Text in the %1")).arg(field));
}

void AdvancedSelectModel::apply()
{
    // The steps do not depend on each other: without a target tab the side is still switched and
    // the dismiss action still runs, last of all.
    if (TabModel* tab = targetTab())
        tab->setSelection(rule_.apply(tab->fileItems(), tab->selection()));
    if (const ToolTab* tool = watch_.tool())
        app_.setActiveSide(tool->sourceSide());
    if (dismiss_)
        dismiss_();
}

} // namespace tarnwick
