/*
 * Describes the kinds of tool a tab can hold and keeps the state of one open tool. The facts of
 * each kind sit in one table, which the Kind methods read by the kind's value. A ToolTab holds its
 * source files, an optional pair, and the tabs it came from and is hosted in. Files arrive through
 * addSources or setSources, which store them first and then raise a revision, so whoever reacts to
 * the revision finds the new files in place.
 */
#include "core/panes/ToolTab.h"

#include "core/panes/ObservedField.h"
#include "core/panes/TabModel.h"
#include "platform/files/PathKey.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QSet>

#include <algorithm>

namespace tarnwick {
namespace {

using K = ToolTab::Kind;

// One row of the table below. A row is found by position alone, so a new kind needs its row at the
// same place as its case.
struct KindFacts {
    const char* title;
    const char* tagline;
    const char* symbol;
    // Empty for a kind that has no sheet, which fromSheet then never finds.
    std::optional<SheetKind::Value> sheet;
    bool takesFiles;
    bool acceptsDrops;
    // Makes addSources replace the two files compared instead of appending to a list.
    bool isPair;
    bool rebuildsOnRevision;
};

// In case order. The titles and taglines are the English keys of the
// string table.
constexpr std::array<KindFacts, K::allCases.size()> kFacts{{
    {"Convert", "Change the format.", "arrow.triangle.2.circlepath", SheetKind::convert, true, true, false, true},
    {"Reduce Size", "Make it lighter.", "arrow.down.right.and.arrow.up.left", SheetKind::compress, true, true, false, true},
    {"Upscale", "Make it bigger.", "arrow.up.left.and.arrow.down.right", SheetKind::upscale, true, true, false, true},
    {"Preflight", "Check before it ships.", "checkmark.seal", SheetKind::preflight, true, true, false, true},
    {"Brand Guardian", "Keep it on brand.", "paintpalette", SheetKind::brandGuardian, true, false, false, true},
    {"Batch Rename", "Rename in one go.", "character.cursor.ibeam", SheetKind::batchRename, true, true, false, true},
    {"Compare", "Spot the differences.", "rectangle.split.2x1", SheetKind::compare, false, false, false, true},
    {"Checksum", "Prove it's the same.", "number", SheetKind::checksum, true, true, false, true},
    {"Disk Image", "Pack a disk image.", "externaldrive", SheetKind::diskImage, true, true, false, true},
    {"Download Video", "Grab the video.", "arrow.down.circle", SheetKind::downloadVideo, false, false, false, true},
    {"Hex Viewer", "Read the raw bytes.", "chevron.left.forwardslash.chevron.right", SheetKind::hexViewer, true, true, false, false},
    {"Visual Diff", "See what changed.", "square.on.square.intersection.dashed", SheetKind::visualDiff, true, true, true, false},
    {"Edit Image", "Edit the image.", "slider.horizontal.3", SheetKind::imageEditor, true, false, false, true},
    {"Size Map", "Where the space goes.", "square.grid.3x3.square", std::nullopt, true, false, false, true},
    {"Find Duplicates", "The same file, twice.", "doc.on.doc", std::nullopt, true, false, false, true},
    {"Find Files", "Find anything.", "magnifyingglass", SheetKind::findFiles, false, false, false, true},
    {"Visual Search", "Find it by what's in it.", "sparkle.magnifyingglass", SheetKind::visualSearch, false, false, false, true},
    {"Connect to Server", "Connect to server.", "server.rack", SheetKind::connectServer, false, false, false, true},
    {"Compare Files", "Byte for byte.", "equal.square", SheetKind::compareFiles, true, true, true, true},
    {"Selection", "Select by rule.", "checklist", SheetKind::advancedSelect, false, false, false, true},
    {"Custom Fields", "Add your own columns.", "tablecells", SheetKind::fields, false, false, false, true},
    {"Úschovna", "Send it with a link.", "paperplane", SheetKind::reduvada, true, true, false, true},
    {"Split Video", "Cut it into shots.", "scissors", SheetKind::splitVideo, true, true, false, true},
    {"Studio", "Polish a screen recording.", "sparkles.rectangle.stack", SheetKind::studio, true, true, false, true},
    {"Call Notes", "Record it. Get the gist.", "waveform", SheetKind::callNotes, false, false, false, true},
    {"Direct Transfer", "Computer to computer, no cloud.", "arrow.left.arrow.right", SheetKind::directTransfer, false, false, false, true},
    {"All Tools", "Everything it can do.", "square.grid.2x2", std::nullopt, false, false, false, true},
}};

// Files are matched by path key rather than by URL, and the set lets addSources look up each
// dropped file without walking the sources again.
QSet<QString> pathKeys(const QList<QUrl>& urls)
{
    QSet<QString> keys;
    for (const QUrl& url : urls)
        keys.insert(pathKey(url));
    return keys;
}

} // namespace

// Walks the kinds in case order and takes the first whose sheet matches. A kind without a sheet
// compares unequal to every sheet, so the result is empty when no kind carries the one asked for.
std::optional<ToolTab::Kind> ToolTab::Kind::fromSheet(SheetKind sheet)
{
    for (const Kind kind : allCases) {
        if (kind.sheet() == sheet)
            return kind;
    }
    return std::nullopt;
}

QString ToolTab::Kind::title() const
{
    // Decoded as UTF-8 because a title may hold letters outside ASCII, as "Úschovna" does.
    return QString::fromUtf8(kFacts[value_].title);
}

QString ToolTab::Kind::tagline() const
{
    return QString::fromUtf8(kFacts[value_].tagline);
}

QString ToolTab::Kind::symbol() const
{
    return QString::fromLatin1(kFacts[value_].symbol);
}

std::optional<SheetKind> ToolTab::Kind::sheet() const
{
    if (const auto sheet = kFacts[value_].sheet)
        return SheetKind(*sheet);
    return std::nullopt;
}

bool ToolTab::Kind::takesFiles() const
{
    return kFacts[value_].takesFiles;
}

bool ToolTab::Kind::acceptsDrops() const
{
    return kFacts[value_].acceptsDrops;
}

bool ToolTab::Kind::isPair() const
{
    return kFacts[value_].isPair;
}

bool ToolTab::Kind::rebuildsOnRevision() const
{
    return kFacts[value_].rebuildsOnRevision;
}

QString ToolTab::Kind::tabLabel() const
{
    return localizedVariant(title(), QStringLiteral(" (tab)"));
}

bool ToolTab::toolsAsTabs(const Defaults& defaults)
{
    // With no stored setting, tools open as tabs.
    return defaults.boolean(QStringLiteral("toolsAsTabs")).value_or(true);
}

ToolTab::ToolTab(Kind kind, QList<QUrl> sources, TabModel* sourceTab, PaneSide sourceSide,
                 QObject* parent)
    : QObject(parent)
    , kind_(kind)
    , sourceSide_(sourceSide)
    , sources_(std::move(sources))
    , sourceTab_(sourceTab)
{
}

TabModel* ToolTab::sourceTab() const
{
    return sourceTab_;
}

TabModel* ToolTab::hostTab() const
{
    return hostTab_;
}

void ToolTab::setSourceTab(TabModel* tab)
{
    if (sourceTab_ == tab)
        return;
    sourceTab_ = tab;
    Q_EMIT sourceTabChanged();
}

void ToolTab::setHostTab(TabModel* tab)
{
    if (hostTab_ == tab)
        return;
    hostTab_ = tab;
    Q_EMIT hostTabChanged();
}

void ToolTab::setPair(const std::optional<std::pair<QUrl, QUrl>>& pair)
{
    storeObserved(this, pair_, pair, &ToolTab::pairChanged);
}

void ToolTab::setBusy(bool busy)
{
    storeObserved(this, busy_, busy, &ToolTab::busyChanged);
}

void ToolTab::setConfirmClose(bool confirm)
{
    storeObserved(this, confirmClose_, confirm, &ToolTab::confirmCloseChanged);
}

void ToolTab::setSeedQuery(const std::optional<QString>& query)
{
    storeObserved(this, seedQuery_, query, &ToolTab::seedQueryChanged);
}

// The revision goes up even when the query equals the last one, so seeding the same text twice is
// still noticed. The query is stored first, for listeners of the revision to read.
void ToolTab::seed(const QString& query)
{
    setSeedQuery(query);
    ++seedRevision_;
    Q_EMIT seedRevisionChanged();
}

void ToolTab::raiseRevision()
{
    ++revision_;
    Q_EMIT revisionChanged();
}

// Returns true only when the drop changed what the tool works on. URLs that are not local files
// are dropped first, and a kind that accepts no drops refuses them all.
bool ToolTab::addSources(const QList<QUrl>& urls)
{
    QList<QUrl> files;
    std::copy_if(urls.cbegin(), urls.cend(), std::back_inserter(files),
                 [](const QUrl& url) { return url.isLocalFile(); });
    if (!kind_.acceptsDrops() || files.isEmpty())
        return false;
    if (kind_.isPair()) {
        std::pair<QUrl, QUrl> pair;
        // A single file becomes the second of the pair. Dropping B on the pair X, Y gives X, B;
        // with no pair but a source A it gives A, B; with neither, B fills both places.
        if (files.size() == 1)
            pair = {pair_ ? pair_->first : sources_.isEmpty() ? files[0] : sources_[0], files[0]};
        else
            pair = {files[0], files[1]};
        setPair(pair);
        // The sources mirror the pair, so both name the same two files before the revision is
        // raised.
        storeObserved(this, sources_, QList<QUrl>{pair.first, pair.second}, &ToolTab::sourcesChanged);
        raiseRevision();
        return true;
    }
    // Worked out once for the whole drop. With a and b held, dropping b and c appends only c.
    const QSet<QString> held = pathKeys(sources_);
    QList<QUrl> kept;
    for (const QUrl& file : files) {
        const QString key = pathKey(file);
        if (!held.contains(key))
            kept.append(file);
    }
    // Nothing new means no signal and no revision, so the tool is left undisturbed.
    if (kept.isEmpty())
        return false;
    sources_.append(kept);
    Q_EMIT sourcesChanged();
    // A convert tool learns of added files from sourcesChanged alone; its revision stays as it
    // was.
    if (kind_ != Kind::convert)
        raiseRevision();
    return true;
}

void ToolTab::removeSource(const QUrl& url)
{
    const QString key = pathKey(url);
    // Compared by key, so a URL written differently still removes its file if both give the same
    // key.
    sources_.removeIf([&](const QUrl& source) { return pathKey(source) == key; });
    Q_EMIT sourcesChanged();
    if (kind_ != Kind::convert)
        raiseRevision();
}

// Replaces the whole list instead of adding to it. The revision is raised for every kind, convert
// included, and also when the list is the same as before. It comes last, after both the files and
// their tab are stored.
void ToolTab::setSources(const QList<QUrl>& sources, TabModel* from)
{
    storeObserved(this, sources_, sources, &ToolTab::sourcesChanged);
    setSourceTab(from);
    raiseRevision();
}

} // namespace tarnwick
