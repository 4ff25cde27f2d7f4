#pragma once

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
    class Kind {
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

        // Only a case's exact name names a kind: the title "Convert" names none.
        static std::optional<Kind> fromRawValue(QStringView rawValue);
        QString rawValue() const;

        // The tool's name in English ("Reduce Size"), the key under which
        // localized() finds it; also the title of the tool's tab.
        QString title() const;

    private:
        Value value_;
    };

    explicit ToolTab(Kind kind) : kind(kind) {}

    const Kind kind;

    // The folder tab of the pane that the tool tab was opened on top of;
    // none once that tab is gone.
    QPointer<TabModel> hostTab;
};

} // namespace tarnwick
