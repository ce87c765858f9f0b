// The MoneyMoney hand-over file: read, every transaction made an entry.
#include "fuzzing.h"

#include "import/moneymoneyfile.h"

using namespace selvano;

SELVANO_FUZZ_TARGET(moneymoney)
{
    const Result<Array> transactions =
        readMoneyMoneyFile(fuzz::scratchFile(fuzz::bytesOf(data, size), "transactions.plist"), nullptr);
    if (!transactions)
        return 0;
    // A new entry for each transaction, so no value carries over from the one before; an empty
    // array makes no entry and still counts as read.
    for (const Value& transaction : *transactions) {
        RecordPtr entry = Record::create(RecordType::Item);
        fillMoneyMoneyEntry(*entry, transaction.toDict());
    }
    return 0;
}
