#pragma once
// The attached-files pane of the tab and year windows: the list of files (the
// copy's name, the editable title; a row dragged out carries its copy), the
// drop view, the info panel and the buttons to choose, show and open a file,
// over one MyObjectFile.
#include <QWidget>

class QPushButton;

namespace selvano {

class AttachmentInfoPanel;
class DragQueenTableViewFiles;
class ArrangedObjectsTableModel;
class MyObjectFile;
class MyViewDatei;

class PeriodFilesView : public QWidget {
    Q_OBJECT
public:
    PeriodFilesView(MyObjectFile* controller, QWidget* parent = nullptr);

    DragQueenTableViewFiles* table() const { return m_table; }
    MyViewDatei* dropView() const { return m_drop; }
    AttachmentInfoPanel* infoPanel() const { return m_panel; }

private:
    MyObjectFile* m_c;
    ArrangedObjectsTableModel* m_model;
    DragQueenTableViewFiles* m_table;
    MyViewDatei* m_drop;
    AttachmentInfoPanel* m_panel;
};

} // namespace selvano
