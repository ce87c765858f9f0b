<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
    <!-- German texts. The source of each message is its lookup key (see src/platform/localization.h). -->
    <context>
        <name>Selvano</name>
        <message>
            <source>Choose a Subject</source>
            <translation>Betreff wählen</translation>
        </message>
        <message>
            <source>Question</source>
            <translation>Frage</translation>
        </message>
        <message>
            <source>Problem</source>
            <translation>Problem</translation>
        </message>
        <message>
            <source>Suggestion</source>
            <translation>Vorschlag</translation>
        </message>
        <message>
            <source>Praise</source>
            <translation>Lob</translation>
        </message>
        <message>
            <source>Other</source>
            <translation>Sonstiges</translation>
        </message>
        <message>
            <source>Please write at least a few words. Thanks.</source>
            <translation>Bitte schreib wenigstens ein paar Worte. Danke.</translation>
        </message>
        <message>
            <source>Please select subject. Thanks.</source>
            <translation>Bitte wähle einen Betreff. Danke.</translation>
        </message>
        <message>
            <source>It won't work without an email address. Thanks.</source>
            <translation>Ohne E-Mail-Adresse geht es leider nicht. Danke.</translation>
        </message>
        <message>
            <source>Please check your internet connection and try again.</source>
            <translation>Bitte prüfe deine Internetverbindung und versuche es noch einmal.</translation>
        </message>
        <message>
            <source>Send Feedback…</source>
            <translation>Feedback senden …</translation>
        </message>
        <message>
            <source>Questions, ideas or a problem? Write to us, we read every message.</source>
            <translation>Fragen, Ideen oder ein Problem? Schreib uns, wir lesen jede Nachricht.</translation>
        </message>
        <message>
            <source>Subject:</source>
            <translation>Betreff:</translation>
        </message>
        <message>
            <source>Sender:</source>
            <translation>Absender:</translation>
        </message>
        <message>
            <source>Recipient:</source>
            <translation>Empfänger:</translation>
        </message>
        <message>
            <source>Your email address</source>
            <translation>Deine E-Mail-Adresse</translation>
        </message>
        <message>
            <source>Selvano Support</source>
            <translation>Selvano-Support</translation>
        </message>
        <message>
            <source>Your message</source>
            <translation>Deine Nachricht</translation>
        </message>
        <message>
            <source>Thank you! Your message is on its way.</source>
            <translation>Danke! Deine Nachricht ist unterwegs.</translation>
        </message>
        <message>
            <source>Send</source>
            <translation>Senden</translation>
        </message>
        <message>
            <source>Please provide a valid email address.</source>
            <translation>Bitte gib eine gültige E-Mail-Adresse an.</translation>
        </message>
        <message>
            <source>Success!</source>
            <translation>Erfolg!</translation>
        </message>
        <message>
            <source>Thanks for subscribing. And yes, Dravik News is much more than just dull self-promotion. I promise.</source>
            <translation>Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger Eigenwerbung. Versprochen.</translation>
        </message>
        <message>
            <source>Please check your internet connection and try again later.</source>
            <translation>Bitte prüfe deine Internetverbindung und versuche es später noch einmal.</translation>
        </message>
        <message>
            <source>Bitte eine gültige Email Adresse angeben.</source>
            <translation>Bitte eine gültige Email Adresse angeben.</translation>
        </message>
        <message>
            <source>Erfolg!</source>
            <translation>Erfolg!</translation>
        </message>
        <message>
            <source>Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger Eigenwerbung. Versprochen.</source>
            <translation>Danke für das Anmelden. Und ja, die Dravik News bestehen aus mehr als langweiliger Eigenwerbung. Versprochen.</translation>
        </message>
        <message>
            <source>Bitte die Internetverbindung überprüfen und erneut versuchen.</source>
            <translation>Bitte die Internetverbindung überprüfen und erneut versuchen.</translation>
        </message>
        <message>
            <source>Subscribe</source>
            <translation>Abonnieren</translation>
        </message>
        <message>
            <source>Dravik News</source>
            <translation>Dravik News</translation>
        </message>
        <message>
            <source>News about Selvano, tips for your bookkeeping and the odd offer, a few times a year. Type your email address and subscribe.</source>
            <translation>Neues über Selvano, Tipps für die Buchhaltung und hin und wieder ein Angebot, ein paar Mal im Jahr. Gib deine E-Mail-Adresse ein und abonniere.</translation>
        </message>
        <message>
            <source>Don't show again</source>
            <translation>Nicht mehr zeigen</translation>
        </message>
        <message>
            <source>Newsletter…</source>
            <translation>Newsletter …</translation>
        </message>
        <message>
            <source>Contact Page</source>
            <translation>Kontaktseite</translation>
        </message>
        <message>
            <source>Newsletter</source>
            <translation>Newsletter</translation>
        </message>
        <message>
            <source>Subscribe to Dravik News</source>
            <translation>Dravik News abonnieren</translation>
        </message>
        <message>
            <source>No server address is set, so Selvano sends nothing. Your subscription was not sent.</source>
            <translation>Es ist keine Serveradresse eingestellt, daher sendet Selvano nichts. Deine Anmeldung wurde nicht gesendet.</translation>
        </message>
        <message>
            <source>No server address is set, so Selvano sends nothing. Your message was not sent.</source>
            <translation>Es ist keine Serveradresse eingestellt, daher sendet Selvano nichts. Deine Nachricht wurde nicht gesendet.</translation>
        </message>
    </context>
</TS>
