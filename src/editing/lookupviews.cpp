/*
 * Builds the popover contents from which the entry window picks a date, an account, a category or
 * a template. A list view changes no entry itself: typing puts a filter on the shared list
 * controller, the table's selection is bound to that controller, and opening a row runs a callback
 * that hands over to PopoverChoices. The date view sends a clicked day through the controller's
 * entries() and reloads from the items controller while it is visible. makeLookupPopoverViews ties
 * them together and returns them by tag. The views and their callbacks keep plain pointers to the
 * controllers, which must therefore outlive them.
 */
#include "editing/lookupviews.h"

#include "editing/addcontroller.h"
#include "editing/amounttext.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/popover.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromUtf8(k); }

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

TableColumn column(const QString& k, const QString& title)
{
    TableColumn c;
    c.keyPath = propertyPath(k);
    c.title = title;
    return c;
}

} // namespace

// The trimmed text and the keys are copied into the returned predicate, so it does not depend on
// the caller's arguments. One matching key is enough: with number and title as keys, " 44 " keeps
// a record numbered 4400 as well as one titled "Room 44".
FilterPredicate searchFilter(const QStringList& keys, const QString& text)
{
    const QString wanted = text.trimmed();
    // Every string contains the empty string, so going on would build a predicate that keeps
    // records for no reason, instead of the empty one that stands for no filter.
    if (wanted.isEmpty())
        return {};
    return [keys, wanted](const Record& r) {
        for (const QString& k : keys)
            if (r.value(k).displayText().contains(wanted, Qt::CaseInsensitive))
                return true;
        return false;
    };
}

// ---- a searchable list ---------------------------------------------------------------------

SearchListPopoverView::SearchListPopoverView(ArrayController* controller, const QString& title,
                                             const QList<TableColumn>& columns, const QStringList& searchKeys,
                                             std::function<void()> choose, QWidget* owner)
    : m_controller(controller), m_searchKeys(searchKeys), m_choose(std::move(choose)), m_search(new QLineEdit(this)),
      m_table(new QTableView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(title, this));
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    letTabLeave(m_table);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The table is the model's parent, so the model goes when the table goes.
    m_table->setModel(new ArrangedObjectsTableModel(controller, columns, m_table));
    // The header has sections only once the model is set, so the width has to follow setModel. A
    // single column is also the stretched last section and needs no width of its own.
    if (columns.size() > 1)
        m_table->horizontalHeader()->resizeSection(0, 110);
    // setModel gives the view a new selection model, so the selection is bound after it and not
    // before.
    bindSelection(m_table, controller);
    m_table->setFixedSize(400, 260);
    layout->addWidget(m_table);

    // textEdited reports edits by the user and not a clear() or setText() from code, so
    // followFilter can empty the field without setting a filter again.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_controller->setFilterPredicate(searchFilter(m_searchKeys, text)); });
    // A choice removes the list's filter: the field shows that.
    connect(controller, &ArrayController::arrangedObjectsChanged, this, &SearchListPopoverView::followFilter);
    // A double click or Return on the selected row chooses it; a single click only selects.
    onRowOpened(m_table, this, [this] {
        // Calling an empty std::function throws, hence the test; without a callback, opening a row
        // does nothing.
        if (m_choose)
            m_choose();
    });
    // Down in the search field goes to the list.
    m_search->installEventFilter(this);
    // The owner is set only here, after the children are built. The explicit hide() matters: a
    // child that was hidden on purpose stays hidden when its parent is shown, so the view does not
    // appear inside the entry window by itself.
    setParent(owner);
    hide();
}

// The command is called without a test for emptiness, so it must be callable. Buttons appear from
// left to right in the order of the calls, pushed to the right edge by the stretch in front of
// them.
QPushButton* SearchListPopoverView::addCommandButton(const QString& objectName, const QString& label,
                                                   std::function<void()> command)
{
    // The button row is made with the first button, so a list without commands gets no extra row.
    if (!m_commands) {
        m_commands = new QHBoxLayout;
        m_commands->addStretch(1);
        // The cast holds because the constructor installed a QVBoxLayout; another kind of layout
        // there would break it.
        static_cast<QVBoxLayout*>(layout())->addLayout(m_commands);
    }
    auto* b = new QPushButton(label, this);
    b->setObjectName(objectName);
    connect(b, &QPushButton::clicked, this, [command = std::move(command)] { command(); });
    m_commands->addWidget(b);
    return b;
}

// Runs on each change of the arranged records, including those the search itself causes, so the
// text goes only when the controller has no filter left. After typing "rent" a filter is set and
// the text stays; once a choice has removed the filter, the next change empties the field.
void SearchListPopoverView::followFilter()
{
    if (!m_controller->hasFilterPredicate() && !m_search->text().isEmpty()) {
        // Listeners of the field are not told of this clearing, as it only follows the controller
        // and is no new search.
        const QSignalBlocker block(m_search);
        m_search->clear();
    }
}

// The field is brought in line with the controller before the view appears, and the focus is set
// last so that typing starts a search at once.
void SearchListPopoverView::showEvent(QShowEvent* event)
{
    followFilter();
    QWidget::showEvent(event);
    m_search->setFocus();
}

// Only the Down key of the search field is taken. Returning true keeps it from the line edit;
// every other event goes on to the base class.
bool SearchListPopoverView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
        m_table->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the date ----------------------------------------------------------------------------------

DatePopoverView::DatePopoverView(AddController* controller, QWidget* owner)
    : m_c(controller), m_calendar(new QCalendarWidget(this)), m_today(new QPushButton(this))
{
    const Localizer* l = controller->services().localizer;
    // Without a localizer the key, which is the English text, is shown as it is.
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading(loc("Date of the entry"), this));
    m_calendar->setObjectName(QStringLiteral("popoverCalendar"));
    layout->addWidget(m_calendar);
    m_today->setObjectName(QStringLiteral("todayButton"));
    m_today->setText(loc("Today"));
    layout->addWidget(m_today, 0, Qt::AlignRight);
    connect(m_today, &QPushButton::clicked, &controller->popoverChoices(), &PopoverChoices::setToday);
    // The calendar emits clicked for the mouse only, not for setSelectedDate, so load() can move
    // the selection without writing a date back to the entry. The entry is looked up at the time
    // of the click, because the selection may have changed since the view was built.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](const QDate& day) {
        const RecordPtr e = m_c->controllers().itemsController->selectedObject();
        if (!e || !day.isValid())
            return;
        // The day changes; the time of day the entry was made stays.
        const std::optional<Date> old = ItemView(*e).date().toDate();
        // The old time is read in local time because QDateTime(day, time) below is local too. An
        // entry of 3 March, 14:30, clicked to 9 March becomes 9 March, 14:30; an entry without a
        // date gets 12:00 on the clicked day.
        const QTime time = old ? old->toDateTime().toLocalTime().time() : QTime(12, 0);
        m_c->entries().setEntryValue(ItemKeys::date(), Value::date(Date::fromDateTime(QDateTime(day, time))));
    });
    ArrayController* items = controller->controllers().itemsController;
    // A hidden view skips the reload, since showEvent loads anyway. objectChanged is followed as
    // well, because an entry's date can change while the selection stays the same.
    connect(items, &ArrayController::selectionChanged, this, [this] { if (isVisible()) load(); });
    connect(items, &ArrayController::objectChanged, this, [this] { if (isVisible()) load(); });
    setParent(owner);
    hide();
}

// With no entry selected both controls are disabled. An entry without a date leaves the calendar
// on the day it last showed, but still lets the user pick one.
void DatePopoverView::load()
{
    const RecordPtr e = m_c->controllers().itemsController->selectedObject();
    const std::optional<Date> date = e ? ItemView(*e).date().toDate() : std::nullopt;
    const QSignalBlocker block(m_calendar);
    if (date)
        m_calendar->setSelectedDate(date->toDateTime().toLocalTime().date());
    m_calendar->setEnabled(e != nullptr);
    m_today->setEnabled(e != nullptr);
}

void DatePopoverView::showEvent(QShowEvent* event)
{
    // Changes that came while the view was hidden were skipped, so the state is loaded before it
    // appears.
    load();
    QWidget::showEvent(event);
}

// ---- the entry window's views --------------------------------------------------------------------

QHash<int, QWidget*> makeLookupPopoverViews(AddController* controller, QWidget* owner)
{
    const Localizer* l = controller->services().localizer;
    const auto loc = [l](const char* k) { return l ? l->text(key(k)) : key(k); };
    const SharedControllers& ctl = controller->controllers();
    QHash<int, QWidget*> views;
    views.insert(popovertag::Date, new DatePopoverView(controller, owner));

    auto* accounts = new SearchListPopoverView(
        ctl.accountController, loc("Accounts"), {column(AccountKeys::number(), loc("Number")), column(AccountKeys::title(), loc("Account Title"))},
        {AccountKeys::number(), AccountKeys::title()}, [controller] { controller->popoverChoices().selectAccountSearchSheet(); }, owner);
    accounts->setObjectName(QStringLiteral("accountsPopoverView"));
    accounts->table()->setObjectName(QStringLiteral("accountSearchTableView"));
    views.insert(popovertag::Accounts, accounts);

    auto* groups = new SearchListPopoverView(ctl.groupController, loc("Categories"), {column(GroupKeys::title(), loc("Title"))},
                                             {GroupKeys::title()}, [controller] { controller->popoverChoices().selectGroupSearchSheet(); }, owner);
    groups->setObjectName(QStringLiteral("categoriesPopoverView"));
    groups->table()->setObjectName(QStringLiteral("groupSearchTableView"));
    views.insert(popovertag::Categories, groups);

    TableColumn amount = column(ItemKeys::enteredAmount(), loc("Amount"));
    // A null or blank amount gives an empty cell instead of being formatted as a number. The
    // locale is asked for at each call, so the text uses the one in force at that moment.
    amount.format = [controller](const Value& v) {
        return v.isNull() || (v.isString() && v.toString().trimmed().isEmpty())
                   ? QString()
                   : amountFieldText(v.toFloat(), controller->entries().amountLocale());
    };
    // Only the alignment is answered here; for other roles the invalid QVariant says that this
    // column has nothing special to give.
    amount.role = [](const Record&, int role) -> QVariant {
        return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    };
    // The search looks at more than the table shows: a template can be found by its category or
    // account number, though neither has a column. The amount is shown but not searched.
    auto* templates = new SearchListPopoverView(
        ctl.templateController, loc("Templates"),
        {column(ItemKeys::title(), loc("Description")), column(ItemKeys::account(), loc("Account")), amount},
        {ItemKeys::title(), ItemKeys::group(), ItemKeys::account(), ItemKeys::accountNumber()},
        [controller] { controller->popoverChoices().selectTemplateSearchSheet(); }, owner);
    templates->setObjectName(QStringLiteral("templatesPopoverView"));
    templates->table()->setObjectName(QStringLiteral("templateSearchTableView"));
    // The selected entry kept as a new template (also in the entries table's context menu).
    templates->addCommandButton(QStringLiteral("makeTemplateButton"), loc("Make Template from Entry"),
                                [controller] { controller->templates().makeTemplateFromItem(); });
    views.insert(popovertag::Templates, templates);
    for (auto* list : {accounts, groups, templates})
        list->searchField()->setPlaceholderText(loc("Search"));
    return views;
}

} // namespace selvano
