/*
 * Shows the inventory in Qt widgets: a window with the table and command buttons, and two dialogs
 * for adding an item. What is typed in a dialog goes to the controller's setters, and the state
 * comes back through sheetChanged(), on which each dialog compares openSheet() with its own kind
 * and shows or hides itself. Confirming and cancelling are therefore requests to the controller.
 * Table cells take another path: the table model reads and edits the records through the shared
 * list controller, with the columns' format and parse functions in between.
 */
#include "ledgers/inventorywindow.h"

#include "editing/amounttext.h"
#include "ledgers/inventory.h"
#include "model/tablemodel.h"
#include "platform/datefield.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"
#include "platform/windowing.h"
#include "vat/numberformat.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

using Sheet = InventoryController::Sheet;

QString key(const char* k) { return QString::fromLatin1(k); }

// The English text is itself the lookup key, so without a localizer the widgets show it unchanged.
// Changing a label here also changes the key it is looked up by.
QString lookUp(const InventoryController* c, const char* k)
{
    const Localizer* l = c->services().localizer;
    return l ? l->text(QString::fromUtf8(k)) : QString::fromUtf8(k);
}

} // namespace

// ---- The sheets ------------------------------------------------------------------------------

QString InventorySheet::loc(const char* k) const
{
    return lookUp(m_c, k);
}

// Listens to textEdited, which Qt emits for typing but not for setText(), so filling the field in
// sync() does not write back into the item. The pair stored in m_texts is what sync() fills and
// confirm() reads; a field left out of it would get neither.
QLineEdit* InventorySheet::textField(const char* name, const QString& itemKey)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(key(name));
    field->setMinimumWidth(280);
    connect(field, &QLineEdit::textEdited, this, [this, itemKey](const QString& text) { m_c->setItemText(itemKey, text); });
    m_texts.append({field, itemKey});
    return field;
}

// Works like textField(), with the pair kept in m_amounts. Report is false here so that a
// half-typed amount raises no alert; an emptied field sets the item's amount to 0 at once.
QLineEdit* InventorySheet::amountField(const char* name, const QString& itemKey)
{
    auto* field = new QLineEdit(this);
    field->setObjectName(key(name));
    field->setAlignment(Qt::AlignRight);
    // While typing the item follows every text that is an amount; the rest is judged on Add.
    connect(field, &QLineEdit::textEdited, this,
            [this, itemKey](const QString& text) { m_c->setItemAmountText(itemKey, text, false); });
    m_amounts.append({field, itemKey});
    return field;
}

// Builds the same form for both kinds; only the object name and titles differ. The dialog stays
// hidden until sync() finds its kind open in the controller.
InventorySheet::InventorySheet(InventoryController* controller, Sheet sheet, QWidget* window)
    : QDialog(window), m_c(controller), m_sheet(sheet)
{
    // Blocks the windows the sheet belongs to rather than the whole application, so selections
    // elsewhere can still change while it is open.
    setWindowModality(Qt::WindowModal);
    if (sheet == Sheet::FromEntry) {
        setObjectName(QStringLiteral("inventodyItemAddWindow"));
        setWindowTitle(loc("Add to Inventory"));
    } else {
        setObjectName(QStringLiteral("inventoryDirectAddWindow"));
        setWindowTitle(loc("New Inventory Item"));
    }
    auto* form = new QFormLayout;
    m_title = textField("titleField", InventoryItemKeys::title());
    form->addRow(loc("Title"), m_title);
    form->addRow(loc("Gross value"), amountField("grossField", InventoryItemKeys::gross()));
    form->addRow(loc("Net value"), amountField("netField", InventoryItemKeys::net()));
    m_date = new DateField(m_c->services(), this, m_c->locale());
    m_date->setObjectName(QStringLiteral("dateField"));
    connect(m_date, &DateField::dateChanged, this, [this](const QDate& date) { m_c->setItemDate(date); });
    form->addRow(loc("Purchase date"), m_date);
    form->addRow(loc("Category"), textField("categoryField", InventoryItemKeys::category()));
    form->addRow(loc("Comment"), textField("commentField", InventoryItemKeys::comment()));

    auto* cancel = new QPushButton(loc("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto* ok = new QPushButton(loc("Add"), this);
    ok->setObjectName(QStringLiteral("confirmButton"));
    ok->setDefault(true);
    // QDialog also calls reject() for Escape and for closing the dialog, so these take the new
    // item away just as the button does.
    connect(cancel, &QPushButton::clicked, this, &InventorySheet::reject);
    connect(ok, &QPushButton::clicked, this, &InventorySheet::confirm);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_c, &InventoryController::sheetChanged, this, &InventorySheet::sync);
}

// Can be called at any time, as repeated calls change nothing. It hides the dialog when another
// sheet or none is open, or when the item is gone, and uses hide() so that no second cancel is
// sent to the controller.
void InventorySheet::sync()
{
    const RecordPtr item = m_c->sheetItem();
    if (m_c->openSheet() != m_sheet || !item) {
        if (isVisible())
            hide();
        return;
    }
    // A visible sheet is left alone, since refilling the fields would overwrite what the user is
    // typing.
    if (isVisible())
        return;
    for (const auto& [field, itemKey] : m_texts)
        field->setText(item->text(itemKey));
    for (const auto& [field, itemKey] : m_amounts)
        field->setText(m_c->itemAmountText(itemKey));
    m_date->setDate(m_c->itemDate());
    show();
    raise();
    activateWindow();
    m_title->setFocus();
}

// Passes date, texts and amounts to the item before the controller ends the sheet, because
// afterwards sheetItem() is null and the setters do nothing. If an amount is refused, the values
// passed before it stay in the item and the sheet remains open.
void InventorySheet::confirm()
{
    // A date typed but not yet taken is taken now; a text that is no date keeps the sheet open.
    if (!m_date->commit())
        return;
    // The text being typed counts, also without a final edit signal.
    for (const auto& [field, itemKey] : m_texts)
        m_c->setItemText(itemKey, field->text());
    for (const auto& [field, itemKey] : m_amounts) {
        // Now the refusal is reported. The loop stops at the first bad amount, so one alert
        // appears and the focus lands on the field it concerns.
        if (!m_c->setItemAmountText(itemKey, field->text(), true)) {
            field->setFocus();
            field->selectAll();
            return;
        }
    }
    if (m_sheet == Sheet::FromEntry)
        m_c->itemAddAction();
    else
        m_c->directAddAction();
}

// Cancels in the controller first; its sheetChanged() already hides the dialog through sync().
// QDialog::reject() follows only once the controller no longer has this sheet open, so the dialog
// is not dismissed while its item is pending.
void InventorySheet::reject()
{
    if (m_sheet == Sheet::FromEntry)
        m_c->cancelItemAddWindow();
    else
        m_c->cancelDirectAddWindow();
    if (m_c->openSheet() != m_sheet)
        QDialog::reject();
}

// ---- The window ------------------------------------------------------------------------------

QString InventoryWindow::loc(const char* k) const
{
    return lookUp(m_c, k);
}

InventoryWindow::InventoryWindow(InventoryController* controller, QWidget* entryWindow, QWidget* parent)
    : QWidget(parent, Qt::Window), m_c(controller)
{
    setObjectName(QStringLiteral("inventoryWindow"));
    setWindowTitle(loc("Inventory"));
    // Copied into the date format and the amount parser below, so setLocale() has to be called
    // before this window is built.
    const QLocale locale = m_c->locale();
    InventoryController* c = m_c;

    using K = InventoryItemKeys;
    const auto column = [](const QString& keyName, const QString& title) {
        TableColumn col;
        col.keyPath = QStringLiteral("properties.") + keyName;
        col.title = title;
        return col;
    };
    // Age and purchase date read the same key and differ only in their format; the age is worked
    // out from the date when shown.
    TableColumn age = column(K::date(), loc("Age"));
    age.format = [c](const Value& v) { return c->ageText(v); };
    TableColumn date = column(K::date(), loc("Purchase date"));
    date.format = [locale](const Value& v) {
        const auto d = v.toDate();
        return d ? mediumDateString(d->toDateTime().toLocalTime().date(), locale) : QString();
    };
    TableColumn title = column(K::title(), loc("Title"));
    title.editable = true;
    // Capturing column by reference is fine because this helper runs only inside the constructor.
    // The inner functions live on in the model, so they hold the controller pointer and the locale
    // by value.
    const auto amount = [&column, c, locale](const QString& keyName, const QString& header) {
        TableColumn col = column(keyName, header);
        col.format = [c](const Value& v) { return c->amountText(v); };
        col.role = [](const Record&, int role) {
            return role == Qt::TextAlignmentRole ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
        };
        col.editable = true;
        // What is typed over an amount: a text that is no amount leaves it as it was.
        col.parse = [locale](const QVariant& edited, const Value& old) {
            const QString text = edited.toString();
            // Same rule as in the sheets: a cell emptied or filled with blanks becomes 0 rather
            // than keeping its old amount.
            if (text.trimmed().isEmpty())
                return Value::float32(0.0f);
            const std::optional<float> value = parseAmountText(text, locale);
            return value ? Value::float32(*value) : old;
        };
        return col;
    };
    TableColumn category = column(K::category(), loc("Category"));
    category.editable = true;
    TableColumn comment = column(K::comment(), loc("Comment"));
    comment.editable = true;

    m_table = new QTableView(this);
    letTabLeave(m_table);
    m_table->setObjectName(QStringLiteral("inventoryTable"));
    // The model is a child of the table because setModel() takes no ownership; this way it is
    // destroyed with the table.
    m_table->setModel(new ArrangedObjectsTableModel(
        m_c->controllers().inventoryController,
        {age, date, title, amount(K::gross(), loc("Gross value")), amount(K::net(), loc("Net value")), category,
         comment},
        m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time, to match deleteItem(), which works on a single selected object.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Sections 2 and 6 are title and comment, counted from 0 in the column list above, and must
    // follow any reordering. They come after the general call, which would reset them, and after
    // setModel(), without which the sections do not exist.
    m_table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    bindSelection(m_table, m_c->controllers().inventoryController);

    const auto button = [this](const char* name, const char* label, void (InventoryController::*command)()) {
        auto* b = new QPushButton(loc(label), this);
        b->setObjectName(key(name));
        connect(b, &QPushButton::clicked, m_c, command);
        return b;
    };
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("newInventoryItemButton", "New Item\u2026", &InventoryController::openDirectAddWindow));
    buttons->addWidget(button("deleteInventoryItemButton", "Delete Item\u2026", &InventoryController::deleteItem));
    buttons->addStretch(1);
    buttons->addWidget(button("printInventoryButton", "Print\u2026", &InventoryController::printInventory));
    buttons->addWidget(button("exportInventoryButton", "Export CSV\u2026", &InventoryController::exportInventory));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(900, 420);

    // The parent decides which window the sheet blocks and also owns it. With an entry window
    // given, that window has to outlast every use of m_entrySheet.
    m_entrySheet = new InventorySheet(m_c, Sheet::FromEntry, entryWindow ? entryWindow : this);
    m_directSheet = new InventorySheet(m_c, Sheet::Direct, this);

    connect(m_c, &InventoryController::inventoryWindowRaised, this, &InventoryWindow::bringToFront);
}

void InventoryWindow::bringToFront()
{
    showCentredInFront(this, screen());
}

// Brings both dialogs in line with the controller without waiting for its signal.
void InventoryWindow::syncSheets()
{
    for (InventorySheet* s : {m_entrySheet, m_directSheet})
        s->sync();
}

// Null for Sheet::None, so the result of openSheet() can be passed in directly but must be
// checked.
InventorySheet* InventoryWindow::sheet(Sheet which) const
{
    switch (which) {
    case Sheet::FromEntry: return m_entrySheet;
    case Sheet::Direct: return m_directSheet;
    case Sheet::None: break;
    }
    return nullptr;
}

// ---- The entry window's button -----------------------------------------------------------------

QPushButton* makeInventoryButton(InventoryController* controller, QWidget* parent)
{
    // The button needs no check of its own: without a selected entry the controller beeps, and
    // while a sheet is open it ignores the click.
    auto* b = new QPushButton(lookUp(controller, "Inventory\u2026"), parent);
    b->setObjectName(QStringLiteral("inventoryButton"));
    QObject::connect(b, &QPushButton::clicked, controller, &InventoryController::openItemAddWindow);
    return b;
}

} // namespace selvano
