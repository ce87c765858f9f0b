/*
 * Loads one language's compiled translation files into translators of its own and looks texts up
 * in them by key. The constructors fill that list once; text() goes through textInTable(), which
 * asks the translators in turn and falls back to the key. installQtTranslations() works apart from
 * this list and hands Qt's own texts to the application object.
 */
#include "platform/localization.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace selvano {

Localizer::Language Localizer::systemLanguage()
{
    return QLocale::system().language() == QLocale::German ? Language::German : Language::English;
}

Localizer::Localizer() : Localizer(systemLanguage()) {}

Localizer::Localizer(Language language) : m_language(language)
{
    // Every area's compiled file of the language: selvano_de.qm, export_de.qm, ...
    const QString suffix = language == Language::German ? QStringLiteral("_de.qm") : QStringLiteral("_en.qm");
    const QDir folder(QStringLiteral(":/i18n"));
    // Sorted by name, so a key found in two files takes its text from the same one in every run.
    for (const QString& name : folder.entryList({QLatin1Char('*') + suffix}, QDir::Files, QDir::Name)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(folder.filePath(name)))
            m_translators.push_back(std::move(translator));
        else
            qWarning().noquote() << "Translations not readable:" << name;
    }
    // One readable file is enough; keys found only in an unreadable one show as they stand.
    m_loaded = !m_translators.empty();
    if (!m_loaded)
        qWarning().noquote() << "Translations not found for" << suffix;
}

Localizer::~Localizer() = default;

QString Localizer::text(const QString& key) const
{
    return textInTable(kContext, key);
}

QString Localizer::textInTable(const char* table, const QString& key) const
{
    if (!m_loaded || key.isEmpty())
        return key;
    const QByteArray utf8 = key.toUtf8();
    for (const auto& translator : m_translators) {
        // An empty result means this file has no text for the key, so the next is asked.
        const QString translated = translator->translate(table, utf8.constData());
        if (!translated.isEmpty())
            return translated;
    }
    return key;
}

bool installQtTranslations(const QLocale& locale)
{
    // Qt's built-in texts are English already.
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    // One translator for the whole run, owned by the application object.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace selvano
