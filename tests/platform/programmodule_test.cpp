#include "platform/programmodule.h"

#include "platform/localization.h"
#include "platform/network.h"
#include "platform/pdfkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace selvano {
namespace {

// The program's modules are found from any folder the build runs its programs in (here the
// tests' folder), and each gives its entry point; beside the program and in lib/selvano of an
// install come first.
TEST(ProgramModule, TheBuiltModulesAreFoundAndGiveTheirEntryPoints)
{
    const QStringList folders = programModuleFolders();
    ASSERT_GE(folders.size(), 2);
    EXPECT_EQ(folders[0], QCoreApplication::applicationDirPath());
    EXPECT_EQ(folders[1], QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/selvano")));
    for (const auto& [name, entry] : {std::pair{"pdfkit", "selvano_pdfkit"}, std::pair{"network", "selvano_network"}}) {
        QString error;
        EXPECT_NE(loadProgramModule(name, entry, &error), nullptr) << name << ": " << qPrintable(error);
        EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    }
    ASSERT_NE(pdfKit(), nullptr) << qPrintable(pdfKitError());
    EXPECT_EQ(pdfKit(), pdfKit());
}

// A module that is not there, or lacks the entry point, is told with its name and where it was
// looked for; the program is told once per reason, and a missing handler only logs.
TEST(ProgramModule, AMissingModuleIsToldOnceWithItsNameAndNothingElseHappens)
{
    QString error;
    EXPECT_EQ(loadProgramModule("missing", "selvano_missing", &error), nullptr);
    EXPECT_TRUE(error.startsWith(QStringLiteral("selvano-missing.so cannot be loaded: "))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QCoreApplication::applicationDirPath())) << qPrintable(error);
    QString again;
    EXPECT_EQ(loadProgramModule("missing", "selvano_missing", &again), nullptr);
    EXPECT_EQ(again, error);
    QString noEntry;
    EXPECT_EQ(loadProgramModule("pdfkit", "selvano_no_such_entry", &noEntry), nullptr);
    EXPECT_EQ(noEntry, QStringLiteral("selvano-pdfkit.so has no function selvano_no_such_entry"));

    QStringList told;
    setModuleFailureHandler([&told](const QString& why) { told << why; });
    reportModuleFailure(error);
    reportModuleFailure(error);
    reportModuleFailure(noEntry);
    setModuleFailureHandler(nullptr);
    EXPECT_EQ(told, (QStringList{error, noEntry}));
    reportModuleFailure(QStringLiteral("another reason")); // no handler: a warning, no crash

    const Localizer localizer;
    const Alert alert = moduleMissingAlert(&localizer, error);
    EXPECT_EQ(alert.style, Alert::Style::Critical);
    EXPECT_EQ(alert.message, error);
    EXPECT_EQ(alert.effectiveButtons(), QStringList{QStringLiteral("OK")});
}

} // namespace
} // namespace selvano
