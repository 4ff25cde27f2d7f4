/*
 * Reads a text file, keeps the user's edits as a patched copy of its text and writes them back.
 * load fills content_ and raises resetToken_; the view answers by calling showText, after which
 * takeChange folds document changes into editedText_ and raises editGeneration_. A save runs
 * through prepareSave, which copies the state, Written::run, which does the file work, and
 * finishSave, which settles the result. Pool threads see only copies, and the coroutines check
 * after each wait that the model still exists.
 */
#include "ui/preview/text/TextEditorModel.h"

#include "files/text/BinaryFileCache.h"
#include "platform/files/AccessTest.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/AppNotice.h"
#include "state/AppState.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroSignal>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <unistd.h>

namespace tarnwick {
namespace {

constexpr double kNoticeSeconds = 6;
// Far beyond any folder a person keeps side copies in; a bound all the same.
constexpr int kMostCopies = 10000;

QDateTime dateOf(qint64 nanoseconds)
{
    return QDateTime::fromMSecsSinceEpoch(nanoseconds / 1'000'000);
}

// The side copy's name for the file at `path`, numbered from 2 after the
// first; empty when the name would be no usable name.
QByteArray copyPath(const QByteArray& path, int number)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    const QByteArray name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf('.');
    // A dot at the front or the very end starts no extension: "a.tar.gz" becomes "a.tar
    // (edits).gz", while ".profile" becomes ".profile (edits)".
    const bool hasExtension = dot > 0 && dot < name.size() - 1;
    const QByteArray stem = hasExtension ? name.left(dot) : name;
    QByteArray copy = stem + " (" + (number == 1 ? QByteArray("edits") : "edits " + QByteArray::number(number)) + ')';
    if (hasExtension)
        copy += name.mid(dot);
    return nameFault(QByteArrayView(copy)) == NameFault::none ? folder + copy : QByteArray();
}

bool taken(const QByteArray& path)
{
    return entryStatus(path).has_value();
}

// How the editor's document holds a character of the text put in: the
// characters it breaks a paragraph at are one paragraph break, read back
// as a line feed.
QChar shownAs(QChar c)
{
    switch (c.unicode()) {
    case QChar::ParagraphSeparator:
    case u'\r':
    case 0xFDD0: // the document's frame marks
    case 0xFDD1: return u'\n';
    default: return c;
    }
}

// The document's characters from `from`, `count` of them, each as it is
// held: a no-break space or a line separator as it stands, unlike
// toPlainText, which makes them a space and a line feed.
QString documentText(QTextDocument& document, qsizetype from, qsizetype count)
{
    QTextCursor cursor(&document);
    cursor.setPosition(int(from));
    cursor.setPosition(int(from + count), QTextCursor::KeepAnchor);
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

} // namespace

// One save's blocking part and what it found.
struct TextEditorModel::Written {
    QString text;
    quint64 generation = 0;
    TextFileContent content;
    QUrl url;
    bool overwrite = false;
    bool leaving = false;

    TextFile::SaveResult result;
    QUrl copy;
    bool copyWritten = false;

    // Works on this object's own fields alone, so it may run on a pool thread or, when quitting,
    // on the main one. A side copy is tried only for a conflict met while leaving.
    void run()
    {
        result = TextFile::save(text, content, url, overwrite);
        if (result.kind != TextFile::SaveResult::Kind::conflict || !leaving)
            return;
        const std::optional<QByteArray> bytes =
            TextFile::encode(text, content.encoding, content.lineEnding, content.hasBOM);
        // Text that cannot be encoded skips the loop and leaves copyWritten false, which
        // finishSave reports.
        for (int attempt = 0; bytes && attempt < kMostCopies; ++attempt) {
            copy = editsCopyURL(url);
            if (copy.isEmpty())
                return;
            // Made only at a free name: whatever appears there meanwhile is
            // somebody else's and the next number is tried.
            const int error = createWholeFile(nativePath(copy), *bytes);
            copyWritten = error == 0;
            if (error != EEXIST)
                return;
        }
    }
};

// The key joins path and modification time, as in load's failure branch, so a file changed since
// its failure gets another try.
bool TextEditorModel::canPreview(const FileItem& item)
{
    return TextFile::isCandidate(item)
           && !BinaryFileCache::shared().failed(BinaryFileCache::versionKey(localPath(item.url), item.dateModified));
}

// With "a.txt" and "a (edits).txt" present the answer is "a (edits 2).txt". The name is free only
// at the moment of looking; an empty URL means no usable name was found.
QUrl TextEditorModel::editsCopyURL(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    for (int number = 1; number <= kMostCopies; ++number) {
        const QByteArray copy = copyPath(path, number);
        if (copy.isEmpty())
            return {};
        if (!taken(copy))
            return fileURL(copy);
    }
    return {};
}

TextEditorModel::TextEditorModel(QObject* parent) : QObject(parent) {}

void TextEditorModel::setPhase(Phase phase)
{
    if (phase_ == phase)
        return;
    phase_ = phase;
    Q_EMIT changed();
}

// Old edits are let go with the old view. Until showText runs for the new one, takeChange ignores
// its document and prepareSave refuses.
void TextEditorModel::setTextView(QPlainTextEdit* view)
{
    disconnect(documentWatch_);
    tracking_ = false;
    editedText_.clear();
    textView_ = view;
    if (view)
        documentWatch_ = connect(view->document(), &QTextDocument::contentsChange, this, &TextEditorModel::takeChange);
}

void TextEditorModel::showText()
{
    if (!textView_ || !content_)
        return;
    // setPlainText reports a change of its own, which must not count as an edit.
    tracking_ = false;
    textView_->setPlainText(content_->text);
    editedText_ = content_->text;
    tracking_ = true;
}

// Carries one document change over to editedText_. The reported range only bounds the comparison;
// what is replaced is the part that truly differs, found by trimming equal ends.
void TextEditorModel::takeChange(int position, int removed, int added)
{
    if (!tracking_ || !textView_)
        return;
    QTextDocument& document = *textView_->document();
    const qsizetype length = document.characterCount() - 1;
    qsizetype from = std::clamp<qsizetype>(position, 0, editedText_.size());
    qsizetype gone = std::clamp<qsizetype>(removed, 0, editedText_.size() - from);
    qsizetype come = std::clamp<qsizetype>(added, 0, std::max<qsizetype>(0, length - from));
    // Qt counts the closing paragraph in changes at the end, and tells a
    // replaced text in two steps: what does not add up is compared whole.
    if (editedText_.size() - gone + come != length) {
        from = 0;
        gone = editedText_.size();
        come = length;
    }
    const QString now = documentText(document, from, come);
    // What the document still holds alike keeps the file's own characters.
    const qsizetype common = std::min(gone, come);
    // From "cat" to "cart" compared whole, head is 2 and tail 1, so nothing is removed and "r"
    // goes in at 2.
    qsizetype head = 0;
    while (head < common && shownAs(editedText_[from + head]) == now[head])
        ++head;
    // Held to what head left over, so the two never overlap: from "aa" to "aaa" head takes 2, tail
    // 0, and one "a" is added.
    qsizetype tail = 0;
    while (tail < common - head && shownAs(editedText_[from + gone - 1 - tail]) == now[come - 1 - tail])
        ++tail;
    // Same text as before, such as a selection replaced by itself: no edit and no new generation.
    if (head + tail == gone && head + tail == come)
        return;
    editedText_.replace(from + head, gone - head - tail, now.mid(head, come - head - tail));
    ++editGeneration_;
    setEdited(true);
}

void TextEditorModel::setEdited(bool edited)
{
    if (isEdited_ == edited)
        return;
    isEdited_ = edited;
    Q_EMIT changed();
}

void TextEditorModel::setShowConflict(bool show)
{
    if (showConflict_ == show)
        return;
    showConflict_ = show;
    Q_EMIT changed();
}

QCoro::Task<> TextEditorModel::load(QUrl url)
{
    url_ = url;
    const SyntaxLanguage language = SyntaxLanguages::languageFor(url);
    if (language != language_) {
        language_ = language;
        Q_EMIT changed();
    }
    struct Loaded {
        std::optional<TextFileContent> content;
        bool writable = false;
        std::optional<qint64> modified;
    };
    const QPointer<TextEditorModel> self = this;
    // Named futures: g++ 12 frees a temporary inside a co_await expression.
    QFuture<Loaded> reading = QtConcurrent::run(&workPool(), [url] {
        Loaded answer;
        try {
            answer.content = TextFile::load(url);
            answer.writable = accessError(nativePath(url), W_OK) == 0;
        } catch (const TextFileError&) {
            answer.modified = TextFile::modificationDate(url);
        }
        return answer;
    });
    const Loaded loaded = co_await reading;
    if (!self)
        co_return;
    if (!loaded.content) {
        const QDateTime modified = loaded.modified ? dateOf(*loaded.modified) : QDateTime::currentDateTimeUtc();
        BinaryFileCache::shared().store(true, BinaryFileCache::versionKey(localPath(url), modified));
        setPhase(Phase::fallback);
        co_return;
    }
    content_ = loaded.content;
    readOnly_ = content_->truncated || !loaded.writable;
    isEdited_ = false;
    // Tracking stays off until the view calls showText, since editedText_ still belongs to the old
    // text; the token raised next is what makes the view do so.
    tracking_ = false;
    ++resetToken_;
    // Set directly rather than through setPhase, which says nothing when the phase is already
    // ready; a reload must be told as well.
    phase_ = Phase::ready;
    Q_EMIT changed();
}

QCoro::Task<> TextEditorModel::reload()
{
    return load(url_);
}

void TextEditorModel::checkExternalChange(const QDateTime& modified)
{
    if (phase_ != Phase::ready || isEdited_ || !content_)
        return;
    // content_->modified is in nanoseconds, brought to milliseconds here. A move of 500 ms either
    // way is let pass, one of 501 reloads.
    const double moved = std::abs(double(modified.toMSecsSinceEpoch()) - double(content_->modified / 1'000'000));
    if (moved <= kExternalChangeSeconds * 1000)
        return;
    QTimer::singleShot(0, this, [this] { reload(); });
}

// Reads nothing from disk: the moved token makes the view show content_->text again, the text as
// last loaded or saved.
void TextEditorModel::revert()
{
    if (!content_)
        return;
    isEdited_ = false;
    tracking_ = false;
    ++resetToken_;
    Q_EMIT changed();
}

std::optional<TextEditorModel::Written> TextEditorModel::prepareSave(bool overwrite, bool leaving) const
{
    // editedText_ holds the view's text only while tracking_, so a save between a load and
    // showText is refused.
    if (!isEdited_ || readOnly_ || !content_ || !textView_ || !tracking_)
        return std::nullopt;
    Written written;
    written.text = editedText_;
    written.generation = editGeneration_;
    written.content = *content_;
    written.url = url_;
    written.overwrite = overwrite;
    written.leaving = leaving;
    return written;
}

QCoro::Task<bool> TextEditorModel::save(bool overwrite, bool leaving)
{
    // Taken before any waiting, so the text written is the one at the time of the call.
    std::optional<Written> written = prepareSave(overwrite, leaving);
    if (!written)
        co_return false;
    const QPointer<TextEditorModel> self = this;
    // One save at a time: the next compares the file with what the last
    // one wrote, which is no other program's change.
    while (writing_) {
        // One signal wakes every waiter, and the first to go on sets writing_ again, so the rest
        // must test it anew.
        co_await qCoro(this, &TextEditorModel::saveAnswered);
        if (!self)
            co_return false;
    }
    // The save waited for has moved the file's time and identity in content_; the older copy would
    // show that write as a conflict.
    written->content = *content_;
    writing_ = true;
    const auto work = std::make_shared<Written>(std::move(*written));
    QFuture<void> writing = QtConcurrent::run(&workPool(), [work] { work->run(); });
    co_await writing;
    if (!self)
        co_return false;
    // Cleared and settled before the signal, for a waiter reads writing_ and content_ once it
    // wakes.
    writing_ = false;
    const bool saved = finishSave(*work);
    Q_EMIT saveAnswered();
    co_return saved;
}

// Blocks until the write is over. As leaving is set, a conflict goes to a side copy and not to a
// question no one could answer.
bool TextEditorModel::saveLeavingNow()
{
    std::optional<Written> written = prepareSave(false, true);
    if (!written)
        return false;
    written->run();
    return finishSave(*written);
}

bool TextEditorModel::finishSave(const Written& written)
{
    const QString name = written.url.fileName();
    switch (written.result.kind) {
    case TextFile::SaveResult::Kind::saved:
        // The written text becomes what revert returns to, and the new time and identity what the
        // next save is compared with.
        content_->text = written.text;
        content_->modified = written.result.modified;
        content_->device = written.result.device;
        content_->inode = written.result.inode;
        // Keys typed while the file was written are edits still.
        if (written.generation == editGeneration_)
            isEdited_ = false;
        Q_EMIT changed();
        // A plain save without a note stays silent; one made while leaving is announced.
        if (!written.result.note.isEmpty())
            post(localized(QStringLiteral("Saved")), written.result.note, false);
        else if (written.leaving)
            post(localized(QStringLiteral("Saved")),
                 localized(QStringLiteral("Your changes to “%1” were saved.")).arg(name), false);
        return true;
    case TextFile::SaveResult::Kind::failed:
        post(localized(QStringLiteral("Couldn't save “%1”")).arg(name), written.result.message, true);
        return false;
    case TextFile::SaveResult::Kind::conflict:
        if (!written.leaving) {
            setShowConflict(true);
            return false;
        }
        if (!written.copyWritten) {
            post(localized(QStringLiteral("Not saved")),
                 localized(QStringLiteral("“%1” was changed by another app, and a copy with your edits couldn't be "
                                          "written."))
                     .arg(name),
                 true);
            return false;
        }
        // The copy holds the edits, so they count as kept; content_ stays as it was, since the
        // file itself has another program's text.
        if (written.generation == editGeneration_)
            setEdited(false);
        post(localized(QStringLiteral("Saved as a copy")),
             localized(QStringLiteral("“%1” was changed by another app, so your edits went to “%2”."))
                 .arg(name, written.copy.fileName()),
             false);
        return false;
    }
    return false;
}

void TextEditorModel::setApp(AppState* app)
{
    app_ = app;
}

void TextEditorModel::post(const QString& title, const QString& text, bool failed)
{
    if (!app_)
        return;
    AppNotice notice;
    notice.title = title;
    notice.text = text;
    notice.failed = failed;
    app_->showNotice(notice, kNoticeSeconds);
}

} // namespace tarnwick
