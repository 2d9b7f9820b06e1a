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
        <source>Start Application</source>
        <translation>Avvia applicazione</translation>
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
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Attendi mentre il programma di installazione configura Pellix Dashboard.</translation>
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
    <message>
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>Apri applicazione</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Ripara</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Seleziona cosa vuoi fare:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>È installata la versione più recente di Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Disinstalla</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>È installata una versione precedente.</translation>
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
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Deciderò più tardi se attivarlo dalle impostazioni del software.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Seleziona cosa vuoi fare:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Condividi con VORLANT i tuoi dati di utilizzo per avere un'esperienza personalizzata e aiutare VORLANT a migliorare l'applicazione. Leggi l'%1Informativa sulla privacy%2 dell'applicazione.</translation>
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
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Siamo pronti a installare i componenti essenziali per iniziare a usare l'applicazione</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Prima di installare questa versione di Pellix Dashboard, è consigliabile disinstallare la versione attuale. Rimuovi la versione esistente e riavvia l'installazione.</translation>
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
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Questa operazione disinstallerà software indispensabile per la stabilità e la personalizzazione del sistema. Potrebbero verificarsi comportamenti imprevisti e la perdita del controllo sull'illuminazione del sistema. Si sconsiglia di procedere. Vuoi davvero continuare?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Disinstalla</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Attenzione: disinstallazione di software essenziale</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Stai per disinstallare il software Pellix Dashboard</translation>
    </message>
</context>
</TS>
