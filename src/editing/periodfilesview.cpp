/*
 * Lays out the pane for attached files: table, drop view, details panel and buttons. It keeps no
 * file data of its own; drops and clicks go to slots of MyObjectFile, and results come back
 * through the table model on the shared list controller and through infoChanged and
 * editTitleRequested. All wiring is done in the constructor. The controller must outlive the view,
 * which keeps pointers to it, to its list controller and to its image library.
 */
#include "editing/periodfilesview.h"

#include "editing/attachmenttableviews.h"
#include "editing/attachmentviews.h"
#include "editing/periodfiles.h"
#include "model/recordviews.h"
#include "model/tablemodel.h"
#include "platform/localization.h"
#include "platform/paths.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace selvano {

namespace {
QString loc(const MyObjectFile* c, const char* key)
{
    const Localizer* l = c->services().localizer;
    return l ? l->text(QString::fromUtf8(key)) : QString::fromUtf8(key);
}
} // namespace

PeriodFilesView::PeriodFilesView(MyObjectFile* controller, QWidget* parent) : QWidget(parent), m_c(controller)
{
    setObjectName(QStringLiteral("periodFilesView"));
    TableColumn file;
    file.keyPath = propertyPath(FileKeys::path());
    file.title = loc(controller, "File");
    // Shows the name alone: "/docs/17_plan.pdf" appears as "17_plan.pdf", while the record keeps
    // the full path.
    file.format = [](const Value& v) { return QFileInfo(ArrangedObjectsTableModel::defaultText(v)).fileName(); };
    TableColumn title;
    title.keyPath = propertyPath(FileKeys::title());
    title.title = loc(controller, "Title");
    title.editable = true;
    // The order of the columns is a rule: title is second and so has index 1, the value of
    // MyObjectFile::kTitleColumn, which the title editing below relies on.
    m_model = new ArrangedObjectsTableModel(controller->arrayController(), {file, title}, this);
    // A dragged row carries its record's copy, when the copy is there.
    ArrayController* files = controller->arrayController();
    // Captures the list controller and not the view. The rows are arranged rows, so they are read
    // through valueAt and follow sorting and filtering.
    m_model->makeMimeData = [files](const IndexSet& rows) -> QMimeData* {
        QList<QUrl> urls;
        for (qsizetype row : rows) {
            const QString path = ArrangedObjectsTableModel::defaultText(files->valueAt(row, propertyPath(FileKeys::path())));
            if (!path.isEmpty() && QFileInfo(path).isFile())
                urls.append(QUrl::fromLocalFile(path));
        }
        // With no existing copy among the rows there is nothing to carry, and null is returned
        // instead of empty data.
        if (urls.isEmpty())
            return nullptr;
        // The data has no parent; whoever asked for it takes it over.
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    };

    m_table = new DragQueenTableViewFiles(this);
    m_table->setObjectName(QStringLiteral("filesTable"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click starts editing only in the title column, the one marked editable above.
    // Opening a file is left to the button.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    // Comes after setModel, which replaces the table's selection model.
    bindSelection(m_table, controller->arrayController());

    m_drop = new MyViewDatei(this);
    m_drop->setObjectName(QStringLiteral("filesDropView"));
    m_drop->setMinimumSize(96, 96);
    const ImageLibrary* images = &controller->images();
    m_panel = new AttachmentInfoPanel(controller->services().localizer, images, MyObjectFile::kThumbnailSize, this,
                                      AttachmentInfoPanel::ImageFrame::Rounded);

    auto* choose = new QPushButton(loc(controller, "Choose…"), this);
    choose->setObjectName(QStringLiteral("chooseFileButton"));
    auto* remove = new QPushButton(loc(controller, "Remove"), this);
    remove->setObjectName(QStringLiteral("removeFileButton"));
    auto* reveal = new QPushButton(loc(controller, "Show in Folder"), this);
    reveal->setObjectName(QStringLiteral("revealFileButton"));
    auto* open = new QPushButton(loc(controller, "Open"), this);
    open->setObjectName(QStringLiteral("openFileButton"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_drop);
    side->addWidget(m_panel);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    // The stretch gives extra width to the table, while the drop view and details keep to their
    // side column.
    top->addWidget(m_table, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(remove);
    buttons->addWidget(reveal);
    buttons->addWidget(open);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_drop, &MyViewDatei::receivedDroppedFiles, controller, &MyObjectFile::viewReceivedDroppedFiles);
    connect(choose, &QPushButton::clicked, controller, &MyObjectFile::selectFile);
    connect(remove, &QPushButton::clicked, controller, &MyObjectFile::removeFile);
    connect(reveal, &QPushButton::clicked, controller, &MyObjectFile::revealFile);
    connect(open, &QPushButton::clicked, controller, &MyObjectFile::openFile);
    // Panel and drop view are fed from the same info, so both show the same file after each
    // change.
    connect(controller, &MyObjectFile::infoChanged, this, [this] {
        m_panel->showInfo(m_c->info());
        m_drop->setImage(AttachmentInfoPanel::imageOf(m_c->info(), &m_c->images()));
    });
    // The row counts arranged records, as the model's rows do. The cell is made current first, so
    // that the row being edited is also the selected one.
    connect(controller, &MyObjectFile::editTitleRequested, this, [this](int row) {
        const QModelIndex index = m_model->index(row, MyObjectFile::kTitleColumn);
        m_table->setCurrentIndex(index);
        m_table->edit(index);
        // indexWidget returns the editor that edit() has just opened. If none opened, or it is not
        // a line edit, the cast gives null and no text is selected.
        if (auto* editor = qobject_cast<QLineEdit*>(m_table->indexWidget(index)))
            editor->selectAll();
    });
    // An infoChanged sent before this view existed did not reach it, so the panel is filled once
    // by hand.
    m_panel->showInfo(controller->info());
}

} // namespace selvano
