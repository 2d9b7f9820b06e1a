<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Avanzamento</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Vuoi davvero annullare?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sì</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 supporta solo Windows 10 a 64 bit 21H2 e versioni successive.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 riuscita.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 non è riuscito a completare l'installazione.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Si è verificato un errore di rete. Riprova.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Congratulazioni!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>Impossibile installare i componenti necessari a causa di un errore.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Fine</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Installazione</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Disinstallazione</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Seleziona la cartella di destinazione</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Seleziona la lingua da usare durante l'installazione:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installazione in corso...</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Disinstallazione in corso...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>Facendo clic su &quot;Avanti&quot; accetti l'%1EULA%2, l'%3Informativa sulla privacy%4 e i %5Termini di servizio%6</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Select what you want to do:</source>
        <translation>Seleziona cosa vuoi fare:</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Prima di iniziare</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>Attivando l'uso dei dati, VORLANT può raccogliere ed elaborare informazioni sul dispositivo a scopo di analisi, per migliorare i propri prodotti e servizi, per l'assistenza e come altrimenti indicato nella propria Informativa sulla privacy.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Seleziona cosa vuoi fare:</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>Preparazione dell'installazione</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Ci stiamo preparando, potrebbero volerci alcuni minuti.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Sfoglia…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Crea collegamento sul desktop</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Crea collegamento nel menu Start</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Avanti</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>Elimina le impostazioni di tutti gli utenti</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Seleziona se vuoi:</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Disinstalla</translation>
    </message>
</context>
</TS>
