#pragma once

#include <QUrl>
#include <QWidget>

namespace tarnwick {

class AppState;
class ShareCard;
class ShareCloseButton;

// One queued file on the share shelf: a card with the clock symbol in the
// dim ink, `title` ("Ready" or "Next", localised by the shelf) over the
// file's name, and the button that takes the file out of both lists of
// the state's queue. Main thread; the state outlives the row.
class ShareQueueRow : public QWidget {
    Q_OBJECT
public:
    ShareQueueRow(AppState& app, const QUrl& url, const QString& title, QWidget* parent = nullptr);

    const QUrl& url() const { return url_; }
    ShareCard& card() const { return *card_; }
    ShareCloseButton& removeButton() const { return *remove_; }

private:
    AppState& app_;
    QUrl url_;
    ShareCloseButton* remove_;
    ShareCard* card_;
};

} // namespace tarnwick
