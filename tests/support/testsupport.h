#pragma once
// Small helpers shared by the tests.
#include <QByteArray>
#include <QString>

#include <ostream>

namespace selvano {
class Value;
// Readable values in test failure messages.
void PrintTo(const Value& v, std::ostream* os);
} // namespace selvano

namespace testsupport {

// The private HOME of this test process.
QString home();

// Reads a whole file; empty when missing.
QByteArray readFile(const QString& path);

// Writes a whole file, creating its folder.
bool writeFile(const QString& path, const QByteArray& bytes);

// Runs a program and returns its exit code (-1 when it cannot be started);
// its standard output goes to *out when given.
int runProgram(const QString& program, const QStringList& args, QByteArray* out = nullptr,
               const QByteArray& input = {});

} // namespace testsupport
