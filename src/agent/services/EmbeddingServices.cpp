#include "agent/services/EmbeddingServices.h"

#include "platform/threads/OnWorkPool.h"

namespace tarnwick::Agent {
namespace {

using Vector = std::optional<std::vector<float>>;

QCoro::Task<Vector> vectorOf(std::shared_ptr<EmbeddingCache> cache, QUrl file)
{
    // GCC 12 destroys a temporary inside a co_await operand twice: the work
    // is a local first.
    const auto look = [cache, file] { return cache->vector(file); };
    co_return co_await onWorkPool(look);
}

// Free coroutines, not coroutine lambdas: a lambda's captures would go
// with the service's copy while the call is still suspended.
QCoro::Task<std::optional<QList<float>>> embedding(std::shared_ptr<EmbeddingCache> cache, QUrl file)
{
    const Vector vector = co_await vectorOf(cache, file);
    if (!vector)
        co_return std::nullopt;
    co_return QList<float>(vector->begin(), vector->end());
}

QCoro::Task<std::optional<float>> likeness(std::shared_ptr<EmbeddingCache> cache, QUrl first, QUrl second)
{
    const Vector one = co_await vectorOf(cache, first);
    if (!one)
        co_return std::nullopt;
    const Vector other = co_await vectorOf(cache, second);
    if (!other || other->size() != one->size())
        co_return std::nullopt;
    float sum = 0;
    for (std::size_t index = 0; index < one->size(); ++index)
        sum += (*one)[index] * (*other)[index];
    co_return sum;
}

} // namespace

void addEmbeddingServices(Tools& tools, std::shared_ptr<EmbeddingCache> cache)
{
    tools.embedder = [cache](QUrl file) { return embedding(cache, std::move(file)); };
    tools.looks = [cache](QUrl first, QUrl second) { return likeness(cache, std::move(first), std::move(second)); };
}

} // namespace tarnwick::Agent
