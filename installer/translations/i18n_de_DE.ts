<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Möchten Sie wirklich abbrechen?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 unterstützt nur Windows 10 64 Bit 21H2 und neuer.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 erfolgreich.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 konnte die Installation nicht abschließen.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Ein Netzwerkfehler ist aufgetreten. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Herzlichen Glückwunsch!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>Die erforderlichen Komponenten konnten aufgrund eines Fehlers nicht installiert werden.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>Anwendung starten</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Deinstallation</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Zielverzeichnis auswählen</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Wählen Sie die Sprache für die Installation:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Wird installiert...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Bitte warten Sie, während das Setup Pellix Dashboard einrichtet.</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Wird deinstalliert...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>Mit einem Klick auf „Weiter“ stimmen Sie der %1EULA%2, der %3Datenschutzrichtlinie%4 und den %5Nutzungsbedingungen%6 zu</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>Anwendung öffnen</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparieren</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Wählen Sie, was Sie tun möchten:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>Die neueste Version von Pellix Dashboard ist installiert.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>Es ist eine ältere Version installiert.</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Bevor wir beginnen</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>Wenn Sie die Datennutzung aktivieren, kann VORLANT Geräteinformationen zu Analysezwecken, zur Verbesserung unserer Produkte und Dienste, für den Support und wie in unserer Datenschutzrichtlinie beschrieben erfassen und verarbeiten.</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Ich entscheide später und aktiviere dies bei Bedarf in den Einstellungen der Software.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Wählen Sie, was Sie tun möchten:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Nutzungsdaten mit VORLANT teilen, um ein personalisiertes Erlebnis zu ermöglichen und VORLANT bei der Verbesserung der Anwendung zu helfen. Lesen Sie die %1Datenschutzerklärung%2 der Anwendung.</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>Einrichtung wird vorbereitet</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Wir bereiten alles vor, dies kann einige Minuten dauern.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Durchsuchen…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Desktopverknüpfung erstellen</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Verknüpfung im Startmenü erstellen</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Weiter</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Wir sind bereit, die wesentlichen Komponenten zu installieren, damit Sie mit der Anwendung loslegen können</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Bevor Sie diese Version von Pellix Dashboard installieren, sollten Sie die aktuelle Version deinstallieren. Entfernen Sie bitte die vorhandene Version und starten Sie die Installation anschließend erneut.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>Einstellungen für alle Benutzer löschen</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Wählen Sie aus, ob Sie Folgendes möchten:</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Dieser Vorgang deinstalliert wichtige Software, die für die Stabilität und die Anpassung Ihres Systems unerlässlich ist. Das kann zu unerwartetem Verhalten und zum Verlust der Kontrolle über die Beleuchtung Ihres Systems führen. Es wird nicht empfohlen, fortzufahren. Möchten Sie wirklich fortfahren?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallieren</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Warnung: Deinstallation wichtiger Software</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Sie sind dabei, die Software Pellix Dashboard zu deinstallieren</translation>
    </message>
</context>
</TS>
