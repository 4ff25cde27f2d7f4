/*
 * Measures and paints the two kinds of row, asking the row model at each paint for the group, the
 * file and the mark, so a repaint is enough to show a changed mark. Copy rows go through layoutFor
 * to the static rowLayout, which the list also uses to hit-test the check box. Header pictures are
 * created on demand by thumbFor during painting and kept by group id; when a picture's item
 * arrives, thumbChanged asks for another paint, which then finds it. The indexes must come
 * straight from a DuplicateListModel, since the model is cast without a check and a proxy in
 * between would break that.
 */
#include "ui/duplicates/DuplicateListDelegate.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "files/duplicates/DuplicateGroup.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "ui/duplicates/DuplicateListModel.h"
#include "ui/fileviews/ThumbView.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/RowEnvironment.h"
#include "ui/strips/StripText.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

constexpr int kSpacing = 8;
constexpr int kRowLead = 36;
constexpr int kRowTrail = 24;
constexpr int kHeaderSide = 24;
constexpr int kHeaderTop = 10;

int textWidth(const QFont& font, const QString& text)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

double slotRadius()
{
    if (Theme::isInstrument())
        return 10;
    return Theme::isTeenage() ? 4 : 6;
}

} // namespace

DuplicateListDelegate::DuplicateListDelegate(Relative relative, QObject* parent)
    : QStyledItemDelegate(parent), relative_(std::move(relative))
{
}

DuplicateListDelegate::~DuplicateListDelegate() = default;

// Used both to measure in rowLayout and to draw in paintHeader and paintRow. Another font in
// either place would make the computed widths wrong and cut or misplace the text.
QFont DuplicateListDelegate::nameFont()
{
    return StripText::tracked(Typography::contentFont(13));
}

QFont DuplicateListDelegate::detailFont()
{
    return StripText::tracked(Typography::contentFont(11));
}

QString DuplicateListDelegate::dateText(const QDateTime& modified)
{
    return QLocale().toString(modified.toLocalTime(), QLocale::ShortFormat);
}

QString DuplicateListDelegate::headerText(qsizetype copies, qint64 size)
{
    // The placeholders are filled after the translation is looked up, so a translation may put the
    // count and the size in another order as long as it keeps both tokens.
    return pseudoMarked(localized(u"%lld copies · %@ each"_s)
                            .replace(u"%lld"_s, QString::number(copies))
                            .replace(u"%@"_s, formatBytes(size)));
}

// Works from the texts and the rectangle alone. For a row 400 wide at x 0, the box covers 36 to
// 51, the text starts at 60 and the room is 400 - 24 - 60 = 316. With a name of 120, a folder of
// 80 and a date of 90, the sum with its 24 of gaps is 314, so everything fits and the date starts
// at 60 + 316 - 90 = 286. In a row of 390 the room is 306: the date goes, and name and folder need
// only 208.
DuplicateListDelegate::RowLayout DuplicateListDelegate::rowLayout(const QRect& rect, const QString& name,
                                                                  const QString& folder, const QString& date)
{
    RowLayout layout;
    const int left = rect.left() + kRowLead;
    // QRect::center() rounds down, and the extra 1 makes up for it: in a row of 28 at y 0 the
    // centre is 13, the box starts at 13 - 8 + 1 = 6 and leaves 6 free above and below.
    layout.checkBox = QRect(left, rect.center().y() - kCheckBox / 2 + 1, kCheckBox, kCheckBox);
    const int textLeft = layout.checkBox.right() + 1 + kSpacing;
    // QRect::right() is the last pixel inside, hence the + 1 to get the edge. A row too narrow for
    // text gives a room of 0 and never a negative width.
    const int room = std::max(0, rect.right() + 1 - kRowTrail - textLeft);
    const QFont detail = detailFont();
    const int nameWidth = textWidth(nameFont(), name);
    const int folderWidth = textWidth(detail, folder);
    const int dateWidth = textWidth(detail, date);
    const auto at = [&](int x, int width) { return QRect(x, rect.top(), width, rect.height()); };
    layout.name = at(textLeft, std::min(nameWidth, room));
    layout.nameText = name;
    layout.folderText = folder;
    layout.dateText = date;
    // The first arrangement whose full widths fit: everything (with room
    // of at least 8 before the date), then without the date, then the
    // name alone, cut in the middle.
    if (nameWidth + kSpacing + folderWidth + kSpacing + kSpacing + dateWidth <= room) {
        layout.folder = at(textLeft + nameWidth + kSpacing, folderWidth);
        layout.date = at(textLeft + room - dateWidth, dateWidth);
    } else if (nameWidth + kSpacing + folderWidth <= room) {
        layout.folder = at(textLeft + nameWidth + kSpacing, folderWidth);
    } else {
        layout.nameText = QFontMetrics(nameFont()).elidedText(name, Qt::ElideMiddle, room);
    }
    return layout;
}

QSize DuplicateListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto* model = static_cast<const DuplicateListModel*>(index.model());
    const bool header = model->entry(index.row()).isHeader();
    return QSize(option.rect.width(), header ? kHeaderHeight : kRowHeight);
}

void DuplicateListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // The view paints its rows with one painter, so the font, pen and render hint set here must
    // not carry over into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const auto* model = static_cast<const DuplicateListModel*>(index.model());
    if (model->entry(index.row()).isHeader())
        paintHeader(*painter, option, index);
    else
        paintRow(*painter, option, index);
    painter->restore();
}

void DuplicateListDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    const auto* model = static_cast<const DuplicateListModel*>(index.model());
    const DuplicateGroup& group = model->group(index.row());
    const QRect rect = option.rect;
    const QRectF slot(rect.left() + kHeaderSide, rect.top() + kHeaderTop, kThumb, kThumb);
    if (!group.files.isEmpty()) {
        const ThumbView& thumb = thumbFor(group.id, group.files.front().url);
        // Until the file has been read the view holds no item, and nothing is drawn in the slot;
        // the text keeps its place, so it does not jump when the picture comes.
        if (!thumb.item().url.isEmpty()) {
            QPainterPath clip;
            clip.addRoundedRect(slot, slotRadius(), slotRadius());
            painter.save();
            painter.setClipPath(clip);
            thumb.paint(painter, slot, RowContext{});
            painter.restore();
        }
    }
    painter.setFont(nameFont());
    painter.setPen(Theme::text().resolve());
    // The slot is a QRectF, whose right() is the true edge: with the row at x 0 the slot runs from
    // 24 to 56 and the text starts at 64.
    const QRectF text(slot.right() + kSpacing, slot.top(), rect.right() - kHeaderSide - slot.right() - kSpacing,
                      kThumb);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     headerText(group.files.size(), group.size));
}

void DuplicateListDelegate::paintRow(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const auto* model = static_cast<const DuplicateListModel*>(index.model());
    const bool marked = model->isMarked(index.row());
    // The hover fill comes first because it covers the whole row and would hide anything drawn
    // before it.
    if (option.state & QStyle::State_MouseOver)
        painter.fillRect(option.rect, Theme::elevated().resolve());
    const RowLayout layout = layoutFor(option.rect, index);
    if (marked)
        GlyphImage::paint(painter, layout.checkBox, u"checkmark.square.fill"_s, Theme::accent(), false);
    else
        GlyphImage::paint(painter, layout.checkBox, u"square"_s, Theme::textDim().resolve(), false);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setFont(nameFont());
    painter.setPen(Theme::text().resolve());
    painter.drawText(layout.name, flags, layout.nameText);
    painter.setFont(detailFont());
    painter.setPen(Theme::textDim().resolve());
    if (layout.folder)
        painter.drawText(*layout.folder, flags, layout.folderText);
    if (layout.date)
        painter.drawText(*layout.date, flags, layout.dateText);
}

// Only for copy rows: a header has no file, and the pointer is dereferenced without a test.
// Without a `relative_` function the folder text is empty, which still takes its gap in the
// layout.
DuplicateListDelegate::RowLayout DuplicateListDelegate::layoutFor(const QRect& rect, const QModelIndex& index) const
{
    const auto* model = static_cast<const DuplicateListModel*>(index.model());
    const DuplicateFile& file = *model->file(index.row());
    return rowLayout(rect, displayName(file.url), relative_ ? relative_(file.url) : QString(),
                     dateText(file.modified));
}

ThumbView* DuplicateListDelegate::thumb(const QString& groupId) const
{
    return thumbs_.value(groupId);
}

// Returns the group's picture, making it on the first call. `first` counts only then: if the group
// later starts with another file, the picture already made is kept. The views are children of the
// delegate and are deleted with it; the casts are needed because painting is const.
ThumbView& DuplicateListDelegate::thumbFor(const QString& groupId, const QUrl& first) const
{
    if (ThumbView* known = thumbs_.value(groupId))
        return *known;
    auto* thumb = new ThumbView(const_cast<DuplicateListDelegate*>(this));
    // Stored before the file is read, so that paints in the meantime find this view and do not
    // start a second read.
    thumbs_.insert(groupId, thumb);
    connect(thumb, &ThumbView::changed, this, &DuplicateListDelegate::thumbChanged);
    // The item is read from the disk, which may be slow to answer; the
    // slot stays clear until it is there.
    const QPointer<ThumbView> held(thumb);
    const QPointer<const DuplicateListDelegate> self(this);
    // The work captures only the URL and touches no widget. The answer may come after the delegate
    // and its views are gone, so both guards are tested before either is used.
    answerOnMainThread(
        workPool(), [first] { return FileItem(first); },
        [held, self](FileItem item) {
            if (!held || !self)
                return;
            held->show(item, kThumb, false);
            Q_EMIT const_cast<DuplicateListDelegate*>(self.data())->thumbChanged();
        });
    return *thumb;
}

} // namespace tarnwick
