<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>进度</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>确定要取消吗？</translation>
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
        <translation>%1 仅支持 Windows 10 64 位 21H2 及更高版本。</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1成功。</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 无法完成安装。</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>发生网络错误，请重试。</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>恭喜！</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>由于出现错误，无法安装所需组件。</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>启动应用程序</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>卸载</translation>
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
        <translation>选择目标文件夹</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>选择安装期间使用的语言：</translation>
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
        <translation>正在安装...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>请稍候，安装程序正在配置 Pellix Dashboard。</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>正在卸载...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>单击“下一步”即表示您同意%1最终用户许可协议%2、%3隐私政策%4和%5服务条款%6</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>最终用户许可协议</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>打开应用程序</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修复</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>选择您要执行的操作：</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>已安装最新版本的 Pellix Dashboard。</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>已安装较旧的版本。</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>开始之前</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>启用数据使用后，VORLANT 可能会收集和处理设备信息，用于分析、改进我们的产品和服务、提供支持以及我们的隐私政策中规定的其他用途。</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>我稍后再决定是否在软件设置中启用。</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>选择您要执行的操作：</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>与 VORLANT 分享您的使用情况，以获得个性化体验并帮助 VORLANT 改进应用程序。请阅读应用程序的%1隐私声明%2。</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>正在准备安装</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>我们正在准备，这可能需要几分钟。</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>浏览…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>创建桌面快捷方式</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>在开始菜单中创建快捷方式</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>我们已准备好安装必要的组件，助您开始使用应用程序</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>安装此版本的 Pellix Dashboard 之前，建议先卸载当前版本。请移除现有版本，然后重新开始安装。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>删除所有用户的设置</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>选择您是否要：</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>此操作将卸载对维持系统稳定性和个性化设置至关重要的软件，可能导致意外行为，并使您无法控制系统的灯光。不建议继续执行此操作。确定要继续吗？</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>警告：正在卸载关键软件</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>您即将卸载 Pellix Dashboard 软件</translation>
    </message>
</context>
</TS>
