#pragma once

#include <QWidget>

namespace tarnwick {

class CompressionJob;
class ThemeText;

// What a finished run came to, in one row (centred, 6 apart): the totals
// before and after over all the job's copies with the saving in whole
// percent ("4 MB → 1 MB (−75%)", only when the total before is 1 byte or
// more), how many copies missed the target ("1 could not reach the
// target"), and how many files failed ("2 failed"), each after its symbol
// and shown only when it has something to say. The deck's form rounds the
// saving and writes dim beside the coloured symbols; the sheet's truncates
// it (its rows round) and writes each label in its symbol's colour: the
// accent, the warning and the danger colour. Main thread.
class CompressResultsSummary : public QWidget {
    Q_OBJECT
public:
    enum class Look { deck, sheet };

    explicit CompressResultsSummary(Look look = Look::deck, QWidget* parent = nullptr);

    // Shows the job's outcomes and failures as they are now.
    void follow(const CompressionJob& job);

    ThemeText& totals() const { return *totals_; }
    ThemeText& missed() const { return *missed_; }
    ThemeText& failed() const { return *failed_; }

private:
    Look look_;
    QWidget* totalsRow_;
    QWidget* missedRow_;
    QWidget* failedRow_;
    ThemeText* totals_;
    ThemeText* missed_;
    ThemeText* failed_;
};

} // namespace tarnwick
