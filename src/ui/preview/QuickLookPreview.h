#pragma once

#include "media/previews/QuickLookContent.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QStackedLayout;

namespace tarnwick {

class Clock;

class CancelFlag;
class FittedPicture;
class ThemeText;
class ThumbnailGenerator;

// The preview of one file: its picture (an image, a PDF's or an office
// document's first page, a video's poster frame) fitted to the view, the
// start of a text in the monospaced font, or a card of its icon, name, kind
// and size.
//
// Contract:
// - The file is read off the main thread (QuickLookContent) whenever the
//   URL changes to another; setting the same URL again reads nothing unless
//   asked to read it anew (Read::anew), as showing a panel again does, for
//   the file may have changed meanwhile. An answer for a load no longer the
//   latest, or for a view that went, is dropped. While reading, the view is
//   blank.
// - Files the keys run past are not read: a change within kRapidChange of
//   the one before (a key held down) reads once the view has stayed on a
//   file that long, so a walk through videos or PDFs starts no decoding
//   helper for the files passed by. A change after a pause reads at once.
// - No URL: blank. Callers that want a file read anew (a newer modification
//   time) make a new view.
// - An office text document (OfficeFirstPage) shows its card at once and
//   its converted first page in its place once LibreOffice has made it, on a
//   thread of its own; moving to another file or the view going stops the
//   conversion. Without LibreOffice, or when it fails, the card stays.
// - `loaded` says an answer was applied (the first page is a second one).
// Main thread.
class QuickLookPreview : public QWidget {
    Q_OBJECT
public:
    // The longest side of a picture, in pixels.
    static constexpr int kPictureEdge = 1600;
    static constexpr std::chrono::milliseconds kRapidChange{80};

    explicit QuickLookPreview(QWidget* parent = nullptr);
    QuickLookPreview(std::shared_ptr<const ThumbnailGenerator> generator, QWidget* parent = nullptr);
    ~QuickLookPreview() override;

    enum class Read { whenNew, anew };
    void setUrl(const std::optional<QUrl>& url, Read read = Read::whenNew);
    const std::optional<QUrl>& url() const { return url_; }

    // The clock that tells a rapid change from one after a pause; the
    // system's unless a test gives its own.
    void setClock(std::shared_ptr<Clock> clock);

    bool isLoading() const { return loading_; }
    // What is shown; none while blank.
    std::optional<QuickLookContent::Kind> shown() const { return shown_; }
    const QImage& picture() const;
    QString text() const;
    QString cardName() const;
    QString cardKind() const;
    QString cardSize() const;

Q_SIGNALS:
    void loaded();

private:
    // Reads the file of the latest load.
    void readLatest();
    // Reads it once the view has rested kRapidChange, unless another load
    // came first.
    QCoro::Task<> readWhenRested(qint64 load);
    void apply(const QuickLookContent& content);
    // Converts an office document's first page (OfficeFirstPage) and shows
    // it in place of the card, unless another load came first.
    void showFirstPage(const QUrl& url);
    // Stops the conversion of the shown document's first page, if one runs.
    void stopFirstPage();
    void restyle();

    std::shared_ptr<const ThumbnailGenerator> generator_;
    std::optional<QUrl> url_;
    qint64 load_ = 0;
    bool loading_ = false;
    std::shared_ptr<Clock> clock_;
    // When the file last changed, on clock_.
    std::optional<std::chrono::steady_clock::duration> changed_;
    std::optional<QuickLookContent::Kind> shown_;
    std::optional<FileItem> cardItem_;
    // Set to stop the running conversion of a first page.
    std::shared_ptr<CancelFlag> firstPage_;

    QStackedLayout* pages_;
    QWidget* blank_;
    FittedPicture* picture_;
    QPlainTextEdit* text_;
    QWidget* card_;
    QLabel* icon_;
    ThemeText* name_;
    ThemeText* kind_;
    ThemeText* size_;
};

} // namespace tarnwick
