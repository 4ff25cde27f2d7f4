#include "media/documents/OfficeExport.h"

#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaTools.h"
#include "media/documents/AppRoute.h"
#include "core/files/FolderPaths.h"
#include "media/documents/ConvertError.h"
#include "platform/PosixError.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/process/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace tarnwick::DocumentConvert {
namespace {

constexpr quint64 kAddressSpace = 4ull << 30;
// What LibreOffice and the programs it started get to end by themselves
// once stopped, before the whole group is killed: the user waits on it.
constexpr std::chrono::milliseconds kStopGrace{500};

// The --convert-to argument: the extension LibreOffice names its output
// with, and the export filter, so a document opened by another module
// (an HTML page in Writer/Web) still leaves in the format asked for.
QString convertTo(Format target, bool firstPageOnly)
{
    // The export filter's options as LibreOffice reads them from 7.4 on.
    if (target == Format::pdf && firstPageOnly)
        return QStringLiteral(R"(pdf:writer_pdf_Export:{"PageRange":{"type":"string","value":"1"}})");
    switch (target) {
    case Format::docx: return QStringLiteral("docx:MS Word 2007 XML");
    case Format::doc: return QStringLiteral("doc:MS Word 97");
    case Format::rtf: return QStringLiteral("rtf:Rich Text Format");
    case Format::txt: return QStringLiteral("txt:Text (encoded):UTF8");
    case Format::html: return QStringLiteral("html:HTML (StarWriter)");
    case Format::odt: return QStringLiteral("odt:writer8");
    case Format::pptx: return QStringLiteral("pptx:Impress MS PowerPoint 2007 XML");
    case Format::xlsx: return QStringLiteral("xlsx:Calc MS Excel 2007 XML");
    case Format::csv: return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76");
    case Format::tsv: return QStringLiteral("tsv:Text - txt - csv (StarCalc):9,34,76");
    default: return target.fileExtension();
    }
}

// The file LibreOffice wrote into the run's empty folder: the one with the
// target's extension (an HTML export also leaves its pictures beside it).
std::optional<QString> written(const QString& folder, Format target)
{
    const QStringList names =
        QDir(folder).entryList({u"*."_s + target.fileExtension()}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    if (names.size() != 1)
        return std::nullopt;
    return folder + u'/' + names.first();
}

// LibreOffice reads its arguments as UTF-8: given a path that is not (a
// name from a disk of another encoding) it writes nothing and still ends
// well. Such a source goes to it as a copy under a plain name in a folder of
// the run's own; the caller names the output after the source.
class PlainSource {
public:
    PlainSource(const QUrl& source, const QString& folder, const QString& name, const QString& office)
    {
        const QByteArray path = nativePath(source);
        if (QUtf8StringView(path).isValidUtf8()) {
            path_ = localPath(source);
            return;
        }
        holder_ = std::make_unique<QTemporaryDir>(folder + u"/.source-XXXXXX"_s);
        if (!holder_->isValid())
            throw ConvertError::failed(name, office + u": "_s + holder_->errorString());
        const QByteArray extension = pathExtension(displayText(path.mid(path.lastIndexOf('/') + 1))).toUtf8();
        const QByteArray copy = nativePath(holder_->path()) + "/document"
                                + (extension.isEmpty() ? QByteArray() : '.' + extension);
        const CopyResult copied = copyItem(path, copy, true, [](const CopyStatus& status) {
            return status.stage == CopyStage::error ? CopyAnswer::quit : CopyAnswer::proceed;
        });
        if (copied.error != 0)
            throw ConvertError::failed(name, office + u": "_s + errorReason(copied.error));
        path_ = pathText(copy);
    }

    // The path LibreOffice is handed.
    const QString& path() const { return path_; }

private:
    std::unique_ptr<QTemporaryDir> holder_;
    QString path_;
};

QString run(const QUrl& source, Format target, const QString& folder, const AppRoute& route, const OfficeRun& options)
{
    const QString name = displayName(source);
    const std::optional<QUrl> program = MediaConvert::toolURL(route.bundleID);
    if (!program)
        throw ConvertError::needsApp(name, route.name, route.package);

    // LibreOffice keeps one profile per user and hands a second start over
    // to the first instance; a profile of the run's own keeps runs apart
    // from the user's open office and from each other.
    static std::mutex oneAtATime;
    const std::lock_guard lock(oneAtATime);
    QTemporaryDir profile;
    if (!profile.isValid())
        throw ConvertError::failed(name, route.name + u": "_s + profile.errorString());
    const PlainSource input(source, folder, name, route.name);

    const QStringList arguments{
        u"--headless"_s,
        u"--norestore"_s,
        u"--nolockcheck"_s,
        u"-env:UserInstallation="_s + QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
        u"--convert-to"_s,
        convertTo(target, options.firstPageOnly),
        u"--outdir"_s,
        folder,
        // Absolute, so a name starting with "-" is never an option.
        input.path(),
    };
    const QDeadlineTimer deadline(options.deadline);
    const auto isCancelled = [&options] { return options.cancel && options.cancel->isCancelled(); };
    if (isCancelled())
        throw MediaConvert::ConvertError::cancelled();
    bool cancelled = false;
    bool overtime = false;
    ProcessRunner::Options runOptions;
    runOptions.output = ProcessRunner::Output::discard();
    // LibreOffice leads a process group of its own (a session), and a stop
    // ends the whole group: the office process it hands the work to too.
    runOptions.stopGroup = true;
    runOptions.stopGrace = kStopGrace;
    runOptions.limits = ProcessRunner::ResourceLimits{kAddressSpace, std::nullopt};
    runOptions.shouldStop = [&] {
        cancelled = cancelled || isCancelled();
        overtime = overtime || deadline.hasExpired();
        return cancelled || overtime;
    };
    const ProcessRunner::Result result = ProcessRunner::run(localPath(*program), arguments, runOptions);
    // Whatever a stopped run wrote stays in the run's folder, which its
    // caller removes.
    if (cancelled)
        throw MediaConvert::ConvertError::cancelled();
    if (overtime)
        throw ConvertError::failed(name, route.name + u": stopped before it finished"_s);
    const std::optional<QString> output = written(folder, target);
    if (result.status != 0 || !output) {
        const QString reason = result.errorText();
        throw ConvertError::failed(name, route.name + u": "_s + (reason.isEmpty() ? u"export failed"_s : reason));
    }
    return *output;
}

} // namespace

QString exportWithApp(const QUrl& source, Format target, const QString& folder, const OfficeRun& options)
{
    const QList<AppRoute> routes = appRoutes(source, target);
    if (routes.isEmpty())
        throw ConvertError::unsupported(displayName(source), target.title());
    return run(source, target, folder, routes.first(), options);
}

QString convertWithOffice(const QUrl& source, Format target, const QString& folder, const OfficeRun& options)
{
    return run(source, target, folder, libreOffice(kind(source).value_or(Kind::text)), options);
}

} // namespace tarnwick::DocumentConvert
