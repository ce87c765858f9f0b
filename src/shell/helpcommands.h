#pragma once
// The help commands of the application delegate: the manual as an e-book, the
// quick guide and help pages of the program's web site, the company's home
// page and the panel of the report label texts. The PDF manual window is
// iBookController (ibookcontroller.h), the About window AboutNIBController
// (aboutwindow.h).
#include "platform/services.h"
#include "platform/workspace.h"

#include <QAbstractTableModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>

class QTableView;

namespace selvano {

class SettingsStore;

// The e-book reader: its workspace identifier; the setting
// settingkeys::ebookReaderCommand holds its command line (program and
// arguments, blanks quoted with double quotes; never run through a shell).
// The manual's path goes to it as one more argument.
inline const QString kEbookReaderIdentifier = QStringLiteral("ebookReader");

// The e-book readers looked for, in this order.
QStringList knownEbookReaders();
// The setting's command when it holds one, else the first known reader that
// findExecutable finds (QStandardPaths::findExecutable by default); empty when none.
LaunchCommand ebookReaderLaunchCommand(const SettingsStore& settings,
                                       const std::function<QString(const QString&)>& findExecutable = {});
// Gives the workspace the reader's command now and whenever the setting changes.
void configureEbookReaderLaunch(QtWorkspace& workspace, SettingsStore& settings);

// The report label texts: the `loc…` settings the shipped label file names,
// in its order; the second column, the text the reports print, is editable and
// written straight back to its setting.
class LabelTextsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { LabelColumn = 0, TextColumn = 1 };
    // `defaults` is the shipped label file's dictionary (key -> English text).
    LabelTextsModel(SettingsStore* settings, const Localizer* localizer, const QList<std::pair<QString, QString>>& defaults,
                    QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    QString keyAt(int row) const { return m_rows.value(row).first; }
    int rowOf(const QString& key) const;

private:
    SettingsStore* m_settings;
    const Localizer* m_localizer;
    QList<std::pair<QString, QString>> m_rows; // key, shipped text
};

// The label-texts panel: the table and a line on what it changes.
class LocPanel : public QWidget {
    Q_OBJECT
public:
    LocPanel(LabelTextsModel* model, const Localizer* localizer, QWidget* parent = nullptr);
    QTableView* table() const { return m_table; }

private:
    QTableView* m_table;
};

class HelpCommands : public QObject {
    Q_OBJECT
public:
    explicit HelpCommands(const Services& services, QObject* parent = nullptr);
    ~HelpCommands() override;

    // The manual as an e-book: the EPUB among the resources opened with the
    // e-book reader; when that fails (no reader, no file), the program site's
    // e-book page. The feedback window's manual button calls this too.
    void showIBookWindow();
    void openKurzanleitung(); // the quick guide, "/manual/" of the program's site
    void openHelp();          // "/help/" of the program's site
    void openZAZid();         // the company's home page
    // The label-texts panel, made on first use: centred, in front, key.
    void showLocPanel();
    LocPanel* locPanel() const { return m_locPanel; }
    LabelTextsModel* labelTexts() const { return m_labelTexts; }

    struct Page {
        QString action; // "openKurzanleitung", ...
        QUrl url;
    };
    // The pages these commands open, the e-book's fallback page ("showIBookWindow") included.
    static const QList<Page>& pages();
    static QUrl pageFor(const QString& action);

private:
    void openPage(const QString& action);

    Services m_s;
    LabelTextsModel* m_labelTexts = nullptr;
    QPointer<LocPanel> m_locPanel;
};

} // namespace selvano
