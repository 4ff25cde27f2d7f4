// The brand guardian's reading of brand-book PDFs into a guide: the steps
// in order on the window's thread, each step's disk and page work on the
// work pool.
#include "ui/brand/BrandGuardianState.h"

#include "checks/brand/BrandBookAnalysis.h"
#include "checks/brand/GuideFiles.h"
#include "checks/brand/GuideImport.h"
#include "checks/brand/GuideLogo.h"
#include "checks/brand/LogoColours.h"
#include "core/files/FolderPaths.h"
#include "llm/clients/OllamaClient.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

#include <QFileInfo>
#include <QMetaObject>

#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Pages of each book the card logo is looked for on.
constexpr int kLogoPages = 40;

QStringList fileNames(const QList<QUrl>& files)
{
    QStringList names;
    for (const QUrl& file : files)
        names.append(lastPathComponent(file));
    return names;
}

BrandImport::PictureColours pictureColours(const BrandCheck::VisualReaders& readers)
{
    return [swatches = readers.swatches](const QImage& picture, int limit) {
        QList<BrandImport::PictureColour> colours;
        if (swatches)
            for (const BrandCheck::Swatch& swatch : swatches(picture, limit))
                colours.append({swatch.hex, swatch.share, swatch.name});
        return colours;
    };
}

} // namespace

QString BrandGuardianState::readingLine(const QList<QUrl>& files)
{
    if (files.size() == 1)
        return pseudoMarked(localized(u"Reading %1…"_s).arg(lastPathComponent(files.front())));
    return pseudoMarked(localized(u"Reading %1 documents…"_s).arg(files.size()));
}

quint64 BrandGuardianState::beginReading(const QList<QUrl>& files)
{
    setNotice(std::nullopt);
    setAnalyzing(readingLine(files));
    return ++readings_;
}

void BrandGuardianState::applyProgress(quint64 reading, const QString& line)
{
    // A line queued before its reading ended must not lock the guide again.
    if (reading == readings_ && analyzing_)
        setAnalyzing(line);
}

bool BrandGuardianState::startNewBrand(const QList<QUrl>& files)
{
    if (files.isEmpty() || reading())
        return false;
    newBrandTask(this, files, beginReading(files));
    return true;
}

bool BrandGuardianState::readGuide(const QList<QUrl>& files, const BrandGuide& into)
{
    if (files.isEmpty() || reading())
        return false;
    readingTask(this, files, into, beginReading(files));
    return true;
}

QCoro::Task<> BrandGuardianState::newBrandTask(QPointer<BrandGuardianState> state, QList<QUrl> files, quint64 reading)
{
    const std::shared_ptr<CancelFlag> stop = state->stop_;
    const auto importing = [first = files.front(), colours = pictureColours(state->readers_)] {
        return BrandImport::guide(first, colours);
    };
    std::optional<BrandGuide> imported;
    try {
        QCoro::Task<std::optional<BrandGuide>> import = onWorkPool(importing);
        imported = co_await import;
    } catch (const Error&) {
        // A book the import cannot take starts an empty guide, as one that
        // is no PDF does; the reading must still end and unlock the guide.
    }
    if (!state || stop->isCancelled())
        co_return;
    BrandGuide guide = imported ? *std::move(imported) : freshGuide(QFileInfo(files.front().fileName()).completeBaseName());
    guide.name = BrandAnalyzer::guideName(files);
    guide.sourceName = fileNames(files).join(u", "_s);
    state->setReports({});
    state->setEditing(false);
    QCoro::Task<> readingOn = readingTask(state, std::move(files), std::move(guide), reading);
    co_await readingOn;
}

QCoro::Task<> BrandGuardianState::readingTask(QPointer<BrandGuardianState> state, QList<QUrl> files, BrandGuide guide,
                                              quint64 reading)
{
    const std::shared_ptr<CancelFlag> stop = state->stop_;
    const std::shared_ptr<const BrandStore> store = state->store_;

    const auto scanning = [files] { return BrandCheck::markColors(files); };
    QCoro::Task<QStringList> scan = onWorkPool(scanning);
    const QStringList marks = co_await scan;
    if (!state || stop->isCancelled())
        co_return;
    for (const QString& mark : marks)
        if (!guide.markColors.contains(mark))
            guide.markColors.append(mark);

    // Logo files the user chose stand for the guide; a found logo only
    // fills in for none.
    if (guide.logoFiles.isEmpty()) {
        const auto finding = [files, stop, guide, store]() -> std::optional<QString> {
            for (const QUrl& file : files) {
                const std::optional<QImage> logo = BrandCheck::logoImage(file, kLogoPages, *stop);
                if (!logo || !BrandCheck::pngData(*logo))
                    continue;
                BrandGuide saved = guide;
                try {
                    BrandCheck::saveGuideLogo(*logo, saved, *store);
                } catch (const Error&) {
                    // Not found is not reported; a logo not written is not found.
                    return std::nullopt;
                }
                return saved.cardLogo;
            }
            return std::nullopt;
        };
        QCoro::Task<std::optional<QString>> search = onWorkPool(finding);
        const std::optional<QString> cardLogo = co_await search;
        if (!state || stop->isCancelled())
            co_return;
        if (cardLogo)
            guide.cardLogo = cardLogo;
    }

    const QString model = state->modelName();
    const OllamaClient client(OllamaClient::base(state->defaults_));
    QCoro::Task<std::optional<QString>> probing = BrandAnalyzer::modelProblem(model, client);
    const std::optional<QString> problem = co_await probing;
    if (!state || stop->isCancelled())
        co_return;
    if (problem) {
        state->setGuide(guide);
        state->setAnalyzing(std::nullopt);
        state->setNotice(*problem + localized(u" Colours and fonts were taken from the text only — roles and rules need Qwen."_s));
        state->saveGuide();
        // Roles and rules are left for the user to fill in.
        state->setEditing(true);
        co_return;
    }

    state->setQwenReady(true);
    BrandAnalyzer::Ask ask = [client, model](const QString& system, const QString& prompt, const QString& schema) {
        return BrandAnalyzer::ask(system, prompt, schema, client, model);
    };
    BrandAnalyzer::Progress progress = [state, reading](const QString& line) {
        if (state)
            QMetaObject::invokeMethod(
                state.data(), [state, reading, line] {
                    if (state)
                        state->applyProgress(reading, line);
                },
                Qt::QueuedConnection);
    };
    std::optional<BrandGuide> analysed;
    std::optional<QString> failure;
    try {
        QCoro::Task<BrandGuide> analysing = BrandAnalyzer::analyze(files, guide, model, ask, progress, stop);
        analysed = co_await analysing;
    } catch (const Error& error) {
        failure = error.message();
    }
    if (!state || stop->isCancelled())
        co_return;
    // Whichever way it ended, what was found is kept.
    state->setGuide(analysed ? *analysed : guide);
    state->setAnalyzing(std::nullopt);
    if (failure)
        state->setNotice(failure);
    state->saveGuide();
}

} // namespace tarnwick
