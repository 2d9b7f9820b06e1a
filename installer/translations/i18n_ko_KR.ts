<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name>AppProgressBar</name>
    <message>
        <source>Progressing</source>
        <translation>진행률</translation>
    </message>
</context>
<context>
    <name>ExitPage</name>
    <message>
        <source>Are you sure you want to cancel?</source>
        <translation>취소하시겠습니까?</translation>
    </message>
    <message>
        <source>No</source>
        <translation>아니요</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>예</translation>
    </message>
</context>
<context>
    <name>FinishedPage</name>
    <message>
        <source>%1 only support Windows 10 64bit 21H2 and later.</source>
        <translation>%1은(는) Windows 10 64비트 21H2 이상만 지원합니다.</translation>
    </message>
    <message>
        <source>%1 successful.</source>
        <translation>%1 성공.</translation>
    </message>
    <message>
        <source>%1 was unable to complete the installation.</source>
        <translation>%1에서 설치를 완료할 수 없습니다.</translation>
    </message>
    <message>
        <source>A network error has occurred. Please try again.</source>
        <translation>네트워크 오류가 발생했습니다. 다시 시도해 주세요.</translation>
    </message>
    <message>
        <source>Congratulations!</source>
        <translation>축하합니다!</translation>
    </message>
    <message>
        <source>Failed to install required components due to some error.</source>
        <translation>오류로 인해 필요한 구성 요소를 설치하지 못했습니다.</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>마침</translation>
    </message>
    <message>
        <source>Installation</source>
        <translation>설치</translation>
    </message>
    <message>
        <source>Start Application</source>
        <translation>애플리케이션 시작</translation>
    </message>
    <message>
        <source>Uninstallation</source>
        <translation>제거</translation>
    </message>
</context>
<context>
    <name>InstallationController</name>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>Select Target Directory</source>
        <translation>대상 폴더 선택</translation>
    </message>
    <message>
        <source>Select the language to use during the installation:</source>
        <translation>설치 중에 사용할 언어를 선택하세요:</translation>
    </message>
</context>
<context>
    <name>InstallingPage</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Installing...</source>
        <translation>설치 중...</translation>
    </message>
    <message>
        <source>Please wait while Setup configures Pellix Dashboard.</source>
        <translation>설치 프로그램이 Pellix Dashboard를 구성하는 동안 잠시 기다려 주세요.</translation>
    </message>
    <message>
        <source>Uninstalling...</source>
        <translation>제거 중...</translation>
    </message>
</context>
<context>
    <name>LanguageSelectionPage</name>
    <message>
        <source>By clicking &quot;Next&quot; you agree to %1EULA%2, %3Privacy Policy%4, and %5Terms of Service%6</source>
        <translation>&quot;다음&quot;을 클릭하면 %1EULA%2, %3개인정보 처리방침%4 및 %5서비스 약관%6에 동의하게 됩니다</translation>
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
        <translation>애플리케이션 열기</translation>
    </message>
    <message>
        <source>Repair</source>
        <translation>복구</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>원하는 작업을 선택하세요:</translation>
    </message>
    <message>
        <source>The latest version of Pellix Dashboard is installed.</source>
        <translation>최신 버전의 Pellix Dashboard가 설치되어 있습니다.</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>업데이트</translation>
    </message>
    <message>
        <source>You have an older version installed.</source>
        <translation>이전 버전이 설치되어 있습니다.</translation>
    </message>
</context>
<context>
    <name>PrivacyPage</name>
    <message>
        <source>Before we start</source>
        <translation>시작하기 전에</translation>
    </message>
    <message>
        <source>By enabling data usage, VORLANT may collect and process device information for the purpose of analytics, to improve our products and services, for support purposes, and as otherwise set forth in our Privacy Policy.</source>
        <translation>데이터 사용을 활성화하면 VORLANT는 분석, 제품 및 서비스 개선, 지원 및 개인정보 처리방침에 명시된 기타 목적을 위해 장치 정보를 수집하고 처리할 수 있습니다.</translation>
    </message>
    <message>
        <source>I will decide later to opt-in using software settings.</source>
        <translation>나중에 소프트웨어 설정에서 사용 여부를 결정하겠습니다.</translation>
    </message>
    <message>
        <source>Select what you want to do:</source>
        <translation>원하는 작업을 선택하세요:</translation>
    </message>
    <message>
        <source>Share with VORLANT your usage to enable a customized experience and help VORLANT improve Application. Read the Application %1Privacy Policy Statement%2.</source>
        <translation>VORLANT와 사용 정보를 공유하여 맞춤형 환경을 제공받고 VORLANT의 애플리케이션 개선을 돕습니다. 애플리케이션 %1개인정보 처리방침%2을 읽어 보세요.</translation>
    </message>
</context>
<context>
    <name>ScanningPopupDelegate</name>
    <message>
        <source>Waiting for set up</source>
        <translation>설치 준비 중</translation>
    </message>
    <message>
        <source>We are getting ready, this could take several minutes.</source>
        <translation>준비하고 있습니다. 몇 분 정도 걸릴 수 있습니다.</translation>
    </message>
</context>
<context>
    <name>SelectingTargetDirPage</name>
    <message>
        <source>Browse…</source>
        <translation>찾아보기…</translation>
    </message>
    <message>
        <source>Create Desktop Shortcut</source>
        <translation>바탕 화면 바로 가기 만들기</translation>
    </message>
    <message>
        <source>Create Shortcut in Start Menu</source>
        <translation>시작 메뉴에 바로 가기 만들기</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>다음</translation>
    </message>
    <message>
        <source>We are ready to install the essential components to start your journey with Application</source>
        <translation>애플리케이션을 시작하는 데 필요한 필수 구성 요소를 설치할 준비가 되었습니다</translation>
    </message>
</context>
<context>
    <name>UninstallNotification</name>
    <message>
        <source>Before installing this version of the Pellix Dashboard, it is recommended&lt;br&gt; to uninstall the current version. Please remove the existing&lt;br&gt;version and then restart the installation process.</source>
        <translation>이 버전의 Pellix Dashboard를 설치하기 전에 현재 버전을 제거하는 것이 좋습니다. 기존 버전을 제거한 다음 설치를 다시 시작하세요.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
<context>
    <name>UninstallPage</name>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>Delete Settings for All Users</source>
        <translation>모든 사용자의 설정 삭제</translation>
    </message>
    <message>
        <source>Select if you want to:</source>
        <translation>원하는 항목을 선택하세요:</translation>
    </message>
    <message>
        <source>This action will uninstall vital software essential for maintaining system stability and customization. This may&lt;br&gt;result in unexpected behavior and loss of control over your system's lighting. Proceeding&lt;br&gt;with this action is not recommended. Are you certain you wish to continue?</source>
        <translation>이 작업을 수행하면 시스템 안정성과 사용자 지정에 꼭 필요한 소프트웨어가 제거됩니다. 예기치 않은 동작이 발생하거나 시스템 조명을 제어할 수 없게 될 수 있습니다. 계속하지 않는 것이 좋습니다. 계속하시겠습니까?</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>제거</translation>
    </message>
    <message>
        <source>Warning: Uninstalling Critical Software</source>
        <translation>경고: 중요한 소프트웨어 제거</translation>
    </message>
    <message>
        <source>You are about to uninstall Pellix Dashboard software</source>
        <translation>Pellix Dashboard 소프트웨어를 제거하려고 합니다</translation>
    </message>
</context>
</TS>
