#include "platform/localization.h"

#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace selvano {

Localizer::Language Localizer::systemLanguage()
{
    return QLocale::system().language() == QLocale::German ? Language::German : Language::English;
}

Localizer::Localizer() : Localizer(systemLanguage()) {}

Localizer::Localizer(Language language) : m_language(language), m_translator(std::make_unique<QTranslator>())
{
    const QString file = language == Language::German ? QStringLiteral(":/i18n/selvano_de.qm")
                                                      : QStringLiteral(":/i18n/selvano_en.qm");
    m_loaded = m_translator->load(file);
    if (!m_loaded)
        qWarning().noquote() << "Translations not found:" << file;
}

Localizer::~Localizer() = default;

QString Localizer::text(const QString& key) const
{
    if (!m_loaded || key.isEmpty())
        return key;
    const QString translated = m_translator->translate(kContext, key.toUtf8().constData());
    return translated.isEmpty() ? key : translated;
}

} // namespace selvano
