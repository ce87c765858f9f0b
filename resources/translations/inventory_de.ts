<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the inventory. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>I really doubt that the tax office will understand that you were able to make an inventory item out of an income…</source>
            <translation>Ich bezweifle stark, dass das Finanzamt verstehen wird, wie du aus einer Einnahme einen Inventargegenstand machen konntest …</translation>
        </message>
        <message>
            <source>The entry was already used to create an inventory item. Do you really want to add it twice?</source>
            <translation>Aus diesem Posten wurde bereits ein Inventargegenstand erstellt. Möchtest du ihn wirklich ein zweites Mal hinzufügen?</translation>
        </message>
        <message>
            <source>Add…</source>
            <translation>Hinzufügen …</translation>
        </message>
        <message>
            <source>Deleting inventory items is permanent and cannot be undone. Do you really want to delete the selected item?</source>
            <translation>Das Löschen von Inventargegenständen ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du den ausgewählten Gegenstand wirklich löschen?</translation>
        </message>
        <message>
            <source>Something went wrong while generating the list. If this happens again, please contact the Dravik Support.</source>
            <translation>Beim Erstellen der Liste ist etwas schiefgegangen. Wenn das wieder passiert, wende dich bitte an den Dravik Support.</translation>
        </message>
        <message>
            <source>Please enter the values as amounts of zero or more.</source>
            <translation>Bitte gib die Werte als Beträge von null oder mehr ein.</translation>
        </message>
        <message>
            <source>Add to Inventory</source>
            <translation>Ins Inventar übernehmen</translation>
        </message>
        <message>
            <source>New Inventory Item</source>
            <translation>Neuer Inventargegenstand</translation>
        </message>
        <message>
            <source>Gross value</source>
            <translation>Bruttowert</translation>
        </message>
        <message>
            <source>Net value</source>
            <translation>Nettowert</translation>
        </message>
        <message>
            <source>Purchase date</source>
            <translation>Kaufdatum</translation>
        </message>
        <message>
            <source>Inventory</source>
            <translation>Inventar</translation>
        </message>
        <message>
            <source>Age</source>
            <translation>Alter</translation>
        </message>
        <message>
            <source>New Item…</source>
            <translation>Neuer Gegenstand …</translation>
        </message>
        <message>
            <source>Delete Item…</source>
            <translation>Gegenstand löschen …</translation>
        </message>
        <message>
            <source>Inventory…</source>
            <translation>Inventar …</translation>
        </message>
    </context>
</TS>
