#include "platform/localization.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

#include <map>

using namespace selvano;

namespace {

// The (source, translation) pairs of a .ts file of the resources.
std::vector<std::pair<QString, QString>> messagesOf(const QString& fileName)
{
    std::vector<std::pair<QString, QString>> out;
    QFile file(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText();
        else if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation" && context == QLatin1String(Localizer::kContext))
            out.emplace_back(source, xml.readElementText());
    }
    EXPECT_FALSE(xml.hasError()) << fileName.toStdString() << ": " << xml.errorString().toStdString();
    return out;
}

} // namespace

TEST(Localizer, EnglishPassesKeysThroughAndTranslatesTheOthers)
{
    Localizer en(Localizer::Language::English);
    EXPECT_TRUE(en.hasTranslations());
    EXPECT_EQ(en.language(), Localizer::Language::English);
    EXPECT_EQ(en.text("Error!"), QStringLiteral("Error!"));
    EXPECT_EQ(en.text("No, it's always someone else's fault"), QStringLiteral("No, it's always someone else's fault"));
    EXPECT_EQ(en.text("Warnung!"), QStringLiteral("Warning!"));
    EXPECT_TRUE(en.text(kDisclaimerMessageKey).startsWith("Thank you"));
    EXPECT_EQ(en.text("Some text nobody translated"), QStringLiteral("Some text nobody translated"));
}

TEST(Localizer, GermanTranslatesAndKeepsUnknownKeys)
{
    Localizer de(Localizer::Language::German);
    EXPECT_TRUE(de.hasTranslations());
    struct Case {
        const char* key;
        const char* german;
    } cases[] = {
        {"Error!", "Fehler!"},
        {"ERROR!", "FEHLER!"},
        {"Delete", "Löschen"},
        {"Cancel", "Abbrechen"},
        {"OK", "OK"},
        {"No, it's always someone else's fault", "Nein, schuld sind immer die anderen"},
        {"Warnung!", "Warnung!"},
        {"error!", "error!"}, // keys are exact
        {"Unknown key", "Unknown key"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(de.text(QString::fromUtf8(c.key)), QString::fromUtf8(c.german)) << c.key;
    EXPECT_TRUE(de.text(kDisclaimerMessageKey).contains(QStringLiteral("Steuerberater")));
}

TEST(Localizer, EveryEntryOfTheTranslationFilesIsCompiledIn)
{
    // Every area's file pair; a key found in two files of a language must not
    // differ, or the first file loaded would hide the other's text.
    const QDir folder(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations"));
    const QStringList names = folder.entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    EXPECT_TRUE(names.contains(QStringLiteral("selvano_de.ts")));
    EXPECT_TRUE(names.contains(QStringLiteral("selvano_en.ts")));
    std::map<std::pair<QString, bool>, QString> home; // (key, German) -> the file that has it
    for (const QString& name : names) {
        for (const auto& message : messagesOf(name)) {
            const auto [at, added] = home.try_emplace({message.first, name.endsWith(QLatin1String("_de.ts"))}, name);
            EXPECT_TRUE(added) << message.first.toStdString() << " is in " << at->second.toStdString() << " and "
                               << name.toStdString() << ": a key lives in one file";
        }
    }
    for (const QString& name : names) {
        ASSERT_TRUE(name.endsWith(QLatin1String("_de.ts")) || name.endsWith(QLatin1String("_en.ts"))) << name.toStdString();
        const auto language = name.endsWith(QLatin1String("_de.ts")) ? Localizer::Language::German : Localizer::Language::English;
        const std::string file = name.toStdString();
        const auto messages = messagesOf(name);
        EXPECT_FALSE(messages.empty()) << file;
        Localizer localizer(language);
        for (const auto& [source, translation] : messages) {
            EXPECT_FALSE(translation.isEmpty()) << file << ": " << source.toStdString();
            EXPECT_EQ(localizer.text(source), translation) << file << ": " << source.toStdString();
        }
    }
}

TEST(RecordingLocalizer, RecordsKeysAndMarksLookedUpTexts)
{
    RecordingLocalizer marking(true);
    EXPECT_EQ(marking.text("Error!"), QStringLiteral("«Error!»"));
    RecordingLocalizer plain;
    EXPECT_EQ(plain.text("Warnung!"), QStringLiteral("Warnung!"));
    EXPECT_EQ(marking.keys(), QStringList{"Error!"});
}

TEST(QtTranslations, QtsOwnDialogsSpeakGerman)
{
    // Qt's standard buttons and dialogs (print, file and colour panels) take their texts from qtbase_de.qm.
    EXPECT_FALSE(installQtTranslations(QLocale(QStringLiteral("en_US"))));
    const QString before = QCoreApplication::translate("QPlatformTheme", "Cancel");
    ASSERT_TRUE(installQtTranslations(QLocale(QStringLiteral("de_DE"))));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_NE(before, QStringLiteral("Abbrechen"));
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>())
        QCoreApplication::removeTranslator(t);
}
