#pragma once
// The About window: the program's name, version and what it is, with four
// links (the company's manuals and support pages, the maker's home page and
// acknowledgements) that open in the browser. The interface controller makes
// one controller on the first About command and shows it centred every time
// (GUIController::showAbout).
#include "platform/services.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QAbstractButton;
class QWidget;

namespace selvano {

class AboutNIBController : public QObject {
    Q_OBJECT
public:
    explicit AboutNIBController(const Services& services, QObject* parent = nullptr);
    ~AboutNIBController() override;

    // The window, built when first asked for and centred then.
    QWidget* window();
    // Centred on its screen, shown, in front.
    void showCentred();

    void openManuals();
    void openDravik();
    void openSupport();
    void openACK();

    struct Link {
        QString action; // "openManuals", ...
        QUrl url;
    };
    static const QList<Link>& links();

    // The program's version as the window shows it.
    static QString versionText();

private:
    void awakeFromNib();
    void open(const QString& action);

    Services m_s;
    QPointer<QWidget> m_window;
};

} // namespace selvano
