#include "editing/itemwindow.h"

#include "editing/chartlookup.h" // templates and account lookup
#include "model/appdelegate.h"
#include "model/recordviews.h"
#include "platform/popover.h"   // templates and account lookup
#include "platform/datefield.h"
#include "platform/elidingcombobox.h" // templates and account lookup
#include "platform/localization.h"
#include "platform/settings.h"
#include "platform/windowing.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvano {

namespace {

QString key(const char* k) { return QString::fromLatin1(k); }

void setTextIfChanged(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(role, color.isValid() ? color : QPalette().color(role));
    w->setPalette(p);
}

void applyControl(QWidget* w, const AddController::ControlState& c)
{
    w->setEnabled(c.enabled);
    w->setVisible(!c.hidden);
}

// The tags of the tax choice: the three configured rates, tax-exempt, not taxable.
constexpr int kTaxTags[] = {1, 2, 3, 4, 5};

} // namespace

QColor ItemWindow::colorOf(AddController::Tint tint)
{
    switch (tint) {
    case AddController::Tint::Expense: return colors::red();
    case AddController::Tint::Income: return colors::green();
    case AddController::Tint::Plain: break;
    }
    return {};
}

void ItemWindow::addLedgerButton(QPushButton* button)
{
    button->setParent(this);
    m_ledgerButtons->addWidget(button);
    updateTabOrder();
}

// ---- entry attachment ----
void ItemWindow::addAttachmentView(QWidget* view)
{
    view->setParent(this);
    m_attachmentArea->addWidget(view);
    updateTabOrder();
}
// ---- end entry attachment ----

namespace {

// The widgets Tab stops at under a layout item, in the order the layout shows them.
void collectTabStops(QLayoutItem* item, QList<QWidget*>& stops)
{
    if (QLayout* layout = item->layout()) {
        for (int i = 0; i < layout->count(); ++i)
            collectTabStops(layout->itemAt(i), stops);
        return;
    }
    QWidget* w = item->widget();
    if (!w)
        return;
    if (w->focusPolicy() & Qt::TabFocus)
        stops.append(w);
    if (QLayout* inner = w->layout()) {
        collectTabStops(inner, stops);
        return;
    }
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && (child->focusPolicy() & Qt::TabFocus))
            stops.append(child);
}

} // namespace

void ItemWindow::updateTabOrder()
{
    QList<QWidget*> stops;
    if (QLayout* l = layout())
        collectTabStops(l, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QString ItemWindow::loc(const char* k) const
{
    const Localizer* l = m_c->services().localizer;
    return l ? l->text(key(k)) : key(k);
}

// ---- templates and account lookup: a small button that opens the shared popover ----
QToolButton* ItemWindow::popoverButton(const char* name, const char* toolTip, int tag)
{
    auto* b = new QToolButton(this);
    b->setObjectName(key(name));
    b->setText(QStringLiteral("\u2026"));
    b->setToolTip(loc(toolTip));
    connect(b, &QToolButton::clicked, this, [this, b, tag] { emit popoverRequested(tag, b); });
    return b;
}
// ---- end templates and account lookup ----

QPushButton* ItemWindow::button(const char* name, const char* label)
{
    auto* b = new QPushButton(loc(label), this);
    b->setObjectName(key(name));
    return b;
}

QLineEdit* ItemWindow::bindText(const char* name, const QString& entryKey)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(key(name));
    const QString k = entryKey;
    connect(field, &QLineEdit::textEdited, this, [this, k](const QString& text) { m_c->entries().setEntryValue(k, Value::string(text)); });
    m_textFields.append({field, k});
    return field;
}

ItemWindow::ItemWindow(AddController* controller, QWidget* parent)
    : QWidget(parent, Qt::Window), m_c(controller)
{
    setObjectName(QStringLiteral("itemWindow"));
    setWindowTitle(loc("Entry"));

    auto* form = new QFormLayout;

    // Date, with the date drawer's calendar below the window's fields.
    // The date field reads a date typed whole and refuses what is no date.
    m_date = new DateField(m_c->services(), this);
    m_date->setObjectName(QStringLiteral("dateField"));
    connect(m_date, &DateField::dateChanged, this, &ItemWindow::setEntryDate);
    // ---- templates and account lookup: the date popover ----
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(m_date, 1);
    dateRow->addWidget(popoverButton("datePopoverButton", "Choose the date", popovertag::Date));
    form->addRow(loc("Date"), dateRow);
    // ---- end templates and account lookup ----

    form->addRow(loc("Description"), bindText("titleField", ItemKeys::title()));
    form->addRow(loc("Invoice number"), bindText("numberField", ItemKeys::number()));
    form->addRow(loc("Receipt number"), bindText("receiptField", ItemKeys::receipt()));

    // Direction and amount.
    m_expense = button("expenseButton", "Expense");
    m_income = button("incomeButton", "Income");
    m_expense->setCheckable(true);
    m_income->setCheckable(true);
    connect(m_expense, &QPushButton::clicked, &m_c->entries(), &EntryEditing::selectExpense);
    connect(m_income, &QPushButton::clicked, &m_c->entries(), &EntryEditing::selectIncome);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(m_expense);
    kindRow->addWidget(m_income);
    kindRow->addStretch(1);
    // The short help in the shared popover, beside the drawer's long one.
    auto* helpPopover = popoverButton("itemHelpPopoverButton", "Quick help", popovertag::EntryHelp);
    helpPopover->setText(QStringLiteral("?"));
    kindRow->addWidget(helpPopover);
    form->addRow(QString(), kindRow);

    m_sign = new QLabel(this);
    m_sign->setObjectName(QStringLiteral("algebraicField"));
    m_sign->setMinimumWidth(12);
    m_sum = new QLineEdit(this);
    m_sum->setObjectName(QStringLiteral("sumField"));
    m_sum->setAlignment(Qt::AlignRight);
    connect(m_sum, &QLineEdit::textEdited, &m_c->entries(), &EntryEditing::setSumFieldText);
    connect(m_sum, &QLineEdit::editingFinished, &m_c->entries(), &EntryEditing::sumFieldEditingEnded);
    auto* calculator = button("calculatorButton", "Calculator");
    connect(calculator, &QPushButton::clicked, this, [this, calculator] { emit popoverRequested(2, calculator); });
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(m_sign);
    amountRow->addWidget(m_sum, 1);
    amountRow->addWidget(calculator);
    form->addRow(loc("Amount"), amountRow);

    // VAT: the flag, then the rate or the kind of turnover without VAT.
    m_tax = new QCheckBox(loc("VAT"), this);
    m_tax->setObjectName(QStringLiteral("taxCheckBox"));
    connect(m_tax, &QCheckBox::clicked, this, [this](bool on) {
        m_c->entries().setEntryValue(ItemKeys::taxBool(), Value::boolean(on));
        m_c->entries().setTaxAutomatically();
    });
    // One choice at a time, as in a radio group: Tab stops at the chosen one (at each while none
    // is chosen) and the arrow keys move among them, choosing as they go; a choice by key is a
    // click, so it takes the road a click takes.
    m_taxTags = new QButtonGroup(this);
    m_taxTags->setExclusive(true);
    auto* taxRow = new QHBoxLayout;
    taxRow->addWidget(m_tax);
    const char* const tagNames[] = {"taxSegment0", "taxSegment1", "taxSegment2", "taxExemptButton", "notTaxableButton"};
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(i == 3 ? loc("Tax-exempt") : i == 4 ? loc("Not taxable") : QString(), this);
        b->setObjectName(key(tagNames[i]));
        b->setCheckable(true);
        b->setAutoExclusive(true); // the arrow keys reach the choices not chosen, too
        m_taxTags->addButton(b, kTaxTags[i]);
        taxRow->addWidget(b);
    }
    connect(m_taxTags, &QButtonGroup::idClicked, this,
            [this](int tag) { m_c->entries().setEntryValue(ItemKeys::taxTag(), Value::int32(tag)); });
    form->addRow(QString(), taxRow);

    m_unpaid = new QCheckBox(loc("Open item (not yet paid)"), this);
    m_unpaid->setObjectName(QStringLiteral("unpaidCheckBox"));
    connect(m_unpaid, &QCheckBox::clicked, this,
            [this](bool on) { m_c->entries().setEntryValue(ItemKeys::unpaid(), Value::boolean(on)); });
    form->addRow(QString(), m_unpaid);

    // Category and account.
    m_group = new QComboBox(this);
    m_group->setObjectName(QStringLiteral("groupPopUp"));
    connect(m_group, &QComboBox::activated, this,
            [this](int index) { m_c->entries().setEntryValue(ItemKeys::group(), Value::string(m_group->itemText(index))); });
    // ---- templates and account lookup: the category and account popovers, the account popup ----
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(m_group, 1);
    groupRow->addWidget(popoverButton("groupPopoverButton", "Choose a category", popovertag::Categories));
    form->addRow(loc("Category"), groupRow);
    // ---- end templates and account lookup ----

    m_account = new QLineEdit(this);
    m_account->setObjectName(QStringLiteral("accountField"));
    connect(m_account, &QLineEdit::textEdited, &m_c->entries(), &EntryEditing::setAccountFieldText);
    connect(m_account, &QLineEdit::editingFinished, &m_c->entries(), &EntryEditing::accountFieldEditingEnded);
    // ---- templates and account lookup ----
    // The popup shows the entry's account title, a long one cut with "…" (whole in its list
    // and tool tip); a title picked there is looked up.
    m_accountPopUp = new ElidingComboBox(this);
    m_accountPopUp->setObjectName(QStringLiteral("accountPopUp"));
    m_accountPopUp->setMinimumContentsLength(18);
    m_accountPopUp->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(m_accountPopUp, &QComboBox::activated, this,
            [this](int index) { m_c->lookup().chooseAccountTitle(m_accountPopUp->itemText(index)); });
    m_account->setMaximumWidth(110);
    // A number found: the focus moves on to the invoice number; not found: retype it.
    connect(&m_c->lookup(), &AccountLookup::accountNumberAccepted, this, [this] {
        if (auto* number = findChild<QLineEdit*>(QStringLiteral("numberField"))) {
            number->setFocus();
            number->selectAll();
        }
    });
    connect(&m_c->lookup(), &AccountLookup::accountNumberRefused, this, [this] {
        m_account->setFocus();
        m_account->selectAll();
    });
    // ---- end templates and account lookup ----
    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("accountNumberIndicator"));
    m_indicator->setRange(0, 0);
    m_indicator->setMaximumWidth(60);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(m_account);
    accountRow->addWidget(m_accountPopUp, 1);
    accountRow->addWidget(m_indicator);
    accountRow->addWidget(popoverButton("accountPopoverButton", "Choose an account", popovertag::Accounts));
    // ---- shared popover: the entry's own DATEV contra account and tax key ----
    auto* datevButton = new QPushButton(loc("DATEV") + QStringLiteral("\u2026"), this);
    datevButton->setObjectName(QStringLiteral("itemDatevButton"));
    datevButton->setToolTip(loc("DATEV settings"));
    datevButton->setAutoDefault(false);
    connect(datevButton, &QPushButton::clicked, this,
            [this, datevButton] { emit popoverRequested(popovertag::Datev, datevButton); });
    accountRow->addWidget(datevButton);
    // ---- end shared popover ----
    form->addRow(loc("Account"), accountRow);

    form->addRow(loc("Comment"), bindText("commentField", ItemKeys::comment()));

    // Commands.
    auto* ok = m_ok = button("okButton", "OK");
    m_newButton = button("newButton", "Save and Next");
    m_cancelButton = button("cancelButton", "Cancel");
    m_previousButton = button("itemPreviousButton", "Previous");
    m_nextButton = button("itemNextButton", "Next");
    m_templateButton = button("templateButton", "Templates");
    auto* help = button("itemHelpButton", "Help");
    // The buttons the depreciation feature clicks; not shown.
    auto* edit = button("editButton", "Edit");
    auto* calculate = button("calculateButton", "Calculate");
    edit->hide();
    calculate->hide();
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &m_c->entries(), &EntryEditing::closeItemSheet);
    connect(m_newButton, &QPushButton::clicked, &m_c->entries(), &EntryEditing::addItem);
    connect(m_cancelButton, &QPushButton::clicked, &m_c->entries(), &EntryEditing::cancelItemSheet);
    connect(m_previousButton, &QPushButton::clicked, &m_c->entries(), &EntryEditing::selectPrevious);
    connect(m_nextButton, &QPushButton::clicked, &m_c->entries(), &EntryEditing::selectNext);
    connect(m_templateButton, &QPushButton::clicked, this, [this] { emit popoverRequested(5, m_templateButton); });
    connect(help, &QPushButton::clicked, this, [this] { m_c->entries().setItemHelpDrawerOpen(!m_c->entries().itemWindow().helpDrawerOpen); });
    // ---- shared popover: the settings of new entries ----
    auto* settingsButton = button("itemSettingsButton", "Settings");
    connect(settingsButton, &QPushButton::clicked, this, [this, settingsButton] { emit popoverRequested(6, settingsButton); });
    // ---- end shared popover ----
    connect(edit, &QPushButton::clicked, &m_c->entries(), &EntryEditing::editItem);
    connect(calculate, &QPushButton::clicked, &m_c->entries(), &EntryEditing::calculateItem);
    // Two rows, so that the window with its help beside it fits a small screen: the aids above,
    // the way through the entries and the commands that end the entry below.
    auto* aids = new QHBoxLayout;
    for (QPushButton* b : {help, settingsButton, m_templateButton})
        aids->addWidget(b);
    m_ledgerButtons = new QHBoxLayout;
    aids->addLayout(m_ledgerButtons);
    aids->addStretch(1);
    auto* commands = new QHBoxLayout;
    commands->addWidget(m_previousButton);
    commands->addWidget(m_nextButton);
    commands->addStretch(1);
    for (QPushButton* b : {m_cancelButton, m_newButton, ok, edit, calculate})
        commands->addWidget(b);
    auto* buttons = new QVBoxLayout;
    buttons->addLayout(aids);
    buttons->addLayout(commands);

    // The drawers.
    m_dateDrawer = new QCalendarWidget(this);
    m_dateDrawer->setObjectName(QStringLiteral("dateDrawer"));
    connect(m_dateDrawer, &QCalendarWidget::clicked, this, &ItemWindow::setEntryDate);
    m_helpDrawer = new QLabel(loc("ItemHelpText"), this);
    m_helpDrawer->setObjectName(QStringLiteral("itemHelpDrawer"));
    m_helpDrawer->setWordWrap(true);
    m_helpDrawer->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The help scrolls where the window is lower than its text (a small screen): none of it is cut off.
    m_helpScroll = new QScrollArea(this);
    m_helpScroll->setObjectName(QStringLiteral("itemHelpDrawerScroll"));
    m_helpScroll->setWidget(m_helpDrawer);
    m_helpScroll->setWidgetResizable(true);
    m_helpScroll->setFrameShape(QFrame::NoFrame);
    m_helpScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_helpScroll->setFixedWidth(260 + m_helpScroll->verticalScrollBar()->sizeHint().width());

    auto* main = new QVBoxLayout;
    main->addLayout(form);
    // ---- entry attachment ----
    m_attachmentArea = new QVBoxLayout;
    main->addLayout(m_attachmentArea);
    // ---- end entry attachment ----
    main->addWidget(m_dateDrawer);
    main->addLayout(buttons);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(main, 1);
    outer->addWidget(m_helpScroll);

    connect(&m_c->entries(), &EntryEditing::itemWindowChanged, this, &ItemWindow::syncWindowState);
    connect(&m_c->entries(), &EntryEditing::finishEditingRequested, this, [this] { m_c->entries().setSumFieldText(m_sum->text()); });
    connect(&m_c->entries(), &EntryEditing::itemWindowRaised, this, &ItemWindow::bringToFront);
    // Entry after entry by keyboard: each entry the window opens on starts at its date.
    connect(&m_c->entries(), &EntryEditing::entryReadyForTyping, this, [this] {
        m_date->setFocus(Qt::OtherFocusReason);
        m_date->selectAll();
    });
    // Return in a one-line field is OK, drawn as the window's default; the account number's
    // Return only looks its account up (the focus then moves on to the invoice number).
    pressOkOnReturn(m_date);
    for (const auto& [field, k] : m_textFields)
        pressOkOnReturn(field);
    pressOkOnReturn(m_sum);
    ArrayController* items = m_c->controllers().itemsController;
    connect(items, &ArrayController::selectionChanged, this, &ItemWindow::syncEntry);
    connect(items, &ArrayController::objectChanged, this, [this, items](qsizetype index) {
        if (items->arrangedObjectAt(index) == items->selectedObject())
            syncEntry();
    });
    syncWindowState();
    syncEntry();
    updateTabOrder();
}

void ItemWindow::pressOkOnReturn(QLineEdit* field)
{
    // Connected after the field's own handlers, so its editing has ended (its value is the
    // entry's) when OK runs. A date or amount that was refused keeps the window open: the
    // date field sends nothing then, the amount field stays in editing.
    connect(field, &QLineEdit::returnPressed, this, [this, field] { m_returnIn = field; });
    connect(field, &QLineEdit::editingFinished, this, [this, field] {
        if (m_returnIn != field)
            return;
        m_returnIn = nullptr;
        if (field == m_sum && m_c->entries().itemWindow().sumField.edited)
            return;
        if (isVisible() && m_ok->isEnabled())
            m_ok->click();
    });
}

void ItemWindow::bringToFront()
{
    syncWindowState();
    syncEntry();
    adjustSize();
    // Centred on the main window, where the user works.
    showCentredOver(this, parentWidget() ? parentWidget()->window() : nullptr);
}

void ItemWindow::syncWindowState()
{
    const AddController::ItemWindowState& w = m_c->entries().itemWindow();
    setTextIfChanged(m_sum, w.sumField.text);
    m_sum->setEnabled(w.sumField.enabled);
    setTextColor(m_sum, QPalette::Text, colorOf(w.sumField.tint));
    m_sign->setText(w.algebraicField.text);
    setTextColor(m_sign, QPalette::WindowText, colorOf(w.algebraicField.tint));
    setTextIfChanged(m_account, w.accountField.text);
    m_indicator->setVisible(w.accountNumberIndicatorShown);
    applyControl(m_newButton, w.newButton);
    applyControl(m_cancelButton, w.cancelButton);
    applyControl(m_templateButton, w.templateButton);
    applyControl(m_nextButton, w.itemNextButton);
    applyControl(m_previousButton, w.itemPreviousButton);
    for (int i = 0; i < 3 && i < w.taxSegmentLabels.size(); ++i)
        m_taxTags->button(kTaxTags[i])->setText(w.taxSegmentLabels.at(i));
    // A drawer opened or closed: the window takes the size its content needs,
    // so the help shows its whole text.
    const bool drawersChanged = m_helpScroll->isVisibleTo(this) != w.helpDrawerOpen ||
                                m_dateDrawer->isVisibleTo(this) != w.dateDrawerOpen;
    m_helpScroll->setVisible(w.helpDrawerOpen);
    if (drawersChanged && w.helpDrawerOpen) {
        // As wide as the screen leaves beside the fields (260 pixels at most) and as tall
        // as the text where the screen allows; it scrolls on a lower screen.
        const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
        const int fields = layout() && layout()->count() ? layout()->itemAt(0)->minimumSize().width() : 0;
        const int scrollBar = m_helpScroll->verticalScrollBar()->sizeHint().width();
        const int width = qBound(160, available.width() - fields - 48 - scrollBar, 260);
        m_helpScroll->setFixedWidth(width + scrollBar);
        m_helpScroll->setMinimumHeight(qMax(0, qMin(m_helpDrawer->heightForWidth(width), available.height() - 120)));
    }
    m_dateDrawer->setVisible(w.dateDrawerOpen);
    if (drawersChanged && isVisible()) {
        adjustSize();
        keepOnScreen(this); // a drawer that opens never pushes the window off a small screen
    }
    applyEditability();
    if (!w.visible() && isVisible())
        hide();
}

void ItemWindow::syncEntry()
{
    const RecordPtr e = m_c->controllers().itemsController->selectedObject();
    // Without a selected entry every control shows what an entry without keys reads as.
    const RecordPtr none = e ? RecordPtr() : Record::createBare(RecordType::Item);
    const ItemView entry(e ? *e : *none);
    for (const auto& [field, k] : m_textFields)
        setTextIfChanged(field, e ? e->text(k) : QString());

    const QSignalBlocker blockDate(m_date), blockDrawer(m_dateDrawer);
    const std::optional<Date> date = entry.date().toDate();
    const QDate day = date ? date->toDateTime().toLocalTime().date() : QDate();
    m_date->setDate(day);
    if (day.isValid())
        m_dateDrawer->setSelectedDate(day);

    const int kind = entry.kind();
    m_expense->setChecked(kind == 1);
    m_income->setChecked(kind == 2);
    m_tax->setChecked(entry.hasVat());
    showTaxTag(entry.taxTag());
    m_unpaid->setChecked(entry.isUnpaid());
    applyEditability();

    // ---- templates and account lookup: the account popup lists the chart's titles ----
    {
        const QSignalBlocker blockAccount(m_accountPopUp);
        m_accountPopUp->clear();
        m_accountPopUp->addItem(QString());
        if (ArrayController* accounts = m_c->controllers().accountController)
            for (const RecordPtr& a : contentInSortOrder(*accounts)) {
                const QString title = AccountView(*a).title();
                if (!title.isEmpty() && m_accountPopUp->findText(title, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                    m_accountPopUp->addItem(title);
            }
        const QString account = entry.account();
        int index = m_accountPopUp->findText(account, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index < 0) {
            m_accountPopUp->addItem(account);
            index = m_accountPopUp->count() - 1;
        }
        m_accountPopUp->setCurrentIndex(index);
    }
    // ---- end templates and account lookup ----

    const QSignalBlocker blockGroup(m_group);
    m_group->clear();
    m_group->addItem(QString());
    if (ArrayController* groups = m_c->controllers().groupController)
        for (const RecordPtr& g : groups->arrangedObjects())
            m_group->addItem(GroupView(*g).title());
    const QString group = entry.group();
    if (m_group->findText(group) < 0)
        m_group->addItem(group);
    m_group->setCurrentIndex(m_group->findText(group));
}

void ItemWindow::showTaxTag(int tag)
{
    // An entry without a tag (0) shows no choice: an exclusive group keeps one checked, so it
    // lets go for the moment.
    m_taxTags->setExclusive(false);
    for (int t : kTaxTags)
        m_taxTags->button(t)->setChecked(t == tag);
    m_taxTags->setExclusive(true);
    // None chosen: Tab stops at each again (Qt gives the Tab stop back only when one is chosen).
    if (!m_taxTags->checkedButton())
        for (QAbstractButton* b : m_taxTags->buttons())
            b->setFocusPolicy(Qt::StrongFocus);
}

void ItemWindow::applyEditability()
{
    // A balancing entry is shown, not edited.
    const AddController::ItemWindowState& w = m_c->entries().itemWindow();
    if (w.readOnly)
        m_sum->setEnabled(false);
    for (const auto& [field, k] : m_textFields)
        field->setReadOnly(w.readOnly);
    m_account->setReadOnly(w.readOnly);
    for (QWidget* control : std::initializer_list<QWidget*>{m_date, m_expense, m_income, m_tax, m_unpaid, m_group,
                                                            m_dateDrawer, m_accountPopUp})
        control->setEnabled(!w.readOnly);
    if (w.readOnly)
        m_templateButton->setEnabled(false);
    // The rates count only with VAT: their buttons follow the VAT box.
    const bool ratesEnabled = !w.readOnly && m_tax->isChecked();
    for (QAbstractButton* b : m_taxTags->buttons())
        b->setEnabled(ratesEnabled);
}

void ItemWindow::setEntryDate(const QDate& day)
{
    const RecordPtr e = m_c->controllers().itemsController->selectedObject();
    if (!e || !day.isValid())
        return;
    // The day changes; the time of day the entry was made stays.
    const std::optional<Date> old = ItemView(*e).date().toDate();
    const QTime time = old ? old->toDateTime().toLocalTime().time() : QTime(12, 0);
    m_c->entries().setEntryValue(ItemKeys::date(), Value::date(Date::fromDateTime(QDateTime(day, time))));
}

void ItemWindow::closeEvent(QCloseEvent* event)
{
    if (m_c->entries().itemWindow().visible() && !m_c->entries().itemWindowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void ItemWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous()) // not when the window is only minimised
        emit closed();
}

void ItemWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_c->entries().windowDidBecomeKey();
}

} // namespace selvano
