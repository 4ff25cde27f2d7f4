#pragma once

#include "core/jobs/CancelFlag.h"
#include "files/compare/FileDiff.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

// The state behind the compare-files sheet and its tool page, without
// widgets: two fixed files, one byte comparison at a time, its report or
// its failure, and every text both views show of them.
//
// Contract:
// - `running` is true from creation, so a view shows its comparing state
//   before the first run starts.
// - `run` puts in a new flag, sets running and clears the error (the report
//   stays), and compares on the work pool with at most kMaxSamples samples.
//   The outcome is taken on the main thread only while that run's own flag
//   is down: a report replaces the report, a failure sets the error to the
//   failure's sentence. A stopped run sets "Stopped before the end." and
//   never touches the report; every run ends with running off.
// - `stop` raises the flag of the run under way; so does destroying the
//   model, so a closed sheet stops reading two large files at once.
// Main thread.
class CompareFilesModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxSamples = 8;

    enum class Phase { comparing, failed, different, identical };
    // The tool page's status card.
    struct Status {
        enum class Kind { failed, comparing, different, identical };
        Kind kind = Kind::comparing;
        QString title;
        QStringList lines;
        friend bool operator==(const Status&, const Status&) = default;
    };

    CompareFilesModel(QUrl left, QUrl right, QObject* parent = nullptr);
    ~CompareFilesModel() override;

    const QUrl& left() const { return left_; }
    const QUrl& right() const { return right_; }
    bool running() const { return running_; }
    const std::optional<FileDiff::Report>& report() const { return report_; }
    const std::optional<QString>& error() const { return error_; }

    void run();
    void stop();

    // Equal sizes and no differing byte.
    static bool identical(const FileDiff::Report& report);

    // The head's word: COMPARING, FAILED, DIFFERENT, IDENTICAL; none before
    // anything is known.
    std::optional<Phase> phase() const;
    static QString phaseWord(Phase phase);
    Status status() const;
    // "Comparing…" while running, else what to check or what is promised.
    QString footerHint() const;
    // "8 shown": the number of samples.
    QString badgeText() const;
    // "Only the first 8 differences are shown." once the limit is reached.
    std::optional<QString> footnote() const;
    // The sheet's note below the summary: the sizes differ and the shared
    // part does not.
    std::optional<QString> sharedPartNote() const;

    // "0000001A": at least eight upper-case hexadecimal digits.
    static QString offsetText(qint64 offset);
    // "4A 6F 7E": two digits per byte, one space between.
    static QString hexLine(QByteArrayView bytes);

Q_SIGNALS:
    void changed();

private:
    struct Outcome {
        std::optional<FileDiff::Report> report;
        std::optional<QString> error;
    };
    void take(const std::shared_ptr<CancelFlag>& flag, Outcome outcome);

    QUrl left_;
    QUrl right_;
    bool running_ = true;
    std::optional<FileDiff::Report> report_;
    std::optional<QString> error_;
    std::shared_ptr<CancelFlag> flag_ = std::make_shared<CancelFlag>();
};

} // namespace tarnwick
