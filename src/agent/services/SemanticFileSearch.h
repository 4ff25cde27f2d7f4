#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace tarnwick {
class SemanticEncoder;
class VisualIndex;
} // namespace tarnwick

namespace tarnwick::Agent {

// The loaded image-text encoder; none without a usable model.
using EncoderSource = std::function<std::shared_ptr<SemanticEncoder>()>;

// The shared encoder made available (SemanticMatch::availableEncoder).
EncoderSource availableEncoderSource();

// The indexed files a description finds, best first, at most `limit`: the
// visual query's matches (VisualQuery, parsed at `now`) scoring 0.5 or more
// in its order, given the phrase's nearest vectors by the model when there
// is one (without, the query's other criteria and the default model's
// calibration), then the files whose names hold every word of three
// characters or more of the description, by path. A blank description finds
// every indexed file, however many. Never fails: what is missing only
// narrows the answer. Blocking (the index, the encoder): a worker thread.
QList<QUrl> searchFiles(const QString& description, VisualIndex& index, qsizetype limit,
                        const EncoderSource& encoder = availableEncoderSource(),
                        const QDateTime& now = QDateTime::currentDateTime());

} // namespace tarnwick::Agent
