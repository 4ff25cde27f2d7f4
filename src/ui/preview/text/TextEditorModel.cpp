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
#include <QPlainTextEdit>
#include <QTimer>
#include <QtConcurrent>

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

} // namespace

// One save's blocking part and what it found.
struct TextEditorModel::Written {
    QString text;
    TextFileContent content;
    QUrl url;
    bool overwrite = false;
    bool leaving = false;

    TextFile::SaveResult result;
    QUrl copy;
    bool copyWritten = false;

    void run()
    {
        result = TextFile::save(text, content, url, overwrite);
        if (result.kind != TextFile::SaveResult::Kind::conflict || !leaving)
            return;
        const std::optional<QByteArray> bytes =
            TextFile::encode(text, content.encoding, content.lineEnding, content.hasBOM);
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

bool TextEditorModel::canPreview(const FileItem& item)
{
    return TextFile::isCandidate(item)
           && !BinaryFileCache::shared().failed(BinaryFileCache::versionKey(localPath(item.url), item.dateModified));
}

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
    ++resetToken_;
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
    const double moved = std::abs(double(modified.toMSecsSinceEpoch()) - double(content_->modified / 1'000'000));
    if (moved <= kExternalChangeSeconds * 1000)
        return;
    QTimer::singleShot(0, this, [this] { reload(); });
}

void TextEditorModel::revert()
{
    if (!content_)
        return;
    isEdited_ = false;
    ++resetToken_;
    Q_EMIT changed();
}

std::optional<TextEditorModel::Written> TextEditorModel::prepareSave(bool overwrite, bool leaving) const
{
    if (!isEdited_ || readOnly_ || !content_ || !textView_)
        return std::nullopt;
    Written written;
    written.text = textView_->toPlainText();
    written.content = *content_;
    written.url = url_;
    written.overwrite = overwrite;
    written.leaving = leaving;
    return written;
}

QCoro::Task<bool> TextEditorModel::save(bool overwrite, bool leaving)
{
    std::optional<Written> written = prepareSave(overwrite, leaving);
    if (!written)
        co_return false;
    const QPointer<TextEditorModel> self = this;
    const auto work = std::make_shared<Written>(std::move(*written));
    QFuture<void> writing = QtConcurrent::run(&workPool(), [work] { work->run(); });
    co_await writing;
    co_return self && finishSave(*work);
}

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
        content_->text = written.text;
        content_->modified = written.result.modified;
        isEdited_ = false;
        Q_EMIT changed();
        if (written.leaving)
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
        setEdited(false);
        post(localized(QStringLiteral("Saved as a copy")),
             localized(QStringLiteral("“%1” was changed by another app, so your edits went to “%2”."))
                 .arg(name, written.copy.fileName()),
             false);
        return false;
    }
    return false;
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
