<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the GrandTotal import and its preview sheet. See src/platform/localization.h. -->
    <context>
        <name>Selvano</name>
        <message>
            <source>The account “%1” is not in the chart of accounts of this client. Choose another account, or none, and import again. Nothing was imported.</source>
            <translation>Das Konto „%1“ ist nicht im Kontenrahmen dieses Mandanten. Wähle ein anderes Konto oder keines und importiere noch einmal. Es wurde nichts importiert.</translation>
        </message>
    </context>
</TS>
