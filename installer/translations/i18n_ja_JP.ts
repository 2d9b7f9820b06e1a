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
</context>
<context>
    <name>MaintainPage</name>
    <message>
        <source>Select what you want to do:</source>
        <translation>実行する操作を選択してください:</translation>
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
        <source>Select what you want to do:</source>
        <translation>実行する操作を選択してください:</translation>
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
        <source>Uninstall</source>
        <translation>アンインストール</translation>
    </message>
</context>
</TS>
