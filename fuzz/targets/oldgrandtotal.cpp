// The older GrandTotal hand-over file, with several choices of the import sheet.
#include "fuzzing.h"

#include "import/oldgtentries.h"
#include "model/listcontroller.h"
#include "platform/plist.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(oldgrandtotal)
{
    // Built on the first run and kept for the process: later inputs meet the same two accounts
    // instead of paying for new ones.
    static ArrayController* accounts = [] {
        auto* controller = new ArrayController(RecordType::Account);
        auto list = std::make_shared<RecordList>();
        for (const char* title : {"Erlöse", "Bürobedarf"}) {
            RecordPtr account = Record::create(RecordType::Account);
            account->setValue(QStringLiteral("title"), Value::string(QString::fromUtf8(title)));
            list->append(account);
        }
        controller->setContent(list);
        return controller;
    }();
    // The result goes on unchecked: a failed read is handed to oldGTEntries as it is, so its
    // refusal of unreadable input is exercised too.
    const Result<Value> root = readPlist(fuzz::bytesOf(data, size));
    OldGTContext context;
    context.accounts = accounts;
    context.rates = {19.0f, 7.0f, 0.0f};
    context.newEntry = [] { return Record::create(RecordType::Item); };
    const OldGTChoices choices[] = {
        {2, 0, true, 1, QStringLiteral("Erlöse"), QString()},
        {1, 1, false, 0, QString(), QStringLiteral("Büro")},
        {2, 2, true, 3, QString(), QString()},
    };
    for (const OldGTChoices& choice : choices) {
        const OldGTOutcome outcome = oldGTEntries(root, choice, context);
        // Exactly one of the two must hold for each choice: a refusal that still carries entries
        // fails, and so does an empty list without a refusal.
        fuzz::check(outcome.refusal.has_value() == outcome.entries.isEmpty(), "the import refuses or gives entries");
    }
    return 0;
}
