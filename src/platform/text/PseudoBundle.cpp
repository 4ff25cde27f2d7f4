/*
 * Looks texts up in an ordered list of translators and brackets the answers. installTranslations
 * loads the program's and Qt's translations, leaves out one that fails to load, and then either
 * hands the list to a single bundle or installs each translator by itself. A shared atomic
 * pointer, set by install and cleared by the destructor, is what isActive reads.
 */
#include "platform/text/PseudoBundle.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include <atomic>

namespace tarnwick {
namespace {

constexpr QChar kOpeningMark(0x27E6);
constexpr QChar kClosingMark(0x27E7);

std::atomic<const PseudoBundle*> activeBundle{nullptr};

bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

PseudoBundle::PseudoBundle(std::vector<std::unique_ptr<QTranslator>> translations)
    : translations_(std::move(translations))
{
}

PseudoBundle::~PseudoBundle()
{
    // The exchange clears the pointer only if it still names this bundle, so destroying another
    // one leaves the active bundle in force. It needs a local variable because a failed exchange
    // writes the current value into it.
    const PseudoBundle* self = this;
    activeBundle.compare_exchange_strong(self, nullptr);
}

void PseudoBundle::install()
{
    QCoreApplication::installTranslator(this);
    activeBundle.store(this);
}

bool PseudoBundle::isActive() { return activeBundle.load() != nullptr; }

QString PseudoBundle::marked(const QString& text)
{
    // An empty text counts as blank, since all_of holds for no characters.
    if (isBlank(text) || text.startsWith(kOpeningMark))
        return text;
    return kOpeningMark + text + kClosingMark;
}

QString PseudoBundle::translate(const char* context, const char* sourceText,
                                const char* disambiguation, int n) const
{
    QString result;
    // The first non-empty answer wins, so the program's translation, loaded first, goes before
    // Qt's.
    for (const auto& translation : translations_) {
        result = translation->translate(context, sourceText, disambiguation, n);
        if (!result.isEmpty())
            break;
    }
    if (result.isEmpty())
        result = QString::fromUtf8(sourceText);
    if (sourceText == nullptr || *sourceText == '\0')
        return result;
    return marked(result);
}

void installTranslations(bool pseudoLanguage, const QString& programTranslations)
{
    std::vector<std::unique_ptr<QTranslator>> translations;
    auto programTranslation = std::make_unique<QTranslator>();
    if (programTranslation->load(QLocale(), QStringLiteral("tarnwick"), QStringLiteral("_"), programTranslations))
        translations.push_back(std::move(programTranslation));
    auto qtTranslation = std::make_unique<QTranslator>();
    if (qtTranslation->load(QLocale(), QStringLiteral("qt"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        translations.push_back(std::move(qtTranslation));

    // The translators live as long as the application.
    if (pseudoLanguage) {
        auto* bundle = new PseudoBundle(std::move(translations));
        bundle->setParent(QCoreApplication::instance());
        bundle->install();
        return;
    }
    for (auto& translation : translations) {
        // The application becomes the owner before release() gives up the pointer.
        translation->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(translation.release());
    }
}

} // namespace tarnwick
