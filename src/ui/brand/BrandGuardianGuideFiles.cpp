// The brand guardian's guide files: what a dropped or chosen file is (a
// guide part, a layout, a logo picture) and where it goes, and the question
// whether dropped PDFs start a new brand.
#include "ui/brand/BrandGuardianState.h"

#include "checks/brand/GuideFiles.h"
#include "core/files/FolderPaths.h"
#include "media/images/ImageFormat.h"
#include "platform/Error.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedStandardCompare.h"
#include "platform/threads/OnWorkPool.h"
#include "platform/threads/WorkPool.h"

#include <QFileInfo>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

bool isPdf(const QUrl& file) { return QFileInfo(file.fileName()).suffix().toLower() == u"pdf"_s; }

// By name, as the file list orders names.
void sortByName(QList<QUrl>& files)
{
    std::ranges::stable_sort(files, [](const QUrl& first, const QUrl& second) {
        return localizedStandardCompare(lastPathComponent(first), lastPathComponent(second)) < 0;
    });
}

// A dropped guide zone's files without folders, split by kind.
struct DroppedKinds {
    QList<QUrl> pdfs;
    QList<QUrl> pictures;
};

DroppedKinds droppedKinds(const QList<QUrl>& files)
{
    DroppedKinds kinds;
    for (const QUrl& file : files) {
        // A file whose facts cannot be read stays: the reading says what
        // became of it.
        const std::optional<FileResources::Target> target = FileResources::readTarget(localPath(file));
        if (target && target->isDirectory)
            continue;
        if (isPdf(file))
            kinds.pdfs.append(file);
        else if (ImageFormat::fromURL(file))
            kinds.pictures.append(file);
    }
    sortByName(kinds.pdfs);
    return kinds;
}

} // namespace

QCoro::Task<QList<QUrl>> BrandGuardianState::chooseGuideFiles(QString prompt, QString message)
{
    if (!host_.chooseFiles)
        co_return {};
    FileOps::FilesQuestion question;
    question.confirmTitle = localized(prompt);
    question.message = localized(message);
    question.nameFilters = {localized(u"PDF documents"_s) + u" (*.pdf *.PDF)"_s};
    QCoro::Task<QList<QUrl>> asking = host_.chooseFiles(std::move(question));
    QList<QUrl> chosen = co_await asking;
    // The dialog's filter can be typed past.
    chosen.removeIf([](const QUrl& file) { return !isPdf(file); });
    sortByName(chosen);
    co_return chosen;
}

QCoro::Task<> BrandGuardianState::importBrandbook()
{
    if (reading())
        co_return;
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<QList<QUrl>> choosing = chooseGuideFiles(
        u"Import"_s, u"Choose the brand guide — one PDF or several parts (colour, typography, logo, grid)"_s);
    const QList<QUrl> chosen = co_await choosing;
    if (self && !chosen.isEmpty())
        self->startNewBrand(chosen);
}

QCoro::Task<> BrandGuardianState::addGuideParts()
{
    if (reading() || !guideIsSaved())
        co_return;
    const QPointer<BrandGuardianState> self(this);
    QCoro::Task<QList<QUrl>> choosing = chooseGuideFiles(
        u"Add"_s, pseudoMarked(localized(u"Choose more parts of the “%1” guide — layouts to check go to Check Files…"_s)
                                   .arg(guide_.name)));
    const QList<QUrl> chosen = co_await choosing;
    if (!self || chosen.isEmpty())
        co_return;
    QCoro::Task<> taking = self->takeGuideFiles(chosen);
    co_await taking;
}

QCoro::Task<> BrandGuardianState::takeGuideFiles(QList<QUrl> files)
{
    const QPointer<BrandGuardianState> self(this);
    const std::shared_ptr<CancelFlag> stop = stop_;
    // Up to seven pages of text a file: many files would hold the window,
    // and one after another they would keep the user waiting.
    QFuture<bool> sorting = QtConcurrent::mapped(&workPool(), files, [stop](const QUrl& file) {
        return !stop->isCancelled() && BrandAnalyzer::looksLikeBrandGuide(file);
    });
    co_await sorting;
    if (!self || stop->isCancelled())
        co_return;
    const QList<bool> isPart = sorting.results();
    QList<QUrl> parts;
    QList<QUrl> layouts;
    for (qsizetype index = 0; index < files.size(); ++index)
        (isPart[index] ? parts : layouts).append(files[index]);
    if (!layouts.isEmpty()) {
        if (parts.isEmpty())
            self->setPage(0);
        self->checkLayouts(layouts);
    }
    // After the run has started, so a mixed set is checked and read side by
    // side.
    if (!parts.isEmpty())
        self->readGuide(parts, self->guide_);
    // After the reading has started, as a reading clears the notice it finds.
    if (!layouts.isEmpty()) {
        const QString what =
            layouts.size() == 1
                ? localized(u"“%1” looks like a layout, not part of a guide — checked against the brand instead."_s)
                      .arg(lastPathComponent(layouts.front()))
                : localized(u"%1 files look like layouts, not parts of a guide — checked against the brand instead."_s)
                      .arg(layouts.size());
        self->setNotice(pseudoMarked(what));
    }
}

QCoro::Task<bool> BrandGuardianState::dropOnGuideZone(QList<QUrl> files)
{
    if (reading())
        co_return false;
    const QPointer<BrandGuardianState> self(this);
    // What is a folder is asked off the window: a dropped file may lie on a
    // mount that does not answer.
    const auto sorting = [files] { return droppedKinds(files); };
    QCoro::Task<DroppedKinds> sort = onWorkPool(sorting);
    const DroppedKinds kinds = co_await sort;
    if (!self || self->reading())
        co_return false;
    if (!kinds.pictures.isEmpty()) {
        QCoro::Task<> adding = self->addLogoFiles(kinds.pictures);
        co_await adding;
        if (!self)
            co_return false;
    }
    // Asked once the drop is over, so no dialog opens inside it.
    if (!kinds.pdfs.isEmpty())
        QTimer::singleShot(0, self.data(), [self, pdfs = kinds.pdfs] {
            if (self)
                self->askNewBrandOrPart(pdfs);
        });
    co_return !kinds.pdfs.isEmpty() || !kinds.pictures.isEmpty();
}

QCoro::Task<> BrandGuardianState::askNewBrandOrPart(QList<QUrl> pdfs)
{
    if (pdfs.isEmpty())
        co_return;
    const QPointer<BrandGuardianState> self(this);
    // A new brand takes the card's place: unsaved edits are asked about
    // first, as when another guide is chosen.
    const auto newBrand = [](QPointer<BrandGuardianState> state, QList<QUrl> files) -> QCoro::Task<> {
        QCoro::Task<bool> leaving = state->leaveEdits();
        const bool goOn = co_await leaving;
        if (goOn && state)
            state->startNewBrand(files);
    };
    if (!guideIsSaved()) {
        QCoro::Task<> starting = newBrand(self, pdfs);
        co_await starting;
        co_return;
    }
    if (BrandAnalyzer::isGuide(guide_.name, pdfs)) {
        readGuide(pdfs, guide_);
        co_return;
    }
    QStringList names;
    for (const QUrl& file : pdfs)
        names.append(lastPathComponent(file));
    FileOps::ChoiceQuestion question;
    question.message = pseudoMarked(localized(u"A new brand, or part of “%1”?"_s).arg(guide_.name));
    question.informativeText = names.join(u'\n');
    question.choices = {pseudoMarked(localized(u"New Brand “%1”"_s).arg(BrandAnalyzer::guideName(pdfs))),
                        pseudoMarked(localized(u"Add to “%1”"_s).arg(guide_.name)), localized(u"Cancel"_s)};
    question.cancel = 2;
    if (!host_.askChoice)
        co_return;
    QCoro::Task<int> asking = host_.askChoice(std::move(question));
    const int answer = co_await asking;
    if (!self)
        co_return;
    // The guide on the card when the answer came is the one added to.
    if (answer == 0) {
        QCoro::Task<> starting = newBrand(self, pdfs);
        co_await starting;
    } else if (answer == 1) {
        self->readGuide(pdfs, self->guide_);
    }
}

QCoro::Task<> BrandGuardianState::addLogoFiles(QList<QUrl> files)
{
    const QPointer<BrandGuardianState> self(this);
    const BrandGuide target = guide_;
    const auto copying = [files, target, store = store_] {
        BrandGuide copy = target;
        for (const QUrl& file : files) {
            if (!ImageFormat::fromURL(file))
                continue;
            try {
                store->addLogo(localPath(file), copy);
            } catch (const Error&) {
                // A picture that cannot be copied is left out.
            }
        }
        return copy.logoFiles.mid(target.logoFiles.size());
    };
    QCoro::Task<QStringList> copy = onWorkPool(copying);
    const QStringList added = co_await copy;
    // The copies lie in that guide's folder: another guide on the card
    // meanwhile does not take them.
    if (!self || self->guide_.id != target.id)
        co_return;
    BrandGuide updated = self->guide_;
    for (const QString& name : added)
        if (!updated.logoFiles.contains(name))
            updated.logoFiles.append(name);
    self->setGuide(updated);
    self->saveGuide();
}

} // namespace tarnwick
