<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the tab overview and its printout sheet. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Tab Overview</source>
            <translation>Übersicht der Abrechnung</translation>
        </message>
    </context>
</TS>
