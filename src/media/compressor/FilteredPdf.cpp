#include "media/compressor/FilteredPdf.h"

#include "media/compressor/CompressError.h"
#include "media/compressor/ToolRun.h"
#include "media/convert/MediaTools.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cmath>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

QStringList ghostscriptArguments(const PDFLevel& level, const QByteArray& source, const QByteArray& output)
{
    const bool resample = level.resolution > 0;
    const QString downsample = resample ? u"true"_s : u"false"_s;
    // Left to itself pdfwrite turns pages by the direction of their text,
    // which would undo a page's own turn.
    QStringList arguments{u"-dSAFER"_s, u"-dBATCH"_s, u"-dNOPAUSE"_s, u"-dQUIET"_s, u"-sDEVICE=pdfwrite"_s,
                          u"-dAutoRotatePages=/None"_s, u"-dDownsampleColorImages="_s + downsample,
                          u"-dDownsampleGrayImages="_s + downsample};
    if (resample)
        arguments << u"-dColorImageResolution=%1"_s.arg(level.resolution)
                  << u"-dGrayImageResolution=%1"_s.arg(level.resolution);
    // Pictures already stored as JPEG would otherwise be copied as they
    // are, whatever quality is asked for.
    arguments << u"-dPassThroughJPEGImages=false"_s << u"-dPassThroughJPXImages=false"_s
              << u"-dAutoFilterColorImages=false"_s << u"-dAutoFilterGrayImages=false"_s
              << u"-dColorImageFilter=/DCTEncode"_s << u"-dGrayImageFilter=/DCTEncode"_s
              << u"-dJPEGQ=%1"_s.arg(qRound(level.quality * 100)) << u"-sOutputFile="_s + MediaConvert::patternPath(pathText(output))
              << u"--"_s << pathText(source);
    return arguments;
}

void writeFilteredPDF(const QByteArray& source, const PDFLevel& level, const QByteArray& output, const QString& name,
                      const std::function<bool()>& isCancelled)
{
    const std::optional<QUrl> program = MediaConvert::toolURL(u"gs"_s);
    if (!program)
        throw CompressError::failed(name, localized(u"Ghostscript is not installed — sudo apt install ghostscript"_s));
    // Each run takes a processor and much memory; several PDFs reduced at
    // once wait for each other instead of crowding the machine.
    static std::mutex oneAtATime;
    const std::lock_guard hold(oneAtATime);
    runTool(localPath(*program), ghostscriptArguments(level, source, output), std::nullopt, name, isCancelled);
}

} // namespace tarnwick::Compressor
