<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en">
    <!-- English texts of the shared popover whose keys are German. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Posten ist unvollständig ausgefüllt. Bitte Steuersatz angeben.</source>
            <translation>The entry is incomplete. Please select a tax rate.</translation>
        </message>
        <message>
            <source>Bei dem ausgewählten Steuersatz ist die Aktion überflüssig.</source>
            <translation>With the selected tax rate this calculation is not needed.</translation>
        </message>
    </context>
</TS>
