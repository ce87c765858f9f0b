<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
<!-- English texts, only for keys that are not already the English text
     (German keys and short-name keys). See src/platform/localization.h. -->
<context>
    <name>Selvano</name>
    <message>
        <source>Warnung!</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>DisclaimerMessage</source>
        <translation>Thank you for working with brevalo!

brevalo has been examined and tested by tax professionals, and we are glad to help whenever you have questions. Still, we cannot take any responsibility for your accounting, your VAT declarations, your taxable income, your tax declaration or any trouble with the tax office.

Please agree with your tax adviser on how to record your entries, which accounts to use and which file formats your adviser needs.

Please use brevalo only if you agree with this.

Your brevalo team</translation>
    </message>
    <message>
        <source>ItemHelpText</source>
        <translation>How to record an entry:

1. Choose expense or income.
2. Type the gross amount as it stands on the receipt.
3. Tick VAT and choose the rate when the amount contains VAT.
4. Type a description.

When you save, brevalo computes the VAT, the net and the gross amount. “Save and Next” starts the next entry right away.</translation>
    </message>
    <message>
        <source>WelcomeText</source>
        <translation>Welcome to brevalo!

Create a year and a tab in it, then record your incomes and expenses as entries. brevalo computes the VAT of every entry, sums each tab and prepares your VAT pre-return.</translation>
    </message>
</context>
</TS>
