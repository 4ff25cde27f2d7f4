#pragma once

#include <QTranslator>

#include <memory>
#include <vector>

namespace tarnwick {

// The pseudo-language: a translator that answers every lookup, the system's
// and Qt's own widgets' alike, with the real translation (or the key) between
// "⟦" and "⟧". It owns the real translators and answers in their place, so
// there is exactly one pair of marks whatever the order of installation.
//
// The pseudo-language is active while an installed PseudoBundle exists.
// The application installs one at start-up when the VLPseudoLanguage setting
// is on and keeps it until it quits.
class PseudoBundle : public QTranslator {
    Q_OBJECT
public:
    explicit PseudoBundle(std::vector<std::unique_ptr<QTranslator>> translations = {});
    ~PseudoBundle() override;

    // Installs this bundle into the application; only one can be active.
    void install();

    static bool isActive();

    // The text between the marks, unless it is blank or already marked.
    static QString marked(const QString& text);

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    std::vector<std::unique_ptr<QTranslator>> translations_;
};

// Loads the translations for the language of the default locale (Qt's own,
// and the program's "tarnwick_<language>.qm" from `programTranslations`) and
// installs them, wrapped in the pseudo-language when `pseudoLanguage` is
// set. Called once at start-up; the translators live as long as the application.
void installTranslations(bool pseudoLanguage, const QString& programTranslations);

} // namespace tarnwick
