#include "shell/mainwindow.h"

#include "shell/entrycolumns.h"

#include "editing/periodnames.h"

#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/images.h"
#include "shell/preferenceswindow.h"
#include "shell/valuetransformers.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/titlebar.h"
#include "shell/splitviewcontroller.h"
#include "shell/trackingviewsidebar.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvano {

namespace {

// The width a list of tab titles needs to show each period name the program makes in full:
// the longest name with the row's icon and margins, the frame, and room for a scroll bar.
int periodListWidth(const QTableView* table)
{
    if (!table)
        return 0;
    const QFontMetrics fm(table->font());
    int text = 0;
    for (const QString& name : periodNames())
        text = qMax(text, fm.horizontalAdvance(name));
    const QStyle* style = table->style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int icon = table->iconSize().isValid() ? table->iconSize().width()
                                                 : style->pixelMetric(QStyle::PM_SmallIconSize, nullptr, table);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table);
    return text + icon + 4 * margin + 2 * table->frameWidth() + scrollBar + 8;
}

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

QVariant rightAligned(const Record&, int role)
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// The column with a transformer of the key path added.
TableColumn bound(TableColumn c, const QString& keyPath, const char* transformer)
{
    c.transformers.append({keyPath, valueTransformerNamed(QString::fromLatin1(transformer))});
    return c;
}

QTableView* makeTable(const QString& name, ArrayController* controller, QList<TableColumn> columns,
                      const TransformerContext& context, QWidget* parent)
{
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    letTabLeave(view);
    auto* model = new ArrangedObjectsTableModel(controller, std::move(columns), view);
    model->setTransformerContext(context);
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

// The first-steps guide: four numbered steps on a line, the steps done filled,
// and below them what to do next, drawn in the user's language.
class FirstStepsView : public QWidget {
public:
    explicit FirstStepsView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("jaImageView"));
        setMinimumSize(360, 90);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setStep(int step, const QString& text)
    {
        m_step = step;
        m_text = text;
        const QFontMetrics fm(font());
        setFixedWidth(qMax(360, fm.horizontalAdvance(text) + 40));
        update();
    }
    int step() const { return m_step; }
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor ink(0x2f, 0x5f, 0x95), paper(0xea, 0xf1, 0xfa), done(0x36, 0x64, 0x9c);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
        p.setPen(QPen(ink, 1.5));
        p.setBrush(paper);
        p.drawRoundedRect(box, 8, 8);
        const qreal r = 14, y = box.top() + 30;
        const qreal first = box.center().x() - 3 * 85.0 / 2, gap = 85.0;
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(first + r, y), QPointF(first + 3 * gap - r, y));
        QFont numberFont = font();
        numberFont.setBold(true);
        for (int i = 0; i < 4; ++i) {
            const QPointF c(first + i * gap, y);
            const bool isDone = i < m_step - 1;
            p.setPen(QPen(ink, 1.5));
            p.setBrush(isDone ? done : QColor(Qt::white));
            p.drawEllipse(c, r, r);
            p.setFont(numberFont);
            p.setPen(isDone ? QColor(Qt::white) : ink);
            p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(i + 1));
        }
        p.setFont(font());
        p.setPen(QColor(0x26, 0x26, 0x26));
        p.drawText(QRectF(box.left(), y + r + 4, box.width(), box.bottom() - (y + r + 4) - 4), Qt::AlignCenter, m_text);
    }

private:
    int m_step = 0;
    QString m_text;
};

QStringList MainWindow::hiddenButtonNames()
{
    return {QStringLiteral("yearButton"),      QStringLiteral("listButton"),         QStringLiteral("addItemButton"),
            QStringLiteral("deleteItemButton"), QStringLiteral("exportButton"),      QStringLiteral("printButton"),
            QStringLiteral("journalButton"),   QStringLiteral("searchButton"),       QStringLiteral("voranmeldungButton"),
            QStringLiteral("inventoryButton"),
            QStringLiteral("kassenBuchButton"), QStringLiteral("uebersichtBuchButton"), QStringLiteral("gtImportButton"),
            QStringLiteral("billDicsButton"),  QStringLiteral("allowanceButton")};
}

MainWindow::MainWindow(const SharedControllers& controllers, const ImageLibrary* images, const Localizer* localizer,
                       QWidget* parent, bool fileMenuNow)
    : QMainWindow(parent), m_ctl(controllers), m_images(images), m_localizer(localizer)
{
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Selvano"));
    resize(1100, 700);

    // The entry's own image (its kind and VAT) beside its date.
    const auto iconRole = [images](const Record& r, int role) -> QVariant {
        if (role == Qt::DecorationRole && images)
            return images->icon(ItemView(r).image().imageName());
        return {};
    };
    const TransformerContext context{images, nullptr};

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    m_jaImage = new FirstStepsView(central);
    m_jaImage->hide(); // until the start-up says which step of the guide to show
    top->addWidget(m_jaImage);
    top->addStretch(1);
    layout->addLayout(top);

    // The side column beside the tables: the main sum. The program puts it into the side view
    // that fades with the pointer (installTrackingView).
    m_sideColumn = new QWidget(central);
    m_sideColumn->setObjectName(QStringLiteral("sideColumn"));
    auto* sideLayout = new QVBoxLayout(m_sideColumn);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    auto* sumLabel = new QLabel(text("Sum"), m_sideColumn);
    m_mainSumField = new QLineEdit(m_sideColumn);
    m_mainSumField->setObjectName(QStringLiteral("mainSumField"));
    m_mainSumField->setReadOnly(true);
    m_mainSumField->setAlignment(Qt::AlignRight);
    sideLayout->addWidget(sumLabel);
    sideLayout->addWidget(m_mainSumField);
    sideLayout->addStretch(1);

    // Side by side: years and tabs | entries; stacked: years over tabs.
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("simpleVerticalSplitView"));
    // The stacked splitter sits in a plain pane: a splitter sets its own maximum size from its
    // panes, which would undo the width limit on it.
    auto* leftPane = new QWidget(splitter);
    leftPane->setObjectName(QStringLiteral("yearsAndTabsPane"));
    auto* leftLayout = new QVBoxLayout(leftPane);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* left = new QSplitter(Qt::Vertical, leftPane);
    leftLayout->addWidget(left);
    left->setObjectName(QStringLiteral("simpleHorizontalSplitView"));
    const QString open = propertyPath(ItemKeys::unpaid());
    const auto openColored = [&open](TableColumn c) { return bound(std::move(c), open, "OpenItemColorTransformer"); };
    m_years = makeTable(QStringLiteral("yearsTable"), m_ctl.yearController,
                        {bound(column(propertyPath(YearKeys::yearText()), text("Year")), propertyPath(YearKeys::image()),
                               "KvYearImageTransformer")},
                        context, left);
    m_lists = makeTable(QStringLiteral("listsTable"), m_ctl.listController,
                        {bound(column(propertyPath(ThelistKeys::title()), text("Tab")), propertyPath(ThelistKeys::image()),
                               "KvTabImageTransformer")},
                        context, left);
    left->addWidget(m_years);
    left->addWidget(m_lists);
    // Open entries in orange, a paper clip beside the description of an entry with an attached file,
    // amounts in red below zero and green otherwise.
    TableColumn description = openColored(column(propertyPath(ItemKeys::title()), text("Description")));
    description = bound(std::move(description), propertyPath(ItemKeys::filePath()), "KvIsAttachmentTransformer");
    m_items = makeTable(QStringLiteral("itemsTable"), m_ctl.itemsController,
                        {openColored(column(propertyPath(ItemKeys::date()), text("Date"), {}, iconRole)),
                         description,
                         openColored(column(propertyPath(ItemKeys::number()), text("Number"))),
                         openColored(column(propertyPath(ItemKeys::group()), text("Category"))),
                         openColored(column(propertyPath(ItemKeys::account()), text("Account"))),
                         openColored(column(propertyPath(ItemKeys::vatAmount()), text("VAT"), amountText, rightAligned)),
                         bound(column(propertyPath(ItemKeys::amount()), text("Amount"), amountText, rightAligned),
                               propertyPath(ItemKeys::amount()), "KvFloatToColorTransformer")},
                        context, splitter);
    // The date, the VAT and the amount are always seen whole; the description, number, category and
    // account share what is left (the description also whatever is spare) and elide their texts.
    // Only a window too narrow even for the headings scrolls sideways.
    new EntryColumnsFitter(m_items, {0, 5, 6}, 1, {0, 240, 90, 150, 150, 0, 0});
    splitter->addWidget(leftPane);
    splitter->addWidget(m_items);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 4);
    auto* tablesRow = new QHBoxLayout;
    tablesRow->addWidget(splitter, 1);
    tablesRow->addWidget(m_sideColumn);
    layout->addLayout(tablesRow, 1);
    m_splitViews = new KvSplitViewController(left, splitter, this);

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
    if (fileMenuNow)
        buildFileMenu();

    // The two small views of the title bar's place: over the menu bar and toolbar at the right
    // (placeTitleBarViews), their controls in the menu bar's row.
    m_newsletterView = new QWidget(this);
    m_newsletterView->setObjectName(QStringLiteral("newsletterView"));
    auto* newsletterLayout = new QHBoxLayout(m_newsletterView);
    newsletterLayout->setContentsMargins(0, 0, 0, 0);
    newsletterLayout->setAlignment(Qt::AlignTop);
    m_newsletterViewButton = new QToolButton(m_newsletterView);
    m_newsletterViewButton->setObjectName(QStringLiteral("newsletterViewButton"));
    m_newsletterViewButton->setAutoRaise(true);
    m_newsletterViewButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_newsletterViewButton->setText(text("Newsletter"));
    m_newsletterViewButton->setToolTip(text("Subscribe to Dravik News"));
    newsletterLayout->addWidget(m_newsletterViewButton);
    m_searchView = new QWidget(this);
    m_searchView->setObjectName(QStringLiteral("searchView"));
    auto* searchLayout = new QHBoxLayout(m_searchView);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->setAlignment(Qt::AlignTop);
    m_searchViewButton = new QToolButton(m_searchView);
    m_searchViewButton->setObjectName(QStringLiteral("searchViewButton"));
    m_searchViewButton->setAutoRaise(true);
    m_searchViewButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_searchViewButton->setIconSize(QSize(16, 16));
    if (images)
        m_searchViewButton->setIcon(images->icon(QStringLiteral("showTemplate")));
    m_searchViewButton->setToolTip(text("Search entries"));
    searchLayout->addWidget(m_searchViewButton);
    m_newsletterView->adjustSize();
    m_searchView->adjustSize();

    connect(m_ctl.itemsController, &ArrayController::arrangedObjectsChanged, this, &MainWindow::updateMainSum);
    connect(m_ctl.itemsController, &ArrayController::objectChanged, this, &MainWindow::updateMainSum);
    updateMainSum();
    // The years-and-tabs column shows the longest period name the program gives a tab in full.
    const PaneBounds fixed = KvSplitViewController::kVerticalBounds;
    const int listWidth = qMax(fixed.minimum, periodListWidth(m_lists));
    m_splitViews->setVerticalBounds({listWidth, qMax(fixed.maximum, listWidth)});
    m_splitViews->awakeFromNib();
    // The keyboard starts in the entries (not in the first field, the read-only sum): that is
    // where it is when the window first gets it, also once a sheet over it closes.
    m_items->setFocus(Qt::OtherFocusReason);
}

QMenu* MainWindow::fileMenu() const
{
    if (!m_fileMenu)
        const_cast<MainWindow*>(this)->buildFileMenu();
    return m_fileMenu;
}

void MainWindow::buildFileMenu()
{
    auto* file = menuBar()->addMenu(text("&File"));
    file->setObjectName(QStringLiteral("fileMenu"));
    m_fileMenu = file;
    auto* save = file->addAction(text("&Save"), this, &MainWindow::saveRequested);
    save->setObjectName(QStringLiteral("saveAction"));
    save->setShortcut(QKeySequence::Save);
    // Save and Quit work from every window of the program.
    save->setShortcutContext(Qt::ApplicationShortcut);
    addAction(save);
    file->addSeparator();
    auto* quit = file->addAction(text("&Quit"), this, &MainWindow::quitRequested);
    quit->setObjectName(QStringLiteral("quitAction"));
    // Ctrl+Q where the desktop names no quit key.
    quit->setShortcuts(QKeySequence::keyBindings(QKeySequence::Quit).isEmpty()
                           ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)}
                           : QKeySequence::keyBindings(QKeySequence::Quit));
    quit->setMenuRole(QAction::QuitRole);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    addAction(quit);
}

void MainWindow::showSubscribePanel()
{
    if (m_subscribePanelHandler)
        m_subscribePanelHandler();
}

void MainWindow::placeTitleBarViews()
{
    // The menu bar and toolbar take their heights now, not at the first show.
    if (QLayout* l = layout())
        l->activate();
    const double w = width(), searchWidth = m_searchView->width(), newsletterWidth = m_newsletterView->width();
    const bool narrow = isYosemiteAndAbove();
    addViewToTitleBar(this, m_searchView, w - searchWidth - (narrow ? 3 : 25));
    addViewToTitleBar(this, m_newsletterView, w - newsletterWidth - searchWidth - (narrow ? 7 : 33));
}

ZoTrackingViewSidebar* MainWindow::installTrackingView(SettingsStore* settings, Scheduler* scheduler,
                                                       TrackingRegistry* registry)
{
    if (m_trackingView)
        return m_trackingView;
    auto* parent = m_sideColumn->parentWidget();
    m_trackingView = new ZoTrackingViewSidebar(settings, scheduler, registry, parent);
    m_trackingView->setFixedWidth(m_sideColumnWidth + 8);
    parent->layout()->replaceWidget(m_sideColumn, m_trackingView);
    auto* inside = new QVBoxLayout(m_trackingView);
    inside->setContentsMargins(4, 0, 4, 0);
    inside->addWidget(m_sideColumn);
    return m_trackingView;
}

void MainWindow::updateMainSum()
{
    m_mainSum = sumOfKeyPath(m_ctl.itemsController->arrangedObjects(), propertyPath(ItemKeys::amount()));
    m_mainSumField->setText(QLocale().toString(m_mainSum, 'f', 2));
    fitSideColumn();
}

void MainWindow::fitSideColumn()
{
    // As wide as the sum needs, for sums up to a million and for the sum shown: the entry list
    // keeps the rest of the window.
    const QFontMetrics metrics(m_mainSumField->font());
    const int xWidth = metrics.horizontalAdvance(QLatin1Char('x'));
    const int frame = m_mainSumField->sizeHint().width() - 17 * xWidth; // a line edit's hint is 17 "x" and its frame
    const int figures = std::max(metrics.horizontalAdvance(QLocale().toString(-999999.99, 'f', 2)),
                                 metrics.horizontalAdvance(m_mainSumField->text()) + xWidth);
    int width = figures + frame;
    for (const QLabel* label : m_sideColumn->findChildren<QLabel*>())
        width = std::max(width, label->sizeHint().width());
    if (width == m_sideColumnWidth)
        return;
    m_sideColumnWidth = width;
    m_sideColumn->setFixedWidth(width);
    if (m_trackingView)
        m_trackingView->setFixedWidth(width + 8);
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

QString MainWindow::text(const char* key) const
{
    const QString k = QString::fromUtf8(key);
    return m_localizer ? m_localizer->text(k) : k;
}

void MainWindow::setFirstStepsImage(const QString& imageName)
{
    if (imageName == m_jaImageName)
        return;
    m_jaImageName = imageName;
    // "ja1" to "ja4": the step the user is at and what to do next.
    static const char* const nextSteps[] = {"Next step: Finish the set-up", "Next step: Create a year",
                                            "Next step: Add a tab", "Next step: Add an entry"};
    int step = 0;
    if (imageName.startsWith(QLatin1String("ja")))
        step = imageName.mid(2).toInt();
    if (step < 1 || step > 4)
        step = 0;
    m_jaImage->setStep(step, step ? text(nextSteps[step - 1]) : QString());
    // Without a step the guide takes no room.
    m_jaImage->setVisible(step != 0);
}

int MainWindow::firstStepsStep() const
{
    return m_jaImage->isHidden() ? 0 : m_jaImage->step();
}

QString MainWindow::firstStepsText() const
{
    return m_jaImage->text();
}

void MainWindow::showSavingOff(const QString& reason)
{
    QString format = text("SavingOffTitle");
    if (format == QLatin1String("SavingOffTitle")) // no translations
        format = QStringLiteral("%1 \u2013 saving is off: %2");
    setWindowTitle(format.arg(QStringLiteral("Selvano"), reason));
}

void MainWindow::showSavingOn()
{
    setWindowTitle(QStringLiteral("Selvano"));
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
