#pragma once

#include "ui/videopeek/PeekWebView.h"

#include <QList>
#include <QWidget>

#include <deque>

namespace tarnwick::test {

// A player that loads nothing: it commits to each file at once (unless
// told not to), answers each probe with the next queued answer ("wait"
// when none is queued) and records what it was asked.
class FakePeekWeb : public PeekWebView {
public:
    explicit FakePeekWeb(QWidget* parent) : view_(new QWidget(parent)) {}

    QWidget& widget() override { return *view_; }
    void loadFile(const QUrl& url) override
    {
        loads.append(url);
        current = commits ? url : QUrl();
    }
    void loadBlank() override
    {
        ++blanks;
        current.clear();
    }
    QUrl currentURL() const override { return current; }
    void probe(std::function<void(std::optional<PeekProbeAnswer>)> answer) override
    {
        ++probes;
        if (answers.empty()) {
            answer(PeekProbeAnswer{QStringLiteral("wait"), {}, {}});
            return;
        }
        const std::optional<PeekProbeAnswer> next = answers.front();
        answers.pop_front();
        answer(next);
    }
    void pause() override { ++pauses; }

    QList<QUrl> loads;
    QUrl current;
    bool commits = true;
    int blanks = 0;
    int probes = 0;
    int pauses = 0;
    std::deque<std::optional<PeekProbeAnswer>> answers;

private:
    QWidget* view_;  // the panel's child, gone with it
};

} // namespace tarnwick::test
