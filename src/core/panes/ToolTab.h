#pragma once

#include "platform/RawValues.h"

#include <QPointer>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

class TabModel;

// A tool shown in a tab in place of a folder listing; the tab that hosts it
// holds it. Only what the panes read of it lives here so far.
class ToolTab {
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

        // The tool's name in English ("Reduce Size"), the key under which
        // localized() finds it; also the title of the tool's tab.
        QString title() const;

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

    explicit ToolTab(Kind kind) : kind(kind) {}

    const Kind kind;

    // The folder tab of the pane that the tool tab was opened on top of;
    // none once that tab is gone.
    QPointer<TabModel> hostTab;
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
