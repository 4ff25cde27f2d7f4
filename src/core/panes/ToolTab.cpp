#include "core/panes/ToolTab.h"

#include "platform/RawValues.h"

namespace tarnwick {
namespace {

constexpr RawValues<ToolTab::Kind::Value, ToolTab::Kind::allCases.size()> kRawValues{{
    "convert", "compress", "upscale", "preflight", "brandGuardian",
    "batchRename", "compare", "checksum", "diskImage", "downloadVideo",
    "hexViewer", "visualDiff", "editImage", "sizeMap", "duplicates",
    "findFiles", "visualSearch", "connectServer", "compareFiles", "advancedSelect",
    "fields", "reduvada", "splitVideo", "studio", "callNotes",
    "directTransfer", "allTools",
}};

// The English titles, in case order: the keys of the string table.
constexpr std::array<const char*, ToolTab::Kind::allCases.size()> kTitles{
    "Convert", "Reduce Size", "Upscale", "Preflight", "Brand Guardian",
    "Batch Rename", "Compare", "Checksum", "Disk Image", "Download Video",
    "Hex Viewer", "Visual Diff", "Edit Image", "Size Map", "Find Duplicates",
    "Find Files", "Visual Search", "Connect to Server", "Compare Files", "Selection",
    "Custom Fields", "Úschovna", "Split Video", "Studio", "Call Notes",
    "Direct Transfer", "All Tools",
};

} // namespace

std::optional<ToolTab::Kind> ToolTab::Kind::fromRawValue(QStringView rawValue)
{
    return kRawValues.value(rawValue);
}

QString ToolTab::Kind::rawValue() const
{
    return kRawValues.text(value_);
}

QString ToolTab::Kind::title() const
{
    return QString::fromUtf8(kTitles[value_]);
}

} // namespace tarnwick
