/*
 * Tells the user that the picture searched for lies outside the indexed folders and offers to
 * index its folder. Changes of the search state or of the roots run follow, which starts a
 * judgement on the work pool only when the picture or the roots differ from the last pair. The
 * answer returns through a coroutine to show, which fills or hides the notice. Each new pair
 * raises a generation number, and an answer with an older number is dropped.
 */
#include "ui/visualsearch/OutOfIndexNotice.h"

#include "core/files/ResolvedPath.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/EntryIdentity.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/visualsearch/IndexCommands.h"
#include "ui/visualsearch/IndexFigures.h"
#include "ui/visualsearch/IndexTarget.h"
#include "ui/visualsearch/VisualSearchState.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <set>

namespace tarnwick {
namespace {

// The folder a path lies in: its text up to the last "/", "/" itself for
// a file at the top.
QByteArray parentOf(const QByteArray& path)
{
    // "/a/b.jpg" gives "/a" and "/b.jpg" gives "/". A path without any slash also gives "/", so
    // repeated calls always end there.
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The arguments are taken by value because the caller returns before the answer is there; the
// coroutine keeps its own copies across the wait.
QCoro::Task<> judging(QPointer<OutOfIndexNotice> notice, QUrl picture, QList<QUrl> roots,
                      std::function<void(std::optional<OutOfIndexNotice::Offer>)> answer)
{
    // These point into the coroutine's own parameters, which stay alive until the awaited work is
    // done, so the worker touches nothing of the widget.
    const QUrl* file = &picture;
    const QList<QUrl>* folders = &roots;
    const auto work = [file, folders] { return OutOfIndexNotice::judge(*file, *folders); };
    QFuture<std::optional<OutOfIndexNotice::Offer>> judged = QtConcurrent::run(&workPool(), work);
    const std::optional<OutOfIndexNotice::Offer> offer = co_await judged;
    // The answer's closure holds a plain pointer to the notice, so it may be called only while the
    // notice still exists.
    if (notice)
        answer(offer);
}

} // namespace

OutOfIndexNotice::OutOfIndexNotice(VisualSearchState& state, IndexCommands& commands, QWidget* parent)
    : QWidget(parent), state_(state), commands_(commands)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    const auto dim = [] { return Theme::textDim().resolve(); };
    symbol_ = new GlyphImage(QStringLiteral("info.circle"), 12, dim());
    line->addWidget(symbol_, 0, Qt::AlignTop);
    text_ = new ThemeText({.size = 12, .ink = dim, .wraps = true});
    line->addWidget(text_, 1);
    column->addLayout(line);
    button_ = new SheetButton(QString(), SheetButtonStyle::Weight::normal);
    column->addWidget(button_, 0, Qt::AlignLeft);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        // Looks at the offer as it stands at the click, not as it was when the button was last
        // filled.
        if (offer_ && offer_->indexable)
            commands_.indexPictureFolder(offer_->folder);
    });
    connect(&state_, &VisualSearchState::changed, this, &OutOfIndexNotice::follow);
    connect(&commands_.figures(), &IndexFigures::rootsChanged, this, &OutOfIndexNotice::follow);
    // Hidden first, because follow may return without a change or get its answer only later.
    setVisible(false);
    follow();
}

std::optional<OutOfIndexNotice::Offer> OutOfIndexNotice::judge(const QUrl& picture, const QList<QUrl>& roots)
{
    // Folders are compared by identity, not by the text of their paths. A root whose identity
    // cannot be read is skipped and so covers no picture.
    std::set<EntryIdentity> indexed;
    for (const QUrl& root : roots) {
        if (const std::optional<EntryIdentity> place = placeIdentity(nativePath(root)))
            indexed.insert(*place);
    }
    // Up from the folder the picture really lies in: one mounted or linked
    // at two paths is one folder.
    const QByteArray resolved = nativePath(resolvedPath(picture));
    // For /a/b/c.jpg this tries /a/b, /a and then "/". The end is tested after the comparison, so
    // an indexed "/" is found too.
    for (QByteArray folder = parentOf(resolved);; folder = parentOf(folder)) {
        if (const std::optional<EntryIdentity> place = placeIdentity(folder); place && indexed.contains(*place))
            return std::nullopt;
        if (folder == "/")
            break;
    }
    Offer offer;
    // The offer goes by the standardised path, not the resolved one used for the comparison above.
    offer.folder = fileURL(parentOf(nativePath(standardizedPath(picture))));
    offer.name = IndexTarget::lastComponent(offer.folder);
    // A refused folder still makes an offer: the notice appears, but without its button.
    offer.indexable = !VisualIndex::isRefusedRoot(offer.folder);
    return offer;
}

void OutOfIndexNotice::follow()
{
    const std::optional<QUrl>& picture = state_.queryImageURL();
    const QList<QUrl>& roots = commands_.figures().roots();
    if (picture == judgedPicture_ && roots == judgedRoots_)
        return;
    // Remembered before the answer is known, so further signals for the same pair do not start a
    // second judgement.
    judgedPicture_ = picture;
    judgedRoots_ = roots;
    // Raised even when the picture was cleared, or a judgement still under way could bring the
    // notice back for a picture that is gone.
    const quint64 generation = ++generation_;
    if (!picture) {
        show(std::nullopt);
        return;
    }
    judging(this, *picture, roots, [this, generation](std::optional<Offer> offer) {
        if (generation == generation_)
            show(offer);
    });
}

void OutOfIndexNotice::show(const std::optional<Offer>& offer)
{
    // An empty offer is stored as well, which leaves the button's handler nothing to act on.
    offer_ = offer;
    setVisible(offer.has_value());
    if (!offer)
        return;
    // The symbol was given a resolved colour, not a closure like the text, so it is refreshed here
    // to follow the theme.
    symbol_->setInk(Theme::textDim().resolve());
    text_->setText(pseudoMarked(localized(QStringLiteral("“%1” isn’t in the indexed folders, so it won’t be among the "
                                                         "results — the search looks only where it has indexed."))
                                    .arg(state_.queryImageName())));
    button_->setText(pseudoMarked(localized(QStringLiteral("Index “%1” in the Background")).arg(offer->name)));
    button_->setVisible(offer->indexable);
}

} // namespace tarnwick
