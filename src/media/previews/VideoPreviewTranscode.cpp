#include "media/previews/VideoPreviewTranscode.h"

namespace tarnwick::VideoPreviewTranscode {

const QSet<QString>& unplayableExtensions()
{
    static const QSet<QString> extensions{
        QStringLiteral("webm"), QStringLiteral("mkv"), QStringLiteral("avi"), QStringLiteral("flv"),
        QStringLiteral("f4v"), QStringLiteral("wmv"), QStringLiteral("asf"), QStringLiteral("ogv"),
        QStringLiteral("ogm"), QStringLiteral("mpg"), QStringLiteral("mpeg"), QStringLiteral("m2v"),
        QStringLiteral("vob"), QStringLiteral("ts"), QStringLiteral("mts"), QStringLiteral("m2ts"),
        QStringLiteral("rm"), QStringLiteral("rmvb"), QStringLiteral("divx"), QStringLiteral("mxf"),
    };
    return extensions;
}

} // namespace tarnwick::VideoPreviewTranscode
