<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="en">
    <!-- English texts of the keys that are not English. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Bitte eine gültige Email Adresse angeben.</source>
            <translation>Please provide a valid email address.</translation>
        </message>
        <message>
            <source>Erfolg!</source>
            <translation>Success!</translation>
        </message>
        <message>
            <source>Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger Eigenwerbung. Versprochen.</source>
            <translation>Thanks for subscribing. And yes, Dravik News is much more than just dull self-promotion. I promise.</translation>
        </message>
        <message>
            <source>Bitte die Internetverbindung überprüfen und erneut versuchen.</source>
            <translation>Please check your internet connection and try again.</translation>
        </message>
    </context>
</TS>
