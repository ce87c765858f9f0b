/*
 * Builds the common parts of the preferences panes: styled labels, buttons, list tables and the
 * frame with heading and help button. A pane calls startLayout first, fills the layout it returns
 * and passes the same layout to addHelpButton last, since widgets are appended in call order.
 * Actions made through PreferencesCommands are kept in a hash by object name, where value() finds
 * them.
 */
#include "shell/preferencespane.h"

#include "model/listcontroller.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/itemviewkeys.h"
#include "platform/localization.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace selvano {

namespace {

QLabel* paneHeading(const QString& text, QWidget* parent)
{
    auto* heading = new QLabel(text, parent);
    QFont font = heading->font();
    font.setBold(true);
    // Relative to the inherited font: 10 points become 12.
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    return heading;
}

} // namespace

QString prefsText(const Localizer* localizer, const char* key)
{
    const QString k = QString::fromUtf8(key);
    return localizer ? localizer->text(k) : k;
}

QLabel* paneIntro(const QString& text, QWidget* parent)
{
    auto* intro = new QLabel(text, parent);
    intro->setWordWrap(true);
    // Keeps Qt from detecting rich text, so a character such as < appears as written.
    intro->setTextFormat(Qt::PlainText);
    return intro;
}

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

QTableView* makeListTable(const char* name, ArrayController* controller, const QStringList& keys,
                          const QStringList& titles, const QList<bool>& editable, QWidget* parent)
{
    auto* view = new QTableView(parent);
    letTabLeave(view);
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
        // value() gives an empty title, and below it false, when a list is shorter than the keys,
        // so such a column is untitled and read-only.
        c.title = titles.value(i);
        c.editable = editable.value(i);
        columns << c;
    }
    view->setModel(new ArrangedObjectsTableModel(controller, columns, view));
    // A single column is also the last one and stretches, so a starting width matters from two
    // columns up.
    if (keys.size() > 1)
        view->horizontalHeader()->resizeSection(0, 160);
    // setModel gives the view a new selection model, so the selection is bound after it.
    bindSelection(view, controller);
    return view;
}

QAction* PreferencesCommands::make(const char* name, const QString& label)
{
    auto* action = new QAction(label, m_owner);
    action->setObjectName(QString::fromLatin1(name));
    // Names must be unique: a second action of the same name would take the first one's place in
    // the hash, while both stay children of the owner.
    m_actions.insert(action->objectName(), action);
    return action;
}

PreferencesPane::PreferencesPane(const Localizer* localizer, QWidget* parent) : QWidget(parent), m_localizer(localizer)
{
}

QVBoxLayout* PreferencesPane::startLayout(const QString& heading)
{
    // Installs the layout on the pane itself; a widget takes one layout, so this is called once
    // per pane.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 12);
    layout->addWidget(paneHeading(heading, this));
    return layout;
}

void PreferencesPane::addHelpButton(QVBoxLayout* layout)
{
    auto* helpButton = new QPushButton(QStringLiteral("?"), this);
    helpButton->setObjectName(QStringLiteral("helpButton"));
    helpButton->setFixedWidth(32);
    helpButton->setAutoDefault(false);
    helpButton->setToolTip(text("Help"));
    layout->addWidget(helpButton, 0, Qt::AlignLeft);
    connect(helpButton, &QPushButton::clicked, this, &PreferencesPane::helpButtonClicked);
}

} // namespace selvano
