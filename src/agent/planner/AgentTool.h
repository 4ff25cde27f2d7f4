#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>

namespace tarnwick::Agent {

// What one step of a plan does. The raw values are the tool names the
// language model writes; "copy_link" is never offered to it, and the
// pseudo-tool "unsupported" of the schema is no case here.
class Tool : public RawValueMembers<Tool> {
public:
    enum Value {
        createFolders, select, show, move, copy, rename,
        tag, untag, trash, open, organize, describe,
        autoTag, preflight, brandCheck, related, extract, upscale,
        convert, compress, archive, share, copyLink, checksum,
        diskImage, compare, activateFont, storyboard, comment, setField,
        downloadVideo, splitVideo, bestParts, resize, deactivateFont, openTool,
        ask,
    };

    static constexpr std::array<Value, 37> allCases{
        createFolders, select, show, move, copy, rename,
        tag, untag, trash, open, organize, describe,
        autoTag, preflight, brandCheck, related, extract, upscale,
        convert, compress, archive, share, copyLink, checksum,
        diskImage, compare, activateFont, storyboard, comment, setField,
        downloadVideo, splitVideo, bestParts, resize, deactivateFont, openTool,
        ask,
    };

    constexpr Tool(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The step works on files, so without a "source" it filters the open
    // folder.
    bool needsSource() const;
    // The tool reads its input files' bytes, so a file that lives only in
    // the cloud would have to be downloaded first.
    bool readsContents() const;
    // The tool moves, renames or trashes its input files; the preview warns.
    bool changesOriginals() const;
    // A check of files against a profile or a brand guide.
    bool isCheck() const;
    // The design name of the symbol shown beside a step of this tool
    // ("folder.badge.plus"); every tool has its own.
    QString symbol() const;

private:
    Value value_;
};

// Sets of tools hash by the raw name, the same key the plan JSON uses.
inline size_t qHash(Tool tool, size_t seed = 0)
{
    return ::qHash(tool.rawValue(), seed);
}

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Tool> {
    using Tool = Agent::Tool;
    static constexpr std::array<RawValue<Tool>, 37> entries{{
        {Tool::createFolders, "create_folders"},
        {Tool::select, "select"},
        {Tool::show, "show"},
        {Tool::move, "move"},
        {Tool::copy, "copy"},
        {Tool::rename, "rename"},
        {Tool::tag, "tag"},
        {Tool::untag, "untag"},
        {Tool::trash, "trash"},
        {Tool::open, "open"},
        {Tool::organize, "organize"},
        {Tool::describe, "describe"},
        {Tool::autoTag, "auto_tag"},
        {Tool::preflight, "preflight"},
        {Tool::brandCheck, "brand_check"},
        {Tool::related, "related"},
        {Tool::extract, "extract"},
        {Tool::upscale, "upscale"},
        {Tool::convert, "convert"},
        {Tool::compress, "compress"},
        {Tool::archive, "archive"},
        {Tool::share, "share"},
        {Tool::copyLink, "copy_link"},
        {Tool::checksum, "checksum"},
        {Tool::diskImage, "disk_image"},
        {Tool::compare, "compare"},
        {Tool::activateFont, "activate_font"},
        {Tool::storyboard, "storyboard"},
        {Tool::comment, "comment"},
        {Tool::setField, "set_field"},
        {Tool::downloadVideo, "download_video"},
        {Tool::splitVideo, "split_video"},
        {Tool::bestParts, "best_parts"},
        {Tool::resize, "resize"},
        {Tool::deactivateFont, "deactivate_font"},
        {Tool::openTool, "open_tool"},
        {Tool::ask, "ask"},
    }};
};

} // namespace tarnwick
