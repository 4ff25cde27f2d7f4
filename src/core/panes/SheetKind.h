/*
 * Wraps a plain enum of the modal sheets in a small value type and pairs each case with its text
 * in a RawValueTable specialization. The conversions in both directions let a bare enumerator
 * stand where a SheetKind is wanted, and let a SheetKind be used in a switch. The enum, allCases
 * and the table list the same 29 cases in the same order, so a new sheet has to be entered in all
 * three.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

// Which modal sheet the main window shows; the application state holds at
// most one. The raw value is the case's own name; sheet kinds are never
// stored in the settings.
class SheetKind : public RawValueMembers<SheetKind> {
public:
    enum Value {
        batchRename,
        advancedSelect,
        compare,
        preview,
        newFolder,
        note,
        comment,
        imageEditor,
        findFiles,
        fields,
        connectServer,
        themes,
        compareFiles,
        downloadVideo,
        convert,
        preflight,
        compress,
        checksum,
        hexViewer,
        diskImage,
        visualSearch,
        visualDiff,
        brandGuardian,
        reduvada,
        upscale,
        splitVideo,
        studio,
        callNotes,
        directTransfer,
    };

    // The size is written by hand. A 30th entry without raising it does not compile, while raising
    // it without an entry leaves a zero last element, which reads as a second batchRename.
    static constexpr std::array<Value, 29> allCases{
        batchRename, advancedSelect, compare, preview, newFolder, note, comment, imageEditor,
        findFiles, fields, connectServer, themes, compareFiles, downloadVideo, convert,
        preflight, compress, checksum, hexViewer, diskImage, visualSearch, visualDiff,
        brandGuardian, reduvada, upscale, splitVideo, studio, callNotes, directTransfer,
    };

    // Not explicit, so that SheetKind::note converts by itself. There is no default constructor: a
    // state without a sheet needs something like std::optional around this type.
    constexpr SheetKind(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<SheetKind> {
    // The outer braces are for std::array and the inner ones for the array it holds; the braced
    // pairs need both.
    static constexpr std::array<RawValue<SheetKind>, 29> entries{{
        {SheetKind::batchRename, "batchRename"},
        {SheetKind::advancedSelect, "advancedSelect"},
        {SheetKind::compare, "compare"},
        {SheetKind::preview, "preview"},
        {SheetKind::newFolder, "newFolder"},
        {SheetKind::note, "note"},
        {SheetKind::comment, "comment"},
        {SheetKind::imageEditor, "imageEditor"},
        {SheetKind::findFiles, "findFiles"},
        {SheetKind::fields, "fields"},
        {SheetKind::connectServer, "connectServer"},
        {SheetKind::themes, "themes"},
        {SheetKind::compareFiles, "compareFiles"},
        {SheetKind::downloadVideo, "downloadVideo"},
        {SheetKind::convert, "convert"},
        {SheetKind::preflight, "preflight"},
        {SheetKind::compress, "compress"},
        {SheetKind::checksum, "checksum"},
        {SheetKind::hexViewer, "hexViewer"},
        {SheetKind::diskImage, "diskImage"},
        {SheetKind::visualSearch, "visualSearch"},
        {SheetKind::visualDiff, "visualDiff"},
        {SheetKind::brandGuardian, "brandGuardian"},
        {SheetKind::reduvada, "reduvada"},
        {SheetKind::upscale, "upscale"},
        {SheetKind::splitVideo, "splitVideo"},
        {SheetKind::studio, "studio"},
        {SheetKind::callNotes, "callNotes"},
        {SheetKind::directTransfer, "directTransfer"},
    }};
};

} // namespace tarnwick
