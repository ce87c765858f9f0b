#pragma once
// Test doubles and helpers that need the model: the delegate's windows and the
// database file in the support folder.
#include "model/appdelegate.h"
#include "model/record.h"
#include "platform/paths.h"
#include "platform/result.h"

#include <QColor>
#include <QString>
#include <QStringList>

namespace testsupport {

// The delegate's windows, remembering what was done to them.
class FakeAppWindows : public selvano::AppWindows {
public:
    void showMainWindow() override { visible = true; ++shown; }
    void hideMainWindow() override { visible = false; }
    bool isMainWindowVisible() const override { return visible; }
    void setFirstStepsImage(const QString& name) override { image = name; }
    double mainSumValue() const override { return mainSum; }
    void setMainSumColor(const QColor& c) override { sumColor = c; }
    void showSubscribePanel() override { ++subscribePanels; }
    void focusNewClientField() override { ++newClientFocus; }
    QWidget* preferencesWindow() override { return nullptr; }
    void showSavingOff(const QString& reason) override { savingOff = reason; }
    void showSavingOn() override { savingOff.clear(); }

    bool visible = false;
    int shown = 0, subscribePanels = 0, newClientFocus = 0;
    QString image = QStringLiteral("unset");
    double mainSum = 0;
    QColor sumColor;
    QString savingOff; // the reason the main window's title shows
};

// The database file ("brevalo.kxdb4") in the support folder.
QString databasePath(const selvano::Paths& paths);
// Writes the clients as the database file; false when it cannot be written.
bool writeDatabase(const selvano::Paths& paths, const selvano::RecordList& clients);
// The clients in the database file; a failure when it is missing or unreadable.
selvano::Result<selvano::RecordList> readDatabase(const selvano::Paths& paths);
// The company of each client of the database file at `path`, in order; one line
// "unreadable: …" when it cannot be read.
QStringList companiesIn(const QString& path);

} // namespace testsupport
