#include "shell/helpcommands.h"

#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/log.h"
#include "platform/paths.h"
#include "platform/plist.h"
#include "platform/settingkeys.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "shell/manualbook.h"
#include "shell/weblinks.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

QStringList knownEbookReaders()
{
    return {QStringLiteral("foliate"), QStringLiteral("ebook-viewer"), QStringLiteral("fbreader"),
            QStringLiteral("koreader"), QStringLiteral("okular"),       QStringLiteral("mupdf")};
}

LaunchCommand ebookReaderLaunchCommand(const SettingsStore& settings,
                                       const std::function<QString(const QString&)>& findExecutable)
{
    const QStringList configured = QProcess::splitCommand(settings.get(settingkeys::ebookReaderCommand));
    if (!configured.isEmpty())
        return {configured.first(), configured.mid(1)};
    for (const QString& program : knownEbookReaders()) {
        const QString path = findExecutable ? findExecutable(program) : QStandardPaths::findExecutable(program);
        if (!path.isEmpty())
            return {path, {}};
    }
    return {};
}

void configureEbookReaderLaunch(QtWorkspace& workspace, SettingsStore& settings)
{
    auto apply = [&workspace, &settings] {
        workspace.setLaunchCommand(kEbookReaderIdentifier, ebookReaderLaunchCommand(settings));
    };
    apply();
    QObject::connect(&settings, &SettingsStore::changed, &settings, [apply](const QString& changed) {
        if (changed == settingkeys::ebookReaderCommand.name())
            apply();
    });
}

// ---- the label texts ------------------------------------------------------------------

LabelTextsModel::LabelTextsModel(SettingsStore* settings, const Localizer* localizer,
                                 const QList<std::pair<QString, QString>>& defaults, QObject* parent)
    : QAbstractTableModel(parent), m_settings(settings), m_localizer(localizer)
{
    for (const auto& row : defaults)
        if (row.first.startsWith(QLatin1String("loc")))
            m_rows.append(row);
    if (m_settings) {
        connect(m_settings, &SettingsStore::changed, this, [this](const QString& key) {
            const int row = rowOf(key);
            if (row >= 0)
                emit dataChanged(index(row, TextColumn), index(row, TextColumn));
        });
    }
}

int LabelTextsModel::rowOf(const QString& key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].first == key)
            return i;
    return -1;
}

int LabelTextsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int LabelTextsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant LabelTextsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const auto& [key, shipped] = m_rows[index.row()];
    if (role == Qt::ToolTipRole)
        return key;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    if (index.column() == LabelColumn)
        return shipped;
    return m_settings ? m_settings->stringValue(key) : QString();
}

QVariant LabelTextsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    const QString key = section == LabelColumn ? QStringLiteral("Label") : QStringLiteral("Text in Reports");
    return m_localizer ? m_localizer->text(key) : key;
}

Qt::ItemFlags LabelTextsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == TextColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LabelTextsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || index.column() != TextColumn || index.row() >= m_rows.size()
        || !m_settings)
        return false;
    const QString key = m_rows[index.row()].first;
    const QString text = value.toString();
    if (m_settings->contains(key) && m_settings->stringValue(key) == text)
        return true;
    m_settings->setString(key, text); // the changed signal repaints the row
    return true;
}

LocPanel::LocPanel(LabelTextsModel* model, const Localizer* localizer, QWidget* parent)
    : QWidget(parent, Qt::Window), m_table(new QTableView(this))
{
    const auto text = [localizer](const char* key) {
        const QString k = QString::fromUtf8(key);
        return localizer ? localizer->text(k) : k;
    };
    setObjectName(QStringLiteral("locPanel"));
    letTabLeave(m_table);
    setWindowTitle(text("Report Label Texts"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(text("The reports and printouts print these texts as their labels. Double-click a text to change it."), this);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_table->setObjectName(QStringLiteral("labelTextsTable"));
    m_table->setModel(model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->horizontalHeader()->setSectionResizeMode(LabelTextsModel::LabelColumn, QHeaderView::Interactive);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(LabelTextsModel::LabelColumn, 220);
    layout->addWidget(m_table);
    resize(520, 460);
}

// ---- the commands ---------------------------------------------------------------------

HelpCommands::HelpCommands(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

HelpCommands::~HelpCommands()
{
    delete m_locPanel.data();
}

const QList<HelpCommands::Page>& HelpCommands::pages()
{
    static const QList<Page> pages = {
        {QStringLiteral("showIBookWindow"), web::page(web::kProgramSite, QStringLiteral("/ibook/"))},
        {QStringLiteral("openKurzanleitung"), web::page(web::kProgramSite, QStringLiteral("/manual/"))},
        {QStringLiteral("openHelp"), web::page(web::kProgramSite, QStringLiteral("/help/"))},
        {QStringLiteral("openZAZid"), web::page(web::kCompanySite)},
    };
    return pages;
}

QUrl HelpCommands::pageFor(const QString& action)
{
    for (const Page& p : pages())
        if (p.action == action)
            return p.url;
    return {};
}

void HelpCommands::openPage(const QString& action)
{
    if (m_s.workspace)
        m_s.workspace->openUrl(pageFor(action));
}

void HelpCommands::showIBookWindow()
{
    if (!m_s.workspace)
        return;
    const QString path = m_s.paths ? m_s.paths->resourcePath(kManualEpubFile) : QString();
    if (!path.isEmpty() && m_s.workspace->openFileWithApplication(path, kEbookReaderIdentifier))
        return;
    if (m_s.log)
        m_s.log->line(QStringLiteral("The e-book %1 could not be opened with a reader (setting %2 or one of: %3)")
                          .arg(path, settingkeys::ebookReaderCommand.name(), knownEbookReaders().join(QStringLiteral(", "))));
    openPage(QStringLiteral("showIBookWindow"));
}

void HelpCommands::openKurzanleitung() { openPage(QStringLiteral("openKurzanleitung")); }
void HelpCommands::openHelp() { openPage(QStringLiteral("openHelp")); }
void HelpCommands::openZAZid() { openPage(QStringLiteral("openZAZid")); }

void HelpCommands::showLocPanel()
{
    if (!m_locPanel) {
        QList<std::pair<QString, QString>> defaults;
        if (m_s.paths) {
            const auto file = readPlistFile(m_s.paths->resourcePath(QStringLiteral("defaultPrefsEnglish.plist")));
            if (file) {
                for (const auto& [key, value] : file->toDict())
                    defaults.append({key, value.toString()});
            } else if (m_s.log) {
                m_s.log->line(QStringLiteral("label texts not read: ") + file.error());
            }
        }
        if (!m_labelTexts)
            m_labelTexts = new LabelTextsModel(m_s.settings, m_s.localizer, defaults, this);
        m_locPanel = new LocPanel(m_labelTexts, m_s.localizer);
    }
    showCentredInFront(m_locPanel);
}

} // namespace selvano
