<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>進行状況</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>キャンセルしてもよろしいですか?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>いいえ</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>はい</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1 は Windows 10 64 ビット 21H2 以降のみをサポートしています。</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1が完了しました。</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1 はインストールを完了できませんでした。</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>ネットワークエラーが発生しました。もう一度お試しください。</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>おめでとうございます!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>エラーのため、必要なコンポーネントをインストールできませんでした。</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完了</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>インストール</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>アプリケーションを起動</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>アンインストール</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>インストール先フォルダーの選択</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>インストール中に使用する言語を選択してください:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>インストールしています...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>セットアップが Pellix Dashboard を構成しています。しばらくお待ちください。</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>アンインストールしています...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>[次へ] をクリックすると、%1使用許諾契約%2、%3プライバシーポリシー%4、%5利用規約%6に同意したことになります</translation>
    </message>
    <message>
        <source>EULA</source>
        <translation>使用許諾契約</translation>
    </message>
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Open Application</source>
        <translation>アプリケーションを開く</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>修復</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>実行する操作を選択してください:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>最新バージョンの Pellix Dashboard がインストールされています。</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>古いバージョンがインストールされています。</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>はじめに</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>データの使用を有効にすると、VORLANT は分析、製品およびサービスの改善、サポート、その他プライバシーポリシーに定める目的のために、デバイス情報を収集および処理することがあります。</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>後でソフトウェアの設定から有効にするかどうかを決めます。</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>実行する操作を選択してください:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>使用状況を VORLANT と共有して、お客様に合わせたエクスペリエンスを実現し、VORLANT によるアプリケーションの改善に協力する。アプリケーションの%1プライバシーに関する声明%2をお読みください。</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>セットアップの準備中</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>準備しています。数分かかる場合があります。</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>参照…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>デスクトップにショートカットを作成</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>スタートメニューにショートカットを作成</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>アプリケーションを使い始めるために必要なコンポーネントをインストールする準備ができました</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>このバージョンの Pellix Dashboard をインストールする前に、現在のバージョンをアンインストールすることをお勧めします。既存のバージョンを削除してから、インストールをやり直してください。</translation>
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
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>すべてのユーザーの設定を削除</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>次の操作を選択してください:</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>この操作を行うと、システムの安定性とカスタマイズの維持に欠かせないソフトウェアがアンインストールされます。予期しない動作が発生したり、システムのライティングを制御できなくなったりするおそれがあります。続行することはお勧めしません。本当に続行しますか?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>警告: 重要なソフトウェアのアンインストール</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Pellix Dashboard ソフトウェアをアンインストールしようとしています</translation>
    </message>
</context>
</TS>
