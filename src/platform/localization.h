#pragma once
// The texts the program shows, looked up by key.
//
// A key is the text as the program's own code writes it: mostly the English
// text ("You need to create a tab first."), for toolbar labels and some
// messages the German text ("Warnung!"). Keys are kept verbatim, spelling
// slips included, because they are the lookup keys. A key without a
// translation shows as it stands, so an English key needs no English entry.
// A few long texts use a short name as key (kDisclaimerMessageKey); both
// languages have an entry for those.
//
// Adding a text:
//  1. Use the key in code: localizer.text(QStringLiteral("Some text.")).
//  2. Add a <message> to the context "Selvano" of the German file of its area,
//     resources/translations/AREA_de.ts (selvano_de.ts for the foundation,
//     one file pair per feature area), with the key as <source> and the German
//     text as <translation>. A key lives in one file only.
//  3. When the English text differs from the key (a German key, a short-name
//     key), add the same <message> with the English text to AREA_en.ts.
//  A feature with a string table of its own (the update checker's
//  "WyUpdateChecker") keeps those keys in a <context> of that name in its area's
//  files and looks them up with textInTable(table, key).
//  4. Rebuild: lrelease turns the .ts files into .qm files, embedded in the
//     program under ":/i18n/". Do not run lupdate on these files: there are no
//     tr() calls for it to find, and it would mark every entry obsolete.
#include <QString>

#include <memory>
#include <vector>

class QLocale;
class QTranslator;

namespace selvano {

// The key of the disclaimer shown on the first start.
inline const char kDisclaimerMessageKey[] = "DisclaimerMessage";

class Localizer {
public:
    enum class Language { English, German };

    // German when the system locale's language is German, English otherwise.
    static Language systemLanguage();
    // The translation context of every key in the .ts files.
    static constexpr const char* kContext = "Selvano";

    Localizer();                            // the system language
    explicit Localizer(Language language);  // a chosen language (tests, a setting)
    virtual ~Localizer();
    Localizer(const Localizer&) = delete;
    Localizer& operator=(const Localizer&) = delete;

    Language language() const { return m_language; }
    // Whether the translations of the language could be loaded.
    bool hasTranslations() const { return m_loaded; }

    // The text for the key in the current language; the key itself when there is none.
    virtual QString text(const QString& key) const;
    // The text for the key in the named string table (a context of the .ts
    // files other than kContext); the key itself when there is none.
    virtual QString textInTable(const char* table, const QString& key) const;

private:
    Language m_language;
    std::vector<std::unique_ptr<QTranslator>> m_translators; // one per area file
    bool m_loaded = false;
};

// Installs Qt's own translations for the locale (qtbase_de.qm from Debian's
// qt6-translations-l10n), so Qt's dialogs and standard buttons speak the
// user's language. False when none were found; English then stays.
bool installQtTranslations(const QLocale& locale);

} // namespace selvano
