<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the Bill and MoneyMoney imports, only where the key is not the English text. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>MoneyMoney Hinweis</source>
            <translation>MoneyMoney Hint</translation>
        </message>
        <message>
            <source>Der Import aus MoneyMoney funktioniert gänzlich ohne Dateiherumschiebereien und dergleichen. Alles, was du tun musst, ist direkt in MoneyMoney den für Selvano passenden Zeitraum auswählen und über den Menüpunkt "Sende Umsätze an Dravik Selvano Pro" werden diese dann direkt an Selvano übergeben.</source>
            <translation>The import from MoneyMoney works without moving any files around. All you have to do is choose the period for Selvano in MoneyMoney and use the menu command "Sende Umsätze an Dravik Selvano Pro"; the transactions are then handed to Selvano directly.</translation>
        </message>
    </context>
</TS>
