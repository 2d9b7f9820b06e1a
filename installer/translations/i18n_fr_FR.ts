<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Progression</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Voulez-vous vraiment annuler ?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Non</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Oui</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 prend uniquement en charge Windows 10 64 bits 21H2 et versions ultérieures.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 réussie.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 n'a pas pu terminer l'installation.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Une erreur réseau s'est produite. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Félicitations !</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>Impossible d'installer les composants requis en raison d'une erreur.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>Lancer l'application</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Désinstallation</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Sélectionner le dossier de destination</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Sélectionnez la langue à utiliser pendant l'installation :</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Installation en cours...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Veuillez patienter pendant que le programme d'installation configure Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Désinstallation en cours...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>En cliquant sur « Suivant », vous acceptez le %1CLUF%2, la %3Politique de confidentialité%4 et les %5Conditions d'utilisation%6</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>CLUF</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>Ouvrir l'application</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Réparer</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Sélectionnez ce que vous souhaitez faire :</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>La dernière version de Pellix Dashboard est installée.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>Une version plus ancienne est installée.</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Avant de commencer</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>En activant l'utilisation des données, VORLANT peut collecter et traiter des informations sur l'appareil à des fins d'analyse, pour améliorer ses produits et services, à des fins d'assistance et comme indiqué dans sa Politique de confidentialité.</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Je déciderai plus tard de l'activer dans les paramètres du logiciel.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Sélectionnez ce que vous souhaitez faire :</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Partager votre utilisation avec VORLANT pour bénéficier d'une expérience personnalisée et aider VORLANT à améliorer l'application. Lisez la %1Déclaration de confidentialité%2 de l'application.</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>Préparation de l'installation</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Nous nous préparons, cela peut prendre plusieurs minutes.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Parcourir…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Créer un raccourci sur le bureau</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Créer un raccourci dans le menu Démarrer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Tout est prêt pour installer les composants essentiels qui vous permettront de commencer à utiliser l'application</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Avant d'installer cette version de Pellix Dashboard, il est recommandé de désinstaller la version actuelle. Veuillez supprimer la version existante, puis relancer l'installation.</translation>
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
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>Supprimer les paramètres de tous les utilisateurs</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Indiquez si vous souhaitez :</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Cette action désinstallera un logiciel indispensable à la stabilité et à la personnalisation du système. Elle peut entraîner un comportement inattendu et la perte du contrôle de l'éclairage de votre système. Il est déconseillé de poursuivre. Voulez-vous vraiment continuer ?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Désinstaller</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Avertissement : désinstallation d'un logiciel critique</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Vous êtes sur le point de désinstaller le logiciel Pellix Dashboard</translation>
    </message>
</context>
</TS>
