#include "shell/mainwindow.h"

#include "model/tablemodel.h"
#include "platform/images.h"
#include "shell/preferenceswindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString amountText(const Value& v)
{
    if (v.isNull())
        return {};
    return QLocale().toString(double(v.toFloat()), 'f', 2);
}

TableColumn column(const QString& keyPath, const QString& title, std::function<QString(const Value&)> format = {},
                   std::function<QVariant(const Record&, int)> role = {})
{
    TableColumn c;
    c.keyPath = keyPath;
    c.title = title;
    c.format = std::move(format);
    c.role = std::move(role);
    return c;
}

QTableView* makeTable(const QString& name, ArrayController* controller, QList<TableColumn> columns, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    auto* model = new ArrangedObjectsTableModel(controller, std::move(columns), view);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(true);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setStretchLastSection(true);
    view->setShowGrid(false);
    bindSelection(view, controller);
    return view;
}

} // namespace

QStringList MainWindow::hiddenButtonNames()
{
    return {QStringLiteral("yearButton"),      QStringLiteral("listButton"),         QStringLiteral("addItemButton"),
            QStringLiteral("deleteItemButton"), QStringLiteral("exportButton"),      QStringLiteral("printButton"),
            QStringLiteral("journalButton"),   QStringLiteral("searchButton"),       QStringLiteral("voranmeldungButton"),
            QStringLiteral("inventoryButton"),
            QStringLiteral("kassenBuchButton"), QStringLiteral("uebersichtBuchButton"), QStringLiteral("gtImportButton"),
            QStringLiteral("billDicsButton")};
}

MainWindow::MainWindow(const SharedControllers& controllers, const ImageLibrary* images, QWidget* parent)
    : QMainWindow(parent), m_ctl(controllers), m_images(images)
{
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Selvano"));
    resize(1100, 700);

    const auto iconRole = [images](const Record& r, int role) -> QVariant {
        if (role == Qt::DecorationRole && images)
            return images->icon(r.value(QStringLiteral("image")).imageName());
        return {};
    };

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    m_jaImage = new QLabel(central);
    m_jaImage->setObjectName(QStringLiteral("jaImageView"));
    m_jaImage->setMinimumHeight(90);
    m_jaImage->hide(); // until the start-up says which step of the guide to show
    top->addWidget(m_jaImage);
    top->addStretch(1);
    auto* sumLabel = new QLabel(tr("Sum"), central);
    m_mainSumField = new QLineEdit(central);
    m_mainSumField->setObjectName(QStringLiteral("mainSumField"));
    m_mainSumField->setReadOnly(true);
    m_mainSumField->setAlignment(Qt::AlignRight);
    m_mainSumField->setMaximumWidth(160);
    top->addWidget(sumLabel);
    top->addWidget(m_mainSumField);
    layout->addLayout(top);

    auto* splitter = new QSplitter(Qt::Horizontal, central);
    auto* left = new QSplitter(Qt::Vertical, splitter);
    m_years = makeTable(QStringLiteral("yearsTable"), m_ctl.yearController,
                        {column(QStringLiteral("properties.dateValue"), tr("Year"), {}, iconRole)}, left);
    m_lists = makeTable(QStringLiteral("listsTable"), m_ctl.listController,
                        {column(QStringLiteral("properties.title"), tr("Tab"), {}, iconRole)}, left);
    left->addWidget(m_years);
    left->addWidget(m_lists);
    m_items = makeTable(QStringLiteral("itemsTable"), m_ctl.itemsController,
                        {column(QStringLiteral("properties.date"), tr("Date"), {}, iconRole),
                         column(QStringLiteral("properties.title"), tr("Description"), {}, {}),
                         column(QStringLiteral("properties.number"), tr("Number"), {}, {}),
                         column(QStringLiteral("properties.group"), tr("Category"), {}, {}),
                         column(QStringLiteral("properties.account"), tr("Account"), {}, {}),
                         column(QStringLiteral("properties.taxFee"), tr("VAT"), amountText, {}),
                         column(QStringLiteral("properties.finalAmount"), tr("Amount"), amountText,
                                     [](const Record& r, int role) -> QVariant {
                                         if (role == Qt::ForegroundRole)
                                             return r.value(QStringLiteral("finalAmount")).toFloat() < 0 ? colors::red()
                                                                                                         : colors::green();
                                         if (role == Qt::TextAlignmentRole)
                                             return int(Qt::AlignRight | Qt::AlignVCenter);
                                         return {};
                                     })},
                        splitter);
    splitter->addWidget(left);
    splitter->addWidget(m_items);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    layout->addWidget(splitter, 1);

    // Hidden buttons: toolbar and menu commands click them; their actions are the features' commands.
    auto* hidden = new QWidget(central);
    hidden->setObjectName(QStringLiteral("hiddenButtons"));
    auto* hiddenLayout = new QHBoxLayout(hidden);
    for (const QString& name : hiddenButtonNames()) {
        auto* b = new QPushButton(name, hidden);
        b->setObjectName(name);
        hiddenLayout->addWidget(b);
        m_buttons.insert(name, b);
    }
    hidden->hide();
    layout->addWidget(hidden);
    setCentralWidget(central);

    auto* file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    m_fileMenu = file;
    auto* save = file->addAction(tr("&Save"), this, &MainWindow::saveRequested);
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    file->addSeparator();
    auto* quit = file->addAction(tr("&Quit"), this, &MainWindow::quitRequested);
    quit->setObjectName(QStringLiteral("quitAction"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setMenuRole(QAction::QuitRole);

    auto* corner = new QWidget(menuBar());
    corner->setObjectName(QStringLiteral("titleBarViews"));
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(0, 0, 4, 0);
    cornerLayout->setSpacing(4);
    m_newsletterView = new QWidget(corner);
    m_newsletterView->setObjectName(QStringLiteral("newsletterView"));
    auto* newsletterLayout = new QHBoxLayout(m_newsletterView);
    newsletterLayout->setContentsMargins(0, 0, 0, 0);
    m_searchView = new QWidget(corner);
    m_searchView->setObjectName(QStringLiteral("searchView"));
    auto* searchLayout = new QHBoxLayout(m_searchView);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    m_searchViewButton = new QToolButton(m_searchView);
    m_searchViewButton->setObjectName(QStringLiteral("searchViewButton"));
    m_searchViewButton->setAutoRaise(true);
    m_searchViewButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_searchViewButton->setIconSize(QSize(16, 16));
    if (images)
        m_searchViewButton->setIcon(images->icon(QStringLiteral("showTemplate")));
    m_searchViewButton->setToolTip(tr("Search entries"));
    searchLayout->addWidget(m_searchViewButton);
    cornerLayout->addWidget(m_newsletterView);
    cornerLayout->addWidget(m_searchView);
    menuBar()->setCornerWidget(corner, Qt::TopRightCorner);

    connect(m_ctl.itemsController, &ArrayController::arrangedObjectsChanged, this, &MainWindow::updateMainSum);
    connect(m_ctl.itemsController, &ArrayController::objectChanged, this, &MainWindow::updateMainSum);
    updateMainSum();
}

void MainWindow::updateMainSum()
{
    m_mainSum = sumOfKeyPath(m_ctl.itemsController->arrangedObjects(), QStringLiteral("properties.finalAmount"));
    m_mainSumField->setText(QLocale().toString(m_mainSum, 'f', 2));
}

void MainWindow::showMainWindow()
{
    show();
    raise();
    activateWindow();
}

void MainWindow::hideMainWindow()
{
    hide();
}

bool MainWindow::isMainWindowVisible() const
{
    return isVisible();
}

void MainWindow::setFirstStepsImage(const QString& imageName)
{
    if (imageName == m_jaImageName)
        return;
    m_jaImageName = imageName;
    if (imageName.isEmpty() || !m_images)
        m_jaImage->clear();
    else
        m_jaImage->setPixmap(QPixmap::fromImage(m_images->image(imageName)));
    // Without a picture the guide takes no room.
    m_jaImage->setVisible(!imageName.isEmpty());
}

void MainWindow::setMainSumColor(const QColor& color)
{
    QPalette p = m_mainSumField->palette();
    if (p.color(QPalette::Text) == color)
        return;
    p.setColor(QPalette::Text, color);
    m_mainSumField->setPalette(p);
}

void MainWindow::setPreferencesWindow(PreferencesWindow* prefs)
{
    m_prefs = prefs;
}

void MainWindow::focusNewClientField()
{
    if (m_prefs)
        m_prefs->focusNewClientField();
}

QWidget* MainWindow::preferencesWindow()
{
    if (m_prefs)
        return m_prefs;
    return this;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing the main window is never vetoed: it ends the program the orderly way, which saves.
    if (m_closingAllowed) {
        event->accept();
        return;
    }
    event->ignore();
    emit quitRequested();
}

} // namespace selvano
