#pragma once
// The web sites the program links to: its own (with a German edition), its
// maker's and its maker's company's. The hosts are placeholders until the
// published addresses are settled; pages are given as paths below them.
#include <QString>
#include <QUrl>

namespace selvano::web {

inline const QString kProgramSite = QStringLiteral("https://selvano.example");
inline const QString kProgramGermanSite = QStringLiteral("https://de.selvano.example");
inline const QString kMakerSite = QStringLiteral("https://dravik.example");
inline const QString kCompanySite = QStringLiteral("https://zazid.example");

inline QUrl page(const QString& site, const QString& path = QStringLiteral("/"))
{
    return QUrl(site + path);
}

} // namespace selvano::web
