<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Progreso</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>¿Seguro que quieres cancelar?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sí</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 solo es compatible con Windows 10 de 64 bits 21H2 y posteriores.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 correcta.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 no ha podido completar la instalación.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Se ha producido un error de red. Inténtalo de nuevo.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>¡Enhorabuena!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>No se han podido instalar los componentes necesarios debido a un error.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Finalizar</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Instalación</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>Iniciar aplicación</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Desinstalación</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Seleccionar carpeta de destino</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Selecciona el idioma que se usará durante la instalación:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Instalando...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Espera mientras el programa de instalación configura Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Desinstalando...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>Al hacer clic en «Siguiente», aceptas el %1CLUF%2, la %3Política de privacidad%4 y las %5Condiciones del servicio%6</translation>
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
        <translation>Abrir aplicación</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparar</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecciona lo que quieres hacer:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>Está instalada la versión más reciente de Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>Tienes instalada una versión anterior.</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Antes de empezar</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>Al activar el uso de datos, VORLANT puede recopilar y tratar información del dispositivo con fines de análisis, para mejorar nuestros productos y servicios, con fines de asistencia y según lo establecido en nuestra Política de privacidad.</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Decidiré más tarde si lo activo en la configuración del software.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecciona lo que quieres hacer:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Compartir tu uso con VORLANT para disfrutar de una experiencia personalizada y ayudar a VORLANT a mejorar la aplicación. Lee la %1Declaración de privacidad%2 de la aplicación.</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>Preparando la instalación</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Nos estamos preparando; esto podría tardar varios minutos.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Examinar…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Crear acceso directo en el escritorio</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Crear acceso directo en el menú Inicio</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Siguiente</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Todo está listo para instalar los componentes esenciales con los que empezarás a usar la aplicación</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Antes de instalar esta versión de Pellix Dashboard, se recomienda desinstalar la versión actual. Elimina la versión existente y vuelve a iniciar la instalación.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>Eliminar la configuración de todos los usuarios</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Selecciona si quieres:</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Esta acción desinstalará software esencial para mantener la estabilidad y la personalización del sistema. Puede provocar un comportamiento inesperado y la pérdida del control de la iluminación del sistema. No se recomienda continuar. ¿Seguro que quieres continuar?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Advertencia: desinstalación de software crítico</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Vas a desinstalar el software Pellix Dashboard</translation>
    </message>
</context>
</TS>
