/*
 * Builds the About window on first request and keeps it for later ones. showCentred() goes through
 * window(), which calls awakeFromNib() only while there is no window. The table in links() ties
 * action names to addresses and serves two routes: the link buttons take their tool tip from it,
 * and the open methods look up their address in it. A new link therefore needs an entry there as
 * well as a button.
 */
#include "shell/aboutwindow.h"

#include "platform/localization.h"
#include "platform/windowing.h"
#include "platform/workspace.h"
#include "shell/kit/kitbuttons.h"
#include "shell/weblinks.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

#ifndef SELVANO_VERSION
// Used when the build sets no version. A value from the build must be a quoted string, because
// versionText() puts it into QStringLiteral.
#define SELVANO_VERSION "0"
#endif

namespace selvano {

AboutNIBController::AboutNIBController(const Services& services, QObject* parent) : QObject(parent), m_s(services) {}

// The window has no parent, so nothing else in Qt's ownership tree deletes it. If it is already
// gone, the QPointer is null and the delete does nothing.
AboutNIBController::~AboutNIBController()
{
    delete m_window.data();
}

QString AboutNIBController::versionText()
{
    return QStringLiteral(SELVANO_VERSION);
}

// The list is made on the first call and lives until the program ends, so the returned reference
// stays valid.
const QList<AboutNIBController::Link>& AboutNIBController::links()
{
    static const QList<Link> links = {
        {QStringLiteral("openManuals"), web::page(web::kCompanySite, QStringLiteral("/support/manuals/manuals.html"))},
        {QStringLiteral("openDravik"), web::page(web::kMakerSite)},
        {QStringLiteral("openSupport"), web::page(web::kCompanySite, QStringLiteral("/support/support.html"))},
        {QStringLiteral("openACK"), web::page(web::kMakerSite, QStringLiteral("/acknowledgment.html"))},
    };
    return links;
}

// Because m_window is a QPointer, a window destroyed elsewhere reads as null here and is built
// anew.
QWidget* AboutNIBController::window()
{
    if (!m_window)
        awakeFromNib();
    return m_window;
}

// Meant to run only while m_window is null, as window() ensures. A second run would overwrite the
// pointer and leave the earlier window without an owner.
void AboutNIBController::awakeFromNib()
{
    const auto text = [this](const char* key) {
        const QString k = QString::fromUtf8(key);
        return m_s.localizer ? m_s.localizer->text(k) : k;
    };
    m_window = new QWidget(nullptr, Qt::Window | Qt::WindowCloseButtonHint | Qt::WindowTitleHint);
    m_window->setObjectName(QStringLiteral("aboutWindow"));
    m_window->setWindowTitle(text("About Selvano"));
    auto* layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(28, 24, 28, 20);
    layout->setSpacing(8);

    auto* name = new QLabel(QStringLiteral("Selvano"), m_window);
    name->setObjectName(QStringLiteral("aboutName"));
    QFont big = name->font();
    // Scales the platform's own label font instead of fixing a size: 13 points become 26.
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(text("Version %1").arg(versionText()), m_window);
    version->setObjectName(QStringLiteral("aboutVersion"));
    version->setAlignment(Qt::AlignCenter);
    auto* what = new QLabel(text("Cash-basis accounts, VAT pre-returns and reports for freelancers and small businesses."),
                            m_window);
    what->setObjectName(QStringLiteral("aboutDescription"));
    what->setWordWrap(true);
    what->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addSpacing(6);
    layout->addWidget(what);
    layout->addSpacing(10);

    // The links: link buttons that open the address in their tool tip.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The tool tip is more than a hint here, since the button opens the address it finds there. An
    // action name that matches no entry of links() leaves the button without an address.
    const auto link = [&](const char* title, const char* objectName, const char* action) {
        auto* button = new kit::KvLinkButton(m_s.workspace, text(title), m_window);
        button->setObjectName(QString::fromLatin1(objectName));
        for (const Link& l : links())
            if (l.action == QLatin1String(action))
                button->setToolTip(l.url.toString());
        row->addWidget(button);
    };
    link("Manuals", "aboutManualsLink", "openManuals");
    link("Dravik Website", "aboutDravikLink", "openDravik");
    link("Support", "aboutSupportLink", "openSupport");
    link("Acknowledgements", "aboutAckLink", "openACK");
    row->addStretch(1);
    layout->addLayout(row);
    m_window->adjustSize();
    // The size is fixed, so the user cannot resize the window. A suggested width of 380 becomes
    // 460, while 520 stays 520; the height is taken as suggested. This comes after all rows are in
    // the layout and before centring, which depends on the final size.
    m_window->setFixedSize(std::max(m_window->sizeHint().width(), 460), m_window->sizeHint().height());
    // Centred once loaded.
    centreOnScreen(m_window);
}

void AboutNIBController::showCentred()
{
    showCentredInFront(window());
}

// Without a workspace, or with an unknown action, nothing happens and nothing is reported. The
// loop does not stop at a match, so action names in links() must be unique or several pages would
// open.
void AboutNIBController::open(const QString& action)
{
    if (!m_s.workspace)
        return;
    for (const Link& l : links())
        if (l.action == action)
            m_s.workspace->openUrl(l.url);
}

// These names must match links() letter for letter; the compiler does not notice a difference, and
// the command would then do nothing.
void AboutNIBController::openManuals() { open(QStringLiteral("openManuals")); }
void AboutNIBController::openDravik() { open(QStringLiteral("openDravik")); }
void AboutNIBController::openSupport() { open(QStringLiteral("openSupport")); }
void AboutNIBController::openACK() { open(QStringLiteral("openACK")); }

} // namespace selvano
