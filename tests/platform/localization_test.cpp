#include "platform/localization.h"
#include "platform/testing/recordinglocalizer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QXmlStreamReader>

#include <map>
#include <set>

#include "support/testsupport.h"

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
    QString source;
    testsupport::walkTranslations(xml, [&](const QString& context) {
        if (xml.name() == u"source")
            source = xml.readElementText();
        else if (xml.name() == u"translation" && context == QLatin1String(Localizer::kContext))
            out.emplace_back(source, xml.readElementText());
    });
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

namespace {

// A C++ string literal's text: the escapes the program's keys use decoded.
QString literalText(const QString& quoted)
{
    QString out;
    for (qsizetype i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted[i];
        if (c != QLatin1Char('\\') || i + 1 >= quoted.size()) {
            out += c;
            continue;
        }
        const QChar e = quoted[++i];
        if (e == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (e == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (e == QLatin1Char('u') && i + 4 < quoted.size()) {
            out += QChar(char16_t(quoted.mid(i + 1, 4).toUShort(nullptr, 16)));
            i += 4;
        } else
            out += e; // \" \\ \'
    }
    return out;
}

struct LookedUp {
    QString key;
    QString table; // empty: the main table
    QString where;
};

// Every text the program's code looks up with a literal key: the localizing helpers
// (loc, text, tableText) and the localizer's own text() and textInTable().
std::vector<LookedUp> keysTheCodeLooksUp()
{
    std::vector<LookedUp> found;
    // A call: a bare helper, or text() on something that is a localizer by its name.
    static const QRegularExpression call(QString::fromUtf8(
        R"re((?<![\w.>])(loc|text|tableText)\s*\(|\b(?:localizer|m_localizer|l|texts|german|english)\s*(?:->|\.)\s*(text|textInTable)\s*\()re"));
    static const QRegularExpression literal(QString::fromUtf8(
        R"re(\G\s*(?:"(WyUpdateChecker)"\s*,\s*)?(?:QStringLiteral|QString::fromUtf8|QString::fromLatin1|QLatin1String|QString)?\s*\(?\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)?\s*[),])re"));
    static const QRegularExpression lineComment(QString::fromUtf8(R"re((^|\s)//[^\n]*)re"), QRegularExpression::MultilineOption);
    static const QRegularExpression piece(QString::fromUtf8(R"re("((?:[^"\\]|\\.)*)")re"));
    const QString root = QStringLiteral(SELVANO_SOURCE_DIR);
    for (const QString& folder : {QStringLiteral("/src"), QStringLiteral("/app")}) {
        QDirIterator it(root + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QLatin1String("/platform/testing/")))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            // Comments go (their examples are no lookups); a "//" inside a text (an address) stays.
            QString code = QString::fromUtf8(file.readAll());
            code.replace(lineComment, QStringLiteral("\\1"));
            // Files whose own text() helper reads a record or a setting rather than a translation.
            const bool textReadsData = path.endsWith(QLatin1String("/model/recordclasses.cpp")) ||
                                       path.endsWith(QLatin1String("/ledgers/ledgeroutput.cpp"));
            for (auto m = call.globalMatch(code); m.hasNext();) {
                const auto c = m.next();
                if (textReadsData && c.captured(1) == QLatin1String("text"))
                    continue;
                const auto arg = literal.match(code, c.capturedEnd());
                if (!arg.hasMatch())
                    continue; // a key made at run time
                QString key;
                for (auto p = piece.globalMatch(arg.captured(2)); p.hasNext();)
                    key += literalText(p.next().captured(1));
                const bool table = c.captured(1) == QLatin1String("tableText") || !arg.captured(1).isEmpty();
                found.push_back({key, table ? QStringLiteral("WyUpdateChecker") : QString(),
                                 path.mid(root.size() + 1) + QLatin1Char(':') +
                                     QString::number(code.left(c.capturedStart()).count(QLatin1Char('\n')) + 1)});
            }
        }
    }
    return found;
}

} // namespace

TEST(Localizer, EveryTextTheCodeLooksUpHasItsGermanText)
{
    // Shown as they stand, not looked up in a German session (or empty).
    const QSet<QString> asTheyStand = {QString()};
    const auto german = testsupport::germanKeysByContext();
    const auto keys = keysTheCodeLooksUp();
    ASSERT_GT(keys.size(), 500u) << "the walk over the code found too few lookups";
    std::set<std::string> missing;
    for (const LookedUp& k : keys) {
        const QString context = k.table.isEmpty() ? QString::fromLatin1(Localizer::kContext) : k.table;
        const auto entries = german.find(context);
        if (asTheyStand.contains(k.key) || (entries != german.end() && entries->second.contains(k.key)))
            continue;
        missing.insert((k.where + QStringLiteral(": ") + k.key).toStdString());
    }
    for (const std::string& m : missing)
        ADD_FAILURE() << "no German text for " << m;
}

TEST(Localizer, TheGermanTextsSayDu)
{
    // The formal address, where it cannot be "they" or "it": inside a sentence, or as the
    // opening of a sentence that can only speak to the user.
    static const QRegularExpression formal(QString::fromUtf8(
        R"re((?<![.!?:]\s)(?<![.!?]\s\s)(?<!^)\b(Sie|Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres|Ihnen)\b|\bIhnen\b|(?:^|[.!?]\s+)(Sie (sind|haben|können|müssen|möchten|sollten))\b)re"
        // A sentence that opens with "Ihre ..." reads as the formal address even where it means "its".
        R"re(|(?:^|[.!?]\s+)(Ihr|Ihre|Ihren|Ihrem|Ihrer|Ihres)\b)re"));
    const QDir folder(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations"));
    for (const QString& name : folder.entryList({QStringLiteral("*_de.ts")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"translation")
                continue;
            const QString text = xml.readElementText();
            EXPECT_FALSE(formal.match(text).hasMatch()) << name.toStdString() << ": " << text.toStdString();
        }
    }
}

// The program calls itself Selvano in its texts, in both languages. "brevalo" stands only in
// file and folder names, in the English texts kept word for word as the older program wrote
// them, and in German in the few names below that are not the program's.
TEST(Localizer, TheProgramCallsItselfSelvano)
{
    // What a German text may still call "brevalo": the database format, the folder made on
    // the desktop, and the menu commands of other programs.
    static const QStringList germanNamesNotTheProgram = {
        QStringLiteral("brevalo Datenbank"),
        QString::fromUtf8("„brevalo Annual Reports“"),
        QString::fromUtf8("„Send to brevalo“"),
        QString::fromUtf8("„Send Invoices To brevalo 2014“"),
    };
    static const QSet<QString> keptWordForWord = {
        QStringLiteral("Export brevalo Client"),
        QStringLiteral("Import brevalo Client"),
        QStringLiteral("Export brevalo Database"),
        QStringLiteral("Import brevalo Database"),
        QStringLiteral("Migrate brevalo Database"),
        QStringLiteral("You are about to replace your brevalo database. Any existing data will be overwritten. Do you "
                       "really want to import the database?"),
        QStringLiteral("You are about to replace your brevalo chart of accounts. Any existing accounts will be "
                       "overwritten. This may also have an effect on your reports. Do you really want to import the chart "
                       "of accounts?"),
        QStringLiteral("The import from Bill works without having to move files all over the place. All you have to do "
                       "is use the menu command 'Send Invoices To brevalo 2014' in Bill and select the appropriate time "
                       "period."),
        QStringLiteral("How do you want brevalo to handle the GrandTotal data?"),
        QStringLiteral("Should brevalo create just one single entry for each invoice or do you want brevalo to create "
                       "individual entries for every single item on your invoices?"),
        QStringLiteral("This is the first time you 'drop' an entry into another tab. You need to know that by design "
                       "brevalo does not delete the old one in order to avoid 'lost' entries. You may have to do this by "
                       "hand. This also applies to possible corresponding ledger entries. Please keep this in mind."),
        QStringLiteral("The import from GrandTotal works without having to move files all over the place. All you have "
                       "to do is use the menu command 'Send to brevalo' in GrandTotal and select the appropriate time "
                       "period."),
        QStringLiteral("You need to setup brevalo properly first in order to make use of the GrandTotal import."),
        QStringLiteral("You need to setup brevalo properly first in order to make use of the Bill import."),
        QStringLiteral("In order to keep the integrity of the database, please make use of the \"File\" menu commands "
                       "to import brevalo data."),
        QStringLiteral("Do you want to use the numbers brevalo has computed or do you want to enter your own?"),
        QStringLiteral("Use brevalo's Numbers"),
        QStringLiteral("brevalo has created a folder named \"brevalo Annual Reports\" on your Desktop containing all "
                       "relevant files to happify your tax professional."),
    };
    // The name, not a file's or folder's ("brevalo.kxdb4", "brevalo_Backup_1.zip", ".../brevalo/").
    static const QRegularExpression name(QStringLiteral("(?<![/.\\w])brevalo(?![._/]\\w|\\w)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QDir folder(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations"));
    QSet<QString> kept;
    for (const QString& file : folder.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        const bool german = file.endsWith(QLatin1String("_de.ts"));
        for (const auto& [source, translation] : messagesOf(file)) {
            const bool sourceNames = name.match(source).hasMatch();
            if (sourceNames) {
                EXPECT_TRUE(keptWordForWord.contains(source)) << file.toStdString() << ": " << source.toStdString();
                kept.insert(source);
            }
            if (german) {
                QString rest = translation;
                for (const QString& allowed : germanNamesNotTheProgram)
                    rest.remove(allowed);
                EXPECT_FALSE(name.match(rest).hasMatch())
                    << file.toStdString() << ": " << source.toStdString() << " -> " << translation.toStdString();
            } else if (!sourceNames || !keptWordForWord.contains(source)) {
                EXPECT_FALSE(name.match(translation).hasMatch())
                    << file.toStdString() << ": " << source.toStdString() << " -> " << translation.toStdString();
            }
        }
    }
    for (const QString& text : keptWordForWord)
        EXPECT_TRUE(kept.contains(text)) << "no longer a text: " << text.toStdString();
}

// A German command that asks for more before it acts ends in a blank and "…", as
// "Berichte …" does; the menus and buttons of one window then read alike.
TEST(Localizer, TheGermanEllipsisStandsAfterABlank)
{
    const QDir folder(QStringLiteral(SELVANO_SOURCE_RESOURCES "/translations"));
    for (const QString& file : folder.entryList({QStringLiteral("*_de.ts")}, QDir::Files))
        for (const auto& [source, translation] : messagesOf(file)) {
            const qsizetype at = translation.lastIndexOf(QChar(0x2026));
            if (at > 0 && at == translation.size() - 1) {
                EXPECT_EQ(translation.at(at - 1), QLatin1Char(' '))
                    << file.toStdString() << ": " << translation.toStdString();
            }
            EXPECT_FALSE(translation.endsWith(QLatin1String("..."))) << file.toStdString() << ": " << translation.toStdString();
        }
}
