#pragma once

#include "relaypostcommandline.h"
#include "relaypostlanguage.h"
#include "uploadprogress.h"

#include <QDialog>

#include <atomic>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class UploadHelper;

// The crash report dialog: tells the user that a report (or every pending report) is
// there and how large it is, takes a comment and sends the report on a worker thread
// with a progress bar, or discards it. Controls carry their ids as object names.
//
// The worker touches no widget: it hands its progress and its end to the interface
// thread by queued calls. The dialog never goes away while the worker runs.
class CRelaypostDlg : public QDialog
{
    Q_OBJECT

public:
    enum class State { Asking, Sending, Failed, Ended };

    // Packs the report(s) with helper at once, for the size line.
    CRelaypostDlg(const RelaypostSettings &settings, std::shared_ptr<UploadHelper> helper,
                  QWidget *parent = nullptr);
    ~CRelaypostDlg() override;

    State state() const { return m_state; }

public slots:
    // Cancel: discards an unsent report, stops a running upload at once (discarding its
    // report unless all of it was sent), or closes a failed one with the report kept for
    // the next start.
    void reject() override;

private:
    void buildControls();
    void placeControls();
    void loadIcon();
    void send();
    void runUpload();
    // On the worker thread.
    quint64 uploadProgressed(quint64 count);
    void showProgress(int percent);
    void uploadEnded(int status);
    void uploadFailed(int status, const QString &error);
    void joinWorker();
    // The message box for a database status; nothing for 0.
    void showStatus(int status);
    int discard();

    RelaypostSettings m_settings;
    RelaypostLanguage m_language;
    RelaypostTexts m_texts;
    std::shared_ptr<UploadHelper> m_helper;
    QThread *m_worker = nullptr;
    State m_state = State::Asking;
    // Cancel while sending: the report is to be discarded (set first) ...
    std::atomic<bool> m_cancelRequested{false};
    // ... and the upload was stopped, so the dialog ends with Cancel.
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_progressPercent{0};
    quint64 m_totalArchiveBytes = 0;
    // The worker's alone while it runs.
    UploadProgress m_progress;
    int m_postedPercent = -1;

    QPushButton *m_sendButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_reportSize = nullptr;
    QLabel *m_information = nullptr;
    QLabel *m_commentsLabel = nullptr;
    QPlainTextEdit *m_commentBox = nullptr;
    QLabel *m_consent = nullptr;
    QPushButton *m_privacyLink = nullptr;
    QLabel *m_icon = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_percentage = nullptr;
    QPlainTextEdit *m_errorBox = nullptr;
};

// The text of the message box for a database status of the back end.
QString statusMessage(int status);
