#pragma once

#include "core/panes/PaneSide.h"
#include "core/panes/SheetKind.h"
#include "platform/RawValues.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QUrl>

#include <functional>
#include <utility>

#include <array>
#include <optional>

namespace tarnwick {

class Defaults;
class TabModel;

// A tool shown in a tab in place of a folder listing: its kind, the files it
// works on, the tab it was opened from, the folder tab it sits on top of, and
// the flags the tool's view and the tab machinery share.
//
// Contract: an observable object held by the tab that hosts it; main thread
// only. Each observed field notifies only when a write changes it. The two
// tab references are weak: a closed tab reads as none.
class ToolTab : public QObject {
    Q_OBJECT
public:
    // Which tool a tab hosts. The raw value is the case's own name and is
    // what the settings store to name a tool, so it never changes.
    class Kind : public RawValueMembers<Kind> {
    public:
        enum Value {
            convert,
            compress,
            upscale,
            preflight,
            brandGuardian,
            batchRename,
            compare,
            checksum,
            diskImage,
            downloadVideo,
            hexViewer,
            visualDiff,
            editImage,
            sizeMap,
            duplicates,
            findFiles,
            visualSearch,
            connectServer,
            compareFiles,
            advancedSelect,
            fields,
            reduvada,
            splitVideo,
            studio,
            callNotes,
            directTransfer,
            allTools,
        };

        static constexpr std::array<Value, 27> allCases{
            convert, compress, upscale, preflight, brandGuardian, batchRename,
            compare, checksum, diskImage, downloadVideo, hexViewer, visualDiff,
            editImage, sizeMap, duplicates, findFiles, visualSearch, connectServer,
            compareFiles, advancedSelect, fields, reduvada, splitVideo, studio,
            callNotes, directTransfer, allTools,
        };

        constexpr Kind(Value value) : value_(value) {}
        constexpr operator Value() const { return value_; }

        // The first kind, in case order, that opens as this sheet; none for
        // the sheets that have no tool (preview, new folder, note, comment,
        // themes).
        static std::optional<Kind> fromSheet(SheetKind sheet);

        // The tool's name in English ("Reduce Size"), the key under which
        // localized() finds it; also the title of the tool's tab.
        QString title() const;
        // The one-line description under the title, in English.
        QString tagline() const;
        // The glyph key of the tool's symbol on the tab strip and its header.
        QString symbol() const;
        // The sheet the same tool opens as; none for the tools that exist
        // only as tabs.
        std::optional<SheetKind> sheet() const;
        // The tool works on source files: opened without any, it opens not.
        bool takesFiles() const;
        // Files dropped on the tool's tab join its sources.
        bool acceptsDrops() const;
        // The tool works on the two files of `pair`.
        bool isPair() const;
        // The tool's view is made anew whenever `revision` changes.
        bool rebuildsOnRevision() const;
        bool keepsViewOnRevision() const { return !rebuildsOnRevision(); }
        // The tool lays out its whole page; the two viewers instead get the
        // tab's header above them and its margins around them.
        bool drawsOwnPage() const { return value_ != hexViewer && value_ != visualDiff; }
        // The tab strip's label: the translation of the title followed by
        // " (tab)" when the string table has one, else the localized title.
        QString tabLabel() const;

    private:
        Value value_;
    };

    // A query waiting for the tool of `kind` to open as a sheet; the tool
    // takes the text and clears it, a tool of another kind leaves it.
    struct Seed {
        Kind kind;
        QString text;

        bool operator==(const Seed&) const = default;
    };

    // Whether tools open as tabs rather than as sheets: the setting
    // "toolsAsTabs", read at each call; on when absent or not a flag.
    static bool toolsAsTabs(const Defaults& defaults);

    explicit ToolTab(Kind kind, QList<QUrl> sources = {}, TabModel* sourceTab = nullptr,
                     PaneSide sourceSide = PaneSide::left, QObject* parent = nullptr);

    Kind kind() const { return kind_; }
    // The side that was active when the tool was opened.
    PaneSide sourceSide() const { return sourceSide_; }

    const QList<QUrl>& sources() const { return sources_; }
    // Raised whenever the set of sources is replaced or changed, so that a
    // view rebuilt on revision starts over.
    qint64 revision() const { return revision_; }
    // The folder tab the tool was opened from.
    TabModel* sourceTab() const;
    void setSourceTab(TabModel* tab);
    // The folder tab of the hosting pane the tool was opened on top of;
    // closing or finishing the tool returns to it.
    TabModel* hostTab() const;
    void setHostTab(TabModel* tab);
    const std::optional<std::pair<QUrl, QUrl>>& pair() const { return pair_; }
    void setPair(const std::optional<std::pair<QUrl, QUrl>>& pair);
    // Set by the tool's view while it runs work that closing would cut short.
    bool busy() const { return busy_; }
    void setBusy(bool busy);
    // A close was asked for while busy; the tab's view asks the user.
    bool confirmClose() const { return confirmClose_; }
    void setConfirmClose(bool confirm);
    // Stops the tool's running job; installed by the tool's view. Not observed.
    const std::function<void()>& onStop() const { return onStop_; }
    void setOnStop(std::function<void()> stop) { onStop_ = std::move(stop); }
    // A query handed to the tool, which takes it and sets it back to none;
    // seedRevision rises with every hand-over, so a repeated query is seen.
    const std::optional<QString>& seedQuery() const { return seedQuery_; }
    void setSeedQuery(const std::optional<QString>& query);
    qint64 seedRevision() const { return seedRevision_; }
    // Hands a query over: stores it (also an empty one) and raises seedRevision.
    void seed(const QString& query);

    // Files dropped on the tool: only file URLs count, and only for kinds
    // that accept drops. A pair tool takes a new pair (one file pairs with
    // the first file it already has); the others append the files they do
    // not hold yet (same path key), raising revision unless the kind is
    // convert. Answers whether the sources or the pair changed.
    bool addSources(const QList<QUrl>& urls);
    // Removes every source with the URL's path key; tells the sources'
    // observers and raises revision (unless convert) even when none matched.
    void removeSource(const QUrl& url);
    // Replaces the sources and the tab they came from; raises revision for
    // every kind.
    void setSources(const QList<QUrl>& sources, TabModel* from);

Q_SIGNALS:
    void sourcesChanged();
    void revisionChanged();
    void sourceTabChanged();
    void hostTabChanged();
    void pairChanged();
    void busyChanged();
    void confirmCloseChanged();
    void seedQueryChanged();
    void seedRevisionChanged();

private:
    void raiseRevision();

    const Kind kind_;
    const PaneSide sourceSide_;
    QList<QUrl> sources_;
    qint64 revision_ = 0;
    QPointer<TabModel> sourceTab_;
    QPointer<TabModel> hostTab_;
    std::optional<std::pair<QUrl, QUrl>> pair_;
    bool busy_ = false;
    bool confirmClose_ = false;
    std::function<void()> onStop_;
    std::optional<QString> seedQuery_;
    qint64 seedRevision_ = 0;
};

template <>
struct RawValueTable<ToolTab::Kind> {
    static constexpr std::array<RawValue<ToolTab::Kind>, 27> entries{{
        {ToolTab::Kind::convert, "convert"},
        {ToolTab::Kind::compress, "compress"},
        {ToolTab::Kind::upscale, "upscale"},
        {ToolTab::Kind::preflight, "preflight"},
        {ToolTab::Kind::brandGuardian, "brandGuardian"},
        {ToolTab::Kind::batchRename, "batchRename"},
        {ToolTab::Kind::compare, "compare"},
        {ToolTab::Kind::checksum, "checksum"},
        {ToolTab::Kind::diskImage, "diskImage"},
        {ToolTab::Kind::downloadVideo, "downloadVideo"},
        {ToolTab::Kind::hexViewer, "hexViewer"},
        {ToolTab::Kind::visualDiff, "visualDiff"},
        {ToolTab::Kind::editImage, "editImage"},
        {ToolTab::Kind::sizeMap, "sizeMap"},
        {ToolTab::Kind::duplicates, "duplicates"},
        {ToolTab::Kind::findFiles, "findFiles"},
        {ToolTab::Kind::visualSearch, "visualSearch"},
        {ToolTab::Kind::connectServer, "connectServer"},
        {ToolTab::Kind::compareFiles, "compareFiles"},
        {ToolTab::Kind::advancedSelect, "advancedSelect"},
        {ToolTab::Kind::fields, "fields"},
        {ToolTab::Kind::reduvada, "reduvada"},
        {ToolTab::Kind::splitVideo, "splitVideo"},
        {ToolTab::Kind::studio, "studio"},
        {ToolTab::Kind::callNotes, "callNotes"},
        {ToolTab::Kind::directTransfer, "directTransfer"},
        {ToolTab::Kind::allTools, "allTools"},
    }};
};

} // namespace tarnwick
