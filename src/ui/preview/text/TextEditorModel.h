#pragma once

#include "core/files/FileItem.h"
#include "files/text/SyntaxLanguage.h"
#include "files/text/TextFile.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrl>

#include <optional>

namespace tarnwick {

class AppState;

// The state of one text file shown in the text preview: loaded off the main
// thread, shown (ready) or handed to the other preview (fallback), edited,
// reverted, reloaded and saved.
//
// Contract:
// - canPreview is the one test of whether a file is shown with the text
//   preview: a text candidate whose present version has not failed to load
//   as text before (BinaryFileCache).
// - load reads on the work pool and always applies its answer (a load is
//   never cancelled); a model destroyed meanwhile drops it. It never goes
//   back to loading, so a reload keeps the text shown until the new one is
//   there. A file that fails is remembered as failed at its modification
//   time and the model falls back.
// - A cut file, or one the user may not write, is read-only.
// - checkExternalChange reloads, on a later turn, a file with no edits whose
//   time moved by more than 0.5 s; a change under edits surfaces when saving.
// - The edits are the editor view's changes since showText put the text
//   in, applied to the text as loaded: a character the view shows in
//   another form (a no-break space, a line or paragraph separator) stays
//   as it was wherever the user did not type.
// - Every change is one more edit generation. A save marks the model
//   unedited only when no change came while it was written; else the later
//   changes stay edits, for the next save or the one on leaving. Saves are
//   written one after another, each compared with what the last one left.
// - save writes only with edits, not read-only, with content and an editor
//   text view showing the text. Its answer is true when the file itself
//   was written; what the file could not keep is a notice. A
//   conflict asks the user (showConflict) unless leaving, when the edits go
//   to a side copy, "name (edits).ext" or the first free "(edits N)", made
//   without ever replacing an entry. The file I/O of save runs on the work
//   pool; saveLeavingNow does the same work at once, for the moment the
//   program quits and no later turn comes.
// - Notices (6 s) go to `app` when there is one.
// - `changed` tells of every change of the observed fields; content
//   assignments always tell.
// Main thread.
class TextEditorModel : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, ready, fallback };

    static constexpr double kExternalChangeSeconds = 0.5;

    static bool canPreview(const FileItem& item);
    // The side-copy URL for `url` (blocking: looks at the folder).
    static QUrl editsCopyURL(const QUrl& url);

    explicit TextEditorModel(QObject* parent = nullptr);

    Phase phase() const { return phase_; }
    const std::optional<TextFileContent>& content() const { return content_; }
    bool isEdited() const { return isEdited_; }
    bool readOnly() const { return readOnly_; }
    SyntaxLanguage language() const { return language_; }
    qint64 resetToken() const { return resetToken_; }
    bool showConflict() const { return showConflict_; }
    const QUrl& url() const { return url_; }

    // The view whose changes are the edits; none to stop hearing of them.
    void setTextView(QPlainTextEdit* view);
    QPlainTextEdit* textView() const { return textView_; }
    void setApp(AppState* app);
    // Puts the content's text into the view, with its edits counted from here.
    void showText();

    // Marks the model edited (or not) without a change of the text.
    void setEdited(bool edited);
    // The conflict question was answered.
    void setShowConflict(bool show);

    QCoro::Task<> load(QUrl url);
    QCoro::Task<> reload();
    void checkExternalChange(const QDateTime& modified);
    void revert();
    QCoro::Task<bool> save(bool overwrite, bool leaving);
    bool saveLeavingNow();

Q_SIGNALS:
    void changed();
    // A save has answered; the next one waiting may write.
    void saveAnswered();

private:
    struct Written;
    std::optional<Written> prepareSave(bool overwrite, bool leaving) const;
    bool finishSave(const Written& written);
    void setPhase(Phase phase);
    void post(const QString& title, const QString& text, bool failed);
    void takeChange(int position, int removed, int added);

    Phase phase_ = Phase::loading;
    std::optional<TextFileContent> content_;
    bool isEdited_ = false;
    bool readOnly_ = false;
    SyntaxLanguage language_ = SyntaxLanguage::plain;
    qint64 resetToken_ = 0;
    bool showConflict_ = false;
    QUrl url_ = QUrl::fromLocalFile(QStringLiteral("/"));
    QPointer<QPlainTextEdit> textView_;
    QMetaObject::Connection documentWatch_;
    // The text with the edits, as the view shows it but in the file's own
    // characters; valid while `tracking_`.
    QString editedText_;
    bool tracking_ = false;
    quint64 editGeneration_ = 0;
    bool writing_ = false;
    // A save that ends after the state is gone (a test's fixture taken
    // down under it) tells no one.
    QPointer<AppState> app_;
};

} // namespace tarnwick
