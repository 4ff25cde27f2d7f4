#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tarnwick {

// The coarse kind of a file, told by its extension alone: which icon it gets,
// which preview and which tools take it. Never touches the file system.
class FileKind : public RawValueMembers<FileKind> {
public:
    enum Value {
        folder, image, video, audio, psd, ai, pdf, text, code,
        table, slides, archive, disk, font, exr, model, app, file,
    };

    static constexpr std::array<Value, 18> allCases{
        folder, image, video, audio, psd, ai, pdf, text, code,
        table, slides, archive, disk, font, exr, model, app, file,
    };

    constexpr FileKind(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The kind of an extension given without its dot, in any case: "JPG" is
    // an image. Taken whole, so callers pass "gz" for "x.tar.gz". `file` when
    // nothing matches, also for an empty extension. Folders are never told by
    // an extension: callers choose `folder` for directories themselves.
    static FileKind fromExtension(QStringView ext);

private:
    Value value_;
};

template <>
struct RawValueTable<FileKind> {
    static constexpr std::array<RawValue<FileKind>, 18> entries{{
        {FileKind::folder, "folder"},
        {FileKind::image, "image"},
        {FileKind::video, "video"},
        {FileKind::audio, "audio"},
        {FileKind::psd, "psd"},
        {FileKind::ai, "ai"},
        {FileKind::pdf, "pdf"},
        {FileKind::text, "text"},
        {FileKind::code, "code"},
        {FileKind::table, "table"},
        {FileKind::slides, "slides"},
        {FileKind::archive, "archive"},
        {FileKind::disk, "disk"},
        {FileKind::font, "font"},
        {FileKind::exr, "exr"},
        {FileKind::model, "model"},
        {FileKind::app, "app"},
        {FileKind::file, "file"},
    }};
};

inline size_t qHash(FileKind kind, size_t seed = 0)
{
    return ::qHash(int(FileKind::Value(kind)), seed);
}

} // namespace tarnwick
