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
        <source>Start Application</source>
        <translation>Iniciar aplicação</translation>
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
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Aguarde enquanto o Pellix Dashboard é configurado.</translation>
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
    <message>
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>Abrir aplicação</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Reparar</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecione o que pretende fazer:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>Está instalada a versão mais recente do Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Atualizar</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>Tem uma versão anterior instalada.</translation>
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
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Decidirei mais tarde se pretendo ativar esta opção nas definições do software.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Selecione o que pretende fazer:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Partilhar a sua utilização com a VORLANT para ter uma experiência personalizada e ajudar a VORLANT a melhorar a aplicação. Leia a %1Declaração de Privacidade%2 da aplicação.</translation>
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
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Estamos prontos para instalar os componentes essenciais para começar a utilizar a aplicação</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Antes de instalar esta versão do Pellix Dashboard, recomendamos que desinstale a versão atual. Remova a versão existente e reinicie o processo de instalação.</translation>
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
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Esta ação irá desinstalar software essencial para manter a estabilidade e a personalização do sistema. Isto pode provocar um comportamento inesperado e a perda de controlo sobre a iluminação do sistema. Não é recomendado continuar. Tem a certeza de que pretende continuar?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Desinstalar</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Aviso: desinstalação de software crítico</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Está prestes a desinstalar o software Pellix Dashboard</translation>
    </message>
</context>
</TS>
