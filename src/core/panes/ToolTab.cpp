#include "core/panes/ToolTab.h"

#include <array>

namespace tarnwick {
namespace {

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

QString ToolTab::Kind::title() const
{
    return QString::fromUtf8(kTitles[value_]);
}

} // namespace tarnwick
