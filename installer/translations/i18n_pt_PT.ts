<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_PT" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Progresso</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Tem a certeza de que pretende cancelar?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Não</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Sim</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 só suporta o Windows 10 de 64 bits 21H2 e posterior.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 concluída com êxito.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>O %1 não conseguiu concluir a instalação.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Ocorreu um erro de rede. Tente novamente.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Parabéns!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>Não foi possível instalar os componentes necessários devido a um erro.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Concluir</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Instalação</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Desinstalação</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Seguinte</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Selecionar pasta de destino</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Selecione o idioma a utilizar durante a instalação:</translation>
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
        <translation>A instalar...</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>A desinstalar...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>Ao clicar em &quot;Seguinte&quot;, aceita o %1EULA%2, a %3Política de Privacidade%4 e os %5Termos de Serviço%6</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecione o que pretende fazer:</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Antes de começarmos</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>Ao ativar a utilização de dados, a VORLANT pode recolher e tratar informações do dispositivo para fins de análise, para melhorar os seus produtos e serviços, para fins de suporte e conforme definido na sua Política de Privacidade.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecione o que pretende fazer:</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>A preparar a instalação</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Estamos a preparar tudo, isto pode demorar vários minutos.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Procurar…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Criar atalho no ambiente de trabalho</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Criar atalho no menu Iniciar</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Seguinte</translation>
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
        <translation>Eliminar as definições de todos os utilizadores</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Selecione se pretende:</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
</context>
</TS>
