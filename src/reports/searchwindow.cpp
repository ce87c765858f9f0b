/*
 * Shows the search over all entries and a read-only sheet with one entry's details. The windows
 * hold little state of their own: typing and buttons call the controller's EntrySearch, and
 * refresh() then brings fields, visibility and the detail sheet into line with its state. The
 * results are a scratch list seen through a table model and a sorting proxy, so a table row must
 * be mapped before it is used as a list row. The selection is copied in both directions between
 * table and list, with m_syncing stopping the echo.
 */
#include "reports/searchwindow.h"

#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "reports/journalcontroller.h"
#include "vat/numberformat.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString loc(const Localizer* l, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return l ? l->text(k) : k;
}

// A null amount gives an empty cell, not a zero. Otherwise two decimals in the default locale:
// 1234.5 reads "1,234.50" in US English and "1.234,50" in German.
QString amountText(const Value& v)
{
    if (v.isNull())
        return {};
    return QLocale().toString(double(v.toFloat()), 'f', 2);
}

// A value that holds no date gives an empty text.
QString dateText(const Value& v)
{
    const std::optional<Date> d = v.toDate();
    return d ? shortDateString(d->toDateTime().date(), QLocale()) : QString();
}

TableColumn column(const QString& key, QString title, std::function<QString(const Value&)> format = {})
{
    TableColumn c;
    c.keyPath = propertyPath(key);
    c.title = std::move(title);
    c.format = std::move(format);
    return c;
}

// Replaces any role hook the column had. The hook answers for the alignment alone and returns an
// invalid QVariant for other roles.
TableColumn rightAligned(TableColumn c)
{
    c.role = [](const Record&, int role) -> QVariant {
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    return c;
}

// Sorts dates and amounts by their values, everything else by its text.
class SearchSortModel : public QSortFilterProxyModel {
public:
    // The source is also kept under its own type, because lessThan() needs its columns and
    // records. The case and locale settings matter only to the text comparison.
    SearchSortModel(ArrangedObjectsTableModel* source, QObject* parent)
        : QSortFilterProxyModel(parent), m_source(source)
    {
        setSourceModel(source);
        setSortCaseSensitivity(Qt::CaseInsensitive);
        setSortLocaleAware(true);
    }

protected:
    // Both indexes belong to the source model, so their rows go to recordAt() unmapped. Compared
    // as text, "10.00" would come before "9.00"; compared by value, 9 comes first.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString& keyPath = m_source->columns().at(left.column()).keyPath;
        // Static because this runs for each comparison of a sort; the paths are built once.
        static const QString datePath = propertyPath(ItemKeys::date());
        static const QString amountPath = propertyPath(ItemKeys::amount());
        if (keyPath == datePath || keyPath == amountPath) {
            const RecordPtr a = m_source->recordAt(left.row());
            const RecordPtr b = m_source->recordAt(right.row());
            // When either record is missing, the comparison falls back to the displayed text.
            if (a && b)
                return compareValues(a->valueForKeyPath(keyPath), b->valueForKeyPath(keyPath)) < 0;
        }
        return QSortFilterProxyModel::lessThan(left, right);
    }

private:
    ArrangedObjectsTableModel* m_source;
};

} // namespace

// Builds the empty form once; showEntry() fills it each time the sheet is opened.
SearchDetailSheet::SearchDetailSheet(JournalController* controller, const Localizer* localizer, QWidget* parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("searchDetailWindow"));
    setWindowTitle(loc(localizer, "Entry"));
    setWindowModality(Qt::WindowModal);
    auto* form = new QFormLayout;
    using K = ItemKeys;
    // A further row needs only a line here, as showEntry() walks m_fields. It also needs a case
    // there if its value is a date, an amount or a rate.
    const std::pair<QString, const char*> rows[] = {
        {K::date(), "Date"},           {K::receipt(), "Receipt number"}, {K::title(), "Description"},
        {K::number(), "Invoice number"}, {K::gross(), "Gross amount"},   {K::net(), "Net amount"},
        {K::taxRate(), "VAT rate"},     {K::vatAmount(), "VAT"},         {K::account(), "Account"},
        {K::accountNumber(), "Account number"}, {K::group(), "Category"}, {K::parentTab(), "Tab"},
        {K::parentYear(), "Year"},      {K::comment(), "Comment"},       {K::filePath(), "Attached file"},
    };
    for (const auto& [key, label] : rows) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("detail_") + key);
        field->setReadOnly(true);
        field->setMinimumWidth(320);
        form->addRow(loc(localizer, label), field);
        m_fields.append({key, field});
    }
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(loc(localizer, "Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("closeDetailButton"));
    // The button has the reject role, so a click arrives here as rejected. A plain hide() does not
    // emit that signal, so refresh() can hide the sheet without calling the controller again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Escape, the close box and the button all end the sheet through the controller.
    connect(this, &QDialog::rejected, &m_controller->search(), &EntrySearch::closeDetailSheet);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Without a selected entry each field is given a null value, which empties the amounts and the
// rate instead of leaving the last entry's figures. It has to run before the sheet is shown.
void SearchDetailSheet::showEntry()
{
    const RecordPtr entry = m_controller->search().searchScratchSelection();
    for (const auto& [key, field] : m_fields) {
        const Value v = entry ? entry->value(key) : Value();
        QString text;
        // The format follows from the key: a rate of 19 reads "19.00 %" in an English locale, and
        // a null rate stays empty without the percent sign.
        if (key == ItemKeys::date())
            text = dateText(v);
        else if (key == ItemKeys::gross() || key == ItemKeys::net() || key == ItemKeys::vatAmount())
            text = amountText(v);
        else if (key == ItemKeys::taxRate())
            text = v.isNull() ? QString() : QLocale().toString(double(v.toFloat()), 'f', 2) + QStringLiteral(" %");
        else
            text = v.displayText();
        field->setText(text);
        // setText leaves the cursor at the end, which would show only the tail of a long text such
        // as a file path.
        field->setCursorPosition(0);
    }
}

// The order matters: the proxy needs the model, the table needs the proxy, and the closing
// refresh() uses the widgets and the detail sheet, so it comes last.
SearchWindow::SearchWindow(JournalController* controller, ArrayController* scratch, const Localizer* localizer,
                           QWidget* parent)
    : QDialog(parent), m_controller(controller), m_scratch(scratch), m_localizer(localizer)
{
    setObjectName(QStringLiteral("searchWindow"));
    setWindowTitle(loc(localizer, "Search all entries"));
    setWindowModality(Qt::WindowModal);
    resize(1000, 560);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholderText(loc(localizer, "Search in all years"));
    m_field->setClearButtonEnabled(true);
    // Each keystroke goes straight to the search; refresh() writes the field with signals blocked
    // so that it does not start another one.
    connect(m_field, &QLineEdit::textChanged, &m_controller->search(), &EntrySearch::setSearchText);

    // The description has to stay at index 2: its width below and the exception in fitColumns() go
    // by that number.
    m_model = new ArrangedObjectsTableModel(
        scratch,
        {column(ItemKeys::date(), loc(localizer, "Date"), dateText), column(ItemKeys::receipt(), loc(localizer, "Receipt")),
         column(ItemKeys::title(), loc(localizer, "Description")),
         rightAligned(column(ItemKeys::amount(), loc(localizer, "Amount"), amountText)),
         column(ItemKeys::account(), loc(localizer, "Account")), column(ItemKeys::group(), loc(localizer, "Category")),
         column(ItemKeys::parentTab(), loc(localizer, "Tab")), column(ItemKeys::parentYear(), loc(localizer, "Year"))},
        this);
    m_sorted = new SearchSortModel(m_model, this);

    m_table = new QTableView(this);
    letTabLeave(m_table);
    m_table->setObjectName(QStringLiteral("searchTableView"));
    m_table->setModel(m_sorted);
    // Turning sorting on sorts by the header's current column at once. The indicator at -1 and
    // sort(-1) undo that and restore the order of the scratch list.
    m_table->setSortingEnabled(true);
    m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_sorted->sort(-1);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setShowGrid(false);
    m_table->setColumnWidth(2, 240);
    // Its double click or Return opens the entry's details.
    onRowOpened(m_table, m_controller, [this] { m_controller->search().openDetailSheet(); });
    // Connected after setModel, which gives the table a new selection model; a later setModel
    // would leave this connection on the old one.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionFromView(); });
    connect(scratch, &ArrayController::selectionChanged, this, [this] { selectionToView(); });
    // A new result needs the selection mapped to its new rows, the count renewed and the columns
    // widened.
    connect(scratch, &ArrayController::arrangedObjectsChanged, this, [this] {
        selectionToView();
        refresh();
        fitColumns();
    });

    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("searchIndicator"));
    // A range from 0 to 0 makes the bar run without a percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("searchCount"));

    auto button = [this](const char* name, const char* label) {
        auto* b = new QPushButton(loc(m_localizer, label), this);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, Return in the search field would otherwise press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* details = button("detailButton", "Details…");
    QPushButton* reveal = button("revealFileButton", "Show File in Folder");
    QPushButton* open = button("openFileButton", "Open File");
    QPushButton* close = button("closeSearchButton", "Close");
    connect(details, &QPushButton::clicked, &m_controller->search(), &EntrySearch::openDetailSheet);
    connect(reveal, &QPushButton::clicked, &m_controller->search(), &EntrySearch::revealFile);
    connect(open, &QPushButton::clicked, &m_controller->search(), &EntrySearch::openFile);
    connect(close, &QPushButton::clicked, &m_controller->search(), &EntrySearch::closeSearchSheet);

    auto* top = new QHBoxLayout;
    top->addWidget(m_field, 1);
    top->addWidget(m_indicator);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_count);
    bottom->addStretch(1);
    bottom->addWidget(details);
    bottom->addWidget(reveal);
    bottom->addWidget(open);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    m_detail = new SearchDetailSheet(m_controller, localizer, this);
    connect(&m_controller->search(), &EntrySearch::searchStateChanged, this, &SearchWindow::refresh);
    refresh();
}

// Does not call the base class. Escape and the close box only ask the search to close, and
// refresh() hides the window once the state says so, which keeps the two in step.
void SearchWindow::reject()
{
    m_controller->search().closeSearchSheet();
}

// With a column 100 wide, a wanted width of 150 gives 150, one of 500 is cut to 320, and one of 80
// changes nothing.
void SearchWindow::fitColumns()
{
    // Every column but the description (which keeps its width) and the last (which takes
    // what is left) shows its heading and its texts whole, tab names such as "2. Quartal" included.
    QHeaderView* header = m_table->horizontalHeader();
    for (int column = 0; column + 1 < header->count(); ++column) {
        if (column == 2)
            continue;
        // The cast is needed because QTableView makes sizeHintForColumn protected while the base
        // class has it public. The call is virtual, so the table's own version still runs.
        const int wanted = qMax(header->sectionSizeHint(column), static_cast<const QAbstractItemView*>(m_table)->sizeHintForColumn(column));
        if (header->sectionSize(column) < wanted)
            header->resizeSection(column, qMin(wanted, 320));
    }
}

// Can be called at any time and repeatedly, as each step compares the state with the widgets or
// sets the same value again.
void SearchWindow::refresh()
{
    const SearchSheetState& s = m_controller->search().searchState();
    // Written only when different, since setText would move the cursor to the end while the user
    // types in the middle.
    if (m_field->text() != s.searchText) {
        const QSignalBlocker block(m_field);
        m_field->setText(s.searchText);
    }
    m_table->setHidden(s.tableHidden);
    m_indicator->setVisible(!s.indicatorHidden);
    // A translation of this text has to keep the "%1".
    m_count->setText(loc(m_localizer, "%1 entries").arg(m_scratch->arrangedCount()));
    if (s.visible && !isVisible())
        show();
    // A change of fieldFocused marks a new search. Other refreshes leave the user's column sort
    // and the focus alone, and a change made while the state is not visible waits here until it
    // is.
    if (s.visible && s.fieldFocused != m_focused) {
        m_focused = s.fieldFocused;
        // A new search starts in the table's own order, the date order of the scratch list.
        m_table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        m_sorted->sort(-1);
        m_field->setFocus();
    }
    // Filled only on opening, so a refresh while the sheet is up does not replace its texts.
    if (s.detailVisible && !m_detail->isVisible()) {
        m_detail->showEntry();
        m_detail->show();
    } else if (!s.detailVisible && m_detail->isVisible()) {
        m_detail->hide();
    }
    if (!s.visible && isVisible())
        hide();
}

// The table's rows are in sorted order. If sorting puts list row 2 at the top, selecting table row
// 0 has to select row 2 in the list.
void SearchWindow::selectionFromView()
{
    if (m_syncing)
        return;
    IndexSet rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        rows.insert(m_sorted->mapToSource(index).row());
    // Setting the list's selection makes it signal back to selectionToView(), which would rebuild
    // the table's selection in the middle of the user's change.
    m_syncing = true;
    m_scratch->setSelectionIndexes(rows);
    m_syncing = false;
}

void SearchWindow::selectionToView()
{
    if (m_syncing)
        return;
    m_syncing = true;
    QItemSelection selection;
    for (const qsizetype row : m_scratch->selectionIndexes()) {
        // An index that is no longer valid is skipped; it can occur when the list's selection
        // names a row the model does not have.
        const QModelIndex index = m_sorted->mapFromSource(m_model->index(int(row), 0));
        if (index.isValid())
            selection.select(index, index.siblingAtColumn(m_sorted->columnCount() - 1));
    }
    // Replaces the table's selection as a whole, so an empty list selection clears it. The flag
    // must be reset afterwards, or both directions would stay switched off.
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace selvano
