/*
 * Builds a card that describes a list of planned steps, one numbered row for each. A row is put
 * together from the step's summary, an optional destination line, chips that name the items
 * concerned, and notes about what will be skipped, held back or needs care. The texts come from
 * functions that only read the previews and return strings, and separate helpers turn these into
 * widgets. Lists are cut to a few entries, with the full count carried alongside so that the row
 * can say how many more there are. Nothing here runs a step.
 */
#include "ui/command/PlanCard.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/PreviewTargetGuards.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/command/AssistantCardStyle.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/FlowLayout.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnwick::PlanCard {
namespace {

using Agent::Preview;
using Agent::Tool;
namespace Style = AssistantCardStyle;

// The first entries of `list` turned into chips, at most `cap`.
template <typename List, typename Chip>
QStringList firstChips(const List& list, qsizetype cap, Chip chip)
{
    QStringList chips;
    // The cap is compared with the list's size, so a short or empty list is never read past its
    // end.
    for (qsizetype i = 0; i < std::min(cap, qsizetype(list.size())); ++i)
        chips.append(chip(list[i]));
    return chips;
}

// The first four names joined, "…" right after the fourth when more follow.
QString firstFour(const QStringList& names)
{
    // Taking the first four of a shorter list gives just what is there, and an empty list gives an
    // empty string.
    QString joined = names.mid(0, 4).join(QStringLiteral(", "));
    if (names.size() >= 5)
        joined += u'…';
    return joined;
}

QString linkChip(const Agent::LinkLine& line)
{
    // A single item is named and any other number is counted, so three links from a drive read "3
    // items · Drive".
    QString chip = line.urls.size() == 1 ? Agent::itemName(line.urls.first())
                                         : QString::number(line.urls.size()) + QStringLiteral(" items");
    switch (line.source) {
    case Agent::LinkSource::lucid: return chip + QStringLiteral(" · Lucid");
    case Agent::LinkSource::drive: return chip + QStringLiteral(" · Drive");
    case Agent::LinkSource::earlier: return chip + QStringLiteral(" · ") + line.place + QStringLiteral(", sent ") + line.age;
    case Agent::LinkSource::path: return chip + QStringLiteral(" · path");
    }
    return chip;
}

bool listsPairs(const Preview& preview)
{
    // A step without a relation counts as listing pairs. The two relations that look for missing
    // files don't, and nameChips shows their targets instead.
    const std::optional<Agent::Relation> relation = preview.step.relation;
    return !relation || (*relation != Agent::Relation::missingExports && *relation != Agent::Relation::missingSources);
}

Style::Ink inkOf(Tone tone)
{
    switch (tone) {
    case Tone::dim: return Style::textDim();
    case Tone::warning: return Style::warning();
    case Tone::danger: return Style::danger();
    }
    return Style::textDim();
}

QWidget* chipFlow(const NameChips& names, double width)
{
    // Made without a parent; the layout in stepRow that receives the box takes it over.
    auto* box = new QWidget;
    auto* flow = new FlowLayout(4, box);
    for (const QString& text : names.chips) {
        auto* chip = new Style::Chip(text);
        // A long name can't make its chip wider than the column for details.
        chip->setMaximumWidth(int(width));
        flow->addWidget(chip);
    }
    // With 9 items and 6 chips the label stands for the remaining 3. It is left out when the chips
    // cover everything.
    if (names.total > names.chips.size()) {
        auto* more = Style::label(moreLabel(names.total - names.chips.size()), 10, QFont::Normal, Style::textDim(),
                                  false);
        more->setContentsMargins(0, 2, 0, 2);
        flow->addWidget(more);
    }
    return box;
}

QWidget* stepRow(const Preview& preview, qsizetype index, const QList<Preview>& previews, double width)
{
    auto* row = new QWidget;
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(8);

    // The index counts from 0 and the number shown from 1. The fixed width and right alignment
    // keep the rows' symbols and texts in line.
    auto* number = Style::label(QString::number(index + 1), 11, QFont::DemiBold, Style::textDim(), false);
    number->setFixedWidth(14);
    number->setAlignment(Qt::AlignRight | Qt::AlignTop);
    columns->addWidget(number, 0, Qt::AlignTop);

    const bool trash = preview.step.tool == Tool::trash;
    auto* symbol = new GlyphImage(preview.step.tool.symbol(), 12, trash ? Theme::danger() : Theme::accent());
    auto* symbolBox = new QWidget;
    symbolBox->setFixedWidth(16);
    auto* centred = new QHBoxLayout(symbolBox);
    centred->setContentsMargins(0, 1, 0, 0);
    centred->addWidget(symbol, 0, Qt::AlignHCenter | Qt::AlignTop);
    columns->addWidget(symbolBox, 0, Qt::AlignTop);

    auto* details = new QWidget;
    auto* lines = new QVBoxLayout(details);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);
    const bool idle = preview.doesNothing();
    lines->addWidget(Style::label(preview.summary, 12, QFont::Medium, idle ? Style::textDim() : Style::text(), true));
    if (const std::optional<QString> destination = destinationLine(preview)) {
        // Shortened in the middle, so both the start of the path and its last folder stay
        // readable.
        auto* line = new ThemeText(
            {.size = 10, .tracking = true, .ink = Style::textDim(), .elide = Qt::ElideMiddle}, *destination);
        lines->addWidget(line);
    }
    // What is left after the number (14), the symbol (16) and two gaps of 8: a width of 300 leaves
    // 254. The lower bound of 40 keeps the chips' maximum width positive on a very narrow card.
    // These figures repeat the fixed widths and spacing set above and must follow them.
    const double detailsWidth = std::max(width - 14 - 16 - 2 * 8, 40.0);
    const NameChips names = nameChips(preview);
    if (!names.chips.isEmpty())
        lines->addWidget(chipFlow(names, detailsWidth));
    for (const Note& note : notes(preview, index, previews))
        lines->addWidget(Style::note(note.text, inkOf(note.tone)));
    columns->addWidget(details, 1);
    return row;
}

} // namespace

// Gives no line for a step that opens items, even when the preview carries a destination.
// Otherwise the path is abbreviated against the home folder, with a remark if the folder has yet
// to be made.
std::optional<QString> destinationLine(const Preview& preview)
{
    if (preview.step.tool == Tool::open || !preview.destination)
        return std::nullopt;
    QString line = Agent::homeAbbreviated(Agent::itemPath(*preview.destination), QUrl::fromLocalFile(QDir::homePath()));
    if (preview.createsDestination)
        line += QStringLiteral("  · will be created");
    return line;
}

NameChips nameChips(const Preview& preview)
{
    // Each case returns its chips together with a total taken from a whole list, not from the
    // shortened one, since chipFlow works out the remainder from the two. The caps differ by tool,
    // from 5 for the longer texts to 8 for groups.
    const auto name = [](const QUrl& url) { return Agent::itemName(url); };
    switch (preview.step.tool) {
    case Tool::rename:
        return {firstChips(preview.renames, 6,
                           [](const Agent::Rename& rename) {
                               return Agent::itemName(rename.from) + QStringLiteral(" → ") + rename.to;
                           }),
                preview.renames.size()};
    case Tool::createFolders: {
        // Folders made without a source are shown by name alone. With one, the parent's name goes
        // in front, so that folders of the same name in different places can be told apart:
        // /work/A/raw reads "A/raw".
        const bool bare = preview.step.source == Agent::Source::none;
        return {firstChips(preview.newFolders, 6,
                           [bare](const QUrl& folder) {
                               const QString own = Agent::itemName(folder);
                               if (bare)
                                   return own;
                               return Agent::itemName(QUrl::fromLocalFile(parentOfPath(Agent::itemPath(folder))))
                                   + u'/' + own;
                           }),
                preview.newFolders.size()};
    }
    case Tool::organize:
        return {firstChips(preview.groups, 8,
                           [](const Agent::Group& group) {
                               QString chip = Agent::itemName(group.folder);
                               if (!group.exists)
                                   chip += QStringLiteral(" (new)");
                               // The number is that of the files going into the group, so a folder
                               // still to be made reads, for example, "Photos (new) · 12".
                               return chip + QStringLiteral(" · ") + QString::number(group.files.size());
                           }),
                preview.groups.size()};
    case Tool::autoTag:
        return {firstChips(preview.autoTags, 5,
                           [](const Agent::AutoTags& tags) {
                               return Agent::itemName(tags.url) + QStringLiteral(": ") + tags.tags.join(QStringLiteral(", "));
                           }),
                preview.autoTags.size()};
    case Tool::copyLink: return {firstChips(preview.links, 6, linkChip), preview.links.size()};
    case Tool::related:
        if (listsPairs(preview)) {
            // Pairs without exports are filtered out before the cap is applied, so they don't use
            // up any of the five places.
            QList<Relations::Pair> withExports;
            std::copy_if(preview.pairs.begin(), preview.pairs.end(), std::back_inserter(withExports),
                         [](const Relations::Pair& pair) { return !pair.exports.isEmpty(); });
            return {firstChips(withExports, 5, pairLine), preview.targets.size()};
        }
        break;
    default: break;
    }
    // Reached by the tools without a case of their own and by the relations that don't list pairs;
    // both name their first six targets.
    return {firstChips(preview.targets, 6, name), preview.targets.size()};
}

QString pairLine(const Relations::Pair& pair)
{
    // A source without exports is returned as its bare name, with no arrow. With four exports the
    // line names three and ends in "…".
    QString line = Agent::itemName(pair.source);
    if (pair.exports.isEmpty())
        return line;
    QStringList names;
    for (const QUrl& exported : pair.exports.mid(0, 3))
        names.append(Agent::itemName(exported));
    line += QStringLiteral(" → ") + names.join(QStringLiteral(", "));
    if (pair.exports.size() >= 4)
        line += u'…';
    return line;
}

QList<Note> notes(const Preview& preview, qsizetype index, const QList<Preview>& previews)
{
    // The order of the tests is the order on the card: first the dim remarks on what the step will
    // work on or pass over, then locked items and warnings, and last what must be checked and what
    // stands in the way. Several notes can apply to one step.
    QList<Note> shown;
    if (preview.afterCheck) {
        // Looks at the step just before this one to choose between the two texts. The index is
        // tested first, because the first step has none before it; it gets the second text.
        const bool afterCheck = index > 0 && index - 1 < previews.size() && previews[index - 1].step.tool.isCheck();
        shown.append({afterCheck ? localized(QStringLiteral("Works on the files that fail the check — known once it has run."))
                                 : localized(QStringLiteral("Works on what the previous step makes — known once it has run.")),
                      Tone::dim});
    }
    // A step with a problem can also do nothing, but then the problem's own note gives the reason
    // and this one would mislead.
    if (preview.doesNothing() && !preview.problem)
        shown.append({localized(QStringLiteral("Nothing fits — this step will be skipped.")), Tone::dim});
    if (!preview.skipped.isEmpty())
        shown.append({localized(QStringLiteral("Skipped: ")) + firstFour(preview.skipped)
                          + localized(QStringLiteral(" — already there")),
                      Tone::dim});
    if (!preview.locked.isEmpty()) {
        QStringList names;
        // Five names are taken although four are shown: firstFour adds its "…" only when it sees a
        // fifth. Cutting to four here would hide that more items are locked.
        for (const QUrl& url : preview.locked.mid(0, 5))
            names.append(Agent::itemName(url));
        shown.append({pseudoMarked(localized(QStringLiteral("Stays in place — locked:"))) + u' ' + firstFour(names)
                          + QStringLiteral(" — ") + pseudoMarked(localized(QStringLiteral("unlock it (sudo chattr -i)"))),
                      Tone::warning});
    }
    if (preview.warning)
        shown.append({*preview.warning, Tone::warning});
    if (preview.confirm)
        shown.append({localized(QStringLiteral("Check before running: ")) + *preview.confirm, Tone::danger});
    if (preview.problem)
        shown.append({*preview.problem, Tone::danger});
    return shown;
}

QString moreLabel(qsizetype count) { return localizedNumbers(QStringLiteral("+%lld more"), {count}); }

QWidget* card(const QList<Preview>& previews, double width, QWidget* parent)
{
    auto* card = new QWidget(parent);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // Each row gets the whole list as well as its own preview, because its notes may depend on the
    // step before it.
    for (qsizetype i = 0; i < previews.size(); ++i)
        rows->addWidget(stepRow(previews[i], i, previews, width));
    // Spare height goes below the last row, so the rows stay at the top and keep their spacing. An
    // empty list gives a card with nothing but this space.
    rows->addStretch(1);
    return card;
}

} // namespace tarnwick::PlanCard
