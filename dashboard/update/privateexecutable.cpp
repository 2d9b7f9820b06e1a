#include "update/privateexecutable.h"

#include <QDir>
#include <QFile>
#include <QtDebug>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kFolderTemplate = QStringLiteral("start-XXXXXX");
constexpr mode_t kFinishedMode = S_IRUSR | S_IXUSR;

// Repeats a call interrupted by a signal.
template<typename Call>
auto retried(Call call)
{
    auto result = call();
    while (result == -1 && errno == EINTR)
        result = call();
    return result;
}

// Runs in the detached grandchild, between fork and exec: async-signal-safe calls only.
[[noreturn]] void execDescriptor(int descriptor, char *const argv[], int statusPipe)
{
    struct sigaction defaultAction = {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction(SIGPIPE, &defaultAction, nullptr);
    // A script's interpreter opens the program again as /dev/fd/N, so the descriptor it
    // runs from must survive the exec: a duplicate does.
    const int inherited = ::dup(descriptor);
    if (inherited >= 0)
        ::fexecve(inherited, argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(statusPipe, &error, sizeof error);
    ::_exit(127);
}

} // namespace

PrivateExecutable::PrivateExecutable(const QString &parentFolder, const QString &fileName)
{
    QByteArray folder = QFile::encodeName(QDir(parentFolder).filePath(kFolderTemplate));
    if (!::mkdtemp(folder.data())) {
        qWarning().noquote() << "Cannot make a private folder in" << parentFolder << "-" << std::strerror(errno);
        return;
    }
    m_folder = QFile::decodeName(folder);
    m_path = QDir(m_folder).filePath(fileName);
    m_writer = retried([&] {
        return ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      S_IRUSR | S_IWUSR);
    });
    if (m_writer < 0)
        qWarning().noquote() << "Cannot write" << m_path << "-" << std::strerror(errno);
}

PrivateExecutable::~PrivateExecutable()
{
    closeAll();
}

QString PrivateExecutable::folderPattern()
{
    return QString(kFolderTemplate).replace(QStringLiteral("XXXXXX"), QStringLiteral("*"));
}

bool PrivateExecutable::write(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (m_writer >= 0 && left > 0) {
        const ssize_t written = retried([&] { return ::write(m_writer, data, static_cast<size_t>(left)); });
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return m_writer >= 0;
}

bool PrivateExecutable::finish()
{
    if (m_writer < 0)
        return false;
    // Reopened through the descriptor, never the path: the same file for certain. A file
    // still open for writing could not be executed.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_writer);
    const bool finished = ::fchmod(m_writer, kFinishedMode) == 0
                          && (m_reader = retried([&] { return ::open(self.constData(), O_RDONLY | O_CLOEXEC); })) >= 0;
    if (!finished)
        qWarning().noquote() << "Cannot finish" << m_path << "-" << std::strerror(errno);
    ::close(m_writer);
    m_writer = -1;
    return finished;
}

bool PrivateExecutable::startDetached(const QStringList &arguments) const
{
    if (m_reader < 0)
        return false;
    // Everything the child needs is made before the fork.
    std::vector<QByteArray> texts{QFile::encodeName(m_path)};
    for (const QString &argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    int status[2];
    if (::pipe2(status, O_CLOEXEC) != 0) {
        qWarning().noquote() << "Cannot start" << m_path << "-" << std::strerror(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(status[0]);
        // The grandchild is adopted by init, so the program outlives this one.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0)
            execDescriptor(m_reader, argv.data(), status[1]);
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(status[1]);
    int childStatus = 0;
    const bool forked = child > 0 && retried([&] { return ::waitpid(child, &childStatus, 0); }) == child
                        && WIFEXITED(childStatus) && WEXITSTATUS(childStatus) == 0;
    // The pipe closes without a word when the exec succeeds.
    int error = 0;
    const ssize_t reported = forked ? retried([&] { return ::read(status[0], &error, sizeof error); }) : -1;
    ::close(status[0]);
    if (!forked || reported != 0) {
        qWarning().noquote() << "Cannot start" << m_path << "-" << std::strerror(forked ? error : errno);
        return false;
    }
    return true;
}

void PrivateExecutable::remove()
{
    closeAll();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
    m_folder.clear();
}

void PrivateExecutable::closeAll()
{
    for (int *descriptor : {&m_writer, &m_reader}) {
        if (*descriptor >= 0)
            ::close(*descriptor);
        *descriptor = -1;
    }
}
