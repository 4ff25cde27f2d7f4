#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SemanticEncoder;
class VisualIndex;

// The figures the visual search views show of the index: the indexed
// folders and files (the roots, oldest first, and their count) and how far
// the image-text model has got (whether it is ready, the files it has not
// described yet, whether the base model that finds parts of pictures is
// there and how many files have their parts).
//
// Contract: main thread. Both refreshes read on the work pool, never on
// the main thread; each start raises its own generation and an answer is
// applied only while its generation is still the newest, so an older read
// that ends late never overwrites a newer one. `rootsChanged` and
// `semanticChanged` follow each applied answer, changed or not. Until the
// first answer the figures are empty (no roots, 0 files, not ready).
class IndexFigures : public QObject {
    Q_OBJECT
public:
    struct Roots {
        QList<QUrl> roots;
        qint64 count = 0;
        // Why the index cannot be used, or what it says once of its
        // opening (a damaged file kept aside).
        std::optional<QString> notice;
        friend bool operator==(const Roots&, const Roots&) = default;
    };
    struct Semantic {
        bool ready = false;
        qint64 pending = 0;
        bool partsModel = false;
        qint64 partsReady = 0;
        friend bool operator==(const Semantic&, const Semantic&) = default;
    };
    // What the figures are read from; the defaults are the program's own.
    struct Services {
        // None: the shared index.
        VisualIndex* index = nullptr;
        // Blocking: the chosen model's encoder with everything loaded, or
        // none when it cannot run, is not installed or does not load.
        std::function<std::shared_ptr<SemanticEncoder>()> ready;
        // Blocking: the base model's encoder, or none.
        std::function<std::shared_ptr<SemanticEncoder>()> base;
    };

    explicit IndexFigures(QObject* parent = nullptr);
    explicit IndexFigures(Services services, QObject* parent = nullptr);

    const QList<QUrl>& roots() const { return roots_.roots; }
    qint64 count() const { return roots_.count; }
    const std::optional<QString>& notice() const { return roots_.notice; }
    const Semantic& semantic() const { return semantic_; }

    void refreshRoots();
    void refreshSemantic();

    // The reads themselves, blocking: worker threads only.
    static Roots readRoots(VisualIndex& index);
    static Semantic readSemantic(VisualIndex& index, const Services& services);

Q_SIGNALS:
    void rootsChanged();
    void semanticChanged();

private:
    VisualIndex& index() const;

    Services services_;
    Roots roots_;
    Semantic semantic_;
    quint64 rootsGeneration_ = 0;
    quint64 semanticGeneration_ = 0;
};

} // namespace tarnwick
