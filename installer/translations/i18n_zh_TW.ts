<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>進度</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>確定要取消嗎？</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 僅支援 Windows 10 64 位元 21H2 及更新版本。</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1成功。</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 無法完成安裝。</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>發生網路錯誤，請再試一次。</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>恭喜！</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>由於發生錯誤，無法安裝必要的元件。</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>安裝</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>啟動應用程式</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>解除安裝</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>選取目標資料夾</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>選取安裝期間要使用的語言：</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>正在安裝...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>請稍候，安裝程式正在設定 Pellix Dashboard。</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>正在解除安裝...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>按一下「下一步」即表示您同意%1使用者授權合約%2、%3隱私權政策%4及%5服務條款%6</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>使用者授權合約</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>開啟應用程式</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修復</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>選取您要執行的動作：</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>已安裝最新版本的 Pellix Dashboard。</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>解除安裝</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>已安裝較舊的版本。</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>開始之前</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>啟用資料使用後，VORLANT 可能會收集並處理裝置資訊，以用於分析、改善我們的產品與服務、提供支援，以及我們的隱私權政策所述的其他用途。</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>我稍後再決定是否在軟體設定中啟用。</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>選取您要執行的動作：</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>與 VORLANT 分享您的使用情形，以獲得個人化體驗並協助 VORLANT 改善應用程式。請閱讀應用程式的%1隱私權聲明%2。</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>正在準備安裝</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>我們正在準備，這可能需要幾分鐘。</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>瀏覽…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>建立桌面捷徑</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>在開始功能表中建立捷徑</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>我們已準備好安裝必要元件，協助您開始使用應用程式</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>安裝此版本的 Pellix Dashboard 之前，建議先解除安裝目前的版本。請移除現有版本，然後重新開始安裝。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>刪除所有使用者的設定</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>選取您是否要：</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>此動作將解除安裝維持系統穩定性與自訂功能所不可或缺的軟體，可能導致非預期的行為，並使您無法控制系統的燈光。不建議繼續執行此動作。確定要繼續嗎？</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>解除安裝</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>警告：正在解除安裝重要軟體</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>您即將解除安裝 Pellix Dashboard 軟體</translation>
    </message>
</context>
</TS>
