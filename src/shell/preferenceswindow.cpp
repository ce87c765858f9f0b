#include "shell/preferenceswindow.h"

#include "model/appdelegate.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/alerts.h"
#include "platform/images.h"
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/windowing.h"
#include "shell/settingbinding.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace selvano {

namespace {

QString rateKey(int tag) { return QStringLiteral("prefs%1Rate").arg(tag); }
QString titleKey(int tag) { return QStringLiteral("prefs%1RateTitle").arg(tag); }

struct PaneInfo {
    const char* identifier;
    const char* label;
    const char* image;
    const char* view;
    const char* helpKey;
    int minimumWidth;
    int minimumHeight;
};

// By tag.
const PaneInfo kPanes[PreferencesWindow::kPaneCount] = {
    {"GeneralItemIdentifier", "General", "prefsGeneralTemplate", "generalView", "GeneralHelpText", 560, 0},
    {"DataItemIdentifier", "Data", "prefsDataTemplate", "dataView", "DataHelpText", 600, 0},
    {"CategoriesItemIdentifier", "Categories", "prefsGroupsTemplate", "categoriesView", "CategoriesHelpText", 560, 400},
    {"AccountsItemIdentifier", "Accounts", "prefsBankTemplate", "accountsView", "AccountsHelpText", 600, 440},
    {"TemplatesItemIdentifier", "Templates", "prefsTemplatesTemplate", "templatesView", "TemplatesHelpText", 640, 400},
    {"AccountItemIdentifier", "Clients", "prefsAccountsTemplate", "accountView", "ClientsHelpText", 620, 480},
    {"DatevItemIdentifier", "Taxes", "prefsTaxesTemplate", "datevView", "TaxesHelpText", 560, 0},
};

// The toolbar's order: General, Taxes, Clients, Data, Categories, Accounts, Templates.
const int kToolbarOrder[PreferencesWindow::kPaneCount] = {0, 6, 5, 1, 2, 3, 4};

QLabel* paneHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return heading;
}

QLabel* paneIntro(const QString& text, QWidget* parent)
{
    auto* intro = new QLabel(text, parent);
    intro->setWordWrap(true);
    intro->setTextFormat(Qt::PlainText);
    return intro;
}

// The heading of a group of controls within a pane.
QLabel* paneSection(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton* smallButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

PreferencesWindow::PreferencesWindow(SettingsStore* settings, const Localizer* localizer, QWidget* parent)
    : PreferencesWindow(Context{settings, localizer, nullptr, nullptr, {}, nullptr}, parent)
{
}

PreferencesWindow::PreferencesWindow(const Context& context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(context), m_settings(context.settings), m_localizer(context.localizer)
{
    setObjectName(QStringLiteral("prefs"));

    // The toolbar: fixed, nothing to customise or store.
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Selvano.kvpreferencepanel.toolbar"));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));
    m_paneGroup = new QActionGroup(this);
    m_paneGroup->setExclusive(true);
    for (const int tag : kToolbarOrder) {
        const PaneInfo& info = kPanes[tag];
        auto* action = new QAction(text(info.label), m_toolbar);
        action->setObjectName(QString::fromLatin1(info.identifier));
        action->setData(tag);
        action->setCheckable(true);
        if (m_ctx.images)
            action->setIcon(m_ctx.images->icon(QString::fromLatin1(info.image)));
        m_paneGroup->addAction(action);
        m_toolbar->addAction(action);
        m_paneActions[tag] = action;
        connect(action, &QAction::triggered, this, [this, tag] { changePanes(tag); });
    }

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("contentView"));
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);

    m_panes[General] = buildGeneralPane();
    m_panes[Data] = buildDataPane();
    m_panes[Clients] = buildClientsPane();
    const SharedControllers& ctl = m_ctx.controllers;
    m_groupsTable = makeTable("groupsTable", ctl.groupController, {GroupKeys::title()}, {text("Title")}, {true});
    m_panes[Categories] = buildListPane("Categories", "CategoriesPaneIntro", m_groupsTable, "addGroup", "removeGroup",
                                        ctl.groupController, nullptr);
    m_accountsTable = makeTable("accountsTable", ctl.accountController,
                                {AccountKeys::number(), AccountKeys::title()},
                                {text("Number"), text("Account Title")}, {true, true});
    auto* charts = smallButton(text("Charts of Accounts"), QStringLiteral("chartsButton"), this);
    {
        auto* menu = new QMenu(charts);
        menu->addAction(makeCommand("loadCompleteAccounts", text("Load the complete DATEV chart (SK04)…")));
        menu->addAction(makeCommand("loadDefaultAccounts", text("Load the standard DATEV chart (after SK04)…")));
        menu->addAction(makeCommand("loadMinimalAccounts", text("Load the minimal chart…")));
        menu->addSeparator();
        menu->addAction(makeCommand("importAccountsCSV", text("Add accounts from a CSV file…")));
        menu->addAction(makeCommand("exportAccountsCSV", text("Save the chart as a CSV file…")));
        menu->addSeparator();
        menu->addAction(makeCommand("runPlanmacher", text("Open the chart editor")));
        charts->setMenu(menu);
    }
    m_panes[Accounts] = buildListPane("Accounts", "AccountsPaneIntro", m_accountsTable, "addAccount", "removeAccount",
                                      ctl.accountController, charts);
    m_templateTable = makeTable("templateTable", ctl.templateController,
                                {ItemKeys::title(), ItemKeys::group(), ItemKeys::account(),
                                 ItemKeys::enteredAmount()},
                                {text("Description"), text("Category"), text("Account"), text("Amount")},
                                {true, false, false, false});
    m_panes[Templates] = buildListPane("Templates", "TemplatesPaneIntro", m_templateTable, "addTemplate",
                                       "removeTemplate", ctl.templateController, nullptr);
    m_panes[Taxes] = buildTaxesPane();
    for (int tag = 0; tag < kPaneCount; ++tag) {
        m_panes[tag]->setObjectName(QString::fromLatin1(kPanes[tag].view));
        m_panes[tag]->hide();
    }

    m_drawer = new QFrame(this);
    m_drawer->setObjectName(QStringLiteral("helpDrawer"));
    m_drawer->setFrameShape(QFrame::StyledPanel);
    m_drawer->setFixedWidth(240);
    auto* drawerLayout = new QVBoxLayout(m_drawer);
    // The drawer is as tall as the pane; a longer help text scrolls.
    auto* helpScroll = new QScrollArea(m_drawer);
    helpScroll->setFrameShape(QFrame::NoFrame);
    helpScroll->setWidgetResizable(true);
    helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_helpText = new QLabel(helpScroll);
    m_helpText->setObjectName(QStringLiteral("helpText"));
    m_helpText->setWordWrap(true);
    m_helpText->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    helpScroll->setWidget(m_helpText);
    drawerLayout->addWidget(helpScroll, 1);
    // Whether the drawer opens with the window (GUIController::showPrefs reads it).
    auto* always = new QCheckBox(text("Open the help with the window"), m_drawer);
    always->setObjectName(QStringLiteral("prefsAlwaysShowPrefsHelpDawer"));
    bindSetting(always, m_settings, QStringLiteral("prefsAlwaysShowPrefsHelpDawer"));
    drawerLayout->addWidget(always);
    auto* hide = new QPushButton(text("Hide Help"), m_drawer);
    drawerLayout->addWidget(hide, 0, Qt::AlignRight);
    m_drawer->hide();
    connect(hide, &QPushButton::clicked, this, &PreferencesWindow::closeHelpDrawer);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_content, 1);
    body->addWidget(m_drawer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addLayout(body, 1);

    // Once loaded: the General pane, the window centred.
    firstPane();
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

PreferencesWindow::~PreferencesWindow() = default;

QString PreferencesWindow::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

QString PreferencesWindow::paneIdentifier(int tag)
{
    return tag >= 0 && tag < kPaneCount ? QString::fromLatin1(kPanes[tag].identifier) : QString();
}

QString PreferencesWindow::paneLabel(int tag)
{
    return tag >= 0 && tag < kPaneCount ? QString::fromLatin1(kPanes[tag].label) : QString();
}

QStringList PreferencesWindow::commandNames()
{
    return {QStringLiteral("setLibraryPath"),      QStringLiteral("setBackupPath"),
            QStringLiteral("setDocumentsPath"),    QStringLiteral("addGroup"),
            QStringLiteral("removeGroup"),         QStringLiteral("addAccount"),
            QStringLiteral("removeAccount"),       QStringLiteral("loadCompleteAccounts"),
            QStringLiteral("loadDefaultAccounts"), QStringLiteral("loadMinimalAccounts"),
            QStringLiteral("importAccountsCSV"),   QStringLiteral("exportAccountsCSV"),
            QStringLiteral("runPlanmacher"),       QStringLiteral("addTemplate"),
            QStringLiteral("removeTemplate"),      QStringLiteral("useCustomLocation")};
}

QStringList PreferencesWindow::clientKeys()
{
    using K = ClientKeys;
    return {K::company(), K::taxNumber(), K::elsterNumber(), K::currency(), K::datevConsultantNumber(),
            K::datevClientNumber()};
}

QAction* PreferencesWindow::makeCommand(const char* name, const QString& label)
{
    auto* action = new QAction(label, this);
    action->setObjectName(QString::fromLatin1(name));
    m_commands.insert(action->objectName(), action);
    return action;
}

void PreferencesWindow::addHelpButton(QVBoxLayout* layout, QWidget* pane)
{
    auto* helpButton = new QPushButton(QStringLiteral("?"), pane);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setFixedWidth(32);
    helpButton->setAutoDefault(false);
    helpButton->setToolTip(text("Help"));
    layout->addWidget(helpButton, 0, Qt::AlignLeft);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (isHelpDrawerClosed())
            openHelpDrawer();
        else
            closeHelpDrawer();
    });
}

// ---- switching panes -----------------------------------------------------------------

QWidget* PreferencesWindow::pane(int tag) const
{
    return tag >= 0 && tag < kPaneCount ? m_panes[tag] : nullptr;
}

QAction* PreferencesWindow::paneAction(int tag) const
{
    return tag >= 0 && tag < kPaneCount ? m_paneActions[tag] : nullptr;
}

QSize PreferencesWindow::paneSize(int tag) const
{
    QWidget* p = pane(tag);
    if (!p)
        return {};
    const PaneInfo& info = kPanes[tag];
    return p->sizeHint().expandedTo(QSize(info.minimumWidth, info.minimumHeight)).expandedTo(p->minimumSizeHint());
}

void PreferencesWindow::changePanes(int tag)
{
    QWidget* next = pane(tag);
    if (!next)
        return;
    setWindowTitle(QStringLiteral("Preferences - ") + QString::fromLatin1(kPanes[tag].label));
    m_paneActions[tag]->setChecked(true);
    m_helpText->setText(text(kPanes[tag].helpKey));
    if (m_current != tag) {
        if (QWidget* previous = pane(m_current)) {
            m_contentLayout->removeWidget(previous);
            previous->setParent(this); // out of the content view, still owned here
            previous->hide();
        }
        m_current = tag;
        next->setParent(m_content);
        m_contentLayout->addWidget(next);
        next->show();
    }
    fitToPane(m_animated);
}

void PreferencesWindow::fitToPane(bool animate)
{
    QSize size = paneSize(m_current);
    if (!size.isValid())
        return;
    if (!isHelpDrawerClosed())
        size.rwidth() += m_drawer->width();
    size.rheight() += m_toolbar->sizeHint().height();
    resizeKeepingTopEdge(this, size, animate ? kWindowResizeMilliseconds : 0);
}

void PreferencesWindow::openAt(int tag)
{
    changePanes(tag);
    // Centred on its final size, so no glide is needed; shown first, so that its frame counts.
    resizeKeepingTopEdge(this, targetGeometry(this).size(), 0);
    show();
    showCentredInFront(this, screen());
}

// ---- help drawer ---------------------------------------------------------------------

bool PreferencesWindow::isHelpDrawerClosed() const
{
    return m_drawer->isHidden();
}

void PreferencesWindow::openHelpDrawer()
{
    if (!isHelpDrawerClosed())
        return;
    m_drawer->show();
    fitToPane(false);
}

void PreferencesWindow::closeHelpDrawer()
{
    if (isHelpDrawerClosed())
        return;
    m_drawer->hide();
    fitToPane(false);
}

// ---- General ---------------------------------------------------------------------------

QWidget* PreferencesWindow::buildGeneralPane()
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(paneHeading(text("General"), pane));
    const auto box = [this, pane, layout](const char* key, const char* label) {
        auto* check = new QCheckBox(text(label), pane);
        check->setObjectName(QString::fromLatin1(key));
        bindSetting(check, m_settings, QString::fromLatin1(key));
        layout->addWidget(check);
    };
    layout->addSpacing(4);
    layout->addWidget(paneSection(text("Entry window"), pane));
    box("alwaysShowProView", "Always show the side panel of the entry window in full");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Reports and printouts"), pane));
    box("prefsPrintBorder", "Print tables with borders");
    box("prefsPrintCurrency", "Print the currency after amounts");
    box("prefsPrintUnshortened", "Print long texts in full");
    box("showUnpaidOption", "Include open items in reports");
    box("geduld", "Don't show the hint before creating annual reports");
    box("loadInPreview.app", "Open PDF previews in the system's PDF viewer");
    {
        // The order of the entries in the tab overview printout: 0 by date, 1 by receipt number.
        auto* row = new QHBoxLayout;
        auto* order = new QComboBox(pane);
        order->setObjectName(QStringLiteral("prefsTabSortOrder"));
        order->addItem(text("by date, newest first"), 0);
        order->addItem(text("by receipt number"), 1);
        const QString key = QStringLiteral("prefsTabSortOrder");
        const auto show = [this, order, key] {
            const QSignalBlocker block(order);
            order->setCurrentIndex(m_settings && m_settings->integerValue(key) != 0 ? 1 : 0);
        };
        show();
        connect(order, &QComboBox::activated, this, [this, order, key](int index) {
            if (m_settings && m_settings->integerValue(key) != order->itemData(index).toInt())
                m_settings->setInteger(key, order->itemData(index).toInt());
        });
        if (m_settings)
            connect(m_settings, &SettingsStore::changed, order, [show, key](const QString& changed) {
                if (changed == key)
                    show();
            });
        row->addWidget(new QLabel(text("Entries of the tab overview printout:"), pane));
        row->addWidget(order);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Updates"), pane));
    m_updateCheckBox = new QCheckBox(text("Check for a newer version once a day at start-up"), pane);
    m_updateCheckBox->setObjectName(QStringLiteral("checkAtStartupButton"));
    layout->addWidget(m_updateCheckBox);
    layout->addStretch(1);
    addHelpButton(layout, pane);
    return pane;
}

// ---- Data ------------------------------------------------------------------------------

QWidget* PreferencesWindow::buildDataPane()
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(paneHeading(text("Data"), pane));
    const auto check = [this, pane](const char* key, const char* label) {
        auto* box = new QCheckBox(text(label), pane);
        box->setObjectName(QString::fromLatin1(key));
        bindSetting(box, m_settings, QString::fromLatin1(key));
        return box;
    };
    // A folder as stored, with the button that chooses it.
    const auto folder = [this, pane, layout](const char* key, const char* command) {
        auto* row = new QHBoxLayout;
        auto* field = new QLineEdit(pane);
        field->setObjectName(QString::fromLatin1(key));
        field->setReadOnly(true);
        field->setPlaceholderText(text("No folder chosen"));
        bindSetting(field, m_settings, QString::fromLatin1(key));
        auto* choose = smallButton(text("Choose…"), QString::fromLatin1(command) + QStringLiteral("Button"), pane);
        QAction* action = makeCommand(command, text("Choose…"));
        connect(choose, &QPushButton::clicked, action, &QAction::trigger);
        row->addSpacing(22);
        row->addWidget(field, 1);
        row->addWidget(choose);
        layout->addLayout(row);
    };
    layout->addSpacing(4);
    layout->addWidget(paneSection(text("Database"), pane));
    // Ticked, the database goes to the chosen folder at the next save: the box runs the command
    // "useCustomLocation" with the wished state as its data, which asks for the folder when there
    // is none yet and may leave the setting as it was; the box then shows the setting.
    {
        auto* box = new QCheckBox(text("Keep the database in a folder of my choice"), pane);
        box->setObjectName(QStringLiteral("useCustomLocation"));
        QAction* command = makeCommand("useCustomLocation", box->text());
        bindSetting(box, m_settings, QStringLiteral("useCustomLocation"), [command](bool on) {
            command->setData(on);
            command->trigger();
        });
        layout->addWidget(box);
    }
    folder("customLocationPath", "setLibraryPath");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Backups"), pane));
    layout->addWidget(check("prefsMakeBackup", "Make a backup at every start"));
    folder("prefsBackupPath", "setBackupPath");
    layout->addSpacing(8);
    layout->addWidget(paneSection(text("Attachments"), pane));
    folder("prefsDocPath", "setDocumentsPath");
    layout->addSpacing(8);
    layout->addWidget(check("prefsUseMultipleAccounts", "Set up for several users"));
    layout->addStretch(1);
    addHelpButton(layout, pane);
    return pane;
}

// ---- the lists -------------------------------------------------------------------------

QTableView* PreferencesWindow::makeTable(const char* name, ArrayController* controller, const QStringList& keys,
                                         const QStringList& titles, const QList<bool>& editable)
{
    auto* view = new QTableView(this);
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    if (!controller)
        return view;
    QList<TableColumn> columns;
    for (int i = 0; i < keys.size(); ++i) {
        TableColumn c;
        c.keyPath = propertyPath(keys[i]);
        c.title = titles.value(i);
        c.editable = editable.value(i);
        columns << c;
    }
    view->setModel(new ArrangedObjectsTableModel(controller, columns, view));
    if (keys.size() > 1)
        view->horizontalHeader()->resizeSection(0, 160);
    bindSelection(view, controller);
    return view;
}

void PreferencesWindow::removeSelected(ArrayController* controller, const QString& command)
{
    if (!controller || !controller->hasSelection()) {
        if (m_ctx.alerts)
            m_ctx.alerts->beep();
        return;
    }
    if (QAction* action = m_commands.value(command))
        action->trigger();
}

QWidget* PreferencesWindow::buildListPane(const char* name, const char* intro, QTableView* table,
                                          const char* addCommand, const char* removeCommand,
                                          ArrayController* controller, QWidget* extra)
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(paneHeading(text(name), pane));
    layout->addWidget(paneIntro(text(intro), pane));
    table->setParent(pane);
    layout->addWidget(table, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = smallButton(QStringLiteral("+"), QString::fromLatin1(addCommand) + QStringLiteral("Button"), pane);
    add->setToolTip(text("Add"));
    add->setFixedWidth(32);
    auto* remove = smallButton(QStringLiteral("−"), QString::fromLatin1(removeCommand) + QStringLiteral("Button"), pane);
    remove->setToolTip(text("Remove"));
    remove->setFixedWidth(32);
    QAction* addAction = makeCommand(addCommand, text("Add"));
    makeCommand(removeCommand, text("Remove"));
    connect(add, &QPushButton::clicked, addAction, &QAction::trigger);
    const QString removeName = QString::fromLatin1(removeCommand);
    connect(remove, &QPushButton::clicked, this, [this, controller, removeName] { removeSelected(controller, removeName); });
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    if (extra) {
        extra->setParent(pane);
        buttons->addWidget(extra);
    }
    layout->addLayout(buttons);
    addHelpButton(layout, pane);
    return pane;
}

// ---- Clients ---------------------------------------------------------------------------

QWidget* PreferencesWindow::buildClientsPane()
{
    auto* pane = new QWidget(this);
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(paneHeading(text("Clients"), pane));
    layout->addWidget(paneIntro(text("ClientsPaneIntro"), pane));
    ArrayController* clients = m_ctx.controllers.clientController;
    m_clientsTable = makeTable("clientsTable", clients, {ClientKeys::company()}, {text("Company")}, {false});
    m_clientsTable->setParent(pane);
    layout->addWidget(m_clientsTable, 1);

    auto* buttons = new QHBoxLayout;
    auto* add = smallButton(QStringLiteral("+"), QStringLiteral("createClientButton"), pane);
    add->setToolTip(text("New Client"));
    add->setFixedWidth(32);
    auto* remove = smallButton(QStringLiteral("−"), QStringLiteral("deleteClientButton"), pane);
    remove->setToolTip(text("Delete Client"));
    remove->setFixedWidth(32);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_ctx.delegate)
            m_ctx.delegate->createClient();
    });
    connect(remove, &QPushButton::clicked, this, &PreferencesWindow::deleteClient);

    auto* form = new QGridLayout;
    form->setColumnStretch(1, 1);
    const char* labels[] = {"Company", "Tax Number", "ELSTER Number", "Currency", "DATEV Consultant Number",
                            "DATEV Client Number"};
    const QStringList keys = clientKeys();
    for (int i = 0; i < keys.size(); ++i) {
        auto* field = new QLineEdit(pane);
        const QString key = keys[i];
        field->setObjectName(key == ClientKeys::company() ? QStringLiteral("newClientField") : key + QStringLiteral("Field"));
        field->setEnabled(false);
        if (key == ClientKeys::currency())
            field->setMaximumWidth(100);
        auto* label = new QLabel(text(labels[i]), pane);
        label->setBuddy(field);
        form->addWidget(label, i, 0);
        form->addWidget(field, i, 1);
        m_clientFields.insert(key, field);
        connect(field, &QLineEdit::textChanged, this, [this, key](const QString& value) { clientFieldEdited(key, value); });
    }
    layout->addLayout(form);
    addHelpButton(layout, pane);

    if (clients) {
        connect(clients, &ArrayController::selectionChanged, this, &PreferencesWindow::showSelectedClient);
        connect(clients, &ArrayController::arrangedObjectsChanged, this, &PreferencesWindow::showSelectedClient);
        connect(clients, &ArrayController::objectChanged, this, [this, clients](qsizetype index) {
            if (clients->arrangedObjectAt(index) == m_shownClient.lock())
                showSelectedClient();
        });
    }
    showSelectedClient();
    return pane;
}

void PreferencesWindow::showSelectedClient()
{
    ArrayController* clients = m_ctx.controllers.clientController;
    const RecordPtr client = clients ? clients->selectedObject() : nullptr;
    m_shownClient = client;
    for (auto it = m_clientFields.cbegin(); it != m_clientFields.cend(); ++it) {
        QLineEdit* field = it.value();
        const QString value = client ? client->text(it.key()) : QString();
        if (field->text() != value) {
            const QSignalBlocker block(field);
            field->setText(value);
        }
        field->setEnabled(bool(client));
    }
}

void PreferencesWindow::clientFieldEdited(const QString& key, const QString& value)
{
    // The edit goes to the client the field shows, and only while it is still in the list.
    ArrayController* clients = m_ctx.controllers.clientController;
    const RecordPtr client = m_shownClient.lock();
    if (!clients || !client)
        return;
    const qsizetype index = clients->arrangedIndexOf(client);
    if (index == kNotFound || client->text(key) == value)
        return;
    clients->setValue(index, propertyPath(key), Value::string(value));
    // The settings the reports read follow the current client.
    if (m_ctx.delegate && clients->selectedObject() == client)
        m_ctx.delegate->changeCurrentClient();
}

void PreferencesWindow::deleteClient()
{
    ArrayController* clients = m_ctx.controllers.clientController;
    if (!clients || !clients->hasSelection() || !m_ctx.delegate) {
        if (m_ctx.alerts)
            m_ctx.alerts->beep();
        return;
    }
    m_ctx.delegate->deleteClient();
}

void PreferencesWindow::focusNewClientField()
{
    QLineEdit* field = newClientField();
    if (m_current != Clients)
        changePanes(Clients);
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

// ---- Taxes -----------------------------------------------------------------------------

QWidget* PreferencesWindow::buildTaxesPane()
{
    auto* pane = new QWidget(this);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(20, 16, 20, 12);
    paneLayout->addWidget(paneHeading(text("Taxes"), pane));
    auto* intro = new QLabel(text("The three VAT rates offered for entries, in percent."), pane);
    intro->setWordWrap(true);
    paneLayout->addWidget(intro);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(text("Title"), pane), 0, 1);
    grid->addWidget(new QLabel(text("Rate"), pane), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const int tag = i + 1;
        grid->addWidget(new QLabel(QString::number(tag), pane), tag, 0);
        auto* title = new QLineEdit(pane);
        title->setObjectName(titleKey(tag));
        title->setMinimumWidth(180);
        auto* rate = new QDoubleSpinBox(pane);
        rate->setObjectName(QStringLiteral("prefsTax%1").arg(tag));
        rate->setRange(0.0, 100.0);
        rate->setDecimals(2);
        rate->setSuffix(QStringLiteral(" %"));
        rate->setAlignment(Qt::AlignRight);
        rate->setKeyboardTracking(false); // written when the user is done, not per keystroke
        grid->addWidget(title, tag, 1);
        grid->addWidget(rate, tag, 2);
        m_titles[i] = title;
        m_rates[i] = rate;
        connect(title, &QLineEdit::editingFinished, this, [this, title, tag] {
            if (m_settings && m_settings->stringValue(titleKey(tag)) != title->text())
                m_settings->setString(titleKey(tag), title->text());
        });
        connect(rate, &QDoubleSpinBox::valueChanged, this, [this, tag](double value) {
            if (m_settings)
                writeRate(*m_settings, rateKey(tag), value);
        });
    }
    grid->setColumnStretch(1, 1);
    paneLayout->addLayout(grid);

    // The DATEV batch file books every entry without its own DATEV data against this account.
    paneLayout->addSpacing(8);
    paneLayout->addWidget(paneSection(text("DATEV"), pane));
    auto* datevForm = new QFormLayout;
    auto* contra = new QLineEdit(pane);
    contra->setObjectName(QStringLiteral("prefsDefaultDATEVAccount"));
    contra->setMaximumWidth(120);
    bindSetting(contra, m_settings, QStringLiteral("prefsDefaultDATEVAccount"));
    datevForm->addRow(text("Default contra account"), contra);
    paneLayout->addLayout(datevForm);
    auto* datevHint = new QLabel(text("The bank or cash account the DATEV export books entries against, unless an "
                                      "entry has its own DATEV data."),
                                 pane);
    datevHint->setWordWrap(true);
    paneLayout->addWidget(datevHint);
    paneLayout->addStretch(1);
    addHelpButton(paneLayout, pane);

    if (m_settings)
        connect(m_settings, &SettingsStore::changed, this, &PreferencesWindow::load);
    for (int tag = 1; tag <= 3; ++tag) {
        load(rateKey(tag));
        load(titleKey(tag));
    }
    return pane;
}

QDoubleSpinBox* PreferencesWindow::rateField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_rates[tag - 1] : nullptr;
}

QLineEdit* PreferencesWindow::rateTitleField(int tag) const
{
    return tag >= 1 && tag <= 3 ? m_titles[tag - 1] : nullptr;
}

void PreferencesWindow::writeRate(SettingsStore& settings, const QString& key, double rate)
{
    const Value current = settings.value(key);
    if (current.isNumber() && current.toDouble() == rate)
        return;
    if (rate == std::floor(rate))
        settings.setInteger(key, qint64(rate));
    else
        settings.setDouble(key, rate);
}

void PreferencesWindow::load(const QString& key)
{
    if (!m_settings)
        return;
    for (int tag = 1; tag <= 3; ++tag) {
        if (key == rateKey(tag)) {
            const QSignalBlocker block(m_rates[tag - 1]);
            m_rates[tag - 1]->setValue(m_settings->doubleValue(key));
        } else if (key == titleKey(tag)) {
            m_titles[tag - 1]->setText(m_settings->stringValue(key));
        }
    }
}

} // namespace selvano
