/*
 * Shows a modal dialog that offers to send one crash report, or all pending ones when reportId is
 * empty, and uploads them on a worker thread. The constructor prepares the archives and shows
 * their size; send then starts runUpload on the worker, which reports back through queued calls to
 * showProgress, uploadEnded and uploadFailed, so that the controls are changed on the interface's
 * thread. m_state goes from Asking to Sending and on to Ended or Failed, and decides what send and
 * reject do. The worker uses this object, so it is joined when its end is handled or at the latest
 * in the destructor.
 */
#include "relaypostdlg.h"

#include "uploadhelper.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QThread>

namespace {

// The layout in dialog units: a quarter of the font's average character width across,
// an eighth of its height down.
const QSize kDialogUnits(420, 185);

// Where one control goes, as x, y, width and height in dialog units, for the English layout and
// for the other one. The id is the object name given in buildControls, by which placeControls
// finds the control.
struct Place
{
    const char *id;
    QRect english;
    QRect other;
};

// The areas of 1000, 1011 and 1013 overlap, so the comment box has to be hidden before the
// progress bar or the error box takes its place.
const Place kPlaces[] = {
    {"1", {248, 155, 89, 16}, {228, 155, 109, 16}},
    {"2", {340, 155, 62, 16}, {340, 155, 62, 16}},
    {"1007", {69, 10, 329, 35}, {69, 10, 329, 15}},
    {"1006", {70, 45, 243, 10}, {69, 28, 243, 10}},
    {"1008", {69, 55, 243, 9}, {69, 38, 320, 20}},
    {"1009", {69, 65, 243, 15}, {69, 53, 243, 15}},
    {"1000", {68, 80, 334, 54}, {68, 68, 334, 58}},
    {"1010", {70, 136, 327, 14}, {70, 136, 327, 20}},
    {"1003", {69, 155, 167, 14}, {69, 155, 140, 14}},
    {"1005", {9, 7, 50, 50}, {9, 7, 50, 50}},
    {"1011", {68, 78, 334, 8}, {68, 78, 334, 8}},
    {"1012", {350, 94, 36, 9}, {350, 94, 36, 9}},
    {"1013", {68, 75, 334, 58}, {68, 75, 334, 58}},
};

const QColor kBackground(46, 54, 70);
const QColor kCommentBackground(37, 43, 57);
const QColor kLabelText(138, 154, 183);
const QColor kBrightText(255, 255, 255);
const QColor kErrorText(232, 47, 51);
const QColor kBarFill(59, 134, 255);
constexpr int kIconHeight = 64;
constexpr double kHeadingScale = 1.25;

// How an upload ended, for uploadEnded, which turns it into the dialog's Accepted or Rejected.
enum DialogResult { Sent = 1, Cancelled = 2 };

QLabel *label(QWidget *parent, const char *id, const QColor &color)
{
    auto *control = new QLabel(parent);
    control->setObjectName(QLatin1String(id));
    // Plain text keeps markup in an inserted text, such as the application's name in the heading,
    // from being rendered.
    control->setTextFormat(Qt::PlainText);
    control->setWordWrap(true);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, color);
    control->setPalette(palette);
    return control;
}

QPlainTextEdit *textBox(QWidget *parent, const char *id, const QColor &text, const QColor &base)
{
    auto *control = new QPlainTextEdit(parent);
    control->setObjectName(QLatin1String(id));
    QPalette palette = control->palette();
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, base);
    control->setPalette(palette);
    return control;
}

} // namespace

// Gives the text for a status of the helper's upload and discard calls. showStatus filters out
// NoError beforehand; a number without a case of its own becomes "Unknown Error."
QString statusMessage(int status)
{
    switch (status) {
    case 1: return QStringLiteral("The report that was requested could not be located.");
    case 2: return QStringLiteral("An error occured while performing a file operation on a crash report.");
    case 3:
        return QStringLiteral(
            "An error occured while recording metadata for a crash report or database-wide settings.");
    case 4:
        return QStringLiteral("The operation could not be completed because a concurrent operation affecting "
                              "the report is occurring.");
    case 5: return QStringLiteral("The report cannot be uploaded by user request as it has already been uploaded.");
    default: return QStringLiteral("Unknown Error.");
    }
}

// m_texts is made from m_language, so the class must declare m_language first: members are
// initialized in the order of their declaration. In the body the controls have to exist before
// placeControls looks them up by name and loadIcon fills one of them.
CRelaypostDlg::CRelaypostDlg(const RelaypostSettings &settings, std::shared_ptr<UploadHelper> helper,
                             QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_language(relaypostLanguage(settings.languageCode))
    , m_texts(relaypostTexts(m_language))
    , m_helper(std::move(helper))
{
    // Registers the compiled-in resources, which is needed when they are linked from a static
    // library. It has to come before the window icon is loaded from them.
    Q_INIT_RESOURCE(relaypost);
    setObjectName(QStringLiteral("CRelaypostDlg"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(m_texts.caption);
    setWindowIcon(QIcon(QStringLiteral(":/relaypost/icon.svg")));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);
    setAutoFillBackground(true);

    buildControls();
    placeControls();
    loadIcon();

    m_totalArchiveBytes = m_settings.reportId.isEmpty() ? m_helper->prepareAllPending()
                                                        : m_helper->prepareReport(m_settings.reportId);
    // The total is known to m_progress before send can start an upload that reports counts against
    // it.
    m_progress.setTotalBytes(m_totalArchiveBytes);
    m_reportSize->setText(
        QString(m_texts.reportSize).replace(QStringLiteral("{{REPORTSIZE}}"), reportSizeText(m_totalArchiveBytes)));
}

// With error messages on, reject closes the dialog while the worker may still be running. The
// worker uses the members, so it must have ended before they are destroyed.
CRelaypostDlg::~CRelaypostDlg()
{
    joinWorker();
}

// Makes each control a direct child of the dialog and names it after its entry in kPlaces; one
// without an entry would not be placed. The progress bar, the percentage and the error box start
// hidden until send, uploadFailed or loadIcon shows them.
void CRelaypostDlg::buildControls()
{
    m_sendButton = new QPushButton(m_texts.send, this);
    m_sendButton->setObjectName(QStringLiteral("1"));
    m_sendButton->setDefault(true);
    connect(m_sendButton, &QPushButton::clicked, this, &CRelaypostDlg::send);
    m_cancelButton = new QPushButton(m_texts.cancel, this);
    m_cancelButton->setObjectName(QStringLiteral("2"));
    connect(m_cancelButton, &QPushButton::clicked, this, &CRelaypostDlg::reject);

    m_heading = label(this, "1007", kBrightText);
    m_heading->setText(m_settings.reportId.isEmpty() ? m_texts.previousReportHeading
                                                     : QString(m_texts.crashHeading)
                                                           .replace(QStringLiteral("{{APPNAME}}"),
                                                                    m_settings.applicationName));
    QFont bold = font();
    bold.setWeight(QFont::Bold);
    // The size is cut to whole points: 9 * 1.25 = 11.25 becomes 11.
    bold.setPointSize(int(bold.pointSizeF() * kHeadingScale));
    m_heading->setFont(bold);
    m_reportSize = label(this, "1006", kLabelText);
    m_information = label(this, "1008", kLabelText);
    m_information->setText(m_texts.information);
    m_commentsLabel = label(this, "1009", kLabelText);
    m_commentsLabel->setText(m_texts.comments);
    m_commentBox = textBox(this, "1000", kBrightText, kCommentBackground);
    // Tab moves on to the next control instead of entering a tab, so the keyboard can leave the
    // box.
    m_commentBox->setTabChangesFocus(true);
    m_consent = label(this, "1010", kLabelText);
    m_consent->setText(m_texts.consent);
    // The link names the policy; there is no address to open.
    m_privacyLink = new QPushButton(m_texts.privacyPolicy, this);
    m_privacyLink->setObjectName(QStringLiteral("1003"));
    m_privacyLink->setFlat(true);
    m_privacyLink->setCursor(Qt::PointingHandCursor);
    m_privacyLink->setStyleSheet(QStringLiteral("text-align: left; text-decoration: underline; color: rgb(%1, %2, %3);")
                                     .arg(kBarFill.red())
                                     .arg(kBarFill.green())
                                     .arg(kBarFill.blue()));
    m_icon = label(this, "1005", kLabelText);
    m_icon->setAlignment(Qt::AlignCenter);

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("1011"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    // Drawn plainly in the bar colour, whatever the desktop's style.
    m_progressBar->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QPalette bar = m_progressBar->palette();
    bar.setColor(QPalette::Highlight, kBarFill);
    bar.setColor(QPalette::Base, kCommentBackground);
    m_progressBar->setPalette(bar);
    m_progressBar->hide();
    m_percentage = label(this, "1012", kBrightText);
    m_percentage->setWordWrap(false);
    m_percentage->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_percentage->hide();
    m_errorBox = textBox(this, "1013", kErrorText, kBackground);
    m_errorBox->setReadOnly(true);
    m_errorBox->hide();
}

// Scales the layout with the dialog's font. With an average character width of 8 pixels and a
// height of 16, both units are 2 pixels, so the send button's English place 248, 155, 89, 16
// becomes 496, 310, 178, 32 and the dialog is fixed at 840 by 370.
void CRelaypostDlg::placeControls()
{
    const QFontMetricsF metrics(font());
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double unitX = metrics.horizontalAdvance(alphabet) / alphabet.size() / 4;
    const double unitY = metrics.height() / 8;
    const auto pixels = [&](const QRect &units) {
        return QRect(qRound(units.x() * unitX), qRound(units.y() * unitY), qRound(units.width() * unitX),
                     qRound(units.height() * unitY));
    };
    const bool english = usesEnglishLayout(m_language);
    for (const Place &place : kPlaces) {
        // Searching direct children alone keeps the inner widgets of the text boxes out of it. An
        // id without a control is passed over.
        if (auto *control = findChild<QWidget *>(QLatin1String(place.id), Qt::FindDirectChildrenOnly))
            control->setGeometry(pixels(english ? place.english : place.other));
    }
    setFixedSize(pixels(QRect(QPoint(), kDialogUnits)).size());
}

// Without a path the window's own icon is shown. An image that cannot be loaded leaves the icon
// empty, and with error messages on the error box takes the place of the comment box.
void CRelaypostDlg::loadIcon()
{
    if (m_settings.iconPath.isEmpty()) {
        m_icon->setPixmap(windowIcon().pixmap(kIconHeight));
        return;
    }
    const QImage image(m_settings.iconPath);
    if (!image.isNull()) {
        // Keeps the proportions at a height of 64: an image of 200 by 100 becomes 128 wide. The
        // division is done in double, as 100 by 200 would otherwise give 0 instead of 32. An image
        // that is not null has a height above zero.
        const int width = int(double(image.width()) / image.height() * kIconHeight);
        m_icon->setPixmap(QPixmap::fromImage(
            image.scaled(width, kIconHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        return;
    }
    if (!m_settings.enableErrorMessages)
        return;
    m_errorBox->setPlainText(QString(m_texts.imageError).replace(QStringLiteral("{{ERRORCODE}}"), QStringLiteral(" ")));
    m_errorBox->show();
    m_commentBox->hide();
    m_commentsLabel->hide();
}

// Works once: leaving Asking makes a further click do nothing. The helper gets its address,
// comment and callbacks before the worker starts, because the worker uses them from its first
// step.
void CRelaypostDlg::send()
{
    if (m_state != State::Asking)
        return;
    m_helper->setServerUrl(m_settings.serverURL);
    m_helper->setComment(m_commentBox->toPlainText());
    m_helper->setProgressCallback([this](quint64 count) { return uploadProgressed(count); });
    // Handing the count back unchanged is the answer uploadProgressed gives too while nothing is
    // cancelled.
    m_helper->setCheckProgressCallback([this](quint64 count) {
        m_progress.setCheckBytes(count);
        return count;
    });

    m_commentsLabel->hide();
    m_commentBox->hide();
    m_consent->hide();
    m_privacyLink->hide();
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_sendButton->setText(m_texts.sending);
    m_sendButton->setEnabled(false);
    m_cancelButton->setText(m_texts.cancel);
    m_percentage->setText(QStringLiteral("0%"));
    m_percentage->show();
    m_state = State::Sending;

    // QThread::create returns a thread that is not yet running and belongs to the caller;
    // joinWorker deletes it.
    m_worker = QThread::create([this] { runUpload(); });
    m_worker->start();
}

// Runs on the worker thread and ends with one queued call to the dialog. The stop request is
// tested first, so an upload the user broke off is not shown as a failure. Without error messages,
// a failed upload closes the dialog just as a sent one does.
void CRelaypostDlg::runUpload()
{
    const int status = m_settings.reportId.isEmpty() ? m_helper->uploadAllPending()
                                                     : m_helper->uploadReport(m_settings.reportId);
    if (m_stopRequested) {
        // The discard waits until the upload call has returned, so the two do not work on a report
        // at the same time.
        if (m_cancelRequested)
            discard();
        // Qt drops a queued call when the dialog is destroyed before it is delivered.
        QMetaObject::invokeMethod(this, [this] { uploadEnded(Cancelled); }, Qt::QueuedConnection);
    } else if (m_settings.enableErrorMessages && !m_helper->lastUploadSucceeded()) {
        // The error is copied here and travels with the call, so uploadFailed need not ask the
        // helper.
        const QString error = QString::fromUtf8(m_helper->lastError());
        QMetaObject::invokeMethod(this, [this, status, error] { uploadFailed(status, error); }, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(this, [this] { uploadEnded(Sent); }, Qt::QueuedConnection);
    }
}

// Runs during the upload on the worker thread. After a cancel it answers with a wrong count, 5001
// for 5000, but with the right one once the percentage is 100.
quint64 CRelaypostDlg::uploadProgressed(quint64 count)
{
    const int percent = m_progress.update(count);
    // reject reads m_progressPercent to see whether all was sent. m_postedPercent holds the last
    // value passed on, so repeated counts within one percent cost a single queued call.
    m_progressPercent = percent;
    if (percent != m_postedPercent) {
        m_postedPercent = percent;
        QMetaObject::invokeMethod(this, [this, percent] { showProgress(percent); }, Qt::QueuedConnection);
    }
    return m_cancelRequested && percent != 100 ? count + 1 : count;
}

// A queued call can still arrive after reject has set the state to Ended; it is then ignored.
void CRelaypostDlg::showProgress(int percent)
{
    if (m_state != State::Sending)
        return;
    m_progressBar->setValue(percent);
    m_percentage->setText(QString::number(percent) + QLatin1Char('%'));
}

// Queued by the worker as its last step, so the join has little left to wait for.
void CRelaypostDlg::uploadEnded(int status)
{
    joinWorker();
    m_state = State::Ended;
    done(status == Sent ? QDialog::Accepted : QDialog::Rejected);
}

// The dialog stays open with the error until the user closes it through reject. State and controls
// are settled before showStatus, whose message box runs an event loop of its own.
void CRelaypostDlg::uploadFailed(int status, const QString &error)
{
    joinWorker();
    m_state = State::Failed;
    m_progressBar->hide();
    m_percentage->hide();
    m_errorBox->setPlainText(error);
    m_errorBox->show();
    showStatus(status);
}

// Waits for the worker and frees it. Clearing the pointer makes a second call harmless, so the end
// of an upload and the destructor can both call this. It must not run on the worker, which cannot
// wait for its own end.
void CRelaypostDlg::joinWorker()
{
    if (!m_worker)
        return;
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

void CRelaypostDlg::showStatus(int status)
{
    if (status == UploadHelper::NoError)
        return;
    QMessageBox box(QMessageBox::NoIcon, windowTitle(), statusMessage(status), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// Called on the interface's thread while the dialog is still asking, and on the worker after a
// cancel. The two cannot meet, as the worker is created only once Asking is left.
int CRelaypostDlg::discard()
{
    return m_settings.reportId.isEmpty() ? m_helper->discardAllPending() : m_helper->discardReport(m_settings.reportId);
}

// QDialog also leads the Escape key and the window's close button here, so every way of closing
// depends on the state in the same manner.
void CRelaypostDlg::reject()
{
    switch (m_state) {
    case State::Asking: {
        const int status = discard();
        // The dialog goes in any case: a report that cannot be discarded now would keep it
        // open for good. With error messages on, the user learns why first.
        if (m_settings.enableErrorMessages)
            showStatus(status);
        break;
    }
    case State::Sending:
        // The report is discarded unless all of it was sent: the server may have it then,
        // so it stays pending. Either way the request stops now, whatever it waits for.
        if (m_progressPercent != 100)
            m_cancelRequested = true;
        // Both flags must stand before stopUploads: the upload may return at once, and runUpload
        // would otherwise take the break for a failure or a finished upload. Stopped at 40
        // percent, the worker discards the report; at 100 percent just this flag is set and it
        // does not.
        m_stopRequested = true;
        m_helper->stopUploads();
        // With error messages on the dialog goes at once; otherwise the worker's end closes it.
        if (!m_settings.enableErrorMessages)
            return;
        break;
    case State::Failed:
    case State::Ended:
        break;
    }
    m_state = State::Ended;
    QDialog::reject();
}
