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
</context>
</TS>
