#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tarnwick {

class QuickLookPreview;

// The pages of a PDF (or an Illustrator file, which is one) one under the
// other in a scroll view, with an "n / N" label in the corner while there
// are two pages or more; every other file, a document that cannot be read
// or has no pages, and no URL at all, in a QuickLookPreview.
//
// Contract:
// - The document is read and its pages drawn off the main thread, each page
//   when it first comes into view, at the view's width. An answer for a URL
//   no longer shown is dropped.
// - Setting the same path again reads nothing, even when the file changed
//   meanwhile; callers that want it anew make a new view.
// - One label and one page follower for the view's life, whatever it shows
//   in between.
// Main thread.
class PdfPagesView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, pages, quickLook };

    // The longest file read as a document.
    static constexpr qint64 kDocumentLimit = qint64(512) * 1024 * 1024;
    // The widest a page is drawn, in pixels.
    static constexpr int kPageEdge = 2000;

    explicit PdfPagesView(QWidget* parent = nullptr);
    ~PdfPagesView() override;

    // "pdf" and "ai" in any case.
    static bool showsPages(const QUrl& url);

    void setUrl(const std::optional<QUrl>& url);
    const std::optional<QUrl>& url() const { return url_; }

    Showing showing() const { return showing_; }
    int pageCount() const;
    // The page at the middle of the view, from 0.
    int currentPage() const { return current_; }
    void showPage(int index);
    const QLabel& pageLabel() const { return *label_; }
    // How many documents were read since the view was made.
    int reads() const { return reads_; }
    // How many pages have been drawn.
    int drawnPages() const;
    QuickLookPreview& quickLook() const { return *quickLook_; }

Q_SIGNALS:
    void loaded();
    void pageDrawn(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Document;
    class Page;

    void showQuickLook();
    void showDocument(std::shared_ptr<Document> document);
    void placePages();
    void drawVisible();
    void followPage();
    void placeLabel();
    void restyle();

    std::optional<QUrl> url_;
    bool set_ = false;
    qint64 load_ = 0;
    int reads_ = 0;
    Showing showing_ = Showing::quickLook;
    int current_ = 0;
    std::shared_ptr<Document> document_;
    QList<Page*> pages_;
    QStackedLayout* stack_;
    QScrollArea* scroll_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QuickLookPreview* quickLook_;
    QLabel* label_;
};

} // namespace tarnwick
