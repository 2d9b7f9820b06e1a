// Saves a large file with the atomic file writer under a file size limit, so that the
// kernel kills this process part-way through the save.
#include "core/atomicfile.h"

#include <QByteArray>
#include <QString>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    const rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    writeFileAtomically(QString::fromLocal8Bit(argv[1]), QByteArray(1 << 20, 'x'));
    return 0;
}
