#pragma once
// A part of the program built as a module of its own ("selvano-NAME.so") and loaded at its first
// use: the parts that need large libraries most runs do without (Qt's PDF and print support,
// Qt's network library). The module is looked for
//   - beside the program (the build puts it beside app/selvano),
//   - in ../lib/selvano of an installed program (cmake --install puts it there),
//   - in the build tree's app/ folder (tests and benchmarks, which run from other folders).
// It is loaded with its symbols kept to itself, and the program calls it through the one entry
// point it names, which gives an object of a plain interface (platform/pdfkit.h, network.h).
#include "platform/alerts.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace selvano {

// The folders a module is looked for in, in that order.
QStringList programModuleFolders();

// Loads the module "selvano-NAME.so" (once; later calls answer the same) and returns the address
// of its function `entry`; null with `error` set when it cannot be loaded or lacks it.
void* loadProgramModule(const char* name, const char* entry, QString* error);

// What the program does when a module cannot be loaded: the composition root tells the user. Each
// module's failure is told once per run; tests and tools leave it unset (a log line then).
void setModuleFailureHandler(std::function<void(const QString& why)> handler);
void reportModuleFailure(const QString& why);

class Localizer;
// "A part of Selvano could not be loaded." with the reason below it.
Alert moduleMissingAlert(const Localizer* localizer, const QString& why);

} // namespace selvano
