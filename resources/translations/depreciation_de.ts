<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts of the depreciation ledger. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>In order to make use of the depreciation feature, you need to use a chart of accounts.</source>
            <translation>Um Abschreibungen nutzen zu können, brauchst du einen Kontenrahmen.</translation>
        </message>
        <message>
            <source>Selvano handles straight-line depreciation only. When you depreciate an entry, a balancing entry is made automatically, so that the VAT counts in full and the expense only with the share of the year of acquisition in reports and VAT pre-returns. The depreciation feature works with the chart of accounts: it relies on the balancing account "ZZ 9999", which has just been added to your chart. Please keep this account in the chart.</source>
            <translation>Selvano kennt nur die lineare Abschreibung. Wenn du einen Posten abschreibst, wird automatisch ein Ausgleichsposten angelegt, damit in Auswertungen und Voranmeldungen die Umsatzsteuer voll, die Ausgabe aber nur mit dem Anteil des Anschaffungsjahres zählt. Abschreibungen arbeiten mit dem Kontenrahmen: Dafür wird das Ausgleichskonto „ZZ 9999“ verwendet, das gerade deinem Kontenrahmen hinzugefügt wurde. Bitte lass dieses Konto im Kontenrahmen.</translation>
        </message>
        <message>
            <source>The entry was already used to create a depreciation entry. Do you really want to add it twice?</source>
            <translation>Aus diesem Posten wurde bereits eine Abschreibung erstellt. Möchtest du ihn wirklich ein zweites Mal hinzufügen?</translation>
        </message>
        <message>
            <source>Add …</source>
            <translation>Hinzufügen …</translation>
        </message>
        <message>
            <source>Whoa, Easy Tiger!</source>
            <translation>Langsam, Tiger!</translation>
        </message>
        <message>
            <source>I really doubt that the tax office will understand that you were able to make a depreciation out of an income…</source>
            <translation>Ich bezweifle stark, dass das Finanzamt versteht, wie du aus einer Einnahme eine Abschreibung machen konntest …</translation>
        </message>
        <message>
            <source>Please select a period.</source>
            <translation>Bitte wähle eine Nutzungsdauer.</translation>
        </message>
        <message>
            <source>Please select a date.</source>
            <translation>Bitte wähle den Monat der Anschaffung.</translation>
        </message>
        <message>
            <source>Deleting depreciation entries is permanent and cannot be undone. Do you really want to delete the selected entry?</source>
            <translation>Das Löschen von Abschreibungen ist endgültig und kann nicht rückgängig gemacht werden. Möchtest du die ausgewählte Abschreibung wirklich löschen?</translation>
        </message>
        <message>
            <source>1 Year</source>
            <translation>1 Jahr</translation>
        </message>
        <message>
            <source>%1 Years</source>
            <translation>%1 Jahre</translation>
        </message>
        <message>
            <source>Something went wrong while generating the depreciations report. If this happens again, please contact the Dravik Support.</source>
            <translation>Beim Erstellen der Abschreibungsliste ist etwas schiefgegangen. Wenn das wieder passiert, wende dich bitte an den Dravik Support.</translation>
        </message>
        <message>
            <source>Depreciate Entry</source>
            <translation>Posten abschreiben</translation>
        </message>
        <message>
            <source>Whole year</source>
            <translation>Ganzes Jahr</translation>
        </message>
        <message>
            <source>Half year</source>
            <translation>Halbes Jahr</translation>
        </message>
        <message>
            <source>Make a balancing entry for the year of acquisition</source>
            <translation>Ausgleichsposten für das Anschaffungsjahr anlegen</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Bezeichnung</translation>
        </message>
        <message>
            <source>Useful life</source>
            <translation>Nutzungsdauer</translation>
        </message>
        <message>
            <source>Acquired in</source>
            <translation>Angeschafft im</translation>
        </message>
        <message>
            <source>Net cost</source>
            <translation>Anschaffungskosten netto</translation>
        </message>
        <message>
            <source>Depreciation per year</source>
            <translation>Abschreibung pro Jahr</translation>
        </message>
        <message>
            <source>Balancing entry</source>
            <translation>Ausgleichsposten</translation>
        </message>
        <message>
            <source>End of useful life</source>
            <translation>Ende der Nutzungsdauer</translation>
        </message>
        <message>
            <source>Depreciations</source>
            <translation>Abschreibungen</translation>
        </message>
        <message>
            <source>Per year</source>
            <translation>Pro Jahr</translation>
        </message>
        <message>
            <source>Period</source>
            <translation>Dauer</translation>
        </message>
        <message>
            <source>From</source>
            <translation>Von</translation>
        </message>
        <message>
            <source>Until</source>
            <translation>Bis</translation>
        </message>
        <message>
            <source>New Entry for This Year</source>
            <translation>Posten für dieses Jahr anlegen</translation>
        </message>
        <message>
            <source>Delete Depreciation…</source>
            <translation>Abschreibung löschen …</translation>
        </message>
        <message>
            <source>Depreciation…</source>
            <translation>Abschreibung …</translation>
        </message>
        <message>
            <source>Depreciations…</source>
            <translation>Abschreibungen …</translation>
        </message>
    </context>
</TS>
