<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>Выполнение</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>Вы действительно хотите отменить?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Нет</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Да</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 поддерживает только Windows 10 64-бит 21H2 и более поздние версии.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 выполнена успешно.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1: не удалось завершить установку.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>Произошла ошибка сети. Повторите попытку.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>Поздравляем!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>Не удалось установить необходимые компоненты из-за ошибки.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Готово</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>Установка</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>Запустить приложение</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>Деинсталляция</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>Выберите папку установки</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>Выберите язык, который будет использоваться во время установки:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>Установка...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>Подождите, пока программа установки настраивает Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>Удаление...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>Нажимая «Далее», вы принимаете %1лицензионное соглашение%2, %3политику конфиденциальности%4 и %5условия использования%6</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>Лицензионное соглашение</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>Открыть приложение</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>Восстановить</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Выберите действие:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>Установлена последняя версия Pellix Dashboard.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Обновить</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>Установлена более старая версия.</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>Прежде чем начать</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>Если вы разрешите использование данных, VORLANT может собирать и обрабатывать сведения об устройстве для аналитики, улучшения своих продуктов и услуг, технической поддержки и в иных целях, указанных в политике конфиденциальности.</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>Я решу позже и при необходимости включу это в настройках программы.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>Выберите действие:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>Передавать VORLANT данные об использовании, чтобы получить персонализированные возможности и помочь VORLANT улучшить приложение. Ознакомьтесь с %1заявлением о конфиденциальности%2 приложения.</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>Подготовка к установке</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>Идёт подготовка, это может занять несколько минут.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>Обзор…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>Создать ярлык на рабочем столе</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>Создать ярлык в меню «Пуск»</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Далее</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>Всё готово к установке основных компонентов, необходимых для начала работы с приложением</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>Перед установкой этой версии Pellix Dashboard рекомендуется удалить текущую версию. Удалите установленную версию, а затем снова запустите установку.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>ОК</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>Удалить настройки всех пользователей</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>Выберите, что нужно сделать:</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>Это действие удалит важное программное обеспечение, необходимое для стабильной работы и настройки системы. Это может привести к непредвиденному поведению и потере управления подсветкой системы. Продолжать не рекомендуется. Вы действительно хотите продолжить?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Удалить</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>Внимание: удаление важного программного обеспечения</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Вы собираетесь удалить программу Pellix Dashboard</translation>
    </message>
</context>
</TS>
