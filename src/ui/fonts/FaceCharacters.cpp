#include "ui/fonts/FaceCharacters.h"

#include "fonts/library/FontLibrary.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QPointer>

namespace tarnwick {

FaceCharacters::FaceCharacters(FontLibrary& library, int limit, QObject* parent) : QObject(parent), limit_(limit)
{
    connect(&library, &FontLibrary::familiesChanged, this, [this] {
        ++generation_;
        read_.clear();
        reading_.clear();
    });
}

const QStringList* FaceCharacters::find(const FontFace& face)
{
    const QString id = face.id();
    if (const auto found = read_.constFind(id); found != read_.cend())
        return &*found;
    if (reading_.contains(id))
        return nullptr;
    reading_.insert(id);
    answerOnMainThread(
        workPool(), [face, limit = limit_] { return FontLibrary::sampleCharacters(face, limit); },
        [self = QPointer<FaceCharacters>(this), id, generation = generation_](QStringList characters) {
            // A reading from before the latest scan may describe a file since changed.
            if (!self || generation != self->generation_)
                return;
            self->reading_.remove(id);
            self->read_.insert(id, std::move(characters));
            Q_EMIT self->loaded();
        });
    return nullptr;
}

} // namespace tarnwick
