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
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Select what you want to do:</source>
        <translation>选择您要执行的操作：</translation>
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
        <source>Select what you want to do:</source>
        <translation>选择您要执行的操作：</translation>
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
        <source>Uninstall</source>
        <translation>卸载</translation>
    </message>
</context>
</TS>
