/*
 * Draws the depreciation list and its add sheet and passes what the user does to the controller.
 * In the sheet, an edit calls a setter of AssetAdding, and addSheetChanged brings sync(), which
 * writes the kept state and the figures back into the controls. The controls must therefore not
 * report what sync() writes as new edits. The sheet opens and closes by AssetAdding's state, so
 * adding and cancelling go there first. The list needs no such round trip: its model and selection
 * are bound to the shared asset list, which the button commands read.
 */
#include "ledgers/depreciationwindow.h"

#include "ledgers/depreciation.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/windowing.h"
#include "vat/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

QString lookUp(const AllowanceController* c, const char* k)
{
    // Without a localizer the key itself is shown, so the keys in this code are written as
    // readable English.
    const Localizer* l = c->services().localizer;
    return l ? l->text(QString::fromUtf8(k)) : QString::fromUtf8(k);
}

QDate localDate(const Date& d)
{
    // A date is kept as a moment in time, and the calendar day shown is the one it falls on in
    // local time.
    return d.toDateTime().toLocalTime().date();
}

QLabel* figureLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(key(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// ---- The add sheet ---------------------------------------------------------------------------

QString DepreciationSheet::loc(const char* k) const
{
    return lookUp(m_c, k);
}

// Builds the controls once and leaves them unfilled. Values arrive with the first sync(), so the
// sheet stays hidden until addSheetChanged is emitted or sync() is called.
DepreciationSheet::DepreciationSheet(AllowanceController* controller, QWidget* window)
    : QDialog(window), m_c(controller)
{
    setObjectName(QStringLiteral("allowanceAddSheet"));
    setWindowModality(Qt::WindowModal);
    setWindowTitle(loc("Depreciate Entry"));

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("allowanceTitleField"));
    m_title->setMinimumWidth(280);
    // textEdited is sent for typing only, so the setText() in sync() does not come back here as an
    // edit.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString& text) { m_c->adding().setTitle(text); });

    m_life = new QComboBox(this);
    m_life->setObjectName(QStringLiteral("timeFramePopover"));
    m_life->setPlaceholderText(loc("Choose…"));
    // Each item carries its number of years as data, because the index is one lower: index 3
    // stands for 4 years. Reading and selecting both go by the data.
    for (int years = 1; years <= depreciation::kLongestLife; ++years)
        m_life->addItem(m_c->adding().lifeTitle(years), years);
    // activated is sent for the user's choices only, also when the same item is picked again.
    connect(m_life, &QComboBox::activated, this,
            [this](int index) { m_c->adding().setLife(m_life->itemData(index).toLongLong()); });

    m_split = new QComboBox(this);
    m_split->setObjectName(QStringLiteral("allowanceYearSplitPopup"));
    m_split->setPlaceholderText(loc("Choose…"));
    const QLocale locale = m_c->locale();
    for (int month = 1; month <= 12; ++month)
        m_split->addItem(locale.standaloneMonthName(month), month);
    // The separator takes an index of its own but has no data. January to December are at 0 to 11,
    // the separator at 12, and the two year choices at 13 and 14, so an index must not be used as
    // a month: index 2 is March, month 3.
    m_split->insertSeparator(m_split->count());
    m_split->addItem(loc("Whole year"), depreciation::kWholeYear);
    m_split->addItem(loc("Half year"), depreciation::kHalfYear);
    connect(m_split, &QComboBox::activated, this,
            [this](int index) { m_c->adding().setSplit(m_split->itemData(index).toLongLong()); });

    m_comment = new QLineEdit(this);
    m_comment->setObjectName(QStringLiteral("allowanceCommentField"));
    connect(m_comment, &QLineEdit::textEdited, this, [this](const QString& text) { m_c->adding().setComment(text); });

    m_balancing = new QCheckBox(loc("Make a balancing entry for the year of acquisition"), this);
    m_balancing->setObjectName(QStringLiteral("allowanceCompensationCheckBox"));
    // toggled is also sent when code changes the box, which is why sync() blocks its signals.
    connect(m_balancing, &QCheckBox::toggled, this, [this](bool on) { m_c->adding().setBalancingWanted(on); });

    m_netto = figureLabel("nettoField", this);
    m_tax = figureLabel("taxField", this);
    m_rate = figureLabel("rateField", this);
    m_compensation = figureLabel("compensationAmountField", this);
    m_endDate = figureLabel("endDateField", this);

    auto* form = new QFormLayout;
    form->addRow(loc("Name"), m_title);
    form->addRow(loc("Useful life"), m_life);
    form->addRow(loc("Acquired in"), m_split);
    form->addRow(loc("Comment"), m_comment);
    form->addRow(QString(), m_balancing);
    auto* figures = new QFormLayout;
    figures->addRow(loc("Net cost"), m_netto);
    figures->addRow(loc("VAT"), m_tax);
    figures->addRow(loc("Depreciation per year"), m_rate);
    figures->addRow(loc("Balancing entry"), m_compensation);
    figures->addRow(loc("End of useful life"), m_endDate);

    auto* cancel = new QPushButton(loc("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* add = new QPushButton(loc("Add"), this);
    add->setObjectName(QStringLiteral("confirmButton"));
    add->setDefault(true);
    // The button takes the same way out as Escape and the close box, through the reject() of this
    // class.
    connect(cancel, &QPushButton::clicked, this, &DepreciationSheet::reject);
    connect(add, &QPushButton::clicked, this, &DepreciationSheet::confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(add);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(figures);
    layout->addLayout(buttons);

    // Connected last, because sync() writes to nearly all the controls made above.
    connect(&m_c->adding(), &AssetAdding::addSheetChanged, this, &DepreciationSheet::sync);
}

// Brings the sheet in line with AssetAdding. It runs after every change while the sheet is open,
// so it must leave alone what the user is typing.
void DepreciationSheet::sync()
{
    if (!m_c->adding().isAddSheetOpen()) {
        // Hidden directly and not through reject(), which would cancel in the controller a second
        // time.
        if (isVisible())
            hide();
        return;
    }
    const QLocale locale = m_c->locale();
    const qint64 life = m_c->adding().life();
    m_netto->setText(commaStringFromNumber(m_c->adding().netto(), locale));
    m_tax->setText(commaStringFromNumber(m_c->adding().tax(), locale));
    m_rate->setText(commaStringFromNumber(m_c->adding().rate(), locale));
    m_compensation->setText(commaStringFromNumber(m_c->adding().compensationAmount(), locale));
    // Below one year no life has been chosen, so there is no end to show.
    m_endDate->setText(life >= 1 ? mediumDateString(localDate(m_c->adding().endDate()), locale) : QString());
    // setText() moves the cursor to the end. Writing only a differing text keeps the cursor in
    // place while the user types in the middle of the name.
    if (m_title->text() != m_c->adding().title())
        m_title->setText(m_c->adding().title());
    {
        const QSignalBlocker block(m_life);
        // A life that is not among the items, such as 0 before a choice, is not found. The index
        // becomes −1 and the placeholder shows.
        m_life->setCurrentIndex(m_life->findData(life));
    }
    {
        const QSignalBlocker block(m_split);
        m_split->setCurrentIndex(m_split->findData(m_c->adding().split()));
    }
    {
        const QSignalBlocker block(m_balancing);
        m_balancing->setChecked(m_c->adding().balancingWanted());
    }
    // Runs on opening only. The comment is filled here and not on later changes, so a comment
    // being typed is not overwritten. The focus goes to the life, since the yearly amount depends
    // on that choice.
    if (!isVisible()) {
        m_comment->setText(m_c->adding().comment());
        m_life->setFocus();
        show();
        raise();
        activateWindow();
    }
}

void DepreciationSheet::confirm()
{
    // The text being typed counts, also without a final edit signal.
    if (m_title->text() != m_c->adding().title())
        m_c->adding().setTitle(m_title->text());
    // The comment is still the typed one even if setTitle() above has led to a sync(), because a
    // visible sheet keeps its comment. Both texts must be handed over before the asset is added.
    m_c->adding().setComment(m_comment->text());
    // Nothing closes the sheet here. It hides in sync() once AssetAdding says it is closed, and
    // stays up with its contents otherwise.
    m_c->adding().addAllowanceItem();
}

void DepreciationSheet::reject()
{
    // The controller decides first. If it keeps the sheet open, the dialog stays too, so the
    // window and the kept state do not drift apart.
    m_c->adding().cancelAllowanceAddSheet();
    if (!m_c->adding().isAddSheetOpen())
        QDialog::reject();
}

// ---- The window ------------------------------------------------------------------------------

QString DepreciationWindow::loc(const char* k) const
{
    return lookUp(m_c, k);
}

DepreciationWindow::DepreciationWindow(AllowanceController* controller, QWidget* entryWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), m_c(controller)
{
    setObjectName(QStringLiteral("allowanceWindow"));
    setWindowTitle(loc("Depreciations"));
    // The column formats below copy this locale, so a locale set on the controller later does not
    // reach the list. Set it before the window is made.
    const QLocale locale = m_c->locale();

    using K = AllowanceKeys;
    const auto column = [](const QString& keyName, const QString& header) {
        TableColumn c;
        c.keyPath = QStringLiteral("properties.") + keyName;
        c.title = header;
        return c;
    };
    const auto rightAligned = [](const Record&, int role) {
        // An empty answer for the other roles means that this column has nothing of its own to say
        // about them.
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    TableColumn date = column(K::acquired(), loc("Date"));
    date.format = [locale](const Value& v) { return depreciation::rowDate(v, locale); };
    TableColumn amount = column(K::netCost(), loc("Amount"));
    amount.format = [locale](const Value& v) { return formatAmount(v.toFloat(), AmountRule::AssetList, locale); };
    amount.role = rightAligned;
    TableColumn vat = column(K::taxAmount(), loc("VAT"));
    vat.format = [locale](const Value& v) {
        // An entry without VAT shows an empty cell, not a zero: 0 gives no text, 19 is formatted.
        return v.toFloat() > 0.0f ? formatAmount(v.toFloat(), AmountRule::Payments, locale) : QString();
    };
    vat.role = rightAligned;
    TableColumn perYear = column(K::perYear(), loc("Per year"));
    perYear.format = amount.format;
    perYear.role = rightAligned;
    // The order counts: the stretched sections below are given by position, 1 for the description
    // and 8 for the comment. Moving a column means changing those numbers too.
    const QList<TableColumn> columns = {date,
                                        column(K::title(), loc("Description")),
                                        amount,
                                        vat,
                                        column(K::lifeTitle(), loc("Period")),
                                        column(K::firstYear(), loc("From")),
                                        column(K::lastYear(), loc("Until")),
                                        perYear,
                                        column(K::comment(), loc("Comment"))};
    m_assets = new QTableView(this);
    letTabLeave(m_assets);
    m_assets->setObjectName(QStringLiteral("allowancesTable"));
    // A view does not own its model, so the table is also passed as the model's parent and deletes
    // it.
    m_assets->setModel(new ArrangedObjectsTableModel(m_c->controllers().allowancesController, columns, m_assets));
    m_assets->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_assets->setSelectionMode(QAbstractItemView::SingleSelection);
    m_assets->verticalHeader()->hide();
    // This call sets every section, so the two stretched ones must follow it, and all three need
    // the model's columns to exist.
    m_assets->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_assets->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_assets->horizontalHeader()->setSectionResizeMode(8, QHeaderView::Stretch);
    // Bound after setModel(), which gives the view a new selection model. The yearly entry and
    // delete commands work on the asset selected through this.
    bindSelection(m_assets, m_c->controllers().allowancesController);

    const auto button = [this](const char* name, const char* label, void (AllowanceController::*command)()) {
        auto* b = new QPushButton(loc(label), this);
        b->setObjectName(key(name));
        // The command runs on the controller itself, so the window holds no logic for it.
        connect(b, &QPushButton::clicked, m_c, command);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("newItemButton", "New Entry for This Year", &AllowanceController::createNewItemFromAllowance));
    buttons->addWidget(button("deleteButton", "Delete Depreciation\u2026", &AllowanceController::deleteAllowanceItem));
    buttons->addStretch(1);
    buttons->addWidget(button("printButton", "Print\u2026", &AllowanceController::printAllowances));
    buttons->addWidget(button("exportButton", "Export CSV\u2026", &AllowanceController::exportAllowances));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_assets);
    layout->addLayout(buttons);
    resize(980, 420);

    // The sheet blocks the window it is given as parent. Without an entry window it is this one.
    m_sheet = new DepreciationSheet(m_c, entryWindow ? entryWindow : this);
    connect(m_c, &AllowanceController::allowanceWindowRaised, this, &DepreciationWindow::bringToFront);
}

void DepreciationWindow::bringToFront()
{
    showCentredInFront(this, screen());
}

// ---- The entry window's button -----------------------------------------------------------------

QPushButton* makeDepreciationButton(AllowanceController* controller, QWidget* parent)
{
    auto* b = new QPushButton(lookUp(controller, "Depreciation\u2026"), parent);
    b->setObjectName(QStringLiteral("depreciationButton"));
    // The click only asks AssetAdding to open. The sheet itself appears through addSheetChanged
    // and sync().
    QObject::connect(b, &QPushButton::clicked, &controller->adding(), &AssetAdding::openAllowanceAddSheet);
    return b;
}

} // namespace selvano
