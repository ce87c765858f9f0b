/*
 * Lets the user edit a private copy of a toolbar arrangement, shown as two lists. Each command
 * reads the current row of a list, asks the arrangement for the change and then has refill()
 * rebuild both lists from it, so the arrangement is the one source of truth and the lists only
 * display it. The dialog does not change the toolbar it was made from: the edited copy is there to
 * be read through arrangement() after the dialog was accepted.
 */
#include "shell/toolbarcustomization.h"

#include "platform/images.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvano {

ToolbarCustomizeDialog::ToolbarCustomizeDialog(const ToolbarController& toolbar, const Localizer* localizer,
                                               const ImageLibrary* images, QWidget* parent)
    : QDialog(parent),
      m_arrangement(toolbar.itemIdentifiers(), toolbar.toolbarAllowedItemIdentifiers(),
                    toolbar.toolbarDefaultItemIdentifiers()),
      m_localizer(localizer), m_images(images)
{
    setObjectName(QStringLiteral("toolbarCustomizeDialog"));
    setWindowTitle(text(QStringLiteral("Customize Toolbar")));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(text(QStringLiteral("Available items")), this), 0, 0);
    grid->addWidget(new QLabel(text(QStringLiteral("Toolbar")), this), 0, 2);

    m_palette = new QListWidget(this);
    m_palette->setObjectName(QStringLiteral("paletteList"));
    m_items = new QListWidget(this);
    m_items->setObjectName(QStringLiteral("toolbarList"));
    for (QListWidget* list : {m_palette, m_items}) {
        letTabLeave(list);
        list->setIconSize(QSize(24, 24));
        list->setMinimumSize(230, 320);
    }
    grid->addWidget(m_palette, 1, 0);
    grid->addWidget(m_items, 1, 2);

    auto* middle = new QVBoxLayout;
    m_add = new QPushButton(text(QStringLiteral("Add")) + QStringLiteral(" →"), this);
    m_add->setObjectName(QStringLiteral("addButton"));
    m_remove = new QPushButton(QStringLiteral("← ") + text(QStringLiteral("Remove")), this);
    m_remove->setObjectName(QStringLiteral("removeButton"));
    middle->addStretch(1);
    middle->addWidget(m_add);
    middle->addWidget(m_remove);
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);

    auto* right = new QVBoxLayout;
    m_up = new QPushButton(text(QStringLiteral("Move Up")), this);
    m_up->setObjectName(QStringLiteral("moveUpButton"));
    m_down = new QPushButton(text(QStringLiteral("Move Down")), this);
    m_down->setObjectName(QStringLiteral("moveDownButton"));
    right->addStretch(1);
    right->addWidget(m_up);
    right->addWidget(m_down);
    right->addStretch(1);
    grid->addLayout(right, 1, 3);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text(QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(QStringLiteral("Cancel")));
    auto* restore = buttons->addButton(text(QStringLiteral("Restore Default")), QDialogButtonBox::ResetRole);
    restore->setObjectName(QStringLiteral("restoreDefaultButton"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    connect(m_add, &QPushButton::clicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(m_remove, &QPushButton::clicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(restore, &QPushButton::clicked, this, &ToolbarCustomizeDialog::restoreDefault);
    // The clicked item that the signal carries is dropped. The commands read the list's current
    // item instead, which the double click has just set, so they work the same as from the
    // buttons.
    connect(m_palette, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::addSelected);
    connect(m_items, &QListWidget::itemDoubleClicked, this, &ToolbarCustomizeDialog::removeSelected);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_palette, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);
    connect(m_items, &QListWidget::currentRowChanged, this, &ToolbarCustomizeDialog::updateButtons);

    // Fills both lists for the first time, with no row selected, and sets the buttons to match. It
    // needs the lists and all four buttons to exist.
    refill(-1);
}

void ToolbarCustomizeDialog::updateButtons()
{
    // A row of -1 means no selection. With five items, row 0 allows only Move Down, row 4 only
    // Move Up, and row -1 switches off both along with Remove; a single item cannot move either
    // way.
    const int row = m_items->currentRow();
    m_add->setEnabled(m_palette->currentRow() >= 0);
    m_remove->setEnabled(row >= 0);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_items->count() - 1);
}

QString ToolbarCustomizeDialog::text(const QString& key) const
{
    return m_localizer ? m_localizer->text(key) : key;
}

QString ToolbarCustomizeDialog::label(const QString& identifier) const
{
    // The three spacing identifiers get their names here, before the item descriptions are asked.
    // An identifier without a description is shown as it is, so the row never lacks a text for
    // want of one.
    if (identifier == ToolbarSpaceItemIdentifier)
        return text(QStringLiteral("Space"));
    if (identifier == ToolbarFlexibleSpaceItemIdentifier)
        return text(QStringLiteral("Flexible Space"));
    if (identifier == ToolbarSeparatorItemIdentifier)
        return text(QStringLiteral("Separator"));
    const ToolbarItemDescription* info = ToolbarController::itemDescription(identifier);
    return info ? text(info->labelKey) : identifier;
}

void ToolbarCustomizeDialog::refill(int selectRow)
{
    // A transparent picture of the list's icon size takes up the same room as a real icon.
    QPixmap blankPixmap(m_items->iconSize());
    blankPixmap.fill(Qt::transparent);
    const QIcon blank(blankPixmap);
    const auto fill = [this, &blank](QListWidget* list, const QStringList& ids) {
        // Clearing and filling would report row changes while the list is half built, and
        // updateButtons() would then run on rows that do not last.
        const QSignalBlocker block(list);
        list->clear();
        for (const QString& id : ids) {
            auto* item = new QListWidgetItem(label(id), list);
            // The row shows a translated label, so the identifier travels along as data;
            // addSelected() reads it back from there.
            item->setData(Qt::UserRole, id);
            const ToolbarItemDescription* info = ToolbarController::itemDescription(id);
            // Spacing items get a blank icon so that all labels line up.
            item->setIcon(info && m_images ? m_images->icon(info->image) : blank);
        }
    };
    // Must be read before the refill, because clearing the list loses its current row.
    const int paletteRow = m_palette->currentRow();
    fill(m_palette, m_arrangement.palette());
    fill(m_items, m_arrangement.items());
    // The palette may have become shorter, so the old row is capped: row 7 in a list of now seven
    // items becomes row 6. A row of -1 stays -1 and selects nothing, and so does any row in an
    // empty list.
    m_palette->setCurrentRow(qMin(paletteRow, m_palette->count() - 1));
    m_items->setCurrentRow(qMin(selectRow, m_items->count() - 1));
    // Called outright, since setCurrentRow gives no signal when the row stays at -1, although the
    // number of items may have changed.
    updateButtons();
}

void ToolbarCustomizeDialog::addSelected()
{
    const QListWidgetItem* chosen = m_palette->currentItem();
    if (!chosen)
        return;
    // With row 2 selected the new item goes to 3; with nothing selected in a list of five it goes
    // to 5, the end. The refill then selects that place, so several additions in a row line up in
    // the order they were made.
    const int at = m_items->currentRow() >= 0 ? m_items->currentRow() + 1 : int(m_arrangement.items().size());
    if (m_arrangement.insert(chosen->data(Qt::UserRole).toString(), at))
        refill(at);
}

void ToolbarCustomizeDialog::removeSelected()
{
    const int row = m_items->currentRow();
    // The selection stays on the same row, which now holds the next item. Removing the last of
    // five, row 4, leaves four items and selects row 3; removing the only item gives -1, no
    // selection.
    if (m_arrangement.removeAt(row))
        refill(qMin(row, int(m_arrangement.items().size()) - 1));
}

void ToolbarCustomizeDialog::moveSelected(int delta)
{
    const int row = m_items->currentRow();
    // The selection follows the moved item, so repeated clicks carry the same item on. When the
    // arrangement refuses the move, lists and selection stay as they are.
    if (m_arrangement.move(row, row + delta))
        refill(row + delta);
}

void ToolbarCustomizeDialog::restoreDefault()
{
    m_arrangement.restoreDefault();
    refill(-1);
}

} // namespace selvano
