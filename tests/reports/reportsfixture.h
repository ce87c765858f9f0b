#pragma once
// Entries, tabs, label texts and a JournalController over scripted services
// for the tests of the annual reports.
#include "model/sharedcontrollers.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/testing/recordinglocalizer.h"
#include "platform/testing/recordingworkspace.h"
#include "reports/journalcontroller.h"
#include "reports/reportframe.h"
#include "vat/printpipeline.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPrinter>

#include <functional>
#include <memory>

#include "support/pdfprintpanel.h"
#include "support/servicesfixture.h"
#include "support/testsupport.h"

namespace reportsfixtures {

using namespace selvano;

inline QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
inline QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }

// Sets the program's locale for the lifetime of the guard.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale& locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~LocaleGuard() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

// The amounts of one entry as the entry arithmetic leaves them: gross and net,
// signed (expenses negative), with `unpaid` also in the open-item keys.
struct Amounts {
    int kind = 2; // 1 expense, 2 income
    float gross = 0.0f;
    float net = 0.0f;
    bool unpaid = false;
};

inline RecordPtr entry(const Amounts& a)
{
    auto e = Record::create(RecordType::Item);
    e->setValue(QStringLiteral("kind"), Value::int32(a.kind));
    const bool expense = a.kind == 1;
    e->setValue(expense ? QStringLiteral("expenseWith") : QStringLiteral("incomeWith"), Value::float32(a.gross));
    e->setValue(expense ? QStringLiteral("expenseWithout") : QStringLiteral("incomeWithout"), Value::float32(a.net));
    e->setValue(QStringLiteral("finalAmount"), Value::float32(a.gross));
    e->setValue(QStringLiteral("finalAmountWith"), Value::float32(a.gross));
    e->setValue(QStringLiteral("finalAmountWithout"), Value::float32(a.net));
    e->setValue(QStringLiteral("unpaidBool"), Value::boolean(a.unpaid));
    if (a.unpaid) {
        e->setValue(QStringLiteral("openWith"), Value::float32(a.gross));
        e->setValue(QStringLiteral("openWithout"), Value::float32(a.net));
    }
    return e;
}
inline RecordPtr income(float gross, float net, bool unpaid = false) { return entry({2, gross, net, unpaid}); }
inline RecordPtr expense(float gross, float net, bool unpaid = false) { return entry({1, gross, net, unpaid}); }

inline RecordPtr tab(const QString& title, const RecordList& entries)
{
    auto t = Record::create(RecordType::Thelist);
    t->setValue(QStringLiteral("title"), Value::string(title));
    t->mutableRecords(QStringLiteral("items")) = entries;
    return t;
}

// The report label texts the program installs on its first start.
inline Dict labelTexts()
{
    const auto texts = readPlistFile(QStringLiteral(SELVANO_SOURCE_RESOURCES "/defaultPrefsEnglish.plist"));
    return texts ? texts->toDict() : Dict();
}

// Settings in memory: the label texts, a company and the currency shown.
struct Settings {
    QHash<QString, Value> values;

    Settings()
    {
        for (const auto& [k, v] : labelTexts())
            values.insert(k, v);
        set("prefsCompany", Value::string(QStringLiteral("Muster GmbH")));
        set("prefsTaxID", Value::string(QStringLiteral("123/456/78901")));
        set("prefsCurrency", Value::string(QStringLiteral("EUR")));
        set("prefsPrintCurrency", Value::boolean(true));
    }
    void set(const char* key, const Value& v) { values.insert(QString::fromUtf8(key), v); }
    std::function<Value(const QString&)> reader() const
    {
        return [this](const QString& k) { return values.value(k); };
    }
};

// The two tabs of the examples: Januar with an income of 1,190.00 / 1,000.00
// and an expense of 59.50 / 50.00, Februar with an expense of 1,190.00 / 1,000.00.
inline RecordList exampleTabs()
{
    return {tab(QStringLiteral("Januar"), {income(1190.0f, 1000.0f), expense(-59.5f, -50.0f)}),
            tab(QStringLiteral("Februar"), {expense(-1190.0f, -1000.0f)})};
}

// The file of the test data folder, line breaks removed (they are there for
// the reader). With SELVANO_UPDATE_REFERENCES set, `actual` is written into
// the file first, broken into lines after every row and table.
inline QString referencePage(const QString& name, const QString& actual)
{
    const QString path = QStringLiteral(SELVANO_REPORTS_TESTDATA "/") + name;
    if (qEnvironmentVariableIsSet("SELVANO_UPDATE_REFERENCES")) {
        QString lines = actual;
        for (const char* tag : {"<tbody>", "</tr>", "</table>", "</font>"})
            lines.replace(QLatin1String(tag), QLatin1String(tag) + QLatin1Char('\n'));
        testsupport::writeFile(path, lines.toUtf8());
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("(missing reference file %1)").arg(name);
    return QString::fromUtf8(f.readAll()).remove(u'\n');
}

using testsupport::PdfPrintPanel;

struct ScriptedPreview : PdfPresenter {
    QString title;
    QStringList shown;
    int cleared = 0;
    void setPreviewTitle(const QString& t) override { title = t; }
    void showPdf(const QString& path) override { shown << path; }
};

// A JournalController on scripted services, with one client whose year 2015
// is selected; the label texts and a company are in the settings.
class JournalTest : public ::testing::Test, protected testsupport::TestServices {
protected:
    JournalTest()
    {
        clearDataFolders();
        services.workspace = &workspace;
        services.localizer = &localizer;
        ctl = makeSharedControllers(&owner);

        year = Record::create(RecordType::Year);
        year->setValue(QStringLiteral("dateValue"), Value::string(QStringLiteral("2015")));
        client = Record::create(RecordType::Client);
        client->mutableRecords(QStringLiteral("theYears")) = {year};
        clients = std::make_shared<RecordList>(RecordList{client});
        ctl.clientController->setContent(clients);

        for (const auto& [k, v] : labelTexts())
            settings.setValue(k, v);
        settings.setBool(QStringLiteral("firstStepsDone"), true);
        settings.setBool(QStringLiteral("geduld"), true);
        settings.setString(QStringLiteral("prefsCompany"), QStringLiteral("Muster GmbH"));
        settings.setString(QStringLiteral("prefsTaxID"), QStringLiteral("123/456/78901"));
        settings.setString(QStringLiteral("prefsCurrency"), QStringLiteral("EUR"));
        settings.setBool(QStringLiteral("prefsPrintCurrency"), true);

        printPanel.outputPath = QDir(testsupport::home()).filePath(QStringLiteral("printed.pdf"));
        controller = std::make_unique<JournalController>(services, ctl);
        controller->output().chain().setPreview(&preview, [this] { ++preview.cleared; });
        controller->output().chain().setPrintPanel(&printPanel);
        controller->output().chain().setLetterhead([] { return QStringLiteral("<font face=\"Helvetica\"><b>Letterhead</b>"); });
        controller->output().awakeFromNib();
    }

    ~JournalTest() override
    {
        QDir(paths.supportFolder()).removeRecursively();
        QFile::remove(printPanel.outputPath);
    }

    void addTabs(const RecordList& tabs)
    {
        for (const RecordPtr& t : tabs)
            ctl.listController->addObject(t);
    }

    // The client's years, accounts or categories were replaced behind the list controllers.
    void refreshLists()
    {
        for (ArrayController* c : {ctl.yearController, ctl.listController, ctl.accountController, ctl.groupController})
            c->contentDidChange();
    }

    QString htmlPath() const { return controller->output().chain().supportFilePath(kJournalPageHtmlFile); }
    QString pdfPath() const { return controller->output().chain().supportFilePath(kJournalPagePdfFile); }
    bool flag(const char* key) const { return settings.boolValue(QString::fromLatin1(key)); }
    bool flag(const BoolSetting& key) const { return settings.get(key); }
    qint64 integer(const char* key) const { return settings.integerValue(QString::fromLatin1(key)); }
    qint64 integer(const IntSetting& key) const { return settings.get(key); }

    // Opens the window and chooses the report of the tag.
    void openAndChoose(int tag)
    {
        controller->output().openJournalWindow();
        controller->output().journalButtonTagAction(tag);
    }

    // The pages' figures are checked in English, whatever the desktop's language.
    testsupport::DefaultLocale englishNumbers{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    RecordingWorkspace workspace;
    RecordingLocalizer localizer;
    QObject owner;
    SharedControllers ctl;
    RecordPtr client, year;
    RecordListPtr clients;
    PdfPrintPanel printPanel;
    ScriptedPreview preview;
    std::unique_ptr<JournalController> controller;
};

} // namespace reportsfixtures
